#include "koji/KojiImport.h"

#include <QRegularExpression>

#include "PromptService.h"
#include "koji/KojiStringConv.h"
#include "koji/RegistrationFile.h"
#include "koji/mdlOB1DB.h"
#include "project/DbErrors.h"

namespace ob::mgmtinfo {

namespace {

using F = KojiField;
using K = ImportTargetKind;

const char* const kCorinsLookUp = "CORINS look-up";

// "工種 工法" of a method code; only the method when the work type is unknown.
std::optional<QString> kosyuText(sql::Database* db, const QString& code)
{
    try {
        sql::Statement& st = db->cached(QStringLiteral("SELECT Koshu2, Code1 FROM tKoho WHERE code2 = ?1 LIMIT 1"));
        st.bind(1, code);
        if (!st.step()) {
            st.reset();
            return std::nullopt;
        }
        const QString method = st.text(0);
        const QString group = st.text(1);
        st.reset();
        const auto type = CodeTableValue(db, QStringLiteral("SELECT Koshu1 FROM tKoshu WHERE code1 = ?1 LIMIT 1"), group, kCorinsLookUp);
        return type ? *type + QLatin1Char(' ') + method : method;
    } catch (const sql::SqlError& e) {
        LogDatabaseError(kCorinsLookUp, e);
        return std::nullopt;
    }
}

// QString::trimmed drops full-width blanks (U+3000) as well as half-width
// ones, as the export's and the import's address rules do.
ImportPlace placeOf(const QString& code, const QString& name)
{
    return {code.trimmed(), name.trimmed()};
}

QString shownPlace(const ImportPlace& place)
{
    return place.code + QLatin1Char(' ') + place.name;
}

QString joinNonEmpty(const QString& a, const QString& b, const QString& glue)
{
    if (a.isEmpty())
        return b;
    return b.isEmpty() ? a : a + glue + b;
}

// Codes as a box names them: each in quotes, joined by the Japanese comma.
QString quotedCodes(const QStringList& codes)
{
    QStringList quoted;
    for (const QString& code : codes)
        quoted << QLatin1Char('\'') + code + QLatin1Char('\'');
    return quoted.join(QStringLiteral("、"));
}

} // namespace

const ImportRowTable& KojiImportRows()
{
    static const ImportRowTable rows{
        "frmCorinsC",
        {QStringLiteral("河川-路線名等(&R):"), QStringLiteral("工事名称(&K):"), QStringLiteral("工事分野(&N):"),
         QStringLiteral("工事業種(&Y):"), QStringLiteral("工種/工法型式 &1 :"), QStringLiteral("工種/工法型式 &2 :"),
         QStringLiteral("工種/工法型式 &3 :"), QStringLiteral("工種/工法型式 &4 :"), QStringLiteral("工種/工法型式 &5 :"),
         QStringLiteral("施工場所 始点(&O):"), QStringLiteral("施工場所 終点(&T):"), QStringLiteral("工事開始日(&B):"),
         QStringLiteral("工期終了日(&E):"), QStringLiteral("工事箇所(&P):"), QStringLiteral("発注者コード(&C):"),
         QStringLiteral("発注者-大分類(&L):"), QStringLiteral("発注者-中分類(&M):"), QStringLiteral("発注者-小分類(&S):"),
         QStringLiteral("請負者名(&G):"), QStringLiteral("工事実績システムバージョン番号(&V):")},
        true};
    return rows;
}

QString ImportEntryCaption(int entry)
{
    return KojiImportRows().captions.value(entry);
}

ImportOffer CorinsOffer(const CorinsFile& file, KojiEdition edition)
{
    ImportOffer offer;
    offer.corinsHeader = true;
    offer.systemName = file.SystemName();
    offer.systemVersion = file.SystemVersion();
    const CorinsKarte* k = file.Kartes().Item(1);
    if (!k)
        return offer;
    auto& d = offer.data;
    d[0] = k->Ji_rosen;
    d[1] = k->Ji_name;
    if (sql::Database* db = mdlOB1DB::CorinsDatabase()) {
        d[2] = CodeTableValue(db, QStringLiteral("SELECT Name FROM tBunya WHERE id = ?1 ORDER BY viewno LIMIT 1"),
                              k->Ji_kojibunya, kCorinsLookUp);
        d[3] = CodeTableValue(db, QStringLiteral("SELECT Name FROM tGyoshu WHERE id = ?1 ORDER BY viewno LIMIT 1"),
                              k->Ji_kojiGyousyu, kCorinsLookUp);
        const QString* kojino[] = {&k->Ji_kojino1, &k->Ji_kojino2, &k->Ji_kojino3, &k->Ji_kojino4, &k->Ji_kojino5};
        for (int i = 0; i < 5; ++i)
            d[size_t(4 + i)] = kosyuText(db, *kojino[i]);
    }
    offer.place[0] = placeOf(k->Ji_basho_code_s, k->Ji_basho_name_s);
    offer.place[1] = placeOf(k->Ji_basho_code_e, k->Ji_basho_name_e);
    d[9] = shownPlace(offer.place[0]);
    d[10] = shownPlace(offer.place[1]);
    d[11] = k->Ji_koki_s;
    d[12] = k->Ji_koki_e;
    d[13] = k->Ji_basho_name;
    d[14] = k->Ji_hacode;
    d[15] = k->Ji_haorder2;
    d[16] = k->Ji_haorder3;
    d[17] = k->Ji_haorder4;
    d[18] = k->Ji_gy_name;
    d[19] = edition == KojiEdition::Newer ? file.SystemVersion() : QString();
    TakeInOffer(offer, KojiImportRows());
    return offer;
}

ImportOffer TecrisOffer(const TecrisFile& file)
{
    ImportOffer offer;
    const TecrisKarte* k = file.Kartes().Item(1);
    if (!k)
        return offer;
    auto& d = offer.data;
    for (auto& entry : d)
        entry = QString();
    d[0] = joinNonEmpty(k->Ji_rosenname1, k->Ji_rosenname2, QStringLiteral(","));
    d[1] = k->Ji_name;
    offer.place[0] = placeOf(k->Ji_chiiki_code, k->Ji_chiiki_name);
    d[9] = shownPlace(offer.place[0]);
    d[11] = k->Ji_koki_s;
    d[12] = k->Ji_koki_e;
    d[14] = k->Ji_hacode;
    d[15] = k->Ji_haorder2;
    d[16] = k->Ji_haorder3;
    d[17] = k->Ji_haorder4;
    TakeInOffer(offer, KojiImportRows());
    return offer;
}

void ShowUnlistedRegionNotice(const QString& code, bool changed)
{
    if (code.isEmpty())
        return;
    // Only a code the list took out is said to have changed; of any other
    // nothing is known but that the list has no such code.
    const QString text =
        changed ? QStringLiteral("地域コード '%1' は現在のコード一覧にないため、地域名を読み込めませんでした。\r\n"
                                 "コードはそのまま読み込みました。区や市町村の再編で変わったコードです。現在の地域を選び直してください。")
                : QStringLiteral("地域コード '%1' はコード一覧にない不明なコードのため、地域名を読み込めませんでした。\r\n"
                                 "コードはそのまま読み込みました。地域を選び直してください。");
    MsgBox(text.arg(code), vbInformation, QStringLiteral("TECRIS データ読み込み"));
}

bool IsFiveDigitAddressCode(const QString& code)
{
    if (code.size() != 5)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString TakePlaceCode(const QString& code, const std::function<QString(const QString&)>& convert)
{
    if (code.isEmpty())
        return {};
    // With the automatic conversion off nothing is converted, so nothing
    // makes ２２１３８ five bytes either: the field's length cut would keep
    // ２２ of it. The code is taken as the file gives it, whole, and the
    // notice names it as not five digits.
    if (!mdlOB1DB::AutoConvertEnabled())
        return code;
    const QString halfWidth = HalfWidthPlaceCode(code);
    return IsFiveDigitAddressCode(halfWidth) ? convert(code) : halfWidth;
}

void ShowOddPlaceCodeNotice(const QStringList& codes, bool corins)
{
    if (codes.isEmpty())
        return;
    MsgBox(QStringLiteral("住所コード %1 は 5 桁の数字ではありません。\r\n"
                          "読み込んだ住所コードを確かめて、住所を選び直してください。")
               .arg(quotedCodes(codes)),
           vbInformation, corins ? QStringLiteral("CORINS データ読み込み") : QStringLiteral("TECRIS データ読み込み"));
}

QString CorinsNamelessPlaceCode(const CorinsFile& file, int entry)
{
    const CorinsKarte* k = file.Kartes().Item(1);
    if (!k || (entry != 9 && entry != 10))
        return {};
    const QString& code = entry == 9 ? k->Ji_basho_code_s : k->Ji_basho_code_e;
    const QString& name = entry == 9 ? k->Ji_basho_name_s : k->Ji_basho_name_e;
    return name.trimmed().isEmpty() ? code.trimmed() : QString();
}

void ShowNamelessPlaceNotice(const QStringList& codes)
{
    if (codes.isEmpty())
        return;
    MsgBox(QStringLiteral("住所コード %1 の住所が CORINS ファイルにないため、住所を読み込めませんでした。\r\n"
                          "コードはそのまま読み込みました。住所を選び直してください。")
               .arg(quotedCodes(codes)),
           vbInformation, QStringLiteral("CORINS データ読み込み"));
}

ImportTarget ImportTargetOf(KojiEdition edition, int entry, bool fromCorins)
{
    const bool newer = edition == KojiEdition::Newer;
    auto pick = [newer](int newerItem, int olderItem) { return newer ? newerItem : olderItem; };
    switch (entry) {
    case 0:
        return newer ? ImportTarget{K::NewRoute, F::Rosen, 32} : ImportTarget{K::Text, F::Rosen, 22};
    case 1: return {K::Text, F::KojiName, pick(19, 23)};
    case 2: return {K::Text, F::Bunya, pick(21, 24)};
    case 3: return {K::Text, F::Gyosyu, pick(22, 25)};
    case 4: case 5: case 6: case 7: case 8:
        return {K::KosyuRow, F::KosyuGrid, pick(23, 26), pick(24, 27)};
    case 9: case 10:
        return {K::AddressRow, F::AddrGrid, pick(25, 28), pick(26, 29)};
    case 11: return {K::Date, F::Begin};
    case 12: return {K::Date, F::End};
    case 14: return {K::Text, F::OrderCode, pick(67, 61)};
    case 15: return {K::Text, F::OrderL, pick(64, 58)};
    case 16: return {K::Text, F::OrderM, pick(65, 59)};
    case 17: return {K::Text, F::OrderS, pick(66, 60)};
    case 18: return {K::Text, F::CompName, pick(68, 62)};
    case 19:
        if (newer && fromCorins)
            return {K::Text, F::CorinsVer, 20};
        return {};
    default:
        return {};
    }
}

QString ConvertImportValue(KojiEdition edition, int entry, const QString& value, int item, int kmDigits,
                           QString& notes)
{
    const QString converted = GetXMLStringKojiInfo(edition, value, item, kmDigits);
    // An item without conversion leaves the converter's last description
    // standing: it is not this value's.
    const KojiItem* row = FindKojiItem(edition, item);
    if (!row || row->charClass == 0)
        return converted;
    AddImportConversionNotes(ImportEntryCaption(entry), mdlStringConv::LastConversionDescription(), notes);
    return converted;
}

QString ImportRowName(const QString& caption)
{
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&"));
    QString name = caption;
    name.remove(accessKey);
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

void TakeInOffer(ImportOffer& offer, const ImportRowTable& rows)
{
    // The notice names the rows in their order; a place's characters are
    // those its row shows.
    ValueIntake& taken = offer.taken;
    for (int row = 0; row < offer.data.size(); ++row)
        if (offer.data[row])
            offer.data[row] = taken.take(ImportRowName(rows.captions.value(row)), *offer.data[row]);
    for (int end = 0; end < 2; ++end) {
        const QString name = ImportRowName(rows.captions.value(9 + end));
        ImportPlace& place = offer.place[end];
        place = placeOf(taken.take(name, place.code), taken.take(name, place.name));
    }
    offer.systemName = taken.take(QStringLiteral("システム名"), offer.systemName);
    offer.systemVersion = taken.take(QStringLiteral("バージョン"), offer.systemVersion);
}

void AddImportConversionNotes(const QString& caption, const QString& description, QString& notes)
{
    const QString name = ImportRowName(caption);
    for (const QString& line : description.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        notes += name + QStringLiteral(": ") + line + QLatin1Char('\n');
}

bool SplitAtFirstBlank(const QString& text, QString& head, QString& rest)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    head = text.left(blank);
    rest = text.mid(blank);
    return true;
}

std::optional<QString> CodeTableValue(sql::Database* db, const QString& sql, const QString& code, const char* what)
{
    if (!db)
        return std::nullopt;
    try {
        sql::Statement& st = db->cached(sql);
        st.bind(1, code);
        std::optional<QString> value;
        if (st.step())
            value = st.text(0);
        st.reset();
        return value;
    } catch (const sql::SqlError& e) {
        LogDatabaseError(what, e);
        return std::nullopt;
    }
}

} // namespace ob::mgmtinfo
