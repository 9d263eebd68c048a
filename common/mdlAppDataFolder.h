#pragma once
// Folders under the installation and the per-user data folder.
//
// Files the program writes (input histories, software table, design-services
// histories, the export log) are per-user copies, seeded from the installation
// on first use. Every routine that names such a file resolves it here, so the
// installation itself is never written.

#include <QString>

#include "obcommon_export.h"

namespace ob {

// The per-user data folder: <XDG data>/<settings root>/<product>, created when
// missing; empty when it cannot be created.
OBCOMMON_EXPORT QString UserDataFolder();

// The per-user copy of relativePath (a path below the installation folder, with
// '/' separators, no "..", not absolute). When the copy does not exist yet and the
// installation holds the file, it is copied first (and made writable). Empty for
// a path that would leave the folder or when no user data folder can be had.
OBCOMMON_EXPORT QString UserDataFile(const QString& relativePath);

// The installation's Data folder (read-only originals): AppPath() + "/Data".
OBCOMMON_EXPORT QString InstalledDataFolder();

// The Data folder the program reads and writes: the per-user copy, every file of
// the installation's Data folder that is missing there copied on first use. Falls
// back to InstalledDataFolder() when no per-user folder can be made.
OBCOMMON_EXPORT QString DataFolder();

// AppPath() + "/define" (DTD and stylesheet sources); empty when AppPath is empty.
OBCOMMON_EXPORT QString DefineFolder();

// Root folder for project data: Common/DataPath when it names an existing folder
// (returned as is, even with createSubfolder); else the documents folder, else
// AppPath, and with createSubfolder "/工事データ" appended and created. When that
// result does not exist, the documents folder, else AppPath. Never ends with '/'
// (except the root itself).
OBCOMMON_EXPORT QString DataRoot(bool createSubfolder);

} // namespace ob
