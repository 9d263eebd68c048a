#include "project/DbErrors.h"

#include <QtGlobal>

#include <sqlite3.h>

#include "mdlAppCommon.h"

namespace ob {

namespace {

RuntimeError TableError(const sql::SqlError& error)
{
    RuntimeError r;
    r.source = Title();
    switch (error.code() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        r.number = errDatabaseLocked;
        r.description = QStringLiteral("データベースは他のプログラムが使用中です。");
        break;
    case SQLITE_READONLY:
        r.number = errDatabaseReadOnly;
        r.description = QStringLiteral("データベースが読み取り専用のため、更新できません。");
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        r.number = errDatabaseFormat;
        r.description = QStringLiteral("データベースの形式が認識できません。");
        break;
    case SQLITE_FULL:
        r.number = errDiskFull;
        r.description = ErrorText(errDiskFull);
        return r;
    case SQLITE_CANTOPEN:
        r.number = errDatabaseFile;
        // Refused before the engine saw it: the sentence names the file.
        r.description = error.isForeignNeighbour() ? error.message() : QStringLiteral("データベースを開けません。");
        return r;
    default:
        r.number = errDatabaseEngine;
        r.description = QStringLiteral("データベースの処理に失敗しました。");
        break;
    }
    return r;
}

} // namespace

RuntimeError DatabaseError(const sql::SqlError& error)
{
    // The engine's own words help whoever reads the log; the user reads the table's.
    LogDatabaseError("reported", error);
    return TableError(error);
}

QString DatabaseErrorText(const sql::SqlError& error)
{
    return DatabaseError(error).description;
}

void LogDatabaseError(const char* where, const sql::SqlError& error)
{
    qWarning("Database %s: %s (%d)", where, qPrintable(error.message()), error.code());
}

RuntimeError NotInitializedError()
{
    return RuntimeError{errDatabaseNotInitialized, kDatabaseNotInitializedText, Title(), {}, 0};
}

} // namespace ob
