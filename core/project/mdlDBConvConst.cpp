#include "project/mdlDBConvConst.h"
#include "project/DbErrors.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "project/ProjectSchema.h"

namespace ob::mdlDBConvConst {

namespace {

enum class Kind { Text, Long };

struct Column {
    const char* name;
    Kind kind;
};

QString Definition(Kind kind)
{
    return kind == Kind::Text ? QStringLiteral("TEXT NOT NULL ON CONFLICT REPLACE COLLATE NOCASE DEFAULT ''")
                              : QStringLiteral("INTEGER DEFAULT 0");
}

// What the first walk over the database found; names in upper case.
struct Layout {
    QSet<QString> tables;
    QHash<QString, QSet<QString>> columns;

    bool has(const QString& table) const { return tables.contains(table.toUpper()); }
    bool hasColumn(const QString& table, const char* column) const
    {
        return columns.value(table.toUpper()).contains(QString::fromLatin1(column).toUpper());
    }
};

Layout ReadLayout(sql::Database& db, const QStringList& columnsOf)
{
    Layout layout;
    sql::Statement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (st.step())
        layout.tables.insert(st.text(0).toUpper());
    for (const QString& table : columnsOf) {
        if (!layout.has(table))
            continue;
        sql::Statement info = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
        info.bind(1, table);
        QSet<QString>& set = layout.columns[table.toUpper()];
        while (info.step())
            set.insert(info.text(0).toUpper());
    }
    return layout;
}

void CreateTable(sql::Database& db, const QString& table)
{
    const QStringList& statements = ProjectSchema::IndexTableStatements(table);
    if (statements.isEmpty())
        throw sql::SqlError(1, QStringLiteral("the schema does not define %1").arg(table));
    for (const QString& st : statements)
        db.execScript(st);
}

// Runs one step in a savepoint of its own: a step that fails leaves nothing
// behind and the next open runs it again.
bool Step(sql::Database& db, const char* what, const std::function<void()>& body)
{
    try {
        sql::Savepoint sp(db, "ob_upgrade_step");
        body();
        sp.release();
        return true;
    } catch (const sql::SqlError& e) {
        qWarning("Project database upgrade: %s failed: %s", what, qPrintable(e.message()));
        return false;
    }
}

// Appends the columns the table lacks; a table that does not exist is left alone.
// Returns the columns that were missing.
QSet<QString> AddColumns(sql::Database& db, const Layout& layout, const QString& table,
                         const std::vector<Column>& columns)
{
    QSet<QString> added;
    if (!layout.has(table))
        return added;
    for (const Column& c : columns) {
        if (layout.hasColumn(table, c.name))
            continue;
        db.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, QLatin1String(c.name), Definition(c.kind)));
        added.insert(QString::fromLatin1(c.name).toUpper());
    }
    return added;
}

// ---- facility tables ---------------------------------------------------------

const char* const kFacilityReserve = "tFACILITY_RESERVE";

// The older reserve table is known by its primary index covering facilityid alone.
bool IsOlderFacilityReserve(sql::Database& db)
{
    sql::Statement st = db.prepare(QStringLiteral(
        "SELECT name FROM pragma_index_info(?1)"));
    st.bind(1, QStringLiteral("tFACILITY_RESERVE_PrimaryKey"));
    QStringList cols;
    while (st.step())
        cols << st.text(0);
    if (cols.size() != 1 || cols.first().compare(QLatin1String("facilityid"), Qt::CaseInsensitive) != 0)
        return false;
    // The index must belong to the reserve table itself.
    const QVariant owner = db.scalar(QStringLiteral(
        "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE"),
        {QStringLiteral("tFACILITY_RESERVE_PrimaryKey")});
    return owner.toString().compare(QLatin1String(kFacilityReserve), Qt::CaseInsensitive) == 0;
}

struct KeptReserve {
    qint64 facilityId;
    QString reserve;
    qint64 vno;
};

enum class Rebuild { Done, Unreadable, Failed };

Rebuild RebuildOlderFacilityReserve(sql::Database& db)
{
    std::vector<KeptReserve> kept;
    try {
        sql::Statement st = db.prepare(QStringLiteral("SELECT facilityid, Reserve, vno FROM tFACILITY_RESERVE ORDER BY id"));
        while (st.step()) {
            if (st.isNull(0) || st.int64(0) < 1)
                continue;
            kept.push_back({st.int64(0), st.text(1), st.isNull(2) ? 0 : st.int64(2)});
        }
    } catch (const sql::SqlError& e) {
        // Rows that cannot be read cannot be carried over: the table stays as it is.
        qWarning("Project database upgrade: older tFACILITY_RESERVE left unchanged: %s", qPrintable(e.message()));
        return Rebuild::Unreadable;
    }
    try {
        sql::Savepoint sp(db, "ob_facility_reserve");
        QStringList indexes;
        {
            sql::Statement st = db.prepare(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL"));
            st.bind(1, QString::fromLatin1(kFacilityReserve));
            while (st.step())
                indexes << st.text(0);
        }
        for (const QString& index : indexes)
            db.execScript(QStringLiteral("DROP INDEX \"%1\"").arg(index));
        db.execScript(QStringLiteral("ALTER TABLE tFACILITY_RESERVE RENAME TO ob_older_facility_reserve"));
        CreateTable(db, QString::fromLatin1(kFacilityReserve));
        sql::Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO tFACILITY_RESERVE (facilityid, Reserve, vno) VALUES (?1, ?2, ?3)"));
        for (const KeptReserve& row : kept) {
            insert.bind(1, row.facilityId).bind(2, row.reserve).bind(3, row.vno);
            insert.exec();
        }
        db.execScript(QStringLiteral("DROP TABLE ob_older_facility_reserve"));
        sp.release();
        return Rebuild::Done;
    } catch (const sql::SqlError& e) {
        qWarning("Project database upgrade: rebuilding tFACILITY_RESERVE failed: %s", qPrintable(e.message()));
        return Rebuild::Failed;
    }
}

// ---- register tables ---------------------------------------------------------

const std::vector<Column> kKojiColumns = {{"CorinsVersion", Kind::Text}, {"Land", Kind::Text}};
const std::vector<Column> kMeetColumns = {
    {"UpperSerialNo", Kind::Text}, {"LowerSerialNo", Kind::Text}, {"DrawLinkID", Kind::Long}, {"PhotoLinkID", Kind::Long}};
const std::vector<Column> kFileNameJP = {{"FileNameJP", Kind::Text}};
const std::vector<Column> kOthrsColumns = {
    {"SubFolderID", Kind::Long}, {"SubFolderName", Kind::Text}, {"SubFolderNameJP", Kind::Text}};
const std::vector<Column> kOthrsOrgColumns = {
    {"SerialNo", Kind::Text}, {"FileNameJP", Kind::Text}, {"ReserveLinkID", Kind::Long}};
const std::vector<Column> kDrawingColumns = {
    {"TargetKosyu", Kind::Text}, {"AddedZumenTypeMark", Kind::Text}, {"AddedZumenTypeNote", Kind::Text},
    {"SubFolder", Kind::Text}, {"Land", Kind::Text}, {"LinkID", Kind::Long}};

const QStringList kRouteTables = {
    QStringLiteral("tKOJI_ROSENINFO"), QStringLiteral("tKOJI_ROSENINFO_KASENCODE"),
    QStringLiteral("tKOJI_ROSENINFO_LRCODE"), QStringLiteral("tKOJI_ROSENINFO_KYORIHYO"),
    QStringLiteral("tKOJI_ROSENINFO_SOKUTEN")};

QString ThreeDigitFolderName(qint64 id)
{
    return QStringLiteral("ORG") + QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0'));
}

// One sub-folder per named document type, or the three standard ones.
void SeedOthrsSubFolders(sql::Database& db, const Layout& layout)
{
    QStringList types;
    if (layout.has(QStringLiteral("tOTHRS"))) {
        try {
            sql::Statement st = db.prepare(QStringLiteral(
                "SELECT [othrstypename] FROM tOTHRS GROUP BY [othrstypename]"));
            while (st.step()) {
                const QString name = st.text(0);
                if (!name.isEmpty())
                    types << name;
            }
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlDBConvConst", e);
            types.clear(); // an unreadable type list gives the standard folders
        }
    }
    if (types.isEmpty())
        types = {QStringLiteral("工事履行報告書"), QStringLiteral("段階確認書"), QStringLiteral("その他")};
    sql::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES (?1, ?2, ?3, ?1)"));
    qint64 id = 0;
    for (const QString& type : types) {
        ++id;
        insert.bind(1, id).bind(2, ThreeDigitFolderName(id)).bind(3, type);
        insert.exec();
    }
}

// Moves the reference points kept in the drawing rows into the point tables
// created in this run.
void MoveReferencePoints(sql::Database& db, const QString& drawing, bool movePoints, bool moveXY)
{
    std::optional<sql::Statement> read;
    try {
        read = db.prepare(QStringLiteral(
            "SELECT [DatumLatitude], [DatumLongitude], [DatumFNo], [DatumFX], [DatumFY], [LinkID] FROM %1 ORDER BY [zumenid]")
                              .arg(drawing));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlDBConvConst", e);
        return; // a layout without the old columns has nothing to move
    }
    sql::Statement bl = db.prepare(QStringLiteral(
        "INSERT INTO %1_COORDINATEBL (CoordinateBLID, LinkID, Latitude, Longitude, vno) "
        "VALUES ((SELECT IFNULL(MAX(CoordinateBLID), 0) + 1 FROM %1_COORDINATEBL), ?1, ?2, ?3, 1)").arg(drawing));
    sql::Statement xy = db.prepare(QStringLiteral(
        "INSERT INTO %1_COORDINATEXY (CoordinateXYID, LinkID, ZoneNo, X, Y, vno) "
        "VALUES ((SELECT IFNULL(MAX(CoordinateXYID), 0) + 1 FROM %1_COORDINATEXY), ?1, ?2, ?3, ?4, 1)").arg(drawing));
    while (read->step()) {
        const QString lat = read->text(0), lon = read->text(1);
        const QString no = read->text(2), x = read->text(3), y = read->text(4);
        const qint64 link = read->int64(5);
        if (movePoints && (!lat.isEmpty() || !lon.isEmpty())) {
            bl.bind(1, link).bind(2, lat).bind(3, lon);
            bl.exec();
        }
        if (moveXY && (!no.isEmpty() || !x.isEmpty() || !y.isEmpty())) {
            xy.bind(1, link).bind(2, no).bind(3, x).bind(4, y);
            xy.exec();
        }
    }
}

void UpgradeDrawingTables(sql::Database& db, const Layout& layout, const QString& drawing)
{
    Step(db, "drawing columns", [&] {
        const QSet<QString> added = AddColumns(db, layout, drawing, kDrawingColumns);
        if (added.contains(QStringLiteral("LINKID")))
            db.execScript(QStringLiteral("UPDATE %1 SET [LinkID] = [ZumenID]").arg(drawing));
    });
    for (const char* suffix : {"_KOSYU", "_FOLDER", "_LAYER"}) {
        const QString table = drawing + QLatin1String(suffix);
        if (!layout.has(table))
            Step(db, "drawing table", [&] { CreateTable(db, table); });
    }
    const QString bl = drawing + QStringLiteral("_COORDINATEBL");
    const QString xy = drawing + QStringLiteral("_COORDINATEXY");
    const bool createBL = !layout.has(bl), createXY = !layout.has(xy);
    if (createBL || createXY) {
        Step(db, "reference points", [&] {
            if (createBL)
                CreateTable(db, bl);
            if (createXY)
                CreateTable(db, xy);
            MoveReferencePoints(db, drawing, createBL, createXY);
        });
    }
}

} // namespace

bool UpgradeProjectDatabase(sql::Database& db)
{
    if (!db.isOpen())
        return true;
    if (db.isReadOnly())
        return true; // nothing can change; the registers read what is there
    return UpgradeFacilityTables(db) && UpgradeRegisterTables(db);
}

bool UpgradeFacilityTables(sql::Database& db)
{
    if (!db.isOpen() || db.isReadOnly())
        return true;
    Layout layout;
    try {
        layout = ReadLayout(db, {});
    } catch (const sql::SqlError& e) {
        qWarning("Project database upgrade: cannot read the layout: %s", qPrintable(e.message()));
        return true;
    }
    if (layout.has(QString::fromLatin1(kFacilityReserve))) {
        bool older = false;
        try {
            older = IsOlderFacilityReserve(db);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlDBConvConst", e);
            older = false;
        }
        if (older && RebuildOlderFacilityReserve(db) == Rebuild::Failed)
            return false;
    }
    for (const char* table : {"tFACILITY", "tFACILITY_ORGFILES", "tFACILITY_RESERVE", "tFACILITY_SOFT"}) {
        const QString name = QString::fromLatin1(table);
        if (!layout.has(name))
            Step(db, table, [&] { CreateTable(db, name); });
    }
    return true;
}

bool UpgradeRegisterTables(sql::Database& db)
{
    if (!db.isOpen() || db.isReadOnly())
        return true;
    Layout layout;
    try {
        layout = ReadLayout(db, {QStringLiteral("tKOJI"), QStringLiteral("tMEET"), QStringLiteral("tMEET_ORGFILES"),
                                 QStringLiteral("tPLAN_ORGFILES"), QStringLiteral("tFACILITY_ORGFILES"),
                                 QStringLiteral("tOTHRS"), QStringLiteral("tOTHRS_ORGFILES"),
                                 QStringLiteral("tDRAWING_S"), QStringLiteral("tDRAWING_F")});
    } catch (const sql::SqlError& e) {
        qWarning("Project database upgrade: cannot read the layout: %s", qPrintable(e.message()));
        return true;
    }

    Step(db, "tKOJI columns", [&] { AddColumns(db, layout, QStringLiteral("tKOJI"), kKojiColumns); });
    for (const QString& table : kRouteTables)
        if (!layout.has(table))
            Step(db, "route table", [&] { CreateTable(db, table); });

    Step(db, "tMEET columns", [&] {
        const QSet<QString> added = AddColumns(db, layout, QStringLiteral("tMEET"), kMeetColumns);
        if (added.contains(QStringLiteral("DRAWLINKID")))
            db.execScript(QStringLiteral("UPDATE tMEET SET [DrawLinkID] = [MeetID]"));
        if (added.contains(QStringLiteral("PHOTOLINKID")))
            db.execScript(QStringLiteral("UPDATE tMEET SET [PhotoLinkID] = [MeetID]"));
    });
    Step(db, "tMEET_ORGFILES columns", [&] { AddColumns(db, layout, QStringLiteral("tMEET_ORGFILES"), kFileNameJP); });
    for (const QString& table : {QStringLiteral("tMEET_REFERRER_DRAW"), QStringLiteral("tMEET_REFERRER_PHOTO")})
        if (!layout.has(table))
            Step(db, "meeting link table", [&] { CreateTable(db, table); });
    Step(db, "tPLAN_ORGFILES columns", [&] { AddColumns(db, layout, QStringLiteral("tPLAN_ORGFILES"), kFileNameJP); });
    // Created with the facility tables when it was missing; an older one lacks the column.
    if (layout.has(QStringLiteral("tFACILITY_ORGFILES")))
        Step(db, "tFACILITY_ORGFILES columns",
             [&] { AddColumns(db, layout, QStringLiteral("tFACILITY_ORGFILES"), kFileNameJP); });
    Step(db, "tOTHRS columns", [&] { AddColumns(db, layout, QStringLiteral("tOTHRS"), kOthrsColumns); });
    Step(db, "tOTHRS_ORGFILES columns", [&] {
        const QSet<QString> added = AddColumns(db, layout, QStringLiteral("tOTHRS_ORGFILES"), kOthrsOrgColumns);
        if (added.contains(QStringLiteral("RESERVELINKID")))
            db.execScript(QStringLiteral("UPDATE tOTHRS_ORGFILES SET [ReserveLinkID] = [id]"));
    });
    if (!layout.has(QStringLiteral("tOTHRS_ORGFILES_RESERVE")))
        Step(db, "tOTHRS_ORGFILES_RESERVE", [&] { CreateTable(db, QStringLiteral("tOTHRS_ORGFILES_RESERVE")); });
    if (!layout.has(QStringLiteral("tOTHRS_SUBFOLDER")))
        Step(db, "tOTHRS_SUBFOLDER", [&] {
            CreateTable(db, QStringLiteral("tOTHRS_SUBFOLDER"));
            SeedOthrsSubFolders(db, layout);
        });

    UpgradeDrawingTables(db, layout, QStringLiteral("tDRAWING_S"));
    UpgradeDrawingTables(db, layout, QStringLiteral("tDRAWING_F"));
    return true;
}

} // namespace ob::mdlDBConvConst
