#pragma once
// The one file system every database of every program is opened through:
// the engine's own (unix) one, but it may open, create, look at or remove
// only the files that belong to a database this process opened, each only
// while it is a regular file or absent:
// - the database itself, and its "-journal", "-wal" and "-shm" beside it;
// - a super-journal (the list a commit over several attached databases
//   writes), by the engine's own naming ("<database>-mj" and eight
//   hexadecimal digits, the seventh a 9), and a journal such a list names,
//   each in the folder of a database this process opened or a folder below
//   or above it (a run's folder inside its project, whose database a commit
//   attached to the project's, holds the super-journal of that commit);
// A folder received from elsewhere (a copy, an archive) may hold a hot
// journal that names any file of the user's as its super-journal, which the
// engine would read and then remove, or a FIFO where the engine looks, which
// would hold its open for good. Anything else the engine asks for fails, and
// what stood in the way is kept for the caller to tell (TakeRefusal).

#include <optional>
#include <string>

#include "obcommon_export.h"

namespace ob::sql {

// What stands at path, the last step not followed: a regular file, nothing,
// something else (a FIFO, a link, a folder, a socket, a device), or what
// could not be looked at. The one look the file system and the callers that
// look before it (ForeignNeighbour) take.
enum class Standing { Regular, Absent, Other, Unknown };
Standing LookAt(const char* path);

// Registers the file system once (as the default too) and gives its name,
// for Database::open.
const char* GuardedVfsName();

// What the file system last refused on this thread.
struct VfsRefusal {
    // The file the engine asked for, as it named it.
    std::string file;
    // The journal or super-journal the name was read from, when the file
    // was refused for where it stands (outside the database's folder, or
    // not by the engine's naming); empty when it was refused for what it is
    // (a FIFO, a link, a folder, a socket, a device).
    std::string namedIn;
};
std::optional<VfsRefusal> TakeRefusal();
void ClearRefusal();

// For tests only: called as a commit over several databases reaches its
// commit point (the removal of its super-journal), before the removal.
OBCOMMON_EXPORT void SetCommitPointHookForTests(void (*hook)());

} // namespace ob::sql
