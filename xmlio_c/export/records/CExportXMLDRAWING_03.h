#pragma once
// DRAWINGS.XML / DRAWINGF.XML of the 2004-06 editions (drawing code 5 civil,
// 6 telecommunications): the common block (guideline, work types, added work
// types, sub-folders), per drawing its work type, added drawing type (code 5),
// sub-folder, reference points and new layers, and the closing tag.

#include "CExportXMLDRAWING_Base.h"

namespace ob {

class CExportXMLDRAWING_03 : public CExportXMLDRAWING_Base {
public:
    CExportXMLDRAWING_03() : CExportXMLDRAWING_Base(true) {}

protected:
    QString DtdVersion() const override { return QStringLiteral("03"); }
    QStringList HeaderLines() const override;
    bool WritesRecords() const override { return standardType_ == 5 || standardType_ == 6; }
    void AppendCommonInfo(xml::Node* root) override;
    std::unique_ptr<xml::Node> BuildRecord(const records::RecordRow& row) override;
    QString DeliverSubFolder(const records::RecordRow& row) const override;

private:
    std::unique_ptr<xml::Node> BuildReferencePoints(const records::RecordRow& row);
    std::unique_ptr<xml::Node> BuildOtherInfo(const records::RecordRow& row);
};

} // namespace ob
