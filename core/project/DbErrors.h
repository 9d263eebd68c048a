#pragma once
// Error numbers and texts of the database layer, and the one place where an
// SQLite failure becomes a run-time error record that the user can be shown.

#include <QString>

#include "RuntimeErrors.h"
#include "sql/Sqlite.h"

namespace ob {

enum DatabaseErrorNumber : int {
    errNullUse = 94,                    // a Null where a value is needed
    errDatabaseEngine = 3000,           // any other refusal of the engine
    errDatabaseReadOnly = 3027,
    errDatabaseLocked = 3260,
    errDatabaseFormat = 3343,
    errDatabaseNotInitialized = 60001,  // no project database open
};

inline const QString kDatabaseNotInitializedText = QStringLiteral("データベースが初期化されていません。");

// The record for an SQLite failure, worded from the error table; source is the
// application title. The engine's own (English) message goes to the log only.
RuntimeError DatabaseError(const sql::SqlError& error);
// The Japanese text of the error table for an SQLite failure (logged as above).
QString DatabaseErrorText(const sql::SqlError& error);
// Writes the engine's message to the log where a failure is handled without
// telling the user; where names the step.
void LogDatabaseError(const char* where, const sql::SqlError& error);
// 60001 "データベースが初期化されていません。" with the application title as source.
RuntimeError NotInitializedError();

} // namespace ob
