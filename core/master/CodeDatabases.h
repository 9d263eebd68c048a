#pragma once
// Read access to the code databases installed with the program (Corins.dat,
// Tecris.dat, Address.dat, Order.dat, Order3.dat, Drawing.dat) and to the
// name lists that the management-information editors fill their combos from.

#include <QString>
#include <QStringList>

#include "master/MasterPaths.h"

namespace ob {

namespace sql {
class Database;
}

// Opens one code database read-only into db. False, with db closed, when the
// file is missing or is not a database.
bool OpenCodeDatabase(CodeDatabase which, sql::Database& db);

// The Name column of a list table (tRosen, tCompName, tCompCode, tShisetsu of
// the history files; tBunya, tGyoshu, tGyomuNaiyo of the code files) in
// display order, rows without a name skipped. Empty for any other table or
// after a failed read.
QStringList ReadNameList(sql::Database& db, const QString& table);

} // namespace ob
