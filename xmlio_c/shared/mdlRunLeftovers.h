#pragma once
// What a killed export leaves behind: its folder of temporary files, and in
// the save folder the hidden partial copies of the media without unnamed
// files. The next run clears both before it writes anything.

#include <QString>

#include "staging/StagingFolders.h" // the imports' staging folders

namespace ob {

// The template of a run's temporary folder in tempFolder: "~tm" with the
// process id, so that a later run can tell a live run's folder from a dead one's.
QString RunFolderTemplate(const QString& tempFolder);
// Removes the run folders in tempFolder whose process is gone.
void ClearStaleRunFolders(const QString& tempFolder);
// Removes the hidden partial copies (".~tmcp-…") at saveFolder's root, without
// following links; the folders below are left alone. What the user is told
// when the save folder could not be listed (nothing was removed); empty
// otherwise.
QString ClearStaleCopies(const QString& saveFolder);

} // namespace ob
