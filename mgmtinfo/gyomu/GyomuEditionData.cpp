/*
 * Holds the fixed tables and rules for the entry fields in two editions, Newer and Older, which
 * number, convert and explain the same field differently. A field is first turned into its item
 * number or help number through kFieldRows, and that number then selects a row or text of the
 * edition asked for. Typed text takes this path through ConversionIdOf and ConvertFieldText to the
 * shared string converter. The boundary and station functions work on positions in the GyomuField
 * enumeration, so its order matters here. The tables do not change at run time, and the help texts
 * are built on first use.
 */
#include "gyomu/GyomuEditionData.h"

#include <QHash>
#include <QLoggingCategory>

#include <stdexcept>

#include "koji/KojiKyokaiRules.h"
#include "koji/KojiStringConv.h"

namespace ob::mgmtinfo {

namespace {

Q_LOGGING_CATEGORY(lcGyomu, "ob.mgmtinfo.gyomu")

using F = GyomuField;

// Leads from an item number to the field that belongs to it. Several items may share one field: 26
// to 29 all lead to SokutenGrid, and 39 leads back to DWDo, the field of item 36. The numbers have
// gaps, such as 19 and 25, for which FindGyomuFocusItem returns null.
const QVector<GyomuFocusItem> kNewerFocus = {
    {10, 1, F::TecrisVer}, {11, 1, F::GyomuNo}, {12, 1, F::GyomuCode}, {13, 1, F::GyomuName},
    {14, 1, F::AddrGrid},  {15, 1, F::AddrGrid}, {16, 1, F::Begin},    {17, 1, F::End},
    {18, 2, F::Land},      {20, 3, F::RosenCode}, {21, 3, F::Rosen},   {22, 3, F::Division},
    {23, 3, F::KasenGrid}, {24, 3, F::LRGrid},   {26, 3, F::SokutenGrid}, {27, 3, F::SokutenGrid},
    {28, 3, F::SokutenGrid}, {29, 3, F::SokutenGrid}, {31, 3, F::KyorihyoGrid}, {32, 3, F::KyorihyoGrid},
    {33, 3, F::KyorihyoGrid}, {34, 3, F::KyorihyoGrid},
    {36, 2, F::DWDo}, {37, 2, F::DWFun}, {38, 2, F::DWByou}, {39, 2, F::DWDo},
    {40, 2, F::DEDo}, {41, 2, F::DEFun}, {42, 2, F::DEByou}, {43, 2, F::DEDo},
    {44, 2, F::DNDo}, {45, 2, F::DNFun}, {46, 2, F::DNByou}, {47, 2, F::DNDo},
    {48, 2, F::DSDo}, {49, 2, F::DSFun}, {50, 2, F::DSByou}, {51, 2, F::DSDo},
    {52, 2, F::Shisetsu}, {53, 4, F::OrderCode}, {54, 4, F::OrderName}, {57, 4, F::CompCode},
    {58, 4, F::CompName}, {59, 5, F::Naiyo}, {60, 5, F::BunyaGrid}, {61, 5, F::KeywordGrid},
    {62, 5, F::Gaiyo}, {63, 6, F::Reserve},
};

// For the boundaries this edition lists one item a side, for example 34 for DWDo. The items 31 to
// 33, which convert the parts of that side, have no row here, so looking them up gives null.
const QVector<GyomuFocusItem> kOlderFocus = {
    {14, 1, F::GyomuNo}, {15, 1, F::GyomuCode}, {16, 1, F::GyomuName}, {17, 1, F::AddrGrid}, {18, 1, F::AddrGrid},
    {19, 2, F::RosenGrid}, {20, 2, F::RosenGrid}, {21, 2, F::Begin}, {22, 2, F::End},
    {23, 3, F::PlacePSn}, {24, 3, F::PlacePSm}, {25, 3, F::PlacePEn}, {26, 3, F::PlacePEm},
    {27, 3, F::PlaceMSn}, {28, 3, F::PlaceMSm}, {29, 3, F::PlaceMEn}, {30, 3, F::PlaceMEm},
    {34, 3, F::DWDo}, {38, 3, F::DEDo}, {42, 3, F::DNDo}, {46, 3, F::DSDo}, {47, 3, F::Shisetsu},
    {48, 4, F::OrderCode}, {49, 4, F::OrderName}, {52, 4, F::CompCode}, {53, 4, F::CompName},
    {54, 5, F::Naiyo}, {55, 5, F::BunyaGrid}, {56, 5, F::KeywordGrid}, {57, 5, F::Gaiyo}, {58, 6, F::Reserve},
};

// Gives an item the kind and the maximum length that ConvertFieldText hands to the converter. An
// item without a row, such as 10, keeps its text as typed.
const QVector<GyomuConversion> kNewerConversions = {
    {11, 3, 11}, {12, 3, 30}, {13, 6, 254}, {14, 3, 5}, {15, 6, 254}, {16, 3, 10}, {17, 3, 10}, {18, 1, 2},
    {20, 3, 5}, {21, 6, 254}, {22, 1, 1}, {23, 1, 10}, {24, 1, 2}, {26, 3, 4}, {27, 3, 3}, {28, 3, 4}, {29, 3, 3},
    {31, 3, 3}, {32, 3, 3}, {33, 3, 3}, {34, 3, 3},
    {36, 3, 4}, {37, 3, 2}, {38, 3, 2}, {40, 3, 4}, {41, 3, 2}, {42, 3, 2},
    {44, 3, 4}, {45, 3, 2}, {46, 3, 2}, {48, 3, 4}, {49, 3, 2}, {50, 3, 2},
    {52, 6, 254}, {53, 3, 8}, {54, 6, 254}, {55, 6, 32}, {56, 3, 64}, {57, 3, 10}, {58, 6, 254},
    {59, 1, 1}, {60, 3, 7}, {61, 6, 20}, {62, 6, 600}, {63, 6, 254},
};

// The numbers belong to this edition alone: item 14 is GyomuNo here but the address grid among the
// newer focus items. An item number must therefore travel together with its edition.
const QVector<GyomuConversion> kOlderConversions = {
    {14, 3, 10}, {15, 1, 30}, {16, 15, 90}, {17, 3, 5}, {18, 15, 128}, {19, 3, 5}, {20, 15, 40},
    {21, 3, 10}, {22, 3, 10}, {23, 3, 4}, {24, 3, 3}, {25, 3, 4}, {26, 3, 3},
    {27, 3, 3}, {28, 3, 3}, {29, 3, 3}, {30, 3, 3},
    {31, 3, 3}, {32, 3, 2}, {33, 3, 2}, {35, 3, 3}, {36, 3, 2}, {37, 3, 2},
    {39, 3, 3}, {40, 3, 2}, {41, 3, 2}, {43, 3, 3}, {44, 3, 2}, {45, 3, 2},
    {47, 6, 128}, {48, 3, 8}, {49, 6, 60}, {50, 6, 32}, {51, 3, 64}, {52, 3, 8}, {53, 6, 60},
    {54, 1, 1}, {55, 1, 7}, {56, 15, 20}, {57, 6, 600}, {58, 6, 254},
};

// Field → (item number it converts by, help number), per edition.
struct FieldRow {
    GyomuField field;
    // An id of -1 means that the field is not converted by an item number in that edition; no
    // conversion row has that number, so its text passes unchanged. A help number of 0 means no
    // help, and neither text table has an entry for it.
    int newerId, newerHelp, olderId, olderHelp;
};
// GyomuName, for example, converts as item 13 with help 4 in the newer edition and as item 16 with
// help 3 in the older one. A field that only one edition has, such as Land or PlacePSn, carries -1
// and 0 for the other. The help numbers must agree with the keys of the two text tables below.
const FieldRow kFieldRows[] = {
    {F::TecrisVer, 10, 1, -1, 0},     {F::GyomuNo, 11, 2, 14, 1},      {F::GyomuCode, 12, 3, 15, 2},
    {F::GyomuName, 13, 4, 16, 3},     {F::AddrGrid, -1, 5, -1, 4},     {F::Begin, -1, 6, -1, 6},
    {F::End, -1, 7, -1, 7},           {F::Land, 18, 8, -1, 0},
    {F::DWDo, 36, 9, 31, 16},         {F::DWFun, 37, 10, 32, 17},      {F::DWByou, 38, 11, 33, 18},
    {F::DEDo, 40, 12, 35, 19},        {F::DEFun, 41, 13, 36, 20},      {F::DEByou, 42, 14, 37, 21},
    {F::DNDo, 44, 15, 39, 22},        {F::DNFun, 45, 16, 40, 23},      {F::DNByou, 46, 17, 41, 24},
    {F::DSDo, 48, 18, 43, 25},        {F::DSFun, 49, 19, 44, 26},      {F::DSByou, 50, 20, 45, 27},
    {F::PlacePSn, -1, 0, 23, 8},      {F::PlacePSm, -1, 0, 24, 9},     {F::PlacePEn, -1, 0, 25, 10},
    {F::PlacePEm, -1, 0, 26, 11},     {F::PlaceMSn, -1, 0, 27, 12},    {F::PlaceMSm, -1, 0, 28, 13},
    {F::PlaceMEn, -1, 0, 29, 14},     {F::PlaceMEm, -1, 0, 30, 15},    {F::Shisetsu, 52, 21, 47, 28},
    {F::RosenTabs, -1, 22, -1, 0},    {F::RosenCode, 20, 23, -1, 0},   {F::Rosen, 21, 24, -1, 0},
    {F::Division, 22, 25, -1, 0},     {F::KasenGrid, 23, 26, -1, 0},   {F::LRGrid, 24, 27, -1, 0},
    {F::SokutenGrid, -1, 28, -1, 0},  {F::KyorihyoGrid, -1, 29, -1, 0}, {F::RosenGrid, -1, 0, -1, 5},
    {F::OrderCode, 53, 30, 48, 29},   {F::OrderName, 54, 31, 49, 30},  {F::CompCode, 57, 32, 52, 31},
    {F::CompName, 58, 33, 53, 32},    {F::ChargeName, 55, 34, 50, 33}, {F::ChargeEmail, 56, 35, 51, 34},
    {F::Naiyo, 59, 36, 54, 35},       {F::BunyaGrid, 60, 37, 55, 36},  {F::KeywordGrid, 61, 38, 56, 37},
    {F::Gaiyo, 62, 39, 57, 38},       {F::Reserve, 63, 40, 58, 39},
};

// Returns null for a field without a row; the public functions turn that into -1 or 0.
const FieldRow* rowOf(GyomuField f)
{
    for (const FieldRow& r : kFieldRows)
        if (r.field == f)
            return &r;
    return nullptr;
}

// Puts the help for one boundary part together from its side and unit. Side 0 with part 0 names
// the western edge in degrees, side 2 with part 1 the northern edge in minutes. The arrays follow
// the order west, east, north, south, and neither index is checked, so side must be below bsCount
// and part below 3.
QString boundaryHelp(int side, int part, bool older)
{
    static const char* const edge[bsCount] = {"最西端", "最東端", "最北端", "最南端"};
    static const char* const name[bsCount] = {"西経", "東経", "北緯", "南緯"};
    static const char* const unit[3] = {"(度)", "(分)", "(秒)"};
    QString text = QStringLiteral("対象領域の%1の外側境界の%2%3を記入します。")
                       .arg(QString::fromUtf8(edge[side]), QString::fromUtf8(name[side]), QString::fromUtf8(unit[part]));
    if (older)
        return text;
    // The newer edition adds what to enter when no particular region applies, which is 9999 for
    // degrees and 99 for minutes and seconds. Only the degrees carry a sign, so only their text
    // explains the minus.
    if (part == 0)
        return text + QStringLiteral("特定の地域に該当しない工事については、「9999」を入力します。また、対象領域が%1の場合は頭文字に「 - (マイナス)」を記入します。")
                          .arg(side == bsWest || side == bsEast ? QStringLiteral("西経") : QStringLiteral("南緯"));
    return text + QStringLiteral("特定の地域に該当しない工事については、「99」を入力します。");
}

const QHash<int, QString>& newerHelpTexts()
{
    // The lambda runs once, on the first call. Later calls get the same table, so the reference
    // stays valid for as long as the program runs.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> t = {
            {1, QStringLiteral("管理項目の記入で参照しているTECRISのマニュアル（コード表）のバージョン（システムのバージョン）を記入します。")},
            {2, QStringLiteral("TECRISセンターが発行する受領書に記載されている番号を記入します。\nTECRIS登録番号がない業務は、「0」を記入します。")},
            {3, QStringLiteral("各発注者機関で業務１件につき固有の番号として付されているもので、発注機関の指示に従い記入します。")},
            {4, QStringLiteral("設計図書に記載されている、正式の業務名称を記入します。")},
            {5, QStringLiteral("業務対象地域の住所コードと住所を記入します。設計図書に記載されている住所を可能な限り詳細に記入します。")},
            {6, QStringLiteral("契約上の履行期間の着手年月日を記入します。カレンダーから選択することもできます。")},
            {7, QStringLiteral("契約上の履行期間の完成年月日を記入します。カレンダーから選択することもできます。")},
            {8, QStringLiteral("「00」 : 日本測地系 、または 「01」 : 世界測地系(日本測地系2000) の区分コードを記入します。一般的には世界測地系(日本測地系2000)に準拠します。")},
            {21, QStringLiteral("施設名称を記入します")},
            {22, QStringLiteral("水系-路線情報を切り替えます。")},
            {23, QStringLiteral("水系・路線コードをTECRISのコード表より選択して記入します。該当がない場合は「99999」を記入します。")},
            {24, QStringLiteral("対象水系路線名の情報がある場合に記入します。")},
            {25, QStringLiteral("「現道: 1 」、「旧道: 2 」、「新道: 3 」、「未調査: 0 」、のいずれかを記入します。")},
            {26, QStringLiteral("「河川コード仕様書(案)」に準拠した、発注者が指示する河川コードを記入します。")},
            {27, QStringLiteral("河川の左岸・右岸の別または道路の上下線の別を指定します。")},
            {28, QStringLiteral("工事対象となる起点側測点及び終点側測点を「(測点番号) ＋ (測点からの距離)」の組み合わせで記入します。")},
            {29, QStringLiteral("工事対象となる起点側距離標及び終点側距離標を「(○○○ km) ＋ (△△△ m)」の組み合わせで記入します。")},
            {30, QStringLiteral("発注者機関コードをTECRISコード表から選択して記入します。")},
            {31, QStringLiteral("発注者機関事務所の名称を記入します。")},
            {32, QStringLiteral("TECRISセンターから通知されるコードを記入します。受注者コードを持たない受注者は、「0」を入力します。")},
            {33, QStringLiteral("企業名(正式名称)を記入します。")},
            {34, QStringLiteral("発注者の担当者の名前を記入します。要領・基準(案)で使用される項目ではないため空欄でも構いません。")},
            {35, QStringLiteral("発注者担当者の E-mail アドレスを記入します。要領・基準(案)で使用される項目ではないため空欄でも構いません。")},
            {36, QStringLiteral("主な業務の内容を「1.調査設計」「2.地質調査」「3.測量」「4.その他」から選択して記入します。")},
            {37, QStringLiteral("業務分野コードをTECRISコード表より選択し、1つ以上記入します。")},
            {38, QStringLiteral("TECRIS業務キーワード集より選択し、1つ以上記入します。")},
            {39, QStringLiteral("業務の概要を記入します。業務の要点が理解しやすいように簡潔かつ正確に記入します。")},
            {40, QStringLiteral("業務内容等に関する予備欄です。その他予備項目がある場合は記入します。")},
        };
        // Fills the numbers 9 to 20 that the list above leaves out. Side 2 with part 1 gives 9 + 6
        // + 1 = 16, the newer help number of DNFun in kFieldRows; moving the start means changing
        // those rows too.
        for (int side = 0; side < bsCount; ++side)
            for (int part = 0; part < 3; ++part)
                t.insert(9 + side * 3 + part, boundaryHelp(side, part, false));
        return t;
    }();
    return texts;
}

const QHash<int, QString>& olderHelpTexts()
{
    static const QHash<int, QString> texts = [] {
        // This call builds the newer table first if nobody has asked for it yet, so the borrowed
        // texts are there whichever edition is used first.
        const QHash<int, QString>& newer = newerHelpTexts();
        // The older entries that read as the newer one of the same field.
        const QPair<int, int> same[] = {{3, 4},   {4, 5},   {6, 6},   {7, 7},   {28, 21}, {29, 30}, {30, 31},
                                        {31, 32}, {32, 33}, {33, 34}, {34, 35}, {35, 36}, {38, 39}, {39, 40}};
        QHash<int, QString> t;
        // The first number is the older one and the second the newer one: older help 3 takes its
        // text from newer help 4, both for GyomuName. A change to such a newer text shows up in
        // both editions.
        for (const auto& s : same)
            t.insert(s.first, newer.value(s.second));
        t.insert(1, QStringLiteral("TECRISセンターが発行する受領書に記載されている番号10桁を記入します。\nTECRIS登録番号がない業務は、「0」を記入します。"));
        t.insert(2, QStringLiteral("発注者機関毎に業務１件につき固有の番号として付されているもので、発注機関の指示に従い記入します。"));
        t.insert(5, QStringLiteral("業務対象水系路線等コードと業務対象水系路線名を記入します。水系路線等コードはTECRISコード表より選択し、水系路線名は正式名称を記入します。"));
        const char* const stations[4] = {"起点側測点を記入します。", "終点側測点を記入します。", "起点側距離標を記入します。",
                                         "終点側距離標を記入します。"};
        // Two neighbouring fields share a text because i / 2 gives the same index for both: help 8
        // and 9 get the first one, 14 and 15 the last.
        for (int i = 0; i < 8; ++i)
            t.insert(8 + i, QString::fromUtf8(stations[i / 2]));
        // The same layout as in the newer table, but starting at 16: side 3 with part 2 gives 16 +
        // 9 + 2 = 27, the older help number of DSByou.
        for (int side = 0; side < bsCount; ++side)
            for (int part = 0; part < 3; ++part)
                t.insert(16 + side * 3 + part, boundaryHelp(side, part, true));
        t.insert(36, QStringLiteral("業務分野コードをTECRISコード表より選択し記入します。\n（ 1つ以上 3つ以内）"));
        t.insert(37, QStringLiteral("TECRIS業務キーワード集より選択し記入します。\n（ 1つ以上 5つ以内）"));
        return t;
    }();
    return texts;
}

QString paddedRight(const QString& digits, int width)
{
    // The result has exactly width characters: "5" with width 2 becomes "05", while "123" with
    // width 2 keeps its last two and becomes "23".
    return (QString(width, QLatin1Char('0')) + digits).right(width);
}

} // namespace

// Relies on the twelve boundary fields standing together in the enumeration, three for each side
// in the order degrees, minutes, seconds. A field inserted between them would count as a boundary
// and shift the calculations below.
bool IsBoundaryField(GyomuField f)
{
    return f >= F::DWDo && f <= F::DSByou;
}

// Meaningful only for a field that passes IsBoundaryField. DNFun stands 7 places after DWDo, so
// its side is 7 / 3 = 2, the north.
int BoundarySideOf(GyomuField f)
{
    return (int(f) - int(F::DWDo)) / 3;
}

int BoundaryPartOf(GyomuField f)
{
    // The remainder gives the unit: for DNFun 7 % 3 = 1, the minutes.
    return (int(f) - int(F::DWDo)) % 3;
}

// The inverse of the two functions above: side 2 and part 1 lead back to offset 7, DNFun. The
// arguments are not checked, and values out of range give a field outside the boundary group.
GyomuField BoundaryField(int side, int part)
{
    return GyomuField(int(F::DWDo) + side * 3 + part);
}

// Covers the eight fields from PlacePSn to PlaceMEm, which must likewise stay together in the
// enumeration.
bool IsStationField(GyomuField f)
{
    return f >= F::PlacePSn && f <= F::PlaceMEm;
}

const GyomuFocusItem* FindGyomuFocusItem(GyomuEdition edition, int dataId)
{
    // Both tables are const objects of one type, so the choice refers to the table itself and
    // copies nothing. That is why the address of an element can be returned; it stays valid and
    // must not be deleted.
    for (const GyomuFocusItem& i : edition == GyomuEdition::Newer ? kNewerFocus : kOlderFocus)
        if (i.dataId == dataId)
            return &i;
    return nullptr;
}

// Works like FindGyomuFocusItem on the conversion tables. Null tells ConvertFieldText to leave the
// text alone.
const GyomuConversion* FindGyomuConversion(GyomuEdition edition, int dataId)
{
    for (const GyomuConversion& c : edition == GyomuEdition::Newer ? kNewerConversions : kOlderConversions)
        if (c.dataId == dataId)
            return &c;
    return nullptr;
}

// Gives -1 both for a field without a row and for one that has no item number in this edition, so
// a caller can pass the result straight on to ConvertFieldText.
int ConversionIdOf(GyomuEdition edition, GyomuField field)
{
    const FieldRow* r = rowOf(field);
    if (!r)
        return -1;
    return edition == GyomuEdition::Newer ? r->newerId : r->olderId;
}

// Gives back the text unchanged when the item has no conversion row or the converter throws a
// standard exception. A caller cannot tell these cases from a conversion that changed nothing;
// only the failure leaves a warning in the log.
QString ConvertFieldText(GyomuEdition edition, const QString& text, int dataId)
{
    const GyomuConversion* c = FindGyomuConversion(edition, dataId);
    if (!c)
        return text;
    try {
        return mdlStringConv::ConvertInput(text, c->kind, c->maxLength, 0, 0);
    } catch (const std::exception& e) {
        // A converter that fails must not cost the user the typed text.
        qCWarning(lcGyomu) << "conversion of item" << dataId << "failed:" << e.what();
        return text;
    }
}

int GyomuHelpNumber(GyomuEdition edition, GyomuField field)
{
    const FieldRow* r = rowOf(field);
    if (!r)
        return 0;
    return edition == GyomuEdition::Newer ? r->newerHelp : r->olderHelp;
}

QString GyomuHelpText(GyomuEdition edition, int helpNumber)
{
    // An unknown number, 0 included, gives an empty string.
    return (edition == GyomuEdition::Newer ? newerHelpTexts() : olderHelpTexts()).value(helpNumber);
}

// Several column names differ from the field names, such as OrderChargeName for ChargeName and
// GyomuGaiyo for Gaiyo. Fields that are not listed, among them the boundary parts, the dates and
// the grids, give an empty string, which must not be used as a column name.
QString GyomuColumnOf(GyomuField field)
{
    static const QHash<GyomuField, QString> columns = {
        {F::TecrisVer, QStringLiteral("TecrisVersion")}, {F::GyomuNo, QStringLiteral("GyomuNo")},
        {F::GyomuCode, QStringLiteral("GyomuCode")},     {F::GyomuName, QStringLiteral("GyomuName")},
        {F::Land, QStringLiteral("Land")},               {F::Shisetsu, QStringLiteral("ShisetsuName")},
        {F::PlacePSn, QStringLiteral("PlacePSn")},       {F::PlacePSm, QStringLiteral("PlacePSm")},
        {F::PlacePEn, QStringLiteral("PlacePEn")},       {F::PlacePEm, QStringLiteral("PlacePEm")},
        {F::PlaceMSn, QStringLiteral("PlaceMSn")},       {F::PlaceMSm, QStringLiteral("PlaceMSm")},
        {F::PlaceMEn, QStringLiteral("PlaceMEn")},       {F::PlaceMEm, QStringLiteral("PlaceMEm")},
        {F::OrderCode, QStringLiteral("OrderCode")},     {F::OrderName, QStringLiteral("OrderName")},
        {F::ChargeName, QStringLiteral("OrderChargeName")}, {F::ChargeEmail, QStringLiteral("OrderChargeEmail")},
        {F::CompCode, QStringLiteral("CompCode")},       {F::CompName, QStringLiteral("CompName")},
        {F::Gaiyo, QStringLiteral("GyomuGaiyo")},
    };
    return columns.value(field);
}

QString CheckBoundaryRanges(GyomuEdition edition, const Boundary (&place)[bsCount])
{
    // The newer edition is checked with signed values and the older one with unsigned ones, in
    // line with the minus sign that only the newer help text describes.
    return CheckKyokaiRange(place, edition == GyomuEdition::Newer ? KyokaiRange::Signed : KyokaiRange::Unsigned);
}

// Brings a boundary field into its padded form when the user leaves it. It expects a field that
// passes IsBoundaryField, because the part decides the treatment: minutes and seconds are padded
// to two digits, so "7" becomes "07" before conversion, while degrees are handled by edition
// below. A blank field stays blank and is not turned into zeros.
QString LeaveBoundaryText(GyomuEdition edition, GyomuField field, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return text;
    const int id = ConversionIdOf(edition, field);
    if (BoundaryPartOf(field) != 0)
        return ConvertFieldText(edition, paddedRight(t, 2), id);
    bool ok = false;
    const qint64 v = KyokaiValue(t, &ok);
    if (edition == GyomuEdition::Newer) {
        // The sign is taken off before padding and put back after the conversion. For -5 the size
        // 5 becomes "005" and, if the converter leaves the digits alone, the result is "-005";
        // padding the signed text would give "0-5". Text that cannot be read as a number counts as
        // 0 here.
        const QString converted = ConvertFieldText(edition, paddedRight(QString::number(ok ? qAbs(v) : 0), 3), id);
        return ok && v < 0 ? QLatin1Char('-') + converted : converted;
    }
    if (ok && v < 0) {
        // The sign stays in front of the padded size, so the range check
        // sees the negative value it reports.
        return QLatin1Char('-') + ConvertFieldText(edition, paddedRight(QString::number(-v), 2), id);
    }
    // Unlike the newer edition, this pads the text as typed, so degrees that cannot be read as a
    // number are not replaced by zero.
    return ConvertFieldText(edition, paddedRight(t, 3), id);
}

} // namespace ob::mgmtinfo
