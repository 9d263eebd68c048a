#pragma once
// The files the engine opens on its own beside a database: its rollback
// journal, its write-ahead log and that log's index. A project folder may
// come from elsewhere (an archive, a copy made with cp -a) with a FIFO under
// one of those names. The engine itself is kept from such a file by the
// file system it opens every database through (GuardedVfs); these are the
// look a caller takes before it touches a folder's databases at all, and
// the sentences the user is told.

#include <QString>

#include "obcommon_export.h"

namespace ob::sql {

// The first of database's neighbours ("-journal", "-wal", "-shm") that
// stands and is no regular file (a link, a FIFO, a folder, a device), by its
// path; empty when each is a regular file or absent, and for an in-memory
// database.
OBCOMMON_EXPORT QString ForeignNeighbour(const QString& database);

// What the user is told of a database left unopened for that neighbour.
OBCOMMON_EXPORT QString ForeignNeighbourText(const QString& neighbour);

// What the user is told of a database left unopened because the journal
// (or super-journal) namedIn names the file named, which is none of the
// database's own: not beside it, or not named as the engine names its files.
OBCOMMON_EXPORT QString ForeignNamedText(const QString& namedIn, const QString& named);

// What the user is told of a database left unopened because what stands at
// file, which the engine would open, could not be looked at.
OBCOMMON_EXPORT QString UnlookedFileText(const QString& file);

// What the user is told of a database of a copied folder left unopened
// because its journal namedIn names the super-journal named at the place
// the folder was copied from, which the copy lacks: the copy cannot be
// rolled back whole. Opened where it was made, it can; then it is copied
// again.
OBCOMMON_EXPORT QString MadeElsewhereText(const QString& namedIn, const QString& named);

} // namespace ob::sql
