#include "project/DbErrors.h"

#include <sqlite3.h>

#include "mdlAppCommon.h"

namespace ob {

RuntimeError DatabaseError(const sql::SqlError& error)
{
    const QString crlf = QStringLiteral("\r\n");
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
        r.description = QStringLiteral("データベースを開けません。");
        return r;
    default:
        r.number = errDatabaseEngine;
        r.description = QStringLiteral("データベースの処理に失敗しました。");
        break;
    }
    // The engine's own words help whoever reads a report of the failure.
    r.description += crlf + error.message();
    return r;
}

RuntimeError NotInitializedError()
{
    return RuntimeError{errDatabaseNotInitialized, kDatabaseNotInitializedText, Title(), {}, 0};
}

} // namespace ob
