#pragma once
// OTHRS.XML of the newer guideline (index codes 6, 7 and any other code but
// 1 and 2): the documents grouped by sub-folder; each sub-folder's original
// files go to OTHRS/<FolderName> named ORG + sub-folder id + "_" + a number
// that runs over the whole sub-folder. Before the build the files of all
// documents in sub-folders get their serial numbers 1, 2, 3 ... anew.

#include "CExportRecordWriter.h"

namespace ob {

class CExportXMLOTHRS_03 : public CExportRecordWriter {
protected:
    QString RootName() const override { return QStringLiteral("othrsdata"); }
    QString DtdVersion() const override { return QStringLiteral("03"); }
    bool Newer() const override { return true; }
    QStringList HeaderLines() const override;
    void Prepare() override;
    void BuildRecords(xml::Node* root) override;
    const OrgFileCategory* OrgFiles() const override;

private:
    std::unique_ptr<xml::Node> BuildDocument(const records::RecordRow& row, qint64 folderId, const QString& deliverFolder);
    void RenumberOrgFileSerials();

    int named_ = 0;  // names made so far in the current sub-folder
};

} // namespace ob
