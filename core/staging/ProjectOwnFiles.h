#pragma once
// The files and folders that this program itself leaves at the top of a
// project folder besides the project's parts: the export's list of what it
// delivered, the photo program's renumbering log, the database engine's
// journals and a run's hidden folders. A folder that holds nothing else is
// the project's whole; a file of any other name is the user's.

#include <QString>

namespace ob {

// Whether name (an entry at the top of a project folder) is one the program
// writes there: "xmlFileList.log", "PhotoRen.log" (letter case aside, as the
// project's parts), the journal, write-ahead log and its index of index.dt
// and photo.dt, the engine's super-journal of a commit over them, and the
// staging and set-aside folders of an import run.
bool IsProgramWrittenProjectEntry(const QString& name);

} // namespace ob
