#pragma once
// Upkeep of the master database: an older KojiInfo.dat gets the history
// tables that later versions added, so every list of this version can be read
// and appended to.

#include <QStringList>

namespace ob {

// The history tables an open master database must hold, in creation order.
const QStringList& GuaranteedMasterTables();

// Creates the guaranteed tables the open master database lacks (and the two
// standard sub-folder names with tOthrsSubFolderName). Silent: a table that
// cannot be created is left out. The database ends open in the mode it had.
void UpgradeMasterDatabase();

} // namespace ob
