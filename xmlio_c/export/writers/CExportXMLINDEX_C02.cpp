/*
 * Builds the index document for several values of standardType_, which selects the DTD, the
 * DTD_version and the folder rows. CreateXMLDoc drives the work: it opens the database, starts the
 * document and appends the sections in their fixed order, ending with the tail from the base
 * class. The first tKOJI row is read once and handed to each builder that needs it. Only a
 * database that cannot be opened makes the build return false; a section that cannot be read costs
 * just that section.
 */
#include "CExportXMLINDEX_C02.h"

#include "mdlWriterFactory.h"

#include "ProductInfo.h"
#include "WriterXml.h"
#include "mdlExportNames.h"
#include "xml/XmlWriter.h"
#include "mdlWriterRules.h"

namespace ob {

using namespace writers;

// The DOCTYPE name constdata has to match the root element made by NewDocument. Code 2, for
// example, gives the declaration line and a DOCTYPE naming INDE_C01.DTD, while a code outside the
// switch gives no lines at all.
QStringList CExportXMLINDEX_C02::HeaderLines() const
{
    QString dtd;
    switch (standardType_) {
    case 1: dtd = QStringLiteral("INDE_C02.DTD"); break;
    case 2: dtd = QStringLiteral("INDE_C01.DTD"); break;
    case 4:
    case 5: dtd = QStringLiteral("PHOT_JH1.DTD"); break;
    default: return {};
    }
    return {xml::kXmlDeclarationLine, QStringLiteral("<!DOCTYPE constdata SYSTEM \"%1\">").arg(dtd)};
}

bool CExportXMLINDEX_C02::CreateXMLDoc()
{
    // Declared first so that it lives through the whole build, up to and including the
    // TellUnwritableCharacters call.
    const UnwritableCharacters unwritable;
    // Dropped before the open, so a failed run leaves no document from an earlier one to be saved.
    doc_.reset();
    sql::Database db;
    if (!OpenIndexDatabase(db))
        return false;

    // Codes 2 to 5 get 01, codes 6 and 7 get 03, and code 1 or any other value keeps 02.
    QString version = QStringLiteral("02");
    if (standardType_ >= 2 && standardType_ <= 5)
        version = QStringLiteral("01");
    else if (standardType_ == 6 || standardType_ == 7)
        version = QStringLiteral("03");
    xml::Node* root = NewDocument(version);

    appendBasicInfo(root);
    AppendSoftwareInfo(root, ProductInfo::kVersion, EmptyValues::Written);

    // Declared outside the lambda because the later sections need it; if the read throws, it stays
    // as constructed.
    RowValues koji;
    BuildSection(QStringLiteral("工事情報"), [&] { koji = ReadFirstRow(db, QStringLiteral("tKOJI")); });
    if (koji.present()) {
        // The title reads further tables and can fail, so it is wrapped; the place section works
        // from koji alone.
        BuildSection(QStringLiteral("工事件名等"), [&] { appendProjectTitle(root, db, koji); });
        appendPlaceInfo(root, koji);
    }
    AppendPartiesAndReserve(root, db, koji);
    TellUnwritableCharacters(*doc_, IndexFileName(standardType_), errorLogs_);
    return true;
}

void CExportXMLINDEX_C02::appendBasicInfo(xml::Node* root)
{
    static const char16_t* const folders[][2] = {
        {u"発注図面フォルダ名", u"DRAWINGS"},
        {u"特記仕様書オリジナルファイルフォルダ名", u"DRAWINGS/SPEC"},
        {u"打合せ簿フォルダ名", u"MEET"},
        {u"打合せ簿オリジナルファイルフォルダ名", u"MEET/ORG"},
        {u"施工計画書フォルダ名", u"PLAN"},
        {u"施工計画書オリジナルファイルフォルダ名", u"PLAN/ORG"},
        {u"完成図面フォルダ名", u"DRAWINGF"},
        {u"写真フォルダ名", u"PHOTO"},
        {u"その他フォルダ名", u"OTHRS"},
        {u"その他オリジナルファイルフォルダ名", u"OTHRS/ORG"},
        {u"設備図書フォルダ名", u"FACILITY"},
        {u"設備図書オリジナルファイルフォルダ名", u"FACILITY/ORG"},
    };
    // The ranges index the table above, so its row order matters. Code 1 stops before the two 設備図書
    // rows at 10 and 11, code 2 takes all 12, and codes 4 and 5 take row 7 alone. Other codes
    // write no 基礎情報, and the medium setters then find nothing to patch.
    int first = 0, last = 0;   // the folder rows written, [first, last)
    switch (standardType_) {
    case 1: last = 10; break;
    case 2: last = 12; break;
    case 4:
    case 5: first = 7; last = 8; break;   // only the photo folder
    default: return;
    }
    auto group = NewElement(QStringLiteral("基礎情報"));
    // These two must stay first and in this order, since SetMediaNo patches child 0 and
    // SetNeedMediaCount child 1. A count of zero or less is written here as 1.
    AddText(group.get(), QStringLiteral("メディア番号"), QString::number(mediaNo_));
    AddText(group.get(), QStringLiteral("メディア総枚数"), QString::number(needMediaCount_ > 0 ? needMediaCount_ : 1));
    for (int i = first; i < last; ++i)
        AddText(group.get(), QString::fromUtf16(folders[i][0]), QString::fromUtf16(folders[i][1]));
    Append(root, std::move(group));
}

void CExportXMLINDEX_C02::appendProjectTitle(xml::Node* root, sql::Database& db, const RowValues& koji)
{
    // Both uses below sort the same way, so 工種 and 工法型式 follow the same row order.
    auto convertedColumn = [&](const char* table, const char* column) {
        QStringList values;
        for (const QString& v : ReadColumn(db, QString::fromLatin1(table), QString::fromLatin1(column),
                                           QStringLiteral("vno, rowid")))
            values.append(Conv(v));
        return values;
    };
    auto group = NewElement(QStringLiteral("工事件名等"));
    Node* g = group.get();
    AddText(g, QStringLiteral("発注年度"), Conv(koji["KojiNendo"]));
    AddText(g, QStringLiteral("工事番号"), Conv(koji["KojiNo"]));
    AddOptional(g, QStringLiteral("路線水系名等"), Conv(koji["KojiRosen"]));
    AddText(g, QStringLiteral("工事名称"), Conv(koji["KojiName"]));
    AddText(g, QStringLiteral("工事分野"), Conv(koji["KojiBunya"]));
    AddText(g, QStringLiteral("工事業種"), Conv(koji["KojiGyoshu"]));
    AddEach(g, QStringLiteral("工種"), convertedColumn("tKOJI_KOSYU", "Kosyu"), true);
    AddEach(g, QStringLiteral("工法型式"), convertedColumn("tKOJI_KOSYU", "Koho"), true);
    // All codes come before all names, so every name keeps its place in
    // both lists: a run of names repeats its code, a code without a name and
    // a name without a code have an empty element on the other side.
    QList<PairGroup> stored = ReadAddressTable(db);
    // Converted before AddressRows, so the pairing works on the text that will be written. Index 0
    // is used unchecked, so each stored group needs an entry on both sides.
    for (PairGroup& row : stored) {
        row.first[0] = Conv(row.first[0]);
        row.second[0] = Conv(row.second[0]);
    }
    const PairGroup addresses = AddressColumns(AddressRows(stored));
    for (const QString& code : addresses.first)
        AddText(g, QStringLiteral("住所コード"), code);
    for (const QString& name : addresses.second)
        AddText(g, QStringLiteral("住所"), name);
    AddText(g, QStringLiteral("工期開始日"), FormatXmlDate(Conv(koji["KojiBegin"])));
    AddText(g, QStringLiteral("工期終了日"), FormatXmlDate(Conv(koji["KojiEnd"])));
    AddText(g, QStringLiteral("工事内容"), Conv(koji["KojiNaiyo"]));
    Append(root, std::move(group));
}

void CExportXMLINDEX_C02::appendPlaceInfo(xml::Node* root, const RowValues& koji)
{
    // The table order is the order of the elements in 場所情報; each row pairs a tag with its tKOJI
    // column.
    static const std::pair<const char16_t*, const char*> items[] = {
        {u"起点側測点-n", "PlacePSn"},     {u"起点側測点-m", "PlacePSm"},
        {u"終点側測点-n", "PlacePEn"},     {u"終点側測点-m", "PlacePEm"},
        {u"起点側距離標-n", "PlaceMSn"},   {u"起点側距離標-m", "PlaceMSm"},
        {u"終点側距離標-n", "PlaceMEn"},   {u"終点側距離標-m", "PlaceMEm"},
        {u"西側境界座標経度", "PlaceDW"}, {u"東側境界座標経度", "PlaceDE"},
        {u"北側境界座標緯度", "PlaceDN"}, {u"南側境界座標緯度", "PlaceDS"},
    };
    auto group = NewElement(QStringLiteral("場所情報"));
    for (const auto& [tag, column] : items)
        AddOptional(group.get(), QString::fromUtf16(tag), Conv(koji[column]));
    Append(root, std::move(group));
}

OB_REGISTER_EXPORT_WRITER(CExportXMLINDEX_C02)

} // namespace ob
