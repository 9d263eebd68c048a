#pragma once
// The user's trash, the desktop's way: an entry in "info" telling where the
// file came from, then the file renamed into "files" beside it, a note of
// the move kept (locked) until it is done so that a move killed half-way is
// put right by the next process to use that trash: the trash never keeps
// listing a file it does not hold.
// Written here
// rather than taken from QFile::moveToTrash, which tries new names for ever
// when the trash cannot take an entry (its "info" a file, a read-only mount,
// no descriptor left) and so holds whoever called it.

#include <QString>

#include <functional>

#include "obcommon_export.h"

namespace ob {

// Moves path (a file, folder or link; a link is never followed) to the trash
// of the volume it is on, origin recorded as the place it came from (where a
// restore puts it back): the home trash for the volume of the data folder,
// else the trash at the top of the volume, found from the folder that really
// holds path, as file managers find it.
// Every step is bounded: a trash that cannot take the entry leaves path where
// it is. 0 when it went, else the errno of the step that kept it.
OBCOMMON_EXPORT int SendToTrash(const QString& path, const QString& origin);

// What the user is told, once, of path that could not go to the trash, with
// why (SendToTrash's errno).
OBCOMMON_EXPORT QString NotTrashedText(const QString& path, int error);

// Where a test meets a move to the trash: the note of the move written, the
// entry taken, the file moved (its note not yet removed). None by default.
enum class TrashStep { Noted, EntryTaken, Moved };
using TrashSeam = std::function<void(TrashStep step)>;
OBCOMMON_EXPORT void SetTrashSeam(TrashSeam seam);

} // namespace ob
