/*
 * Builds the management files of plans and facility documents with one shared routine, driven by a
 * layout that holds the table names, column names, element names and file prefix of each kind.
 * BuildRecords reads the register table and hands each row to RunRecord, which calls BuildRecord
 * and appends the element it returns. Numbering, storing and listing of the original files are
 * left to the base class.
 */
#include "CExportSimpleRecordWriter.h"

#include "WriterXml.h"
#include "mdlOrgFileName.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

// The values are matched to the fields of SimpleRecordLayout by position alone, and most are plain
// strings, so two swapped entries would still compile. The static object is made on first use and
// lives to the end of the program, so a reference to it stays valid.
const SimpleRecordLayout& PlanLayout()
{
    static const SimpleRecordLayout layout{
        QStringLiteral("plandata"),
        QStringLiteral("tPLAN"),
        QStringLiteral("planid"),
        QStringLiteral("planname"),
        QStringLiteral("施工計画書情報"),
        QStringLiteral("施工計画書名称"),
        QStringLiteral("tPLAN_RESERVE"),
        QStringLiteral("施工計画書"),
        QStringLiteral("PLA"),
        OrgFileCategory{QStringLiteral("tPLAN_ORGFILES"), QStringLiteral("planid"), QStringLiteral("PLAN/ORG"),
                        QStringLiteral("施工計画書の"), kCatPlan},
        QStringLiteral("施工計画書オリジナルファイル名"),
        QStringLiteral("施工計画書オリジナルファイル日本語名"),
        QStringLiteral("施工計画書オリジナルファイル作成ソフトバージョン情報"),
    };
    return layout;
}

// Same order of values as in PlanLayout; the two differ only in their content, so a field added to
// the layout needs a value in both.
const SimpleRecordLayout& FacilityLayout()
{
    static const SimpleRecordLayout layout{
        QStringLiteral("facilitydata"),
        QStringLiteral("tFACILITY"),
        QStringLiteral("facilityid"),
        QStringLiteral("facilityname"),
        QStringLiteral("設備図書情報"),
        QStringLiteral("設備図書名称"),
        QStringLiteral("tFACILITY_RESERVE"),
        QStringLiteral("設備図書"),
        QStringLiteral("FCL"),
        OrgFileCategory{QStringLiteral("tFACILITY_ORGFILES"), QStringLiteral("facilityid"),
                        QStringLiteral("FACILITY/ORG"), QStringLiteral("設備図書の"), kCatFacility},
        QStringLiteral("設備図書オリジナルファイル名"),
        QStringLiteral("設備図書オリジナルファイル日本語名"),
        QStringLiteral("設備図書オリジナルファイル作成ソフトバージョン情報"),
    };
    return layout;
}

void CExportSimpleRecordWriter::BuildRecords(xml::Node* root)
{
    // Every row is exported; the xmlexport and flag columns are not consulted.
    const QString query = QStringLiteral("SELECT * FROM ") + layout_.table + QStringLiteral(" ORDER BY ")
                          + layout_.idColumn + QStringLiteral(", vno, rowid");
    for (const RecordRow& row : ReadRows(Db(), query)) {
        // Ends in a particle, because findings put their own wording directly after it to form one
        // sentence.
        const QString name = layout_.word + QStringLiteral("のシリアル番号 '") + row.text("serialno")
                             + QStringLiteral("' の");
        // Becomes true with the first record that succeeds. CreateXMLDoc has set it to false
        // before, so an empty table, or one where every record fails, leaves it false.
        if (RunRecord(root, name, [&] { return BuildRecord(row); }))
            exportXML_ = true;
    }
}

std::unique_ptr<xml::Node> CExportSimpleRecordWriter::BuildRecord(const RecordRow& row)
{
    // Kept in named variables because the row is asked by a plain character pointer, which is
    // valid only as long as its byte array lives.
    const QByteArray idColumn = layout_.idColumn.toLatin1();
    const QByteArray nameColumn = layout_.nameColumn.toLatin1();
    const qint64 id = row.number(idColumn.constData());
    const QString serialNo = row.text("serialno");
    // The element below shows the serial number as text, while file names and the file list need
    // this numeric form of it.
    const qint64 serialNumber = records::LeadingNumber(serialNo);

    auto record = NewElement(layout_.recordTag);
    AddText(record.get(), QStringLiteral("シリアル番号"), Conv(serialNo));
    AddText(record.get(), layout_.nameTag, Conv(row.text(nameColumn.constData())));
    // An empty tag for the Japanese name makes AppendOrgFileGroups leave that element out, which
    // is how the older editions are served.
    const OrgFileTags tags{QStringLiteral("オリジナルファイル情報"), layout_.orgNameTag,
                           newer_ ? layout_.orgJpTag : QString(), layout_.orgSoftTag,
                           QStringLiteral("オリジナルファイル内容")};
    AppendOrgFileGroups(
        record.get(), layout_.files, id, tags,
        [&](const OrgFileRow& file, int index) {
            return records::MakeOrgFileOutputName(layout_.prefix, serialNumber, 2, index, file.fileName);
        },
        serialNumber);
    // Follows the file groups because elements appear in the document in the order they are
    // appended.
    AppendRemarks(record.get(), row.text("compnote"), row.text("ordernote"),
                  ReadTexts(layout_.reserveTable, QStringLiteral("Reserve"), layout_.idColumn, id));
    return record;
}

} // namespace ob
