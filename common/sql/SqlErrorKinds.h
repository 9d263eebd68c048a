#pragma once
// Kinds of SQLite failure that callers answer in their own words.

#include "obcommon_export.h"
#include "sql/Sqlite.h"

namespace ob::sql {

// A primary key or unique index already holds the value.
OBCOMMON_EXPORT bool IsDuplicateKey(const SqlError& error);

} // namespace ob::sql
