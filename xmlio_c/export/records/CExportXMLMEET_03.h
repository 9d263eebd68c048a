#pragma once
// MEET.XML of the newer guideline (index codes 6 and 7).

#include "CExportXMLMEET_Base.h"

namespace ob {

class CExportXMLMEET_03 : public CExportXMLMEET_Base {
public:
    CExportXMLMEET_03() : CExportXMLMEET_Base(true) {}

protected:
    QString DtdVersion() const override { return QStringLiteral("03"); }
    QStringList HeaderLines() const override;
};

} // namespace ob
