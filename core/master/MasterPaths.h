#pragma once
// Where the master and code databases live. The code tables are read from the
// installation folder; the files the program writes (input histories, the
// software table, the design-services histories) are per-user copies, seeded
// from the installation's Data folder the first time they are asked for, so
// every component reads and writes the same file (common's UserDataFile).
// When the installation has no such file either, the path is still given, so
// that callers report the missing file.

#include <QString>

namespace ob {

// KojiInfo.dat: input histories of the registers and the construction editors.
QString MasterDatabasePath();
// SoftInfo.dat: extension-to-software table.
QString SoftInfoDatabasePath();
// DsgnInfo.dat: input histories of the design-services editors.
QString DsgnInfoDatabasePath();

// The read-only code databases in the installation folder.
enum class CodeDatabase { Corins, Tecris, Address, Order, Order3, Drawing };
QString CodeDatabaseFileName(CodeDatabase which);
QString CodeDatabasePath(CodeDatabase which);

} // namespace ob
