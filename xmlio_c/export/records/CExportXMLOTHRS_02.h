#pragma once
// OTHRS.XML of the older guideline (index codes 1 and 2): every document with
// its type; the original files go to OTHRS/ORG named by type (PRG for
// 工事履行報告書, CHK for 段階確認書) and a running count per type.

#include "CExportRecordWriter.h"

namespace ob {

class CExportXMLOTHRS_02 : public CExportRecordWriter {
protected:
    QString RootName() const override { return QStringLiteral("othrsdata"); }
    QString DtdVersion() const override { return QStringLiteral("02"); }
    bool Newer() const override { return false; }
    QStringList HeaderLines() const override;
    void BuildRecords(xml::Node* root) override;
    const OrgFileCategory* OrgFiles() const override;

private:
    // prefix and count: the type's prefix (empty for any other type) and the
    // document's number within its type.
    std::unique_ptr<xml::Node> BuildRecord(const records::RecordRow& row, const QString& prefix, int count);

    int reportCount_ = 0;  // 工事履行報告書 documents met so far
    int checkCount_ = 0;   // 段階確認書 documents met so far
};

} // namespace ob
