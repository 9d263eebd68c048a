#pragma once
// Temporary folder and temporary file names. Names are never predictable: each
// one is a new, empty file created exclusively, which the caller removes.

#include <QString>

#include "obcommon_export.h"

namespace ob {

// The system temporary folder with a trailing '/'. The buffer length of the
// original is not needed and is ignored.
OBCOMMON_EXPORT QString GetTempFolder(int bufferLength = 260);
// A new empty file in the temporary folder whose name begins with up to three
// characters of prefix and ends with ".tmp"; empty when none could be created.
// The original's caller-chosen unique number would give a predictable name, so
// the file is always created with a random part instead.
OBCOMMON_EXPORT QString GetTempFileName(int bufferLength, const QString& prefix, int unique = 0);
// The same in folder when it is an existing folder (tested trimmed), else in the
// temporary folder.
OBCOMMON_EXPORT QString GetTempFileNameIn(const QString& folder, int bufferLength, const QString& prefix,
                                          int unique = 0);

} // namespace ob
