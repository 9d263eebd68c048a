#pragma once
// The meeting-record management file MEET.XML, both editions: one
// 打合せ簿情報 per record with its original files under MEET/ORG named
// M####_nn; the newer edition adds the serial-number links and the related
// drawings and photos (関連資料).

#include "CExportRecordWriter.h"

namespace ob {

class CExportXMLMEET_Base : public CExportRecordWriter {
protected:
    explicit CExportXMLMEET_Base(bool newer) : newer_(newer) {}

    QString RootName() const override { return QStringLiteral("meetdata"); }
    bool Newer() const override { return newer_; }
    void BuildRecords(xml::Node* root) override;
    const OrgFileCategory* OrgFiles() const override;

private:
    std::unique_ptr<xml::Node> BuildRecord(const records::RecordRow& row);
    // 関連資料: the linked drawings' deliverable names, then the linked photos'
    // serial numbers; nullptr when there is neither.
    std::unique_ptr<xml::Node> BuildRelatedDocuments(qint64 drawLinkId, qint64 photoLinkId);
    // The name a drawing link contributes, given its row and the linked
    // drawing's deliverable name as the query resolved it.
    static QString LinkedDrawingName(qint64 zumenType, qint64 zumenId, const QString& storedName,
                                     const QString& resolvedName);

    bool newer_;
};

} // namespace ob
