#pragma once
// Table access on an explicit connection, for every deliverable that reads or
// writes a project database. Table names come from TableCode or from fixed
// text in the caller's code; clauses are fixed text with ?-placeholders and
// every value arrives in the parameter list.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

#include "sql/Sqlite.h"

namespace ob::ProjectTables {

// SELECT columns (all when empty) FROM the code's table [WHERE where]
// [ORDER BY order] on db, with params bound to the ?-placeholders of the
// clauses; the statement is ready for step(). No statement for codes of
// photo.dt and codes that name no table. Throws (RuntimeErrorException) when
// db is not open or the engine refuses the statement.
std::optional<sql::Statement> OpenTable(sql::Database& db, int tableCode, const QString& columns = {},
                                        const QString& where = {}, const QString& order = {},
                                        const QVariantList& params = {});
// DELETE FROM the code's table [WHERE where] on db. Nothing for code 41 (the
// OTHRS sub-folders are rewritten by their own editor), for photo.dt and
// unknown codes. Throws when db is not open or the engine refuses the statement.
void DeleteRows(sql::Database& db, int tableCode, const QString& where = {}, const QVariantList& params = {});
// SELECT COUNT(*) FROM table [WHERE where] [ORDER BY order] on db; 0 on any
// failure (never reported). table is a fixed name of the caller's code.
int CountRows(sql::Database& db, const QString& table, const QString& where = {},
              const QString& order = {}, const QVariantList& params = {});
// The largest value of idColumn (bracketed or not) in table, plus 1; 1 for an
// empty table. Throws when the engine refuses the query or the largest value is
// Null (94).
int NextId(sql::Database& db, const QString& table, const QString& idColumn);
// The name without its surrounding brackets and blanks when it is bracketed
// (longer than two characters after trimming); else the argument unchanged.
QString StripBrackets(const QString& name);
// Empty text for a null or invalid value, else the value as text.
QString NullToEmpty(const QVariant& value);

} // namespace ob::ProjectTables
