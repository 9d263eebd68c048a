#include "staging/StagingFolders.h"
#include "staging/StagedProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace ob {

namespace {

const QString kStagingPrefix = QStringLiteral(".~tmimp-");

// The runs of this process that are still going.
QMutex claimsLock;
QSet<QString>& Claims()
{
    static QSet<QString> claims;
    return claims;
}

bool Claimed(const QString& runId)
{
    const QMutexLocker lock(&claimsLock);
    return Claims().contains(runId);
}

// Removes the folders "<prefix><pid>[-...]" in folder whose run is over by
// over(pid, the name after the prefix), each once mayGo (when given) agrees.
void ClearRunFolders(const QString& folder, const QString& prefix,
                     const std::function<bool(qint64, const QString&)>& over,
                     const std::function<bool(const QString&)>& mayGo)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString rest = name.mid(prefix.size());
        bool ok = false;
        const qint64 pid = rest.left(rest.indexOf(QLatin1Char('-'))).toLongLong(&ok);
        if (!ok || !over(pid, rest))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (!info.isSymLink() && info.isDir() && (!mayGo || mayGo(info.filePath())))
            QDir(info.filePath()).removeRecursively();
    }
}

} // namespace

bool ProcessAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void ClearDeadRunFolders(const QString& folder, const QString& prefix, const std::function<bool(const QString&)>& mayGo)
{
    ClearRunFolders(folder, prefix, [](qint64 pid, const QString&) { return !ProcessAlive(pid); }, mayGo);
}

QString NewStagingRunId()
{
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
        + QString::number(QRandomGenerator::global()->generate(), 16);
}

QString StagingFolderOf(const QString& saveFolder, const QString& runId)
{
    return saveFolder + QLatin1Char('/') + kStagingPrefix + runId;
}

StagingRunClaim::StagingRunClaim(QString runId) : runId_(std::move(runId))
{
    const QMutexLocker lock(&claimsLock);
    Claims().insert(runId_);
}

StagingRunClaim::~StagingRunClaim()
{
    const QMutexLocker lock(&claimsLock);
    Claims().remove(runId_);
}

void ClearStaleStagingFolders(const QString& saveFolder)
{
    if (saveFolder.isEmpty())
        return;
    // The main program runs its imports in its own process: a folder of this
    // process is over once no run claims it, though the process lives on.
    const qint64 self = QCoreApplication::applicationPid();
    auto over = [self](qint64 pid, const QString& runId) { return pid == self ? !Claimed(runId) : !ProcessAlive(pid); };
    // Rows a run that is over committed may name files still waiting in its
    // folder: their renames are finished first, and a folder that still
    // holds such a file stays.
    const QString save = QDir::cleanPath(saveFolder);
    bool dead = false;
    ClearRunFolders(save, kStagingPrefix, over, [&save, &dead](const QString& staging) {
        dead = true;
        return import::FinishStagedMoves(staging, save);
    });
    if (dead || !QDir(save).entryList({QStringLiteral("*.dt-mj*")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        import::SettleDeadTransactions(save);
}

} // namespace ob
