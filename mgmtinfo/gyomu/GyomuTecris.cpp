#include "gyomu/GyomuTecris.h"

#include <algorithm>

#include "gyomu/GyomuEditionData.h"
#include "koji/KojiImport.h"
#include "koji/KojiRosenList.h"
#include "koji/KojiStringConv.h"
#include "sql/Sqlite.h"

namespace ob::mgmtinfo {

namespace {

using Field = GyomuImportField;

// The rows a CORINS file fills; every other row is a TECRIS one only.
constexpr int kCorinsRows[] = {2, 3, 4, 5, 6, 8};

bool corinsRow(int row)
{
    return std::find(std::begin(kCorinsRows), std::end(kCorinsRows), row) != std::end(kCorinsRows);
}

// DataIDs of the newer and the older edition.
struct Ids {
    int newer;
    int older;
    int of(GyomuEdition edition) const { return edition == GyomuEdition::Newer ? newer : older; }
};
constexpr Ids kRouteCodeIds{20, 19};
constexpr Ids kRouteNameIds{21, 20};

struct TextRow {
    int row;
    Field field;
    Ids ids;
};
constexpr TextRow kTextRows[] = {
    {0, Field::GyomuNo, {11, 14}},     {1, Field::GyomuCode, {12, 15}},  {2, Field::GyomuName, {13, 16}},
    {8, Field::OrderCode, {53, 48}},   {9, Field::OrderName, {54, 49}},  {10, Field::GyomuNaiyo, {62, 57}},
    {19, Field::GyomuGaiyo, {62, 57}},
};

// The field codes go through the design-code rule, not the grid's.
constexpr Ids kFieldCodeIds{12, 15};
constexpr Ids kKeywordIds{61, 56};

} // namespace

const ImportRowTable& GyomuImportRows()
{
    static const ImportRowTable rows{
        "frmTecris",
        {QStringLiteral("業務実績システム登録番号(&T) :"), QStringLiteral("設計書コード(&D) :"),
         QStringLiteral("業務名称(&N) :"), QStringLiteral("履行期間-着手(&B) :"), QStringLiteral("履行期間-完了(&E) :"),
         QStringLiteral("業務対象地域名称(&E) :"), QStringLiteral("対象水系路線名 1(&L) :"),
         QStringLiteral("対象水系路線名 2(&R) :"), QStringLiteral("発注者機関コード(&C) :"),
         QStringLiteral("発注者機関事務所名(&O) :"), QStringLiteral("主な業務内容(&M) :"),
         QStringLiteral("業務分野コード 1(&X) :"), QStringLiteral("業務分野コード 2(&Y) :"),
         QStringLiteral("業務分野コード 3(&Z) :"), QStringLiteral("業務キーワード &1 :"),
         QStringLiteral("業務キーワード &2 :"), QStringLiteral("業務キーワード &3 :"),
         QStringLiteral("業務キーワード &4 :"), QStringLiteral("業務キーワード &5 :"), QStringLiteral("業務概要(&S) :"),
         QStringLiteral("業務実績システムバージョン番号(&V) :")},
        false};
    return rows;
}

namespace {

// The rows and the codes that go with them pass the character rule of every
// stored value; the codes are named as the rows they belong to.
void takeInCodes(GyomuImport& import)
{
    TakeInOffer(import.offer, GyomuImportRows());
    ValueIntake& taken = import.offer.taken;
    const auto name = [](int row) { return ImportRowName(GyomuImportRows().captions.value(row)); };
    import.areaCode = taken.take(name(5), import.areaCode).trimmed();
    import.namelessAreaCode = taken.take(name(5), import.namelessAreaCode).trimmed();
    for (int i = 0; i < 2; ++i)
        import.routeCode[i] = taken.take(name(6 + i), import.routeCode[i]);
}

} // namespace

GyomuImport GyomuTecrisImport(const TecrisFile& file, GyomuEdition edition, sql::Database* tecrisDb)
{
    GyomuImport import;
    import.offer.data.resize(kGyomuImportRowCount);
    const TecrisKarte* k = file.Kartes().Item(1);
    if (!k)
        return import;
    auto& d = import.offer.data;
    const QString* values[kGyomuImportRowCount] = {
        &k->Ji_entryno,       &k->Ji_code,          &k->Ji_name,          &k->Ji_koki_s,        &k->Ji_koki_e,
        &k->Ji_chiiki_name,   &k->Ji_rosenname1,    &k->Ji_rosenname2,    &k->Ji_hacode,        &k->Ji_haname,
        nullptr,              &k->Ji_gyomubunya1,   &k->Ji_gyomubunya2,   &k->Ji_gyomubunya3,   &k->Ji_gyomukeyword1,
        &k->Ji_gyomukeyword2, &k->Ji_gyomukeyword3, &k->Ji_gyomukeyword4, &k->Ji_gyomukeyword5, &k->Ji_gyomugaiyo,
        nullptr};
    for (int row = 0; row < kGyomuImportRowCount; ++row)
        if (values[row])
            d[row] = *values[row];
    // The main contents are offered only when the code table names them.
    d[10] = CodeTableValue(tecrisDb, QStringLiteral("SELECT Name FROM tGyomuNaiyo WHERE id = ?1 ORDER BY viewno LIMIT 1"),
                           k->Ji_gyomunaiyo, "TECRIS look-up");
    d[20] = edition == GyomuEdition::Newer ? file.SystemVersion() : QString();
    // The area's code and name without the blanks around them (full-width
    // ones too), as the address list stores them: a blank is no part of a
    // code and must not take a place in its five characters.
    import.areaCode = k->Ji_chiiki_code.trimmed();
    d[5] = k->Ji_chiiki_name.trimmed();
    if (k->Ji_chiiki_name.isEmpty() && !file.UnlistedRegionCode().isEmpty()) {
        import.namelessAreaCode = file.UnlistedRegionCode().trimmed();
        import.namelessAreaChanged = file.UnlistedRegionChanged();
        d[5] = import.namelessAreaCode;
    }
    import.routeCode[0] = k->Ji_rosencode1;
    import.routeCode[1] = k->Ji_rosencode2;
    takeInCodes(import);
    return import;
}

GyomuImport GyomuCorinsImport(const CorinsFile& file)
{
    GyomuImport import;
    import.corins = true;
    import.offer.data.resize(kGyomuImportRowCount);
    const CorinsKarte* k = file.Kartes().Item(1);
    if (!k)
        return import;
    auto& d = import.offer.data;
    // Every row is offered, the ones CORINS does not fill as empty.
    for (auto& row : d)
        row = QString();
    d[2] = k->Ji_name;
    d[3] = k->Ji_koki_s;
    d[4] = k->Ji_koki_e;
    d[5] = k->Ji_basho_name_s.trimmed();
    d[6] = k->Ji_rosen;
    d[8] = k->Ji_hacode;
    import.areaCode = k->Ji_basho_code_s.trimmed();
    // A start place given as a code without a name: the code itself.
    import.namelessAreaCode = CorinsNamelessPlaceCode(file, 9);
    if (!import.namelessAreaCode.isEmpty())
        d[5] = import.namelessAreaCode;
    takeInCodes(import);
    return import;
}

QString GyomuImportControlName(GyomuImportField field)
{
    switch (field) {
    case Field::GyomuNo:
        return QStringLiteral("txtGyomuNo");
    case Field::GyomuCode:
        return QStringLiteral("txtGyomuCode");
    case Field::GyomuName:
        return QStringLiteral("txtGyomuName");
    case Field::OrderCode:
        return QStringLiteral("txtOrderCode");
    case Field::OrderName:
        return QStringLiteral("txtOrderName");
    case Field::GyomuNaiyo:
        return QStringLiteral("cboGyomuNaiyo");
    case Field::GyomuGaiyo:
        return QStringLiteral("txtGyomuGaiyo");
    case Field::TecrisVer:
        break;
    }
    return QStringLiteral("cboTecrisVer");
}

void ApplyGyomuImport(const GyomuImport& import, GyomuEdition edition, const QVector<TickedRow>& ticked,
                      const GyomuConvert& convertText, GyomuImportTarget& target, QString* notes)
{
    for (const TickedRow& tick : ticked) {
        const int row = tick.row;
        const QString& value = tick.data;
        // What a conversion changed is named by the row, or by what was
        // converted when that is not the row's value.
        auto convertNamed = [&](const QString& text, int dataId, const QString& name) {
            const QString converted = convertText(text, dataId);
            // An item the edition does not convert leaves the converter's
            // last description standing: it is not this value's.
            if (notes && FindGyomuConversion(edition, dataId))
                AddImportConversionNotes(name, mdlStringConv::LastConversionDescription(), *notes);
            return converted;
        };
        auto convert = [&](const QString& text, int dataId) {
            return convertNamed(text, dataId, GyomuImportRows().captions.value(row));
        };
        if (import.corins && !corinsRow(row))
            continue;
        if (const auto* text = std::find_if(std::begin(kTextRows), std::end(kTextRows),
                                            [row](const TextRow& t) { return t.row == row; });
            text != std::end(kTextRows)) {
            target.SetText(text->field, convert(value, text->ids.of(edition)));
            continue;
        }
        switch (row) {
        case 3:
        case 4: {
            const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy/MM/dd"));
            if (date.isValid())
                target.SetDate(row == 4, date);
            break;
        }
        case 5:
            if (!value.isEmpty()) {
                // An area code with no name is offered as itself: it is not
                // the name, which stays empty for the user to pick anew.
                const QString name = import.namelessAreaCode.isEmpty() ? value.trimmed() : QString();
                // A code that is not five digits even in half-width digits is
                // taken as the notice names it: converting it would cut it or
                // close its blanks, and could make a real code of a wrong one.
                const QString code = TakePlaceCode(import.areaCode, [&](const QString& c) {
                    return convertNamed(c, kRouteCodeIds.of(edition), QStringLiteral("住所コード"));
                });
                target.AddAddressRow(code, convert(name, kRouteNameIds.of(edition)));
            }
            break;
        case 6:
        case 7:
            if (edition == GyomuEdition::Newer || !value.isEmpty())
                target.AddRoute(convert(import.routeCode[row - 6], kRouteCodeIds.of(edition)),
                                convert(value, kRouteNameIds.of(edition)));
            break;
        case 11:
        case 12:
        case 13:
            if (!value.isEmpty())
                target.AddFieldCode(convert(value, kFieldCodeIds.of(edition)));
            break;
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
            if (!value.isEmpty())
                target.AddKeyword(convert(value, kKeywordIds.of(edition)));
            break;
        case 20:
            if (edition == GyomuEdition::Newer)
                target.SetText(Field::TecrisVer, value);
            break;
        default:
            break;
        }
    }
}

GyomuRecordImportTarget::GyomuRecordImportTarget(GyomuRecord& record, GyomuEdition edition, QStringList naiyoNames)
    : record_(record)
    , edition_(edition)
    , naiyoNames_(std::move(naiyoNames))
{
}

void GyomuRecordImportTarget::SetText(GyomuImportField field, const QString& text)
{
    switch (field) {
    case Field::GyomuNaiyo: {
        const qsizetype at = naiyoNames_.indexOf(text);
        if (at >= 0)
            record_.GyomuNaiyo = QString::number(at + 1);
        return;
    }
    case Field::TecrisVer:
        if (edition_ == GyomuEdition::Newer)
            record_.values.insert(QStringLiteral("TecrisVersion"), text);
        return;
    default:
        // The other fields are the tGYOMU columns of the control's name.
        record_.values.insert(GyomuImportControlName(field).mid(3), text);
        return;
    }
}

void GyomuRecordImportTarget::SetDate(bool end, const QDate& date)
{
    // A set date saves as itself; the stored text only stands for an unset one.
    (end ? record_.GyomuEnd : record_.GyomuBegin) = {QString(), date};
}

void GyomuRecordImportTarget::AddAddressRow(const QString& code, const QString& address)
{
    mgmtinfo::AddAddressRow(record_.Addr, code, address);
}

void GyomuRecordImportTarget::AddFieldCode(const QString& code)
{
    mgmtinfo::AddFieldCode(record_.BunyaCode, code, edition_);
}

void GyomuRecordImportTarget::AddKeyword(const QString& keyword)
{
    mgmtinfo::AddKeyword(record_.Keyword, keyword, edition_);
}

void GyomuRecordImportTarget::AddRoute(const QString& code, const QString& name)
{
    QVector<RosenInfo>& routes = record_.Routes;
    if (edition_ == GyomuEdition::Newer) {
        RosenInfo route = EmptyRosenInfo();
        for (const RosenInfo& r : routes)
            route.ID = qMax(route.ID, r.ID);
        ++route.ID;
        route.RosenCode = code;
        route.Rosen = name;
        routes << route;
        return;
    }
    // The older route list: a listed pair is not added again; the first
    // empty row takes the new one.
    RosenInfo* empty = nullptr;
    for (RosenInfo& r : routes) {
        if (r.RosenCode == code && r.Rosen == name)
            return;
        if (!empty && r.RosenCode.isEmpty() && r.Rosen.isEmpty())
            empty = &r;
    }
    if (empty) {
        empty->RosenCode = code;
        empty->Rosen = name;
        return;
    }
    RosenInfo route;
    route.RosenCode = code;
    route.Rosen = name;
    routes << route;
}

} // namespace ob::mgmtinfo
