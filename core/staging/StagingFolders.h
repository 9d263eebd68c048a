#pragma once
// A run's hidden staging folder in the folder it writes (a project folder, or
// the save folder of a new project), and what a run that is over left there.
// Each run clears such folders before it writes, and the main program does so
// when it opens a project: a finished or dead run's committed work is
// finished, anything else it began is undone.

#include <QString>

#include <functional>

namespace ob {

// True while the process of pid runs.
bool ProcessAlive(qint64 pid);

// Removes the folders "<prefix><pid>[-...]" in folder whose process is gone,
// each once mayGo (when given) agrees.
void ClearDeadRunFolders(const QString& folder, const QString& prefix,
                         const std::function<bool(const QString&)>& mayGo = {});

// A name of its own for one run's staging folder: the process id and a
// random part, so that two runs of one process never share a folder.
QString NewStagingRunId();

// The hidden folder in saveFolder where the run runId builds what it moves
// into saveFolder: ".~tmimp-" with the run's id.
QString StagingFolderOf(const QString& saveFolder, const QString& runId);

// While it lives, the staging folders of the run runId belong to a run of
// this process that is still going: ClearStaleStagingFolders passes over
// them. Once it is gone, a folder the run kept is a leftover like a dead
// process's, finished by the next run or the project's opening.
class StagingRunClaim {
public:
    explicit StagingRunClaim(QString runId);
    ~StagingRunClaim();
    StagingRunClaim(const StagingRunClaim&) = delete;
    StagingRunClaim& operator=(const StagingRunClaim&) = delete;

private:
    QString runId_;
};

// Removes the staging folders in saveFolder whose run is over (its process
// gone, or a run of this process that holds no claim on it), after finishing
// what their run committed (FinishStagedMoves) or putting back what it began
// without a commit; a folder where a file still waits for its place stays.
// The names ".~tmimp-<pid>" that runs of older versions made are judged by
// their process alone.
void ClearStaleStagingFolders(const QString& saveFolder);

} // namespace ob
