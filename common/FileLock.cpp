#include "FileLock.h"

#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ob {

namespace {

// The files this process holds locked, by key, each with how many locks.
QMutex& HeldMutex()
{
    static QMutex* mutex = new QMutex;
    return *mutex;
}

QHash<QByteArray, int>& Held()
{
    static auto* held = new QHash<QByteArray, int>;
    return *held;
}

void Hold(const QByteArray& key)
{
    const QMutexLocker lock(&HeldMutex());
    ++Held()[key];
}

void Unhold(const QByteArray& key)
{
    const QMutexLocker lock(&HeldMutex());
    if (const auto it = Held().find(key); it != Held().end() && --it.value() <= 0)
        Held().erase(it);
}

int Flock(int fd, bool wait)
{
    int rc;
    do
        rc = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

QByteArray KeyOfFd(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? FileKeyOf(st) : QByteArray();
}

} // namespace

QByteArray FileKeyOf(const struct stat& st)
{
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

QByteArray FileKeyAt(int dir, const QByteArray& name, bool* regular)
{
    struct stat st {};
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (regular)
        *regular = S_ISREG(st.st_mode);
    return FileKeyOf(st);
}

bool LockedHere(const QByteArray& key)
{
    const QMutexLocker lock(&HeldMutex());
    return Held().value(key) > 0;
}

FileLock::FileLock(Descriptor fd, QByteArray key) : fd_(std::move(fd)), key_(std::move(key)) { Hold(key_); }

FileLock FileLock::Refused(int error)
{
    FileLock lock;
    lock.error_ = error;
    return lock;
}

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::move(other.fd_)), error_(other.error_), key_(std::move(other.key_))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::move(other.fd_);
        error_ = other.error_;
        key_ = std::move(other.key_);
    }
    return *this;
}

void FileLock::Release()
{
    if (!fd_.ok())
        return;
    Unhold(key_);
    fd_ = Descriptor();
}

bool FileLock::ReleaseAndRemove(int dir, const QByteArray& name)
{
    const QByteArray key = key_;
    Release();
    if (key.isEmpty() || FileKeyAt(dir, name) != key)
        return FileKeyAt(dir, name).isEmpty();
    return ::unlinkat(dir, name.constData(), 0) == 0 || errno == ENOENT;
}

FileLock FileLock::Make(int dir, const QByteArray& name, mode_t mode, bool wait)
{
    Descriptor fd(::openat(dir, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.ok())
        return Refused(errno);
    const QByteArray key = KeyOfFd(fd.get());
    if (key.isEmpty())
        return Refused(errno);
    if (const int error = Flock(fd.get(), wait); error != 0) {
        // One that someone else locked first is theirs; one that takes no
        // lock at all goes again (closed first).
        fd = Descriptor();
        if (error != EWOULDBLOCK && FileKeyAt(dir, name) == key)
            ::unlinkat(dir, name.constData(), 0);
        return Refused(error);
    }
    // A clearing that met the file before its lock judged it a dead one's
    // and removed it: it is not the maker's any more.
    if (FileKeyAt(dir, name) != key)
        return Refused(EEXIST);
    return FileLock(std::move(fd), key);
}

FileLock FileLock::OnOpen(int fd, bool wait)
{
    if (fd < 0)
        return Refused(EBADF);
    Descriptor held(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!held.ok())
        return Refused(errno);
    const QByteArray key = KeyOfFd(held.get());
    if (key.isEmpty())
        return Refused(errno);
    if (const int error = Flock(held.get(), wait); error != 0)
        return Refused(error);
    return FileLock(std::move(held), key);
}

FileLock FileLock::TakeLeft(int dir, const QByteArray& name, bool create, bool* made)
{
    bool madeHere = false;
    if (made)
        *made = false;
    if (const QByteArray there = FileKeyAt(dir, name); !there.isEmpty() && LockedHere(there))
        return Refused(EWOULDBLOCK);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor fd;
    for (int attempt = 0; attempt < 2 && !fd.ok(); ++attempt) {
        fd = Descriptor(::openat(dir, name.constData(), O_RDWR | flags));
        if (!fd.ok() && (errno == EROFS || errno == EACCES))
            fd = Descriptor(::openat(dir, name.constData(), O_RDONLY | flags));
        if (fd.ok() || errno != ENOENT || !create)
            break;
        fd = Descriptor(::openat(dir, name.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0644));
        if (fd.ok())
            madeHere = true;
        else if (errno != EEXIST)
            break;
    }
    if (!fd.ok())
        return Refused(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Refused(errno);
    if (!S_ISREG(st.st_mode))
        return Refused(EINVAL);
    const QByteArray key = FileKeyOf(st);
    // A file just made and locked by someone at once is a maker's that took
    // it back: it stays.
    if (LockedHere(key) || Flock(fd.get(), false) != 0)
        return Refused(EWOULDBLOCK);
    // Another finisher may have finished and removed the file while this one
    // opened it: only the lock of the file that stands there counts. The
    // descriptor is closed before anything is removed.
    if (FileKeyAt(dir, name) != key)
        return Refused(EWOULDBLOCK);
    if (made)
        *made = madeHere;
    return FileLock(std::move(fd), key);
}

FileLock FileLock::OnFolder(int dir)
{
    Descriptor fd(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (!fd.ok())
        return Refused(errno);
    const QByteArray key = KeyOfFd(fd.get());
    if (key.isEmpty() || LockedHere(key) || Flock(fd.get(), false) != 0)
        return Refused(EWOULDBLOCK);
    return FileLock(std::move(fd), key);
}

} // namespace ob
