#pragma once
// The user's trash, the desktop's way: an entry in "info" telling where the
// file came from, then the file renamed into "files" beside it. Written here
// rather than taken from QFile::moveToTrash, which tries new names for ever
// when the trash cannot take an entry (its "info" a file, a read-only mount,
// no descriptor left) and so holds whoever called it.

#include <QString>

#include "obcommon_export.h"

namespace ob {

// Moves path (a file, folder or link; a link is never followed) to the trash
// of the volume it is on, origin recorded as the place it came from: the home
// trash for the volume of the data folder, else the volume's own trash folder.
// Every step is bounded: a trash that cannot take the entry leaves path where
// it is. 0 when it went, else the errno of the step that kept it.
OBCOMMON_EXPORT int SendToTrash(const QString& path, const QString& origin);

// What the user is told, once, of path that could not go to the trash, with
// why (SendToTrash's errno).
OBCOMMON_EXPORT QString NotTrashedText(const QString& path, int error);

} // namespace ob
