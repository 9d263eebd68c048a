#include "staging/StagingRun.h"

#include <QMutex>
#include <QSet>

#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"

namespace ob {

namespace {

// The runs of this process that are still going.
QMutex claimsLock;
QSet<QString>& Claims()
{
    static QSet<QString> claims;
    return claims;
}

} // namespace

StagingRun::StagingRun() : id_(NewRunId()) {}

QString StagingRun::FolderIn(const QString& saveFolder) const
{
    return saveFolder + QLatin1Char('/') + RunFolderName(kStagingPrefix, id_);
}

StagingRun::Claim::Claim(QString runId) : runId_(std::move(runId))
{
    const QMutexLocker lock(&claimsLock);
    Claims().insert(runId_);
}

StagingRun::Claim::Claim(Claim&& other) noexcept : runId_(std::move(other.runId_)) { other.runId_.clear(); }

StagingRun::Claim::~Claim()
{
    if (runId_.isEmpty())
        return;
    import::ReleaseRunFolders(runId_);
    const QMutexLocker lock(&claimsLock);
    Claims().remove(runId_);
}

bool StagingRun::IsClaimed(const QString& runId)
{
    const QMutexLocker lock(&claimsLock);
    return Claims().contains(runId);
}

} // namespace ob
