/*
 * Fills in the steps that the base class leaves open for the newer drawing editions. The base
 * first calls AppendCommonInfo, which writes the block shared by the drawings and registers the
 * extra sub-folders, then calls BuildRecord for each row with an output name. BuildRecord takes
 * plain values from the row and leaves reference points and layers to two helpers, which query
 * side tables by the drawing's zumenid. Codes other than 5 and 6 get neither common block nor
 * records.
 */
#include "CExportXMLDRAWING_03.h"

#include "WriterXml.h"
#include "mdlWriterFactory.h"
#include "basPathSafety.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

QStringList CExportXMLDRAWING_03::HeaderLines() const
{
    // The two codes differ in DTD but share the style sheet. They are the same codes that
    // WritesRecords accepts, so a new code has to be added in both places.
    if (standardType_ == 5)
        return MakeHeader(QStringLiteral("DRAW03.DTD"), QStringLiteral("DRAW03.XSL"));
    if (standardType_ == 6)
        return MakeHeader(QStringLiteral("DRAW_E03.DTD"), QStringLiteral("DRAW03.XSL"));
    return {};
}

void CExportXMLDRAWING_03::AppendCommonInfo(xml::Node* root)
{
    // The base calls this method before it tests WritesRecords itself, so the test is needed here
    // too to keep the common block out for other codes.
    if (!WritesRecords())
        return;
    auto common = NewElement(QStringLiteral("共通情報"));
    AddText(common.get(), QStringLiteral("適用要領基準"), upperStandardName_);

    // GROUP BY gives one row per distinct work type: three drawings with 1, 2 and 1 lead to two
    // entries, 1 and 2.
    QStringList kinds;
    for (const RecordRow& row : ReadRows(Db(), QStringLiteral("SELECT TargetKosyu FROM ") + Table()
                                                    + QStringLiteral(" GROUP BY TargetKosyu ORDER BY TargetKosyu")))
        kinds.append(row.text("TargetKosyu"));
    AddEach(common.get(), QStringLiteral("対象工種-数値"), kinds, true);

    for (const RecordRow& row :
         ReadRows(Db(), QStringLiteral("SELECT * FROM ") + Table("_KOSYU") + QStringLiteral(" ORDER BY vno, rowid"))) {
        const QString value = row.text("AddKosyuValue");
        const QString note = row.text("AddKosyuNote");
        // Value and note belong together; a row with just one of them is dropped whole, without a
        // finding.
        if (value.isEmpty() || note.isEmpty())
            continue;
        xml::Node* kind = Append(common.get(), NewElement(QStringLiteral("追加工種")));
        AddText(kind, QStringLiteral("追加対象工種-数値"), value);
        AddText(kind, QStringLiteral("追加対象工種-概要"), note);
    }

    for (const RecordRow& row :
         ReadRows(Db(), QStringLiteral("SELECT * FROM ") + Table("_FOLDER") + QStringLiteral(" ORDER BY vno, rowid"))) {
        const QString name = row.text("SubFolderName");
        const QString note = row.text("SubFolderNote");
        if (name.isEmpty() || note.isEmpty())
            continue;
        xml::Node* folder = Append(common.get(), NewElement(QStringLiteral("サブフォルダ")));
        AddText(folder, QStringLiteral("追加サブフォルダ名称"), name);
        AddText(folder, QStringLiteral("追加サブフォルダ名称の概要"), note);
        // The name becomes a path component below the category folder, so it must be a single
        // name: DRAWINGS and ABC give DRAWINGS/ABC. Otherwise a finding is recorded and the loop
        // goes on.
        if (IsSingleFileName(name))
            AddFolderEntry(Folder() + QLatin1Char('/') + name, Category());
        else
            AddFinding(errorLogs_, QStringLiteral("図面のサブフォルダ名 '") + name
                                   + QStringLiteral("' はフォルダ名として使えないため、提出データに作成されませんでした。"));
    }
    // Attached last, so an SqlError from one of the queries above leaves the root without a partly
    // filled block; BuildRecords catches it and still goes on to the drawings.
    Append(root, std::move(common));
}

// The base uses this value for the target path of the file and BuildRecord writes it as 格納サブフォルダ,
// so both must come from here to name the same folder.
QString CExportXMLDRAWING_03::DeliverSubFolder(const RecordRow& row) const
{
    return Conv(row.text("SubFolder"));
}

std::unique_ptr<xml::Node> CExportXMLDRAWING_03::BuildRecord(const RecordRow& row)
{
    auto record = NewElement(QStringLiteral("図面情報"));
    AddText(record.get(), QStringLiteral("図面名"), Conv(row.text("ZumenName")));
    AddDrawingFileName(record.get(), row);
    AddText(record.get(), QStringLiteral("作成者名"), Conv(row.text("Maker")));
    AddText(record.get(), QStringLiteral("図面ファイル作成ソフトウェア名"), Conv(row.text("SoftwareName")));
    AddText(record.get(), QStringLiteral("縮尺"), Conv(row.text("ZumenSyakudo")));
    AddText(record.get(), QStringLiteral("図面番号"), Conv(row.text("ZumenNo")));
    AddText(record.get(), QStringLiteral("対象工種-数値"), Conv(row.text("TargetKosyu")));
    // Code 6 has no such group; for code 5 it disappears when both parts are empty.
    if (standardType_ == 5) {
        auto added = NewElement(QStringLiteral("追加図面種類"));
        AddOptional(added.get(), QStringLiteral("追加図面種類-略語"), Conv(row.text("AddedZumenTypeMark")));
        AddOptional(added.get(), QStringLiteral("追加図面種類-概要"), Conv(row.text("AddedZumenTypeNote")));
        AppendIfHasChild(record.get(), std::move(added));
    }
    AddOptional(record.get(), QStringLiteral("格納サブフォルダ"), DeliverSubFolder(row));
    // Appended unconditionally, unlike the optional groups, because it carries 測地系 even when the
    // drawing has no points.
    Append(record.get(), BuildReferencePoints(row));
    AppendIfHasChild(record.get(), BuildOtherInfo(row));
    return record;
}

std::unique_ptr<xml::Node> CExportXMLDRAWING_03::BuildReferencePoints(const RecordRow& row)
{
    const qint64 zumenId = row.number("zumenid");
    auto points = NewElement(QStringLiteral("基準点情報"));
    AddText(points.get(), QStringLiteral("測地系"), Conv(row.text("Land")));
    // A drawing may have several points of either kind, one group per row. The rowid settles the
    // order of rows with equal vno.
    for (const RecordRow& point : ReadRows(Db(), QStringLiteral("SELECT * FROM ") + Table("_COORDINATEBL")
                                                       + QStringLiteral(" WHERE LinkID = ? ORDER BY vno, rowid"),
                                           {zumenId})) {
        auto group = NewElement(QStringLiteral("緯度経度"));
        AddOptional(group.get(), QStringLiteral("基準点情報緯度"), point.text("Latitude"));
        AddOptional(group.get(), QStringLiteral("基準点情報経度"), point.text("Longitude"));
        AppendIfHasChild(points.get(), std::move(group));
    }
    for (const RecordRow& point : ReadRows(Db(), QStringLiteral("SELECT * FROM ") + Table("_COORDINATEXY")
                                                       + QStringLiteral(" WHERE LinkID = ? ORDER BY vno, rowid"),
                                           {zumenId})) {
        auto group = NewElement(QStringLiteral("平面直角座標"));
        AddOptional(group.get(), QStringLiteral("基準点情報平面直角座標系番号"), point.text("ZoneNo"));
        AddOptional(group.get(), QStringLiteral("基準点情報平面直角座標X座標"), point.text("X"));
        AddOptional(group.get(), QStringLiteral("基準点情報平面直角座標Y座標"), point.text("Y"));
        AppendIfHasChild(points.get(), std::move(group));
    }
    return points;
}

// Layers come first, then the two notes, then the 予備 lines. The result may be childless, which the
// caller handles with AppendIfHasChild.
std::unique_ptr<xml::Node> CExportXMLDRAWING_03::BuildOtherInfo(const RecordRow& row)
{
    const qint64 zumenId = row.number("zumenid");
    auto other = NewElement(QStringLiteral("その他"));
    for (const RecordRow& layer : ReadRows(Db(), QStringLiteral("SELECT * FROM ") + Table("_LAYER")
                                                       + QStringLiteral(" WHERE LinkID = ? ORDER BY vno, rowid"),
                                           {zumenId})) {
        auto group = NewElement(QStringLiteral("新規レイヤ"));
        AddOptional(group.get(), QStringLiteral("新規レイヤ-略語"), layer.text("LayerName"));
        AddOptional(group.get(), QStringLiteral("新規レイヤ-概要"), layer.text("LayerNote"));
        AppendIfHasChild(other.get(), std::move(group));
    }
    AddOptional(other.get(), QStringLiteral("受注者説明文"), Conv(row.text("compnote")));
    AddOptional(other.get(), QStringLiteral("発注者説明文"), Conv(row.text("ordernote")));
    AddEach(other.get(), QStringLiteral("予備"), Reserves(zumenId), false);
    return other;
}

OB_REGISTER_EXPORT_WRITER(CExportXMLDRAWING_03)

} // namespace ob
