/*
 * Builds one その他資料情報 element per row of tOTHRS and derives the delivered file names from the
 * document's type and its place among documents of that type. BuildRecords fixes that place while
 * it walks the rows in order, then passes prefix and number to BuildRecord through RunRecord, so
 * building a record leaves the counters alone. The edition code in standardType_ affects only the
 * header lines here.
 */
#include "CExportXMLOTHRS_02.h"

#include "WriterXml.h"
#include "mdlOrgFileName.h"
#include "mdlWriterFactory.h"
#include "project/GuidelineEditions.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

namespace {

const OrgFileCategory kOthrsFiles{QStringLiteral("tOTHRS_ORGFILES"), QStringLiteral("othrsid"),
                                  QStringLiteral("OTHRS/ORG"), QStringLiteral("その他資料の"), kCatOthrs};
const QString kReportType = QStringLiteral("工事履行報告書");
const QString kCheckType = QStringLiteral("段階確認書");

} // namespace

QStringList CExportXMLOTHRS_02::HeaderLines() const
{
    if (GuidelineEditions::IsOlderIndexEdition(standardType_))
        return MakeHeader(QStringLiteral("OTHRS02.DTD"), QString());
    return {};
}

const OrgFileCategory* CExportXMLOTHRS_02::OrgFiles() const
{
    return &kOthrsFiles;
}

void CExportXMLOTHRS_02::BuildRecords(xml::Node* root)
{
    // The counters are members, so without this reset a second build on the same object would go
    // on from the old numbers.
    reportCount_ = 0;
    checkCount_ = 0;
    for (const RecordRow& row : ReadRows(Db(), QStringLiteral("SELECT * FROM tOTHRS ORDER BY othrsid, vno, rowid"))) {
        // The type as stored chooses the prefix; every row of the type counts,
        // with or without files, and also when it fails below: the documents
        // after it keep the names they get in every other export.
        const QString type = row.text("othrstypename");
        // For any other type the prefix stays empty, and MakeOrgFileOutputName then returns an
        // empty name for the document's files.
        QString prefix;
        int count = 0;
        if (type == kReportType) {
            prefix = QStringLiteral("PRG");
            // The second report with a file a.doc at index 1 gives PRG02_01.DOC; the hundredth
            // gives PRGA0_01.DOC.
            count = ++reportCount_;
        } else if (type == kCheckType) {
            prefix = QStringLiteral("CHK");
            count = ++checkCount_;
        }
        const QString name = QStringLiteral("その他資料のシリアル番号 '") + row.text("serialno") + QStringLiteral("' の");
        // A failed record leaves exportXML_ as it was, so one document that was built is enough to
        // set it.
        if (RunRecord(root, name, [&] { return BuildRecord(row, prefix, count); }))
            exportXML_ = true;
    }
}

std::unique_ptr<xml::Node> CExportXMLOTHRS_02::BuildRecord(const RecordRow& row, const QString& prefix, int count)
{
    const qint64 othrsId = row.number("othrsid");
    const QString serialNo = row.text("serialno");
    const QString type = row.text("othrstypename");

    auto record = NewElement(QStringLiteral("その他資料情報"));
    AddText(record.get(), QStringLiteral("シリアル番号"), Conv(serialNo));
    AddText(record.get(), QStringLiteral("資料名"), Conv(row.text("othrsname")));
    AddText(record.get(), QStringLiteral("その他資料種類"), Conv(type));
    AddOptional(record.get(), QStringLiteral("保管場所"), Conv(row.text("storage")));
    const OrgFileTags tags{QStringLiteral("オリジナルファイル情報"), QStringLiteral("その他資料オリジナルファイル名"),
                           QString(), QStringLiteral("その他資料オリジナルファイル作成ソフトバージョン情報"),
                           QStringLiteral("オリジナルファイル内容")};
    // The file walk supplies the index; prefix and count stay fixed for the whole document.
    AppendOrgFileGroups(
        record.get(), kOthrsFiles, othrsId, tags,
        [&](const OrgFileRow& file, int index) {
            return records::MakeOrgFileOutputName(prefix, count, 2, index, file.fileName);
        },
        records::LeadingNumber(serialNo));
    AppendRemarks(record.get(), row.text("compnote"), row.text("ordernote"),
                  ReadTexts(QStringLiteral("tOTHRS_RESERVE"), QStringLiteral("Reserve"), QStringLiteral("othrsid"),
                            othrsId));
    return record;
}

OB_REGISTER_EXPORT_WRITER(CExportXMLOTHRS_02)

} // namespace ob
