#pragma once
// What a run that is over left in the folder it writes (a project folder, or
// the save folder of a new project). Each run clears such folders before it
// writes, and the main program does so when it opens a project: a finished
// or dead run's committed work is finished, anything else it began is undone.

#include <QString>
#include <QStringList>

#include <functional>

#include "staging/RunFolderName.h"
#include "staging/StagingRun.h"

namespace ob {

// Removes the folders "<prefix><run id>" in folder whose run is over (its
// lock could be taken: RunLock), each once mayGo (when given) agrees.
void ClearDeadRunFolders(const QString& folder, const QString& prefix,
                         const std::function<bool(const QString&)>& mayGo = {});

// The first neighbour of folder's databases (index.dt, photo.dt) that the
// engine would open and that is no regular file (a FIFO under
// "photo.dt-journal" holds every open for good), by its path; empty when
// none. The clearing and the runs check it before any of them is opened.
QString ForeignDataNeighbour(const QString& folder);
// What a run stopped for it tells the user.
QString ForeignDataNeighbourText(const QString& neighbour);

// Clears the staging folders in saveFolder whose run is over (their lock
// could be taken: no process holds it, this one's runs included): what their run
// committed is finished (FinishStagedMoves) or what it began without a commit
// put back, and the folder removed; a folder where a file still waits for
// its place stays. A swap's folder is settled before the others, so that an
// add's kept copies are judged by the photo data the project ends with. The
// folders of older versions, which hold no lock file, take one and are over.
// dataReplaced: called right after a replace swapped the photo data in
// (FinishStagedMoves). A save folder that cannot be listed finishes and
// removes nothing, and neither does one on a read-only disk: each is told
// once. Nothing is cleared either while ForeignDataNeighbour names a file:
// whoever opens the project then refuses it and says why. Returns what the
// user must be told, one line each.
QStringList ClearStaleStagingFolders(const QString& saveFolder, bool dataReplaced = false);

} // namespace ob
