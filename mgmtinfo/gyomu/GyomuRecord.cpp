/*
 * Moves a GyomuRecord between the project database and memory for both editions. The column lists
 * built here decide what the SELECT asks for, by which index its results are read and which keys
 * the saved row gets, so loading and saving depend on them alike. Loading starts from defaults,
 * overlays the first tGYOMU row and then reads the child tables; saving builds a row map and
 * writes it and the child tables within one savepoint. Database and runtime errors are caught in
 * both directions, shown, and turned into a false result.
 */
#include "gyomu/GyomuRecord.h"

#include "RuntimeErrors.h"
#include "koji/RouteTables.h"
#include "project/AddressRuns.h"
#include "project/DbErrors.h"

namespace ob::mgmtinfo {

namespace {

QStringList commonColumns()
{
    return {QStringLiteral("GyomuNo"), QStringLiteral("GyomuCode"), QStringLiteral("GyomuName"),
            QStringLiteral("ShisetsuName"), QStringLiteral("OrderCode"), QStringLiteral("OrderName"),
            QStringLiteral("OrderChargeName"), QStringLiteral("OrderChargeEmail"), QStringLiteral("CompCode"),
            QStringLiteral("CompName"), QStringLiteral("GyomuGaiyo")};
}

// Station columns with their widths, in the order of a route's two ranges.
struct PlaceColumn {
    const char* name;
    int width;
};
const PlaceColumn kPlaceColumns[] = {{"PlacePSn", 4}, {"PlacePSm", 3}, {"PlacePEn", 4}, {"PlacePEm", 3},
                                     {"PlaceMSn", 3}, {"PlaceMSm", 3}, {"PlaceMEn", 3}, {"PlaceMEm", 3}};

// The station columns are absent: the newer edition does not load them, and SaveGyomuInfo derives
// them from the first route.
const QStringList kNewerColumns = QStringList{QStringLiteral("TecrisVersion"), QStringLiteral("Land")} + commonColumns();
const QStringList kOlderColumns = [] {
    QStringList c = commonColumns();
    for (const PlaceColumn& p : kPlaceColumns)
        c << QLatin1String(p.name);
    return c;
}();

// Loading and saving both pair entry n with place[n], so reordering one without the other would
// swap the sides.
const char* const kBoundaryColumns[bsCount] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"};

const QString kRouteInfo = QStringLiteral("tGYOMU_ROSENINFO");

// Rightmost width characters after zero-filling on the left.
QString fillRight(const QString& v, int width)
{
    // A width of 2 turns "5" into "05", an empty text into "00" and "123" into "23": what is too
    // long loses its left end.
    return (QString(width, QLatin1Char('0')) + v).right(width);
}

int placeWidth(const QString& column)
{
    for (const PlaceColumn& c : kPlaceColumns)
        if (column == QLatin1String(c.name))
            return c.width;
    return -1;
}

// A route as the newer editor holds it: each list at least one element.
void fillEmptyLists(RosenInfo& r)
{
    if (r.KasenCode.isEmpty())
        r.KasenCode << QString();
    if (r.LRCode.isEmpty())
        r.LRCode << QString();
    if (r.Sokuten.isEmpty())
        r.Sokuten << PlaceRange{};
    if (r.Kyorihyo.isEmpty())
        r.Kyorihyo << PlaceRange{};
}

void loadRoutes(sql::Database& db, GyomuEdition edition, GyomuRecord& r)
{
    // RoadDivision is selected in the newer edition only, and column 3 is read under the same
    // test. The id settles the order of routes with equal vno.
    sql::Statement st = db.prepare(QStringLiteral("SELECT id, RosenCode, Rosen%1 FROM tGYOMU_ROSEN ORDER BY vno, id")
                                       .arg(edition == GyomuEdition::Newer ? QStringLiteral(", RoadDivision") : QString()));
    while (st.step()) {
        RosenInfo info;
        info.ID = st.int32(0);
        info.RosenCode = st.text(1);
        info.Rosen = st.text(2);
        if (edition == GyomuEdition::Newer)
            info.RoadDivision = st.text(3);
        r.Routes << info;
    }
    st = {};
    if (edition != GyomuEdition::Newer)
        return;
    for (RosenInfo& info : r.Routes) {
        LoadRouteChildren(db, kRouteInfo, info);
        fillEmptyLists(info);
    }
}

void saveRoutes(sql::Database& db, GyomuEdition edition, const QVector<RosenInfo>& routes)
{
    db.exec(QStringLiteral("DELETE FROM tGYOMU_ROSEN"));
    if (edition == GyomuEdition::Newer) {
        // Every route is kept, even one whose texts are all empty.
        for (int k = 0; k < routes.size(); ++k)
            db.exec(QStringLiteral("INSERT INTO tGYOMU_ROSEN (id, RosenCode, Rosen, RoadDivision, vno) "
                                   "VALUES (?1, ?2, ?3, ?4, ?1)"),
                    {k + 1, routes.at(k).RosenCode, routes.at(k).Rosen, routes.at(k).RoadDivision});
        SaveRouteChildren(db, kRouteInfo, routes);
        return;
    }
    QVector<TextPair> rows;
    for (const RosenInfo& route : routes)
        rows << TextPair(route.RosenCode, route.Rosen);
    WriteTextPairs(db, QStringLiteral("tGYOMU_ROSEN"), QStringLiteral("RosenCode"), QStringLiteral("Rosen"), rows);
}

} // namespace

const QStringList& GyomuTextColumns(GyomuEdition edition)
{
    return edition == GyomuEdition::Newer ? kNewerColumns : kOlderColumns;
}

QString PackDms(GyomuEdition edition, const Boundary& b)
{
    if (edition == GyomuEdition::Newer)
        return KyokaiText(b);
    // The result is empty only if all three boxes are; one filled box brings in the others as
    // zeros, so degrees "35", no minutes and seconds "7" give "0350007".
    if (b.Do.isEmpty() && b.Fun.isEmpty() && b.Byou.isEmpty())
        return {};
    return fillRight(b.Do, 3) + fillRight(b.Fun, 2) + fillRight(b.Byou, 2);
}

Boundary SplitDms(const QString& text)
{
    // Cuts by fixed position: "0354530" gives "035", "45" and "30", while "03545" leaves the
    // seconds empty.
    Boundary b;
    b.Do = text.left(3);
    if (text.size() > 4)
        b.Fun = text.mid(3, 2);
    if (text.size() > 5)
        b.Byou = text.mid(5, 2);
    return b;
}

Boundary SplitDms(GyomuEdition edition, const QString& text)
{
    return edition == GyomuEdition::Newer ? SplitKyokaiText(text) : SplitDms(text);
}

int GyomuNaiyoIndex(const QString& stored, int count)
{
    if (count <= 0)
        return -1;
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    // With five entries "3" gives 2, while "9", "0" and text that is no number give 0.
    return ok && n >= 1 && n <= count ? n - 1 : 0;
}

QStringList KeepRowsBeyond(const QStringList& shown, const QStringList& stored, int shownCount)
{
    // mid answers an empty list when nothing is stored beyond shownCount. Three shown rows over
    // five stored ones give five: the shown three, then stored rows 3 and 4.
    return shown + stored.mid(shownCount);
}

GyomuLoadResult LoadGyomuInfo(sql::Database* db, GyomuEdition edition, const QDate& today)
{
    GyomuLoadResult result;
    GyomuRecord& r = result.record;
    // These defaults last only while no tGYOMU row is read; a row found overwrites both.
    r.values.insert(QStringLiteral("GyomuNo"), QStringLiteral("0"));
    r.values.insert(QStringLiteral("CompCode"), QStringLiteral("0"));
    r.GyomuBegin = {{}, today};
    r.GyomuEnd = {{}, today};
    if (!db)
        return result;
    try {
        // The results are read back by index in this same sequence: text columns, begin, end, main
        // contents, boundaries. A column added here needs its read at the matching place.
        QStringList columns = GyomuTextColumns(edition);
        columns << QStringLiteral("GyomuBegin") << QStringLiteral("GyomuEnd") << QStringLiteral("GyomuNaiyo");
        for (const char* c : kBoundaryColumns)
            columns << QLatin1String(c);
        sql::Statement st =
            db->prepare(QStringLiteral("SELECT %1 FROM tGYOMU ORDER BY rowid LIMIT 1").arg(columns.join(QLatin1Char(','))));
        if (st.step()) {
            r.hasRow = true;
            const QStringList& text = GyomuTextColumns(edition);
            for (int i = 0; i < text.size(); ++i)
                r.values.insert(text.at(i), st.text(i));
            int col = int(text.size());
            r.GyomuBegin = ParseKojiDate(st.text(col++));
            r.GyomuEnd = ParseKojiDate(st.text(col++));
            r.GyomuNaiyo = st.text(col++);
            for (Boundary& b : r.place)
                b = SplitDms(edition, st.text(col++));
        }
        st = {};
        r.Addr = ReadTextPairs(*db, QStringLiteral("tGYOMU_ADDR"), QStringLiteral("AddrCode"), QStringLiteral("Addr"));
        // A project saved before lists the further names of a run without their
        // code: they are read under the code the grid showed them with.
        TakeSavedAddressShape(*db, AddressTable::Gyomu, r.Addr);
        loadRoutes(*db, edition, r);
        r.BunyaCode = ReadTextColumn(*db, QStringLiteral("tGYOMU_BUNYACODE"), QStringLiteral("BunyaCode"));
        r.Keyword = ReadTextColumn(*db, QStringLiteral("tGYOMU_KEYWORD"), QStringLiteral("Keyword"));
        // Empty entries are dropped, so a line's position in Reserve need not match its stored
        // row.
        for (const QString& line : ReadTextColumn(*db, QStringLiteral("tGYOMU_RESERVE"), QStringLiteral("Reserve")))
            if (!line.isEmpty())
                r.Reserve << line;
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        // The record keeps what was read before the error. A caller must look at ok before saving
        // it back, since saving replaces the child tables with what the record holds.
        result.ok = false;
    } catch (const RuntimeErrorException& e) {
        ShowRuntimeError(e.error());
        result.ok = false;
    }
    return result;
}

bool SaveGyomuInfo(sql::Database* db, GyomuEdition edition, const GyomuRecord& r)
{
    // Without a project database nothing was saved, and the caller must not
    // read it as saved.
    if (!db)
        return false;
    try {
        // Lives inside the try block, so an exception destroys it unreleased and the writes are
        // undone before the handler shows the message.
        sql::Savepoint transaction(*db, "gyomu");
        QMap<QString, QVariant> row;
        for (const QString& c : GyomuTextColumns(edition)) {
            const int width = placeWidth(c);
            row.insert(c, width > 0 ? PadDigits(r.value(c), width) : r.value(c));
        }
        // Has to follow the loop above, whose empty text it replaces.
        for (const char* zeroWhenEmpty : {"GyomuNo", "CompCode"}) {
            const QString c = QLatin1String(zeroWhenEmpty);
            if (r.value(c).isEmpty())
                row.insert(c, QStringLiteral("0"));
        }
        row.insert(QStringLiteral("GyomuBegin"), KojiDateText(r.GyomuBegin));
        row.insert(QStringLiteral("GyomuEnd"), KojiDateText(r.GyomuEnd));
        // Text that is no number is stored as 0, which GyomuNaiyoIndex takes as the first entry.
        row.insert(QStringLiteral("GyomuNaiyo"), r.GyomuNaiyo.trimmed().toInt());
        for (int side = 0; side < bsCount; ++side)
            row.insert(QLatin1String(kBoundaryColumns[side]), PackDms(edition, r.place[side]));
        if (edition == GyomuEdition::Newer) {
            // value(0) gives a default element for an empty list, so a record without routes needs
            // no test here; its station columns are then written from empty texts.
            const RosenInfo first = r.Routes.value(0);
            const PlaceRange s = first.Sokuten.value(0);
            const PlaceRange m = first.Kyorihyo.value(0);
            // Must keep the order of kPlaceColumns, as i walks along with it: the Sokuten range
            // goes to the PlaceP columns, the Kyorihyo range to the PlaceM columns.
            const QStringList places = {s.Sn, s.Sm, s.En, s.Em, m.Sn, m.Sm, m.En, m.Em};
            int i = 0;
            for (const PlaceColumn& c : kPlaceColumns)
                row.insert(QLatin1String(c.name), PadDigits(places.at(i++), c.width));
        }
        WriteFirstRow(*db, QStringLiteral("tGYOMU"), row);
        WriteTextPairs(*db, QStringLiteral("tGYOMU_ADDR"), QStringLiteral("AddrCode"), QStringLiteral("Addr"), r.Addr);
        MarkAddressCodesOnEveryRow(*db, AddressTable::Gyomu);
        saveRoutes(*db, edition, r.Routes);
        WriteTextColumn(*db, QStringLiteral("tGYOMU_BUNYACODE"), QStringLiteral("BunyaCode"), r.BunyaCode, true);
        WriteTextColumn(*db, QStringLiteral("tGYOMU_KEYWORD"), QStringLiteral("Keyword"), r.Keyword, true);
        WriteTextColumn(*db, QStringLiteral("tGYOMU_RESERVE"), QStringLiteral("Reserve"), r.Reserve, false);
        transaction.release();
        return true;
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
    } catch (const RuntimeErrorException& e) {
        ShowRuntimeError(e.error());
    }
    return false;
}

} // namespace ob::mgmtinfo
