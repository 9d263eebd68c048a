#pragma once
// Existence tests. A path that cannot be queried counts as missing.

#include <QString>

#include "obcommon_export.h"

namespace ob {

OBCOMMON_EXPORT bool FileExists(const QString& path);         // not empty, exists, not a folder
OBCOMMON_EXPORT bool DirectoryExists(const QString& path);    // not empty, an existing folder
OBCOMMON_EXPORT bool PathExists(const QString& path);         // not blank, file or folder
OBCOMMON_EXPORT bool FileOrFolderExists(const QString& path); // the same test as PathExists
OBCOMMON_EXPORT bool Exists(const QString& path);             // exists (no emptiness test)
// Hidden: the name begins with a dot.
OBCOMMON_EXPORT bool IsHiddenFile(const QString& path);
// There is no system attribute here: always False.
OBCOMMON_EXPORT bool IsSystemFile(const QString& path);
// Exists and the user may not write it.
OBCOMMON_EXPORT bool IsReadOnlyPath(const QString& path);

} // namespace ob
