#include "staging/RunLock.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"

namespace ob::import {

namespace {

// The lock files this process's runs hold, by device and inode, each with
// how many hold it. A finisher of this process never opens one of them: on
// a network disk the lock may be a record lock of the process, which any
// close of the file by the process would drop.
QMutex heldLock;
QHash<QByteArray, int>& HeldLocks()
{
    static QHash<QByteArray, int> held;
    return held;
}

QByteArray IdentityOf(const struct stat& st)
{
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

bool HeldHere(const QByteArray& identity)
{
    const QMutexLocker lock(&heldLock);
    return HeldLocks().value(identity) > 0;
}

void Hold(const QByteArray& identity)
{
    const QMutexLocker lock(&heldLock);
    ++HeldLocks()[identity];
}

void Unhold(const QByteArray& identity)
{
    const QMutexLocker lock(&heldLock);
    if (const auto it = HeldLocks().find(identity); it != HeldLocks().end() && --it.value() <= 0)
        HeldLocks().erase(it);
}

// The identity of name of folder, no link followed; empty when nothing
// stands there or it could not be looked at.
QByteArray IdentityAt(int folder, const QByteArray& name, bool* regular = nullptr)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (regular)
        *regular = S_ISREG(st.st_mode);
    return IdentityOf(st);
}

// Opens a run's lock (or own) file name of folder for a finisher: for
// writing where it can (a network disk locks only a file open for writing),
// else for reading (a read-only disk). With create, one that is missing is
// made, and *made says so.
int OpenForLock(int folder, const QByteArray& name, bool create, bool* made)
{
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    *made = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::openat(folder, name.constData(), O_RDWR | flags);
        if (fd < 0 && (errno == EROFS || errno == EACCES))
            fd = ::openat(folder, name.constData(), O_RDONLY | flags);
        if (fd >= 0 || errno != ENOENT || !create)
            return fd;
        fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0644);
        if (fd >= 0 || errno != EEXIST) {
            *made = fd >= 0;
            return fd;
        }
    }
    return -1;
}

// Takes the lock of name of folder for a finisher (see TakeOver); *made
// when it made the lock file itself.
std::pair<int, QByteArray> LockForFinisher(int folder, const QByteArray& name, bool create, int* error, bool* made)
{
    *made = false;
    if (const QByteArray there = IdentityAt(folder, name); !there.isEmpty() && HeldHere(there)) {
        *error = EWOULDBLOCK;
        return {-1, {}};
    }
    int fd = OpenForLock(folder, name, create, made);
    if (fd < 0 && create && errno == EROFS) {
        // A read-only disk keeps a folder without a lock file as it is, and
        // no run writes there: the folder itself is locked instead, so that
        // the finisher can tell what it cannot finish.
        fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)) {
            ::close(fd);
            *error = EWOULDBLOCK;
            return {-1, {}};
        }
        if (fd >= 0)
            return {fd, IdentityOf(st)};
    }
    if (fd < 0) {
        *error = errno;
        return {-1, {}};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return {-1, {}};
    }
    const QByteArray identity = IdentityOf(st);
    if (HeldHere(identity) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock file just made and locked by someone at once is a run's
        // that took its folder back: it stays.
        *error = EWOULDBLOCK;
        *made = false;
        ::close(fd);
        return {-1, {}};
    }
    // Another finisher may have finished the run and removed the file while
    // this one opened it: only the lock of the file that stands there counts.
    if (IdentityAt(folder, name) != identity) {
        *error = EWOULDBLOCK;
        ::close(fd);
        return {-1, {}};
    }
    return {fd, identity};
}

} // namespace

RunLock::RunLock(int fd, int error, QByteArray identity) : fd_(fd), error_(error), identity_(std::move(identity))
{
    if (fd_ >= 0)
        Hold(identity_);
}

RunLock RunLock::Made(int fd, QByteArray identity, int folder)
{
    RunLock lock(fd, 0, std::move(identity));
    lock.folder_ = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    return lock;
}

RunLock::~RunLock() { Release(); }

RunLock::RunLock(RunLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), identity_(std::move(other.identity_)),
      folder_(std::exchange(other.folder_, -1))
{
}

RunLock& RunLock::operator=(RunLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        identity_ = std::move(other.identity_);
        folder_ = std::exchange(other.folder_, -1);
    }
    return *this;
}

void RunLock::Release()
{
    if (folder_ >= 0) {
        // The lock file a finisher made in a folder it left goes again, so
        // that the folder stays as its run left it.
        const QByteArray name = QFile::encodeName(kRunLockName);
        if (fd_ >= 0 && IdentityAt(folder_, name) == identity_)
            ::unlinkat(folder_, name.constData(), 0);
        ::close(folder_);
        folder_ = -1;
    }
    if (fd_ < 0)
        return;
    Unhold(identity_);
    ::close(fd_);
    fd_ = -1;
}

RunLock RunLock::Take(const FolderHandle& folder)
{
    if (!folder.IsOpen())
        return RunLock(-1, folder.Error() != 0 ? folder.Error() : EBADF, {});
    return TakeIn(folder.Fd());
}

RunLock RunLock::TakeIn(int folderFd)
{
    const QByteArray name = QFile::encodeName(kRunLockName);
    // Made new: a lock file that stands already is a finisher's, who took
    // the folder for a dead run's between its making and this.
    const int fd = ::openat(folderFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return RunLock(-1, errno, {});
    struct stat st {};
    if (::fstat(fd, &st) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        return RunLock(-1, why, {});
    }
    return RunLock(fd, 0, IdentityOf(st));
}

RunLock RunLock::OnFile(int fd)
{
    // A descriptor of its own on the file's open description: the lock
    // stays while the writer closes its descriptor to learn of a failed
    // write, until the file has its name.
    const int held = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (held < 0)
        return RunLock(-1, fd < 0 ? EBADF : errno, {});
    struct stat st {};
    if (::fstat(held, &st) != 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(held);
        return RunLock(-1, why, {});
    }
    return RunLock(held, 0, IdentityOf(st));
}

RunLock RunLock::TakeOver(const FolderHandle& folder)
{
    if (!folder.IsOpen())
        return RunLock(-1, folder.Error() != 0 ? folder.Error() : EBADF, {});
    int error = 0;
    bool made = false;
    auto [fd, identity] = LockForFinisher(folder.Fd(), QFile::encodeName(kRunLockName), true, &error, &made);
    if (fd >= 0 && made)
        return Made(fd, std::move(identity), folder.Fd());
    return RunLock(fd, error, std::move(identity));
}

RunLock RunLock::TakeOverFile(const FolderHandle& folder, const QString& name)
{
    if (!folder.IsOpen())
        return RunLock(-1, folder.Error() != 0 ? folder.Error() : EBADF, {});
    int error = 0;
    bool made = false;
    auto [fd, identity] = LockForFinisher(folder.Fd(), QFile::encodeName(name), false, &error, &made);
    return RunLock(fd, error, std::move(identity));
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

void RemoveRunLockFile(const FolderHandle& folder)
{
    // Through the folder held: a link swapped in for the folder's name
    // leads nowhere.
    if (folder.IsOpen())
        ::unlinkat(folder.Fd(), QFile::encodeName(kRunLockName).constData(), 0);
}

} // namespace ob::import
