#pragma once
// What a killed export leaves behind: its folder of temporary files, and in
// the save folder the hidden partial copies of the media without unnamed
// files. The next run clears both before it writes anything.

#include <QString>

namespace ob {

// The template of a run's temporary folder in tempFolder: "~tm" with the
// process id, so that a later run can tell a live run's folder from a dead one's.
QString RunFolderTemplate(const QString& tempFolder);
// Removes the run folders in tempFolder whose process is gone.
void ClearStaleRunFolders(const QString& tempFolder);
// Removes the hidden partial copies (".~tmcp-…") below saveFolder, without
// following links.
void ClearStaleCopies(const QString& saveFolder);

// The hidden folder in saveFolder where an import of this process builds its
// project before moving it into saveFolder: ".~tmimp-" with the process id.
QString StagingFolderOf(const QString& saveFolder);
// Removes the staging folders in saveFolder whose process is gone, after
// finishing the moves their run noted there (FinishStagedMoves); a folder
// where a file still waits for its place stays.
void ClearStaleStagingFolders(const QString& saveFolder);

} // namespace ob
