/*
 * Turns one drawing row into the 図面情報 element of the older drawing editions. The base class reads
 * the rows, calls BuildRecord for each one that has an output name and then collects the files, so
 * this code only shapes XML. Place and reference point are flat columns of the drawing row, mapped
 * to tags by two tables; only the 予備 lines need a query of their own.
 */
#include "CExportXMLDRAWING_02.h"

#include "WriterXml.h"
#include "mdlWriterFactory.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

namespace {

// Pairs an element name, held as UTF-8, with the drawing column that fills it; the order of a
// table is the order of the elements.
struct Field {
    const char* tag;
    const char* column;
};

const Field kPlaceFields[] = {
    {"起点側測点-n", "PlacePSn"},       {"起点側測点-m", "PlacePSm"},       {"終点側測点-n", "PlacePEn"},
    {"終点側測点-m", "PlacePEm"},       {"起点側距離標-n", "PlaceMSn"},     {"起点側距離標-m", "PlaceMSm"},
    {"終点側距離標-n", "PlaceMEn"},     {"終点側距離標-m", "PlaceMEm"},     {"西側境界座標経度", "PlaceDW"},
    {"東側境界座標経度", "PlaceDE"},    {"北側境界座標緯度", "PlaceDN"},    {"南側境界座標緯度", "PlaceDS"},
    {"平面直角座標系", "PlaceF"},       {"西側境界平面直角座標", "PlaceFW"}, {"東側境界平面直角座標", "PlaceFE"},
    {"北側境界平面直角座標", "PlaceFN"}, {"南側境界平面直角座標", "PlaceFS"}, {"詳細住所", "PlaceAddr"},
};

const Field kDatumFields[] = {
    {"基準点情報緯度", "DatumLatitude"},
    {"基準点情報経度", "DatumLongitude"},
    {"基準点情報平面直角座標系番号", "DatumFNo"},
    {"基準点情報平面直角座標X座標", "DatumFX"},
    {"基準点情報平面直角座標Y座標", "DatumFY"},
};

// Returns the group even when no column gave a child; the caller hands it to AppendIfHasChild,
// which decides whether it enters the record.
std::unique_ptr<xml::Node> optionalGroup(const char* tag, const RecordRow& row, const Field* fields, size_t count)
{
    auto group = NewElement(QString::fromUtf8(tag));
    for (size_t i = 0; i < count; ++i)
        AddOptional(group.get(), QString::fromUtf8(fields[i].tag), Conv(row.text(fields[i].column)));
    return group;
}

} // namespace

QStringList CExportXMLDRAWING_02::HeaderLines() const
{
    // Codes 1 to 3 share one DTD and name no style sheet; another code gives no header lines.
    if (standardType_ >= 1 && standardType_ <= 3)
        return MakeHeader(QStringLiteral("DRAW02.DTD"), QString());
    return {};
}

std::unique_ptr<xml::Node> CExportXMLDRAWING_02::BuildRecord(const RecordRow& row)
{
    auto record = NewElement(QStringLiteral("図面情報"));
    AddText(record.get(), QStringLiteral("図面名"), Conv(row.text("ZumenName")));
    AddDrawingFileName(record.get(), row);
    AddText(record.get(), QStringLiteral("作成者名"), Conv(row.text("Maker")));
    AddText(record.get(), QStringLiteral("図面ファイル作成ソフトウェア名"), Conv(row.text("SoftwareName")));
    AddText(record.get(), QStringLiteral("図面尺度"), Conv(row.text("ZumenSyakudo")));
    AddText(record.get(), QStringLiteral("図面番号"), Conv(row.text("ZumenNo")));
    AppendIfHasChild(record.get(), optionalGroup("場所情報", row, kPlaceFields, std::size(kPlaceFields)));
    AppendIfHasChild(record.get(), optionalGroup("基準点情報", row, kDatumFields, std::size(kDatumFields)));

    // Collected apart from the record so that a drawing without notes or 予備 lines gets no empty
    // その他 element.
    auto other = NewElement(QStringLiteral("その他"));
    AddOptional(other.get(), QStringLiteral("受注者説明文"), Conv(row.text("compnote")));
    AddOptional(other.get(), QStringLiteral("発注者説明文"), Conv(row.text("ordernote")));
    AddOptional(other.get(), QStringLiteral("成果品保存場所"), Conv(row.text("storage")));
    AddEach(other.get(), QStringLiteral("予備"), Reserves(row.number("zumenid")), false);
    AppendIfHasChild(record.get(), std::move(other));
    return record;
}

OB_REGISTER_EXPORT_WRITER(CExportXMLDRAWING_02)

} // namespace ob
