#pragma once
// The photo program's data file on a connection of its own: opened read-only
// as a file from outside, its schema and pages checked, its version record.

#include <QString>

#include "PhotoProgramImport.h"
#include "sql/Sqlite.h"

namespace ob::import {
class FolderHandle;
}

namespace ob::photo {

// Why the data file at path, or the "-wal" or "-journal" beside it, cannot be
// read: a folder, FIFO, device or socket under its name, which the engine
// would wait on or misread. The user's words, naming the file; empty when
// both may be opened.
QString DataFileFault(const QString& path);

// A data file from outside is read where nothing is written beside it: as it
// is, opened immutable, when no "-wal" or "-journal" stands beside it (nothing
// waits to be replayed); else as a copy in workFolder (a folder of our own:
// the run folder as its run holds it, or a temporary one) into which the
// -wal or -journal was folded, so that no row it holds is lost. The file to
// open (for a copy, where the folder stands now, no link in the path); empty
// when the copy could not be made or DataFileFault refuses the file.
QString ReadableDataFile(const QString& path, const QString& workFolder);

// Copies the data file at path as the new file name of folder (held open)
// together with the "-wal" or "-journal" beside it, each made new there and
// never over a file standing there, and folds them into the copy, which then
// holds every row alone, in the rollback-journal mode of a project's
// databases (whatever mode the data file was last closed in). The copy is
// opened where the folder stands, refusing any link. False when a copy fails
// or the engine refuses the file; nothing of it is left then, and error,
// when given, gets why (errno; ENOSPC also for the engine's full disk, 0
// where the file itself was refused).
bool CopyDataFileWhole(const QString& path, const import::FolderHandle& folder, const QString& name, int* error = nullptr);

// Puts a connection to a data file (or a copy of one) in SQLite's defensive
// mode with trusted_schema off: the file came from elsewhere.
void DistrustDataFile(sql::Database& db);

// Opens path read-only and immutable (nothing is written beside it) in
// SQLite's defensive mode with trusted_schema off and queries only; path is
// a file ReadableDataFile gave. Throws sql::SqlError when the engine cannot
// open it.
void OpenDataFileReadOnly(sql::Database& db, const QString& path);

// Attaches the data file at path (as ReadableDataFile gave it) read-only and
// immutable as schema on the caller's
// connection (which is put in defensive mode with trusted_schema off first),
// so that one statement can read it beside the project. Throws sql::SqlError
// when it cannot be attached, or not read-only.
void AttachDataFileReadOnly(sql::Database& db, const QString& path, const QString& schema);

// Why the open file (the schema of the connection) must not be read: a
// schema entry that is not a table or an index (a trigger, a view, a virtual
// table), or a failed quick_check. Empty when it may be read. Throws
// sql::SqlError when the engine refuses the questions for another reason
// than damage.
QString DataFileRefusal(sql::Database& db, const QString& schema = QStringLiteral("main"));

// True when the first row of tSYSINFO says "Lumetra" (exactly), 4, 0; false
// when it says anything else, is missing or the table is. Throws
// sql::SqlError when the engine refuses the query.
bool IsPhotoProgramVersion(sql::Database& db);

// The four values of the first tManageInfo row, dates shown as 2004年03月15日
// and an empty date as 年月日; all empty when the table has no row. Throws
// sql::SqlError when the table cannot be read.
PhotoProgramInfo ReadPhotoProgramInfo(sql::Database& db);

// "yyyymmdd" as "yyyy年mm月dd日"; 年月日 alone for an empty text.
QString ShownDate(const QString& stored);

} // namespace ob::photo
