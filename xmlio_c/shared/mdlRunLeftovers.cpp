#include "mdlRunLeftovers.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "staging/RunFolderHandle.h"

#include "FolderListing.h"

namespace ob {

namespace {

const QString kRunPrefix = QStringLiteral("~tmxml-");
const QString kCopyPrefix = QStringLiteral(".~tmcp-");

} // namespace

RunTempFolder::RunTempFolder(const QString& tempFolder)
{
    const import::FolderHandle temp = import::FolderHandle::OpenFollowing(tempFolder);
    const QString name = RunFolderName(kRunPrefix, NewRunId());
    if (!temp.IsOpen() || ::mkdirat(temp.Fd(), QFile::encodeName(name).constData(), 0700) != 0)
        return;
    path_ = QDir(tempFolder).filePath(name);
    // Not held: the next run's clearing took the new folder for a dead
    // one's, and removes it.
    lock_ = import::RunLock::Take(temp.Child(name));
}

RunTempFolder::~RunTempFolder()
{
    if (lock_.IsHeld())
        import::RemoveRunFolder(path_, &lock_);
}

void ClearStaleRunFolders(const QString& tempFolder) { ClearDeadRunFolders(tempFolder, kRunPrefix); }

bool IsPartialCopyName(const QString& name) { return name.startsWith(kCopyPrefix); }

QString NewPartialCopyName() { return RunFolderName(kCopyPrefix, NewRunId()); }

QStringList ClearStaleCopies(const import::FolderHandle& save, const QStringList& entries)
{
    QStringList stayed;
    for (const QString& name : entries) {
        if (!IsPartialCopyName(name) || save.KindOf(name) != import::EntryKind::File)
            continue;
        // Removed under its lock, which only a dead run's copy gives.
        // The lock ends before the file goes (an open file unlinked stays
        // on a FUSE disk): a partial copy's name is its run's alone.
        import::RunLock lock = import::RunLock::TakeOverFile(save, name);
        const bool held = lock.IsHeld();
        lock.Release();
        if (!held || !import::RemoveEntry(save, name))
            stayed << save.PathOf(name);
    }
    return stayed;
}

QStringList ClearStaleCopies(const QString& saveFolder, QString* unread)
{
    // A partial copy of a live run holds its run's lock from its making to
    // its rename: it stays, and with it the save folder's refusal.
    // Only the root is looked at: a killed run's copies deeper down stand in
    // the category and medium folders a save folder may not hold, and the
    // other folders below it are the user's.
    const import::FolderHandle save = import::FolderHandle::OpenFollowing(saveFolder);
    // A folder not made yet holds nothing; anything but a folder there is
    // refused by the save folder's own test.
    if (saveFolder.isEmpty() || (!save.IsOpen() && (save.Error() == ENOENT || save.Error() == ENOTDIR)))
        return {};
    int error = 0;
    const std::optional<QStringList> entries = save.Entries(&error);
    // A folder that cannot be read may hold a killed run's partial copies:
    // nothing is written among them.
    if (!entries) {
        if (unread)
            *unread = UnlistedFolderText(saveFolder, error);
        return {};
    }
    return ClearStaleCopies(save, *entries);
}

} // namespace ob
