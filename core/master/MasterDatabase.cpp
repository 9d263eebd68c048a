/*
 * Keeps one shared connection to the master database and reads and extends the history lists
 * through it. An append looks for a duplicate on the current connection, reopens the file
 * read-write, writes inside a savepoint and reopens it read-only. Reopening destroys the
 * connection object, so a pointer from MasterDatabase() must be fetched again after
 * OpenMasterDatabase or CloseMasterDatabase. Opening also runs UpgradeMasterDatabase, which may
 * close and reopen the file itself before control returns.
 */
#include "master/MasterDatabase.h"
#include "project/DbErrors.h"

#include <QFileInfo>

#include <memory>

#include "master/MasterPaths.h"
#include "master/MasterServices.h"
#include "sql/Sqlite.h"
#include "master/mdlDBConvMaster.h"

namespace ob {

namespace {

struct MasterState {
    std::unique_ptr<sql::Database> db;
    bool readOnly = false;
};

MasterState& state()
{
    static MasterState s;
    return s;
}

// A closed master database fails as VB's unset object variable did.
bool ReportNoDatabase()
{
    master::ShowError(91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    return false;
}

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The history rows in display order: id and the compared column.
struct HistoryRow {
    qint64 id;
    QString value;
};

// Table and column become part of the SQL text, so callers pass only fixed names. An SqlError is
// left to the caller, and id settles the order of rows with equal viewno.
std::vector<HistoryRow> ReadRows(sql::Database& db, const QString& table, const QString& column)
{
    std::vector<HistoryRow> rows;
    sql::Statement st = db.prepare(QStringLiteral("SELECT id, %1 FROM %2 ORDER BY viewno, id").arg(column, table));
    while (st.step())
        rows.push_back({st.int64(0), st.text(1)});
    return rows;
}

// Reopens read-write for one write; the caller reopens read-only afterwards.
sql::Database* ReopenForWriting()
{
    CloseMasterDatabase();
    OpenMasterDatabase(false);
    // Null when the file has disappeared or cannot be opened in either mode. After a fallback the
    // connection is read-only, and the write that follows fails.
    return MasterDatabase();
}

} // namespace

sql::Database* MasterDatabase()
{
    return state().db.get();
}

bool MasterDatabaseReadOnly()
{
    return state().readOnly;
}

void OpenMasterDatabase(bool readOnly)
{
    MasterState& s = state();
    const QString path = MasterDatabasePath();
    if (!QFileInfo(path).isFile()) {
        master::ShowWarning(QStringLiteral("工事情報マスタファイルが見つかりません。"));
        return;
    }
    // Closed only once the file is known to exist, which is how a missing file leaves the old
    // connection alone. A failed open further down does leave the database closed.
    CloseMasterDatabase();
    auto db = std::make_unique<sql::Database>();
    try {
        db->open(path, readOnly ? sql::Database::Mode::ReadOnly : sql::Database::Mode::ReadWrite);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("MasterDatabase", e);
        if (readOnly)
            return;
        try {
            db->open(path, sql::Database::Mode::ReadOnly);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("MasterDatabase", e);
            return;
        }
    }
    // Asked of the connection, because the fallback above may have given read-only where
    // read-write was requested. Both fields have to be set before the upgrade, which reads them
    // through MasterDatabase() and MasterDatabaseReadOnly().
    s.readOnly = db->isReadOnly();
    s.db = std::move(db);
    // Every open checks the history tables; the upgrade's own reopens return at once.
    UpgradeMasterDatabase();
}

void CloseMasterDatabase()
{
    MasterState& s = state();
    s.db.reset();
    s.readOnly = false;
}

QString GetHistoryList(int listCode, const QString& separator)
{
    const auto table = HistoryTableOf(listCode);
    if (!table)
        return {};
    sql::Database* db = MasterDatabase();
    if (!db) {
        ReportNoDatabase();
        return {};
    }
    try {
        QString list;
        // The separator leads each value: with "|" the rows A and B give "|A|B", and no rows give
        // "|".
        for (const HistoryRow& row : ReadRows(*db, *table, QStringLiteral("name")))
            list += separator + row.value;
        return list.isEmpty() ? separator : list;
    } catch (const sql::SqlError& e) {
        master::ShowDatabaseError(e);
        return {};
    }
}

std::vector<std::pair<QString, QString>> GetPairHistoryList(int pairCode)
{
    std::vector<std::pair<QString, QString>> rows;
    const auto table = PairHistoryTableOf(pairCode);
    sql::Database* db = MasterDatabase();
    if (!table || !db)
        return rows;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT name1, name2 FROM %1 ORDER BY viewno, id").arg(*table));
        while (st.step())
            rows.emplace_back(st.text(0), st.text(1));
    } catch (const sql::SqlError& e) {
        master::ShowDatabaseError(e);
        rows.clear();
    }
    return rows;
}

bool AddHistoryItem(int listCode, const QString& value)
{
    const QString name = value.trimmed();
    const auto table = HistoryTableOf(listCode);
    if (name.isEmpty() || !table)
        return false;
    sql::Database* db = MasterDatabase();
    try {
        if (!db)
            return ReportNoDatabase();
        // Compared in Qt rather than in SQL, since SQLite's built-in case folding covers only
        // ASCII letters.
        for (const HistoryRow& row : ReadRows(*db, *table, QStringLiteral("name")))
            if (SameText(row.value, name))
                return false;
    } catch (const sql::SqlError& e) {
        master::ShowDatabaseError(e);
        return false;
    }

    db = ReopenForWriting();
    if (!db)
        return ReportNoDatabase();
    try {
        sql::Savepoint sp(*db, "history");
        const qint64 count = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(*table)).toLongLong();
        // With three rows stored the new one gets viewno 4, which puts it last as long as viewno
        // runs from 1 without gaps.
        db->exec(QStringLiteral("INSERT INTO %1 (name, viewno) VALUES (?1, ?2)").arg(*table), {name, count + 1});
        sp.release();
    } catch (const sql::SqlError& e) {
        master::ShowDatabaseError(e);
        return false;
    }
    CloseMasterDatabase();
    OpenMasterDatabase(true);
    return true;
}

bool AddPairHistoryItem(int pairCode, const QString& name1, const QString& name2, int mode)
{
    // Only name1 is trimmed; name2 is stored as given, and an empty name1 is not refused as
    // AddHistoryItem refuses an empty value.
    const QString key = name1.trimmed();
    const auto table = PairHistoryTableOf(pairCode);
    if (!table)
        return false;
    sql::Database* db = MasterDatabase();
    std::optional<qint64> found;
    try {
        if (!db)
            return ReportNoDatabase();
        for (const HistoryRow& row : ReadRows(*db, *table, QStringLiteral("name1")))
            if (SameText(row.value, key)) {
                // The id is copied out, so it stays usable after the connection is replaced below.
                found = row.id;
                break;
            }
    } catch (const sql::SqlError& e) {
        master::ShowDatabaseError(e);
        return false;
    }
    if (found && mode != 1)
        return false;

    db = ReopenForWriting();
    if (!db)
        return ReportNoDatabase();
    try {
        sql::Savepoint sp(*db, "history");
        if (found) {
            // The stored spelling of name1 stays, even when the new one differs in letter case.
            db->exec(QStringLiteral("UPDATE %1 SET name2 = ?1 WHERE id = ?2").arg(*table), {name2, *found});
        } else {
            const qint64 count = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(*table)).toLongLong();
            db->exec(QStringLiteral("INSERT INTO %1 (name1, name2, viewno) VALUES (?1, ?2, ?3)").arg(*table),
                     {key, name2, count + 1});
        }
        sp.release();
    } catch (const sql::SqlError& e) {
        master::ShowDatabaseError(e);
        return false;
    }
    CloseMasterDatabase();
    OpenMasterDatabase(true);
    return true;
}

} // namespace ob
