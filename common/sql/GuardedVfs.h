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
//   attached to the project's, holds the super-journal of that commit),
//   "near" told by the folders the names reach, links followed;
// - in a copy of a folder (cp -a after a crash inside a commit over several
//   databases), a journal names the super-journal at the place the copy was
//   made from: the copy's own super-journal of that name is taken instead
//   when it lists the copy's journal at the same place, and so are the
//   journals it lists, so that the copy rolls back or stands committed by
//   what it holds, whole, and nothing outside it is touched. A copy that
//   lacks that super-journal while the name still stands elsewhere is
//   refused: the copy is not whole.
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
// look before it (ForeignNeighbour) take. A file beside a database with a
// second name elsewhere (a hard link to a file of the user's) is something
// else too: the engine would rewrite or empty that file through it.
enum class Standing { Regular, Absent, Other, Unknown };
enum class Names { Any, One };
Standing LookAt(const char* path, Names names = Names::Any);

// The one verdict on a look: what is no regular file, and what could not
// be looked at, is not opened.
inline bool KeptFromTheEngine(Standing standing)
{
    return standing == Standing::Other || standing == Standing::Unknown;
}

// Whether the last part of a name is the engine's name of a super-journal:
// "<database>-mj" and eight upper-case hexadecimal digits, the seventh a 9.
OBCOMMON_EXPORT bool IsSuperJournalName(const std::string& base);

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
    // The name read is the super-journal at the place the folder was
    // copied from, which the copy lacks.
    bool madeElsewhere = false;
    // What stands at file could not be looked at (a name too long, a loop
    // of links, an I/O error).
    bool unlooked = false;
};
std::optional<VfsRefusal> TakeRefusal();
void ClearRefusal();

// For tests only: called as a commit over several databases reaches its
// commit point (the removal of its super-journal), before the removal.
OBCOMMON_EXPORT void SetCommitPointHookForTests(void (*hook)());
// For tests only: called before every write, sync, truncation and removal
// the engine makes through the file system.
OBCOMMON_EXPORT void SetWriteHookForTests(void (*hook)());

} // namespace ob::sql
