/*
 * Passes what the master-database routines need on to the shared application and prompt services.
 * A database failure goes through ErrorNumberOf to ShowError, which shows the mapped number with
 * the error's own message under the product title.
 */
#include "MasterServices.h"

#include <sqlite3.h>

#include "PromptService.h"
#include "RuntimeErrors.h"
#include "Sqlite.h"
#include "mdlAppCommon.h"

namespace ob::master {

namespace {
constexpr int kGenericDatabaseError = 3000;
}

QString InstallFolder()
{
    return AppPath();
}

QString ProductTitle()
{
    return Title();
}

void ShowWarning(const QString& text)
{
    MsgBox(text, vbExclamation, ProductTitle());
}

void ShowError(int number, const QString& description)
{
    RuntimeError error;
    error.number = number;
    error.description = description;
    error.source = ProductTitle();
    ShowRuntimeError(error);
}

int ErrorNumberOf(const sql::SqlError& error)
{
    // The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // becomes 5, SQLITE_BUSY, and returns 75.
    switch (error.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return 75;
    case SQLITE_FULL:
        return 57;
    case SQLITE_CANTOPEN:
        return 53;
    default:
        return kGenericDatabaseError;
    }
}

void ShowDatabaseError(const sql::SqlError& error)
{
    ShowError(ErrorNumberOf(error), error.message());
}

} // namespace ob::master
