#pragma once
// The master database KojiInfo.dat (the per-user copy): opened read-only at
// the engine's start, reopened read-write only for the moment of one append.
// The drop-down lists of the register fields read their histories here.

#include <QString>

#include <utility>
#include <vector>

#include "master/InputHistoryTable.h"

namespace ob {

namespace sql {
class Database;
}

// The open master database, or nullptr when it is closed.
sql::Database* MasterDatabase();
bool MasterDatabaseReadOnly();

// Opens KojiInfo.dat (falling back to read-only when it cannot be written) and
// creates the history tables it lacks. A missing file is reported to the user
// and leaves an open database as it was.
void OpenMasterDatabase(bool readOnly);
void CloseMasterDatabase();

// separator + value for every row in display order; the separator alone for an
// empty list; empty for an unknown code or after an error.
QString GetHistoryList(int listCode, const QString& separator);

// The name1/name2 rows of a pair list (its pair code, as AddPairHistoryItem
// takes it) in display order; empty for another code, a closed database or
// after an error (shown).
std::vector<std::pair<QString, QString>> GetPairHistoryList(int pairCode);

// Appends the trimmed value to a single-value list unless the list already
// holds it (letter case ignored, full-width letters included). False when
// nothing was added; a failed write is shown to the user.
bool AddHistoryItem(int listCode, const QString& value);

// Appends name1/name2 to a pair list; when name1 is already there, mode 1
// replaces that row's name2 and any other mode changes nothing (False).
bool AddPairHistoryItem(int pairCode, const QString& name1, const QString& name2, int mode);

} // namespace ob
