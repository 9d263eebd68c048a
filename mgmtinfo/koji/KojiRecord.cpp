#include "koji/KojiRecord.h"

#include <limits>

#include "koji/KojiKyokaiRules.h"
#include "koji/RouteTables.h"

#include "RuntimeErrors.h"
#include "project/AddressRuns.h"
#include "project/DbErrors.h"
#include "project/ProjectTables.h"

namespace ob::mgmtinfo {

namespace {

const QStringList kOlderColumns = {
    QStringLiteral("KojiNendo"), QStringLiteral("KojiNo"), QStringLiteral("KojiRosen"), QStringLiteral("KojiName"),
    QStringLiteral("KojiBunya"), QStringLiteral("KojiGyoshu"), QStringLiteral("KojiNaiyo"),
    QStringLiteral("PlacePSn"), QStringLiteral("PlacePSm"), QStringLiteral("PlacePEn"), QStringLiteral("PlacePEm"),
    QStringLiteral("PlaceMSn"), QStringLiteral("PlaceMSm"), QStringLiteral("PlaceMEn"), QStringLiteral("PlaceMEm"),
    QStringLiteral("ShisetsuName"), QStringLiteral("OrderCode"), QStringLiteral("GyomuOrderCode"),
    QStringLiteral("OrderName1"), QStringLiteral("OrderName2"), QStringLiteral("OrderName3"),
    QStringLiteral("GyomuOrderName"), QStringLiteral("OrderChargeName"), QStringLiteral("OrderChargeEmail"),
    QStringLiteral("CompCode"), QStringLiteral("CompName")};

const QStringList kNewerColumns = {
    QStringLiteral("KojiNendo"), QStringLiteral("KojiNo"), QStringLiteral("CorinsVersion"), QStringLiteral("KojiName"),
    QStringLiteral("KojiBunya"), QStringLiteral("KojiGyoshu"), QStringLiteral("KojiNaiyo"), QStringLiteral("Land"),
    QStringLiteral("ShisetsuName"), QStringLiteral("OrderCode"), QStringLiteral("GyomuOrderCode"),
    QStringLiteral("OrderName1"), QStringLiteral("OrderName2"), QStringLiteral("OrderName3"),
    QStringLiteral("GyomuOrderName"), QStringLiteral("OrderChargeName"), QStringLiteral("OrderChargeEmail"),
    QStringLiteral("CompCode"), QStringLiteral("CompName")};

const char* const kBoundaryColumns[bsCount] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"};

// Station columns with their widths; 0 stands for the kilometre width.
struct PlaceColumn {
    const char* name;
    int width;
};
const PlaceColumn kPlaceColumns[] = {{"PlacePSn", 4}, {"PlacePSm", 3}, {"PlacePEn", 4}, {"PlacePEm", 3},
                                     {"PlaceMSn", 0}, {"PlaceMSm", 3}, {"PlaceMEn", 0}, {"PlaceMEm", 3}};

int placeWidth(const QString& column, int kmDigits)
{
    for (const PlaceColumn& c : kPlaceColumns)
        if (column == QLatin1String(c.name))
            return c.width == 0 ? kmDigits : c.width;
    return -1;
}

// A route's child table: identifier column and the text columns it holds.
struct ChildTable {
    const char* table;
    const char* idColumn;
    QStringList columns;
};

const ChildTable kSokuten = {"tKOJI_ROSENINFO_SOKUTEN", "PlacePID",
                             {QStringLiteral("PlacePSn"), QStringLiteral("PlacePSm"), QStringLiteral("PlacePEn"),
                              QStringLiteral("PlacePEm")}};
const ChildTable kKyorihyo = {"tKOJI_ROSENINFO_KYORIHYO", "PlaceMID",
                              {QStringLiteral("PlaceMSn"), QStringLiteral("PlaceMSm"), QStringLiteral("PlaceMEn"),
                               QStringLiteral("PlaceMEm")}};

void loadRoutes(sql::Database& db, KojiRecord& r)
{
    sql::Statement st = db.prepare(
        QStringLiteral("SELECT id, Rosen, RoadDivision FROM tKOJI_ROSENINFO ORDER BY vno, id"));
    while (st.step()) {
        RosenInfo info;
        info.ID = st.int32(0);
        info.Rosen = st.text(1);
        info.RoadDivision = st.text(2);
        r.Routes << info;
    }
    for (RosenInfo& info : r.Routes)
        LoadRouteChildren(db, QStringLiteral("tKOJI_ROSENINFO"), info);
}

void saveRoutes(sql::Database& db, const QVector<RosenInfo>& routes)
{
    db.exec(QStringLiteral("DELETE FROM tKOJI_ROSENINFO"));
    for (int k = 0; k < routes.size(); ++k)
        db.exec(QStringLiteral("INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (?1, ?2, ?3, ?1)"),
                {k + 1, routes.at(k).Rosen, routes.at(k).RoadDivision});
    SaveRouteChildren(db, QStringLiteral("tKOJI_ROSENINFO"), routes);
}

// Route 1 of the older edition follows tKOJI's route name and first ranges.
void saveOlderMirror(sql::Database& db, const QMap<QString, QString>& koji)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tKOJI_ROSENINFO WHERE id = 1 AND vno = 1")).toInt() > 0) {
        db.exec(QStringLiteral("UPDATE tKOJI_ROSENINFO SET Rosen = ?1 WHERE id = 1 AND vno = 1"),
                {koji.value(QStringLiteral("KojiRosen"))});
    } else {
        const int id = ProjectTables::NextId(db, QStringLiteral("tKOJI_ROSENINFO"), QStringLiteral("ID"));
        db.exec(QStringLiteral("INSERT INTO tKOJI_ROSENINFO (id, Rosen, vno) VALUES (?1, ?2, 1)"),
                {id, koji.value(QStringLiteral("KojiRosen"))});
    }
    for (const ChildTable* t : {&kSokuten, &kKyorihyo}) {
        QVariantList values;
        QStringList sets;
        for (int i = 0; i < t->columns.size(); ++i) {
            values << koji.value(t->columns.at(i));
            sets << QStringLiteral("%1 = ?%2").arg(t->columns.at(i)).arg(i + 1);
        }
        const QString table = QLatin1String(t->table);
        if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE RosenID = 1 AND vno = 1").arg(table)).toInt() > 0) {
            db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE RosenID = 1 AND vno = 1").arg(table, sets.join(QLatin1Char(','))),
                    values);
        } else {
            const int id = ProjectTables::NextId(db, table, QLatin1String(t->idColumn));
            QVariantList params{id};
            params << values;
            db.exec(QStringLiteral("INSERT INTO %1 (%2, RosenID, %3, vno) VALUES (?1, 1, ?2, ?3, ?4, ?5, 1)")
                        .arg(table, QLatin1String(t->idColumn), t->columns.join(QLatin1Char(','))),
                    params);
        }
    }
}

void writeKojiRow(sql::Database& db, const QMap<QString, QString>& columns)
{
    QMap<QString, QVariant> values;
    for (auto it = columns.begin(); it != columns.end(); ++it)
        values.insert(it.key(), it.value());
    WriteFirstRow(db, QStringLiteral("tKOJI"), values);
}

} // namespace

const QStringList& KojiTextColumns(KojiEdition edition)
{
    return edition == KojiEdition::Newer ? kNewerColumns : kOlderColumns;
}

QString KyokaiText(const Boundary& b)
{
    if (b.Do.isEmpty() && b.Fun.isEmpty() && b.Byou.isEmpty())
        return {};
    const QString joined = b.Do + b.Fun + b.Byou;
    if (joined == QLatin1String("99999999"))
        return joined;
    auto last = [](const QString& zeros, const QString& v) { return (zeros + v).right(zeros.size()); };
    if (b.Do.trimmed().startsWith(QLatin1Char('-'))) {
        const QString degrees = b.Do.trimmed().mid(1);
        return QStringLiteral("-") + last(QStringLiteral("000"), degrees) + last(QStringLiteral("00"), b.Fun)
               + last(QStringLiteral("00"), b.Byou);
    }
    return last(QStringLiteral("000"), b.Do) + last(QStringLiteral("00"), b.Fun) + last(QStringLiteral("00"), b.Byou);
}

Boundary SplitKyokaiText(const QString& text)
{
    Boundary b;
    if (text.isEmpty())
        return b;
    if (text == QLatin1String("99999999") || text == QLatin1String("9999999"))
        return {QStringLiteral("9999"), QStringLiteral("99"), QStringLiteral("99")};
    if (text.startsWith(QLatin1Char('-'))) {
        b.Do = text.left(4);
        if (text.size() > 5)
            b.Fun = text.mid(4, 2);
        if (text.size() > 7)
            b.Byou = text.mid(6, 2);
        return b;
    }
    b.Do = text.size() <= 2 ? text : text.left(3);
    if (text.size() > 4)
        b.Fun = text.mid(3, 2);
    if (text.size() > 5)
        b.Byou = text.mid(5, 2);
    return b;
}

QString CheckKyokaiRange(const Boundary (&place)[bsCount], KyokaiRange rule)
{
    struct Side {
        const char* name;
        int limit;
    };
    const Side sides[bsCount] = {{"西経", 180}, {"東経", 180}, {"北緯", 90}, {"南緯", 90}};
    const bool signedRule = rule == KyokaiRange::Signed;
    // No stored value reaches this one: the unsigned rule has no exception.
    const int noException = std::numeric_limits<int>::min();
    QString lines;
    for (int s = 0; s < bsCount; ++s) {
        const QString name = QString::fromUtf8(sides[s].name);
        if (!signedRule && RangeCheck(place[s].Do, 0, noException, true) == 2)
            lines += QStringLiteral("・%1(度)が 0 度を下回っています。\r\n").arg(name);
        const QString degrees = signedRule ? AbsNumberText(place[s].Do) : place[s].Do;
        if (RangeCheck(degrees, sides[s].limit, signedRule ? 9999 : noException) == 2)
            lines += QStringLiteral("・%1(度)が %2 度を超えています。\r\n").arg(name).arg(sides[s].limit);
        if (RangeCheck(place[s].Fun, 60, signedRule ? 99 : noException) == 2)
            lines += QStringLiteral("・%1(分)が 60 分を超えています。\r\n").arg(name);
        if (RangeCheck(place[s].Byou, 60, signedRule ? 99 : noException) == 2)
            lines += QStringLiteral("・%1(秒)が 60 秒を超えています。\r\n").arg(name);
    }
    if (lines.isEmpty())
        return {};
    return lines + QStringLiteral("\r\nこのまま保存してよろしいですか?\r\n");
}

QString PadDigits(const QString& value, int width)
{
    if (value.isEmpty() || value.size() >= width)
        return value;
    return QString(width - value.size(), QLatin1Char('0')) + value;
}

int KmDigitsOf(int ruleTypeKoji)
{
    return ruleTypeKoji == 1 ? 4 : 3;
}

KojiDate ParseKojiDate(const QString& stored)
{
    KojiDate d{stored, {}};
    const QString t = stored.trimmed();
    for (const char* format : {"yyyyMMdd", "yyyy/MM/dd", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid()) {
            d.date = date;
            break;
        }
    }
    return d;
}

QString KojiDateText(const KojiDate& d)
{
    return d.date.isValid() ? d.date.toString(QStringLiteral("yyyyMMdd")) : d.stored;
}

QStringList ReserveLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    for (const QString& line : t.split(QLatin1Char('\n')))
        if (!line.isEmpty())
            out << line;
    return out;
}

KojiLoadResult LoadKojiInfo(sql::Database* db, KojiEdition edition, const QDate& today)
{
    KojiLoadResult result;
    KojiRecord& r = result.record;
    if (!db)
        return result;
    try {
        QStringList columns = KojiTextColumns(edition);
        columns << QStringLiteral("KojiBegin") << QStringLiteral("KojiEnd");
        for (const char* c : kBoundaryColumns)
            columns << QLatin1String(c);
        sql::Statement st =
            db->prepare(QStringLiteral("SELECT %1 FROM tKOJI ORDER BY rowid LIMIT 1").arg(columns.join(QLatin1Char(','))));
        if (st.step()) {
            r.hasRow = true;
            const QStringList& text = KojiTextColumns(edition);
            for (int i = 0; i < text.size(); ++i)
                r.values.insert(text.at(i), st.text(i));
            int col = int(text.size());
            r.KojiBegin = ParseKojiDate(st.text(col++));
            r.KojiEnd = ParseKojiDate(st.text(col++));
            for (Boundary& b : r.place)
                b = SplitKyokaiText(st.text(col++));
        } else {
            r.values.insert(QStringLiteral("KojiNendo"), today.toString(QStringLiteral("yyyy")));
            r.KojiBegin = {{}, today};
            r.KojiEnd = {{}, today};
        }
        st = {};
        if (edition == KojiEdition::Newer)
            loadRoutes(*db, r);
        r.Kosyu = ReadTextPairs(*db, QStringLiteral("tKOJI_KOSYU"), QStringLiteral("Kosyu"), QStringLiteral("Koho"));
        r.Addr = ReadTextPairs(*db, QStringLiteral("tKOJI_ADDR"), QStringLiteral("AddrCode"), QStringLiteral("Addr"));
        // A project saved before lists the further names of a run without their
        // code: they are read under the code the grid showed them with.
        TakeSavedAddressShape(*db, AddressTable::Koji, r.Addr);
        for (const QString& line : ReadTextColumn(*db, QStringLiteral("tKOJI_RESERVE"), QStringLiteral("Reserve")))
            if (!line.isEmpty())
                r.Reserve << line;
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        result.ok = false;
    } catch (const RuntimeErrorException& e) {
        ShowRuntimeError(e.error());
        result.ok = false;
    }
    return result;
}

bool SaveKojiInfo(sql::Database* db, KojiEdition edition, const KojiRecord& r, int kmDigits)
{
    if (!db)
        return false;
    try {
        sql::Savepoint transaction(*db, "koji");
        QMap<QString, QString> koji;
        for (const QString& c : KojiTextColumns(edition)) {
            const int width = placeWidth(c, kmDigits);
            koji.insert(c, width > 0 ? PadDigits(r.value(c), width) : r.value(c));
        }
        koji.insert(QStringLiteral("KojiBegin"), KojiDateText(r.KojiBegin));
        koji.insert(QStringLiteral("KojiEnd"), KojiDateText(r.KojiEnd));
        for (int side = 0; side < bsCount; ++side)
            koji.insert(QLatin1String(kBoundaryColumns[side]), KyokaiText(r.place[side]));
        if (edition == KojiEdition::Newer) {
            const RosenInfo first = r.Routes.value(0);
            const PlaceRange s = first.Sokuten.value(0);
            const PlaceRange m = first.Kyorihyo.value(0);
            const QStringList places = {s.Sn, s.Sm, s.En, s.Em, m.Sn, m.Sm, m.En, m.Em};
            koji.insert(QStringLiteral("KojiRosen"), first.Rosen);
            int i = 0;
            for (const PlaceColumn& c : kPlaceColumns) {
                const QString column = QLatin1String(c.name);
                koji.insert(column, PadDigits(places.at(i++), placeWidth(column, 3)));
            }
        } else {
            saveOlderMirror(*db, koji);
        }
        writeKojiRow(*db, koji);
        WriteTextPairs(*db, QStringLiteral("tKOJI_KOSYU"), QStringLiteral("Kosyu"), QStringLiteral("Koho"), r.Kosyu);
        WriteTextPairs(*db, QStringLiteral("tKOJI_ADDR"), QStringLiteral("AddrCode"), QStringLiteral("Addr"), r.Addr);
        MarkAddressCodesOnEveryRow(*db, AddressTable::Koji);
        if (edition == KojiEdition::Newer)
            saveRoutes(*db, r.Routes);
        WriteTextColumn(*db, QStringLiteral("tKOJI_RESERVE"), QStringLiteral("Reserve"), r.Reserve, false);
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
