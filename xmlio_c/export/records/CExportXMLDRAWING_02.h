#pragma once
// DRAWINGS.XML / DRAWINGF.XML of the editions before 2004-06 (drawing codes
// 1 to 3): the software block, then per drawing its place, one reference
// point from the drawing row and its remarks.

#include "CExportXMLDRAWING_Base.h"

namespace ob {

class CExportXMLDRAWING_02 : public CExportXMLDRAWING_Base {
public:
    CExportXMLDRAWING_02() : CExportXMLDRAWING_Base(false) {}

protected:
    QString DtdVersion() const override { return QStringLiteral("02"); }
    QStringList HeaderLines() const override;
    std::unique_ptr<xml::Node> BuildRecord(const records::RecordRow& row) override;
};

} // namespace ob
