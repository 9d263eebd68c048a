/*
 * Builds a run's folder path from its fresh id and ties the locks on the run's folders to the life
 * of a claim.
 */
#include "staging/StagingRun.h"

#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"

namespace ob {

StagingRun::StagingRun() : id_(NewRunId()) {}

QString StagingRun::FolderIn(const QString& saveFolder) const
{
    return saveFolder + QLatin1Char('/') + RunFolderName(kStagingPrefix, id_);
}

StagingRun::Claim::Claim(QString runId) : runId_(std::move(runId)) {}

// The emptied id makes the moved-from claim release nothing.
StagingRun::Claim::Claim(Claim&& other) noexcept : runId_(std::move(other.runId_)) { other.runId_.clear(); }

StagingRun::Claim::~Claim()
{
    if (runId_.isEmpty())
        return;
    import::ReleaseRunFolders(runId_);
}

} // namespace ob
