#pragma once
// The photo program's data file on a connection of its own: opened read-only
// as a file from outside, its schema and pages checked, its version record.

#include <QString>

#include "PhotoProgramImport.h"
#include "sql/Sqlite.h"

namespace ob::photo {

// Opens path read-only in SQLite's defensive mode with trusted_schema off and
// queries only. Throws sql::SqlError when the engine cannot open it.
void OpenDataFileReadOnly(sql::Database& db, const QString& path);

// Attaches the data file at path read-only as schema on the caller's
// connection (which is put in defensive mode with trusted_schema off first),
// so that one statement can read it beside the project. Throws sql::SqlError
// when it cannot be attached, or not read-only.
void AttachDataFileReadOnly(sql::Database& db, const QString& path, const QString& schema);

// Why the open file (the schema of the connection) must not be read: a
// schema entry that is not a table or an index (a trigger, a view, a virtual
// table), or a failed quick_check. Empty when it may be read. Throws
// sql::SqlError when the engine refuses the questions for another reason
// than damage.
QString DataFileRefusal(sql::Database& db, const QString& schema = QStringLiteral("main"));

// True when the first row of tSYSINFO says "Lumetra" (exactly), 4, 0; false
// when it says anything else, is missing or the table is. Throws
// sql::SqlError when the engine refuses the query.
bool IsPhotoProgramVersion(sql::Database& db);

// The four values of the first tManageInfo row, dates shown as 2004年03月15日
// and an empty date empty; all empty when the table has no row. Throws
// sql::SqlError when the table cannot be read.
PhotoProgramInfo ReadPhotoProgramInfo(sql::Database& db);

// "yyyymmdd" as "yyyy年mm月dd日"; empty for an empty text.
QString ShownDate(const QString& stored);

} // namespace ob::photo
