#pragma once
// How the master-database routines tell the user of a failure, through the
// shared services of common and the database layer's one error table.

#include <QString>

namespace ob::sql {
class SqlError;
}

namespace ob::master {

// A warning box with an OK button, titled with the product title.
void ShowWarning(const QString& text);
// The run-time error box for a failed database step (the layer's DatabaseError).
void ShowDatabaseError(const sql::SqlError& error);
// The run-time error box for a number and description of the system's table.
void ShowError(int number, const QString& description);

} // namespace ob::master
