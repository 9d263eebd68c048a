#include "staging/StagingFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <cerrno>
#include <sys/statvfs.h>
#include <sys/types.h>

#include "FolderListing.h"
#include "sql/DatabaseNeighbours.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"
#include "staging/StagedProject.h"

namespace ob {

namespace {

bool IsReadOnlyDisk(const QString& folder)
{
    struct statvfs disk {};
    return ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0;
}

QString ReadOnlyKeptText(const QString& folder, int count)
{
    return QStringLiteral("フォルダ '%1' は読み取り専用のため、読み込みが残した作業フォルダ %2 個を片付けられませんでした。"
                          "書き込めるようにして開き直すと、残っている写真やデータを移します。")
        .arg(folder)
        .arg(count);
}

} // namespace

void ClearDeadRunFolders(const QString& folder, const QString& prefix, const std::function<bool(const QString&)>& mayGo)
{
    // A folder that cannot be listed keeps what it holds for the next time.
    // Each goes under its lock, which ends once it is gone.
    std::optional<std::vector<import::OverRun>> over = import::OverRunFoldersIn(folder, prefix);
    if (!over)
        return;
    for (import::OverRun& run : *over)
        if (!mayGo || mayGo(run.path))
            import::RemoveRunFolder(run.path, &run.lock);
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
    const QString save = QDir::cleanPath(saveFolder);
    import::RunStepBegins(import::RunStep::Clearing, save);
    int error = 0;
    // Each folder whose run is over is taken under its lock, held until it is
    // finished: a run of this process that still claims its folder holds
    // its lock too, though the process lives on after it.
    std::optional<std::vector<import::OverRun>> over = import::OverRunFoldersIn(save, kStagingPrefix, &error);
    if (!over) {
        // What waits there is not known: nothing is finished nor removed.
        if (error != ENOENT)
            findings << import::NotOpenedText(save, error);
        return findings;
    }
    QStringList folders;
    std::map<QString, import::RunLock*> locks;
    for (import::OverRun& run : *over) {
        folders << run.path;
        locks[run.path] = &run.lock;
    }
    // On a read-only disk nothing of them can move nor go: said once.
    if (!folders.isEmpty() && IsReadOnlyDisk(save)) {
        findings << ReadOnlyKeptText(save, int(folders.size()));
        return findings;
    }
    std::stable_partition(folders.begin(), folders.end(), [](const QString& staging) {
        return import::EntryStands(staging + QLatin1Char('/') + import::kSwapMark);
    });
    // Rows a run that is over committed may name files still waiting in its
    // folder: their renames are finished first, and a folder that still
    // holds such a file stays.
    for (const QString& staging : std::as_const(folders)) {
        // Removed through the folder's own handle: a link swapped in for it
        // meanwhile, and whatever it leads to, stay.
        if (import::FinishStagedMoves(staging, save, findings, dataReplaced) && !import::RemoveRunFolder(staging, locks[staging]))
            findings << import::RunFolderLeftText(staging);
    }
    // Read once for the engine's super-journals a dead commit may have left.
    int unlisted = 0;
    const std::optional<QStringList> names = folders.isEmpty() ? ListFolderNames(save, &unlisted) : std::nullopt;
    const bool superJournals = names && std::any_of(names->cbegin(), names->cend(), import::IsProjectSuperJournal);
    if (folders.isEmpty() && !names) {
        if (unlisted != ENOENT)
            findings << UnlistedFolderText(save, unlisted);
    } else if (!folders.isEmpty() || superJournals) {
        if (const QString unread = import::SettleDeadTransactions(save); !unread.isEmpty())
            findings << unread;
    }
    return findings;
}

} // namespace ob
