#pragma once
// A run's hidden staging folder in the folder it writes (a project folder, or
// the save folder of a new project), and what a dead run left there. Each run
// clears dead runs' folders before it writes, and the main program does so
// when it opens a project: a dead run's committed work is finished, anything
// else it began is undone.

#include <QString>

#include <functional>

namespace ob {

// True while the process of pid runs.
bool ProcessAlive(qint64 pid);

// Removes the folders "<prefix><pid>[-...]" in folder whose process is gone,
// each once mayGo (when given) agrees.
void ClearDeadRunFolders(const QString& folder, const QString& prefix,
                         const std::function<bool(const QString&)>& mayGo = {});

// The hidden folder in saveFolder where an import of this process builds its
// project before moving it into saveFolder: ".~tmimp-" with the process id.
QString StagingFolderOf(const QString& saveFolder);

// Removes the staging folders in saveFolder whose process is gone, after
// finishing what their run committed (FinishStagedMoves) or putting back what
// it began without a commit; a folder where a file still waits for its place
// stays.
void ClearStaleStagingFolders(const QString& saveFolder);

} // namespace ob
