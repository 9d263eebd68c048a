/*
 * Opens an installed code database on a connection the caller owns and reads name lists through
 * it. OpenCodeDatabase has to succeed first, since ReadNameList answers a closed connection with
 * an empty list. Database errors are logged rather than shown.
 */
#include "master/CodeDatabases.h"
#include "project/DbErrors.h"

#include <QFileInfo>

#include "sql/Sqlite.h"

namespace ob {

namespace {

// The table name goes into the SQL as text, because SQLite cannot bind an identifier, so
// ReadNameList runs only names from this list. The match is case-sensitive: trosen is refused.
bool IsNameListTable(const QString& table)
{
    static const QStringList tables = {
        QStringLiteral("tRosen"), QStringLiteral("tCompName"), QStringLiteral("tCompCode"),
        QStringLiteral("tShisetsu"), QStringLiteral("tBunya"), QStringLiteral("tGyoshu"),
        QStringLiteral("tGyomuNaiyo"),
    };
    return tables.contains(table);
}

} // namespace

bool OpenCodeDatabase(CodeDatabase which, sql::Database& db)
{
    db.close();
    const QString path = CodeDatabasePath(which);
    if (!QFileInfo(path).isFile())
        return false;
    try {
        db.open(path, sql::Database::Mode::ReadOnly);
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CodeDatabases", e);
        db.close();
        return false;
    }
}

QStringList ReadNameList(sql::Database& db, const QString& table)
{
    QStringList names;
    if (!IsNameListTable(table) || !db.isOpen())
        return names;
    try {
        sql::Statement st = db.prepare(QStringLiteral("SELECT Name FROM %1 ORDER BY viewno, rowid").arg(table));
        while (st.step())
            if (!st.isNull(0))
                names << st.text(0);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CodeDatabases", e);
        return {};
    }
    return names;
}

} // namespace ob
