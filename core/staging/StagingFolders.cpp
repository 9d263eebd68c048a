#include "staging/StagingFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/types.h>

#include "sql/DatabaseNeighbours.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedProject.h"

namespace ob {

bool ProcessAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void ClearDeadRunFolders(const QString& folder, const QString& prefix, const std::function<bool(const QString&)>& mayGo)
{
    for (const QString& path : RunFoldersIn(folder, prefix, [](const RunFolder& run) { return !ProcessAlive(run.pid); }))
        if (!mayGo || mayGo(path))
            import::RemoveRunFolder(path);
}

QString ForeignDataNeighbour(const QString& folder)
{
    for (const char* name : {"/index.dt", "/photo.dt"})
        if (const QString neighbour = sql::ForeignNeighbour(folder + QLatin1String(name)); !neighbour.isEmpty())
            return neighbour;
    return {};
}

QString ForeignDataNeighbourText(const QString& neighbour)
{
    return QStringLiteral("'%1' は通常のファイルではないため、読み込みを中止しました。").arg(neighbour);
}

QStringList ClearStaleStagingFolders(const QString& saveFolder, bool dataReplaced)
{
    QStringList findings;
    if (saveFolder.isEmpty() || !ForeignDataNeighbour(QDir::cleanPath(saveFolder)).isEmpty())
        return findings;
    // The main program runs its imports in its own process: a folder of this
    // process is over once no run claims it, though the process lives on.
    const qint64 self = QCoreApplication::applicationPid();
    auto over = [self](const RunFolder& run) {
        return run.pid == self ? !StagingRun::IsClaimed(run.runId) : !ProcessAlive(run.pid);
    };
    const QString save = QDir::cleanPath(saveFolder);
    QStringList folders = RunFoldersIn(save, kStagingPrefix, over);
    std::stable_partition(folders.begin(), folders.end(), [](const QString& staging) {
        return import::EntryStands(staging + QLatin1Char('/') + import::kSwapMark);
    });
    // Rows a run that is over committed may name files still waiting in its
    // folder: their renames are finished first, and a folder that still
    // holds such a file stays.
    for (const QString& staging : std::as_const(folders)) {
        // Removed through the folder's own handle: a link swapped in for it
        // meanwhile, and whatever it leads to, stay.
        if (import::FinishStagedMoves(staging, save, findings, dataReplaced))
            import::RemoveRunFolder(staging);
    }
    if (!folders.isEmpty() || !QDir(save).entryList({QStringLiteral("*.dt-mj*")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        import::SettleDeadTransactions(save);
    return findings;
}

} // namespace ob
