#pragma once
// The files the engine opens on its own beside a database: its rollback
// journal, its write-ahead log and that log's index. A project folder may
// come from elsewhere (an archive, a copy made with cp -a) with a FIFO under
// one of those names, and the engine's look for a hot journal opens it and
// waits for a writer for ever; a link there would have it read and write
// what the link leads to. Every open of a database is refused while any of
// them is something else than a regular file.

#include <QString>

#include "obcommon_export.h"

namespace ob::sql {

// The first of database's neighbours ("-journal", "-wal", "-shm", and the
// super-journal its journal names, which the engine opens as it rolls that
// journal back) that stands and is no regular file (a link, a FIFO, a
// folder, a device), by its path; empty when each is a regular file or
// absent, and for an in-memory database.
OBCOMMON_EXPORT QString ForeignNeighbour(const QString& database);

// What the user is told of a database left unopened for that neighbour.
OBCOMMON_EXPORT QString ForeignNeighbourText(const QString& neighbour);

} // namespace ob::sql
