#pragma once
// What the master-database routines need of the process: the installation
// folder, the product title, and the way a failure reaches the user. Kept in
// one place so that these routines follow the shared services of common.

#include <QString>

namespace ob::sql {
class SqlError;
}

namespace ob::master {

// Installation folder (Common/Path, default the running program's folder).
QString InstallFolder();
// Product title for message boxes (Common/Title).
QString ProductTitle();

// A warning box with an OK button, titled with the product title.
void ShowWarning(const QString& text);
// The run-time error box for a failed database step.
void ShowDatabaseError(const sql::SqlError& error);
// The run-time error box for a number and description of the system's table.
void ShowError(int number, const QString& description);

// The system error number of a database failure: busy, locked or read-only
// files are 75 (cannot overwrite), a full disk 57, a file that cannot be
// opened 53; anything else keeps the engine's own description.
int ErrorNumberOf(const sql::SqlError& error);

} // namespace ob::master
