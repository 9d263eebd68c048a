/*
 * Adds missing tables to the open master database, using the project's schema text for each.
 * OpenMasterDatabase calls UpgradeMasterDatabase after every successful open; when something is
 * missing, the upgrade reopens the file read-write through that same function, creates the tables
 * and reopens it in the earlier mode.
 */
#include "master/mdlDBConvMaster.h"
#include "project/DbErrors.h"

#include <QSet>

#include "master/InputHistoryTable.h"
#include "master/MasterDatabase.h"
#include "sql/Sqlite.h"

namespace ob {

namespace {

QSet<QString> PresentTables(sql::Database& db)
{
    QSet<QString> names;
    sql::Statement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    // Upper-cased here and in the lookup, because SQLite treats table names without regard to
    // case.
    while (st.step())
        names.insert(st.text(0).toUpper());
    return names;
}

bool CreateTable(sql::Database& db, const QString& table)
{
    const QString statements = MasterTableSql(table);
    if (statements.isEmpty())
        return false;
    try {
        // One savepoint spans the table, its indexes and the starting rows; it is released only
        // when all of them are in.
        sql::Savepoint sp(db, "upgrade");
        db.execScript(statements);
        if (table == QLatin1String("tOthrsSubFolderName")) {
            const QString insert = QStringLiteral("INSERT INTO tOthrsSubFolderName (id, name, viewno) VALUES (?1, ?2, ?3)");
            db.exec(insert, {1, QStringLiteral("工事履行報告書"), 1});
            db.exec(insert, {2, QStringLiteral("段階確認書"), 2});
        }
        sp.release();
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlDBConvMaster", e);
        return false;
    }
}

} // namespace

const QStringList& GuaranteedMasterTables()
{
    // tRosen, tCompName, tCompCode and tShisetsu have no list code; ReadNameList reads them by
    // name.
    static const QStringList tables = {
        QStringLiteral("tFacilityName"), QStringLiteral("tFacilitySoftwareName"), QStringLiteral("tFacilityNaiyo"),
        QStringLiteral("tRosen"), QStringLiteral("tOthrsSubFolderName"), QStringLiteral("tMeetFileNameJP"),
        QStringLiteral("tPlanFileNameJP"), QStringLiteral("tOthrsFileNameJP"), QStringLiteral("tFacilityFileNameJP"),
        QStringLiteral("tDrawingsUserKoshuNote"), QStringLiteral("tDrawingsSubFolder"),
        QStringLiteral("tDrawingsUserZumenType"), QStringLiteral("tDrawingsLayerNote"),
        QStringLiteral("tDrawingfUserKoshuNote"), QStringLiteral("tDrawingfSubFolder"),
        QStringLiteral("tDrawingfUserZumenType"), QStringLiteral("tDrawingfLayerNote"),
        QStringLiteral("tCompName"), QStringLiteral("tCompCode"), QStringLiteral("tShisetsu"),
    };
    return tables;
}

void UpgradeMasterDatabase()
{
    static bool running = false;
    sql::Database* db = MasterDatabase();
    if (running || !db)
        return;
    // OpenMasterDatabase calls back into this function. Without the flag, a table that cannot be
    // created would be found missing at each reopening and the calls would never end.
    running = true;

    QStringList missing;
    try {
        const QSet<QString> present = PresentTables(*db);
        for (const QString& table : GuaranteedMasterTables())
            if (!present.contains(table.toUpper()))
                missing << table;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlDBConvMaster", e);
        // An unreadable file gets no new tables; its lists fail where they are read.
    }
    if (!missing.isEmpty()) {
        const bool readOnly = MasterDatabaseReadOnly();
        // From here db points to a destroyed object; the write connection is fetched anew.
        CloseMasterDatabase();
        OpenMasterDatabase(false);
        // Each table is tried on its own, so one failure does not stop the rest, and a table still
        // missing is tried again at the next open.
        if (sql::Database* rw = MasterDatabase())
            for (const QString& table : missing)
                CreateTable(*rw, table);
        CloseMasterDatabase();
        OpenMasterDatabase(readOnly);
    }
    running = false;
}

} // namespace ob
