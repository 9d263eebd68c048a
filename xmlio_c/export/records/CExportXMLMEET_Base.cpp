/*
 * Turns the rows of tMEET into 打合せ簿情報 elements with their original files, links and remarks.
 * BuildRecords passes each row to BuildRecord through RunRecord, and BuildRecord adds the children
 * in the order they appear in the file. newer_ chooses between two shapes: the newer one has
 * serial-number attributes and a group of related documents where the older one has a register
 * number. Original files are named from the serial number, linked drawings from their own
 * register.
 */
#include "CExportXMLMEET_Base.h"

#include "WriterXml.h"
#include "mdlOrgFileName.h"
#include "mdlWriterRules.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

namespace {

// Shared by OrgFiles and BuildRecord, so both work on the same table, folder and category.
const OrgFileCategory kMeetFiles{QStringLiteral("tMEET_ORGFILES"), QStringLiteral("meetid"),
                                 QStringLiteral("MEET/ORG"), QStringLiteral("打合せ簿の"), kCatMeet};

// Drawing links name the register by ZumenType.
constexpr qint64 kOrderDrawing = 1;
// This number and the one above also stand as literals in the CASE of BuildRelatedDocuments and
// must change together with it.
constexpr qint64 kCompletionDrawing = 2;

} // namespace

const OrgFileCategory* CExportXMLMEET_Base::OrgFiles() const
{
    return &kMeetFiles;
}

// Findings name the record by its stored serial number. exportXML_ is set as soon as one row was
// written, so an empty table leaves it untouched.
void CExportXMLMEET_Base::BuildRecords(xml::Node* root)
{
    for (const RecordRow& row : ReadRows(Db(), QStringLiteral("SELECT * FROM tMEET ORDER BY meetid, vno, rowid"))) {
        const QString name = QStringLiteral("打合せ簿のシリアル番号 '") + row.text("serialno") + QStringLiteral("' の");
        if (RunRecord(root, name, [&] { return BuildRecord(row); }))
            exportXML_ = true;
    }
}

std::unique_ptr<xml::Node> CExportXMLMEET_Base::BuildRecord(const RecordRow& row)
{
    const qint64 meetId = row.number("meetid");
    const QString serialNo = row.text("serialno");
    auto record = NewElement(QStringLiteral("打合せ簿情報"));

    // The returned node is kept because the newer edition hangs the upper and lower serial numbers
    // on it as attributes; an empty one adds no attribute.
    xml::Node* serial = AddText(record.get(), QStringLiteral("シリアル番号"), Conv(serialNo));
    if (newer_) {
        const QString upper = row.text("UpperSerialNo");
        const QString lower = row.text("LowerSerialNo");
        if (!upper.isEmpty())
            serial->setAttribute(QStringLiteral("上位打合せ簿シリアル番号"), upper);
        if (!lower.isEmpty())
            serial->setAttribute(QStringLiteral("下位打合せ簿シリアル番号"), lower);
    }
    AddText(record.get(), QStringLiteral("打合せ簿種類"), Conv(row.text("meettypename")));
    AddText(record.get(), QStringLiteral("打合せ簿名称"), Conv(row.text("meetname")));
    AddOptional(record.get(), QStringLiteral("管理区分"), Conv(row.text("kanrikubun")));
    if (newer_)
        AppendIfHasChild(record.get(),
                         BuildRelatedDocuments(row.number("DrawLinkID"), row.number("PhotoLinkID")));
    else
        AddOptional(record.get(), QStringLiteral("打合せ簿番号"), Conv(row.text("meetno")));
    AddText(record.get(), QStringLiteral("作成者"), Conv(row.text("maker")));
    AddText(record.get(), QStringLiteral("提出先"), Conv(row.text("ordername")));
    AddText(record.get(), QStringLiteral("発行日付"), FormatXmlDate(Conv(row.text("issuedate"))));
    AddText(record.get(), QStringLiteral("受理日付"), FormatXmlDate(Conv(row.text("acceptdate"))));
    AddOptional(record.get(), QStringLiteral("完了日付"), FormatXmlDate(Conv(row.text("completedate"))));

    // The element above keeps the serial number as stored text; file names and file groups use its
    // numeric form.
    const qint64 serialNumber = records::LeadingNumber(serialNo);
    const OrgFileTags tags{QStringLiteral("オリジナルファイル情報"), QStringLiteral("打合せ簿オリジナルファイル名"),
                           newer_ ? QStringLiteral("打合せ簿オリジナルファイル日本語名") : QString(),
                           QStringLiteral("打合せ簿オリジナルファイル作成ソフトバージョン情報"),
                           QStringLiteral("オリジナルファイル内容")};
    // The lambda names each file from the record's serial number and the index that
    // AppendOrgFileGroups hands it, with M as the prefix, so the index tells the files of one
    // record apart.
    AppendOrgFileGroups(
        record.get(), kMeetFiles, meetId, tags,
        [&](const OrgFileRow& file, int index) {
            return records::MakeOrgFileOutputName(QStringLiteral("M"), serialNumber, 4, index, file.fileName);
        },
        serialNumber);

    AppendRemarks(record.get(), row.text("compnote"), row.text("ordernote"),
                  ReadTexts(QStringLiteral("tMEET_RESERVE"), QStringLiteral("Reserve"), QStringLiteral("meetid"), meetId));
    return record;
}

// May return a childless group, which BuildRecord passes to AppendIfHasChild. Drawing names come
// before photo serial numbers.
std::unique_ptr<xml::Node> CExportXMLMEET_Base::BuildRelatedDocuments(qint64 drawLinkId, qint64 photoLinkId)
{
    auto related = NewElement(QStringLiteral("関連資料"));
    // A link id of 0 means the record has no links (rows with LinkID 0 belong
    // to no record).
    if (drawLinkId != 0) {
        // The linked drawing's deliverable name comes with its link row, so a
        // record costs one query however many drawings it links.
        sql::Statement& st = Db().cached(QStringLiteral(
            "SELECT r.ZumenType, r.ZumenID, r.FileName,"
            " CASE r.ZumenType"
            "  WHEN 1 THEN (SELECT OutputFileName FROM tDRAWING_S WHERE zumenid = r.ZumenID)"
            "  WHEN 2 THEN (SELECT OutputFileName FROM tDRAWING_F WHERE zumenid = r.ZumenID)"
            " END"
            " FROM tMEET_REFERRER_DRAW r WHERE r.LinkID = ? ORDER BY r.vno, r.rowid"));
        st.bind(1, drawLinkId);
        // The columns are type, id, stored name and looked-up name. The CASE has no ELSE, so an
        // unknown type yields NULL in the last column, as does an id without a drawing;
        // LinkedDrawingName decides which name counts.
        while (st.step()) {
            AddOptional(related.get(), QStringLiteral("図面ファイル名"),
                        Conv(LinkedDrawingName(st.int64(0), st.int64(1), st.text(2), st.text(3))));
        }
    }
    // Photo links carry the serial number itself, so no lookup in another table is needed.
    if (photoLinkId != 0)
        AddEach(related.get(), QStringLiteral("シリアル番号"),
                ReadTexts(QStringLiteral("tMEET_REFERRER_PHOTO"), QStringLiteral("SerialNo"), QStringLiteral("LinkID"),
                          photoLinkId),
                false);
    return related;
}

// Type 1 with id 7 gives the looked-up name even if it is empty; type 1 with id 0, or type 3 with
// id 7, gives the stored name.
QString CExportXMLMEET_Base::LinkedDrawingName(qint64 zumenType, qint64 zumenId, const QString& storedName,
                                               const QString& resolvedName)
{
    // Links made in the program name the drawing by register and id only; the
    // stored name serves links that carry no id (taken over from a deliverable)
    // and links to a register this edition does not know. A link whose drawing
    // is gone gives no name.
    if (zumenId == 0 || (zumenType != kOrderDrawing && zumenType != kCompletionDrawing))
        return storedName;
    return resolvedName;
}

} // namespace ob
