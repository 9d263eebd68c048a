#pragma once
// The upgrade of a project database to the current layout (schema/index.sql):
// creates missing tables, appends missing columns, rebuilds the older facility
// reserve table and fills new link columns and tables from the old data.
// Runs at every open inside the caller's transaction; on an up-to-date or a
// read-only database it changes nothing.

#include "sql/Sqlite.h"

namespace ob::mdlDBConvConst {

// UpgradeFacilityTables, then (when it succeeded) UpgradeRegisterTables. The
// caller commits on true and rolls back on false.
bool UpgradeProjectDatabase(sql::Database& db);

// Creates the four facility tables when missing and rebuilds an older
// tFACILITY_RESERVE (keyed on facilityid) in one savepoint, keeping its rows.
// False only when that rebuild failed (the table is then as it was).
bool UpgradeFacilityTables(sql::Database& db);

// The register tables' columns and tables and their migrations. A step that
// fails is undone and skipped, so the next open tries it again; the result is
// true whenever the run reached its end.
bool UpgradeRegisterTables(sql::Database& db);

} // namespace ob::mdlDBConvConst
