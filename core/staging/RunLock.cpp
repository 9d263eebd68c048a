#include "staging/RunLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"

namespace ob::import {

namespace {

QByteArray LockName() { return QFile::encodeName(kRunLockName); }

} // namespace

RunLock::RunLock(FileLock lock, int error, int folder, bool made)
    : lock_(std::move(lock)), error_(error), made_(made)
{
    if (lock_.IsHeld() && folder >= 0)
        folder_ = Descriptor(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
}

RunLock::~RunLock() { Release(); }

RunLock::RunLock(RunLock&& other) noexcept
    : lock_(std::move(other.lock_)), error_(other.error_), folder_(std::move(other.folder_)),
      made_(std::exchange(other.made_, false))
{
}

RunLock& RunLock::operator=(RunLock&& other) noexcept
{
    if (this != &other) {
        Release();
        lock_ = std::move(other.lock_);
        error_ = other.error_;
        folder_ = std::move(other.folder_);
        made_ = std::exchange(other.made_, false);
    }
    return *this;
}

void RunLock::Release()
{
    // The lock file a finisher made in a folder it left goes again, so that
    // the folder stays as its run left it; closed first, as always.
    if (made_ && folder_.ok())
        lock_.ReleaseAndRemove(folder_.get(), LockName());
    lock_.Release();
    folder_ = Descriptor();
    made_ = false;
}

bool RunLock::ReleaseAndRemove()
{
    if (!folder_.ok()) {
        lock_.Release();
        return false;
    }
    const bool gone = lock_.ReleaseAndRemove(folder_.get(), LockName());
    folder_ = Descriptor();
    made_ = false;
    return gone;
}

RunLock RunLock::Take(const FolderHandle& folder)
{
    if (!folder.IsOpen())
        return RunLock({}, folder.Error() != 0 ? folder.Error() : EBADF, -1, false);
    return TakeIn(folder.Fd());
}

RunLock RunLock::TakeIn(int folderFd)
{
    // Made new: a lock file that stands already is a finisher's, who took
    // the folder for a dead run's between its making and this.
    FileLock lock = FileLock::Make(folderFd, LockName(), 0644, false);
    const int error = lock.Error();
    return RunLock(std::move(lock), error, folderFd, false);
}

RunLock RunLock::OnFile(int fd)
{
    // A descriptor of its own on the file's open description: the lock
    // stays while the writer closes its descriptor to learn of a failed
    // write, until the file has its name.
    FileLock lock = FileLock::OnOpen(fd, false);
    const int error = lock.Error();
    return RunLock(std::move(lock), error, -1, false);
}

RunLock RunLock::TakeOver(const FolderHandle& folder)
{
    if (!folder.IsOpen())
        return RunLock({}, folder.Error() != 0 ? folder.Error() : EBADF, -1, false);
    bool made = false;
    FileLock lock = FileLock::TakeLeft(folder.Fd(), LockName(), true, &made);
    if (!lock.IsHeld() && lock.Error() == EROFS) {
        // A read-only disk keeps a folder without a lock file as it is, and
        // no run writes there: the folder itself is locked instead, so that
        // the finisher can tell what it cannot finish.
        lock = FileLock::OnFolder(folder.Fd());
        const int error = lock.Error();
        return RunLock(std::move(lock), error, -1, false);
    }
    const int error = lock.Error();
    return RunLock(std::move(lock), error, folder.Fd(), made);
}

RunLock RunLock::TakeOverFile(const FolderHandle& folder, const QString& name)
{
    if (!folder.IsOpen())
        return RunLock({}, folder.Error() != 0 ? folder.Error() : EBADF, -1, false);
    FileLock lock = FileLock::TakeLeft(folder.Fd(), QFile::encodeName(name), false);
    const int error = lock.Error();
    return RunLock(std::move(lock), error, -1, false);
}

std::optional<std::vector<OverRun>> OverRunFoldersIn(const QString& folder, const QString& prefix, int* error)
{
    // The folder as the user chose it, links followed; its run folders are
    // listed and locked through it, none followed.
    const FolderHandle listed = FolderHandle::OpenFollowing(folder);
    const std::optional<QStringList> names = listed.Entries(error);
    if (!names)
        return std::nullopt;
    std::vector<OverRun> over;
    for (const QString& name : *names) {
        if (!ReadRunFolderName(prefix, name) || listed.KindOf(name) != EntryKind::Folder)
            continue;
        RunLock lock = RunLock::TakeOver(listed.Child(name));
        if (lock.IsHeld())
            over.push_back(OverRun{QDir(folder).filePath(name), std::move(lock)});
    }
    return over;
}

bool IsRemovalLeftover(const QString& name)
{
    return name == kRunLockName || name.startsWith(QLatin1String(".fuse_hidden")) || name.startsWith(QLatin1String(".nfs"));
}

} // namespace ob::import
