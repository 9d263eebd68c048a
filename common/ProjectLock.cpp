#include "ProjectLock.h"

#include <QFile>
#include <QMap>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace ob {

struct ProjectHold::Entry {
    int fd = -1;
    int shared = 0;          // shared holds of this process
    bool exclusive = false;  // an exclusive hold of this process
    QPair<quint64, quint64> key;
    pid_t pid = 0;           // the process whose lock it is
};

namespace {

// Both outlive every hold, also the holds of module states that end with
// the process.
QMutex& EntriesLock()
{
    static QMutex* lock = new QMutex;
    return *lock;
}

// The lock of every project this process holds, by the lock file's device
// and inode: two names of one folder are one project.
QMap<QPair<quint64, quint64>, std::shared_ptr<ProjectHold::Entry>>& Entries()
{
    static auto* entries = new QMap<QPair<quint64, quint64>, std::shared_ptr<ProjectHold::Entry>>;
    return *entries;
}

// This process's entry for key. A child forked without a new program
// inherits the table and its descriptors, whose locks stay its parent's:
// the child's holds are its own.
std::shared_ptr<ProjectHold::Entry> OwnEntry(const QPair<quint64, quint64>& key)
{
    std::shared_ptr<ProjectHold::Entry> entry = Entries().value(key);
    if (entry && entry->pid != ::getpid()) {
        Entries().remove(key);
        entry.reset();
    }
    return entry;
}

int Flock(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// The lock file, opened through the project folder held open: never through
// a link, never anything but a regular file. Made when missing; opened for
// reading only where it cannot be written (another user's, a read-only
// medium), which takes a lock alike.
int OpenLockFile(const QString& folder, int* error)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        *error = errno;
        return -1;
    }
    const QByteArray name = QFile::encodeName(ProjectLockFileName());
    int fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    *error = fd < 0 ? errno : 0;
    ::close(dir);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        *error = EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

QPair<quint64, quint64> KeyOf(int fd)
{
    struct stat st {};
    ::fstat(fd, &st);
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

QString ProjectLockFileName() { return QStringLiteral(".obproject.lock"); }

ProjectHold::ProjectHold() = default;

ProjectHold::~ProjectHold() { Release(); }

ProjectHold::ProjectHold(ProjectHold&& other) noexcept
    : entry_(std::move(other.entry_)), exclusive_(other.exclusive_), error_(other.error_)
{
    other.entry_.reset();
}

ProjectHold& ProjectHold::operator=(ProjectHold&& other) noexcept
{
    if (this != &other) {
        Release();
        entry_ = std::move(other.entry_);
        exclusive_ = other.exclusive_;
        error_ = other.error_;
        other.entry_.reset();
    }
    return *this;
}

ProjectHold ProjectHold::Shared(const QString& folder)
{
    ProjectHold hold;
    const int fd = OpenLockFile(folder, &hold.error_);
    if (fd < 0) {
        qWarning("Project lock: %s/%s cannot be opened: %s", qPrintable(folder), qPrintable(ProjectLockFileName()),
                 std::strerror(hold.error_));
        return hold;
    }
    const auto key = KeyOf(fd);
    {
        const QMutexLocker lock(&EntriesLock());
        if (const auto found = OwnEntry(key)) {
            ::close(fd);
            ++found->shared;
            hold.entry_ = found;
            return hold;
        }
    }
    // Waited for outside the process's table: only another program's
    // replacement holds it, for as long as its renames take.
    if ((hold.error_ = Flock(fd, LOCK_SH)) != 0) {
        qWarning("Project lock: %s cannot be locked: %s", qPrintable(folder), std::strerror(hold.error_));
        ::close(fd);
        return hold;
    }
    const QMutexLocker lock(&EntriesLock());
    if (const auto found = OwnEntry(key)) {
        // Another thread of this process took it meanwhile.
        ::close(fd);
        ++found->shared;
        hold.entry_ = found;
        return hold;
    }
    auto entry = std::make_shared<Entry>();
    entry->fd = fd;
    entry->shared = 1;
    entry->key = key;
    entry->pid = ::getpid();
    Entries().insert(key, entry);
    hold.entry_ = entry;
    return hold;
}

ProjectHold ProjectHold::Exclusive(const QString& folder)
{
    ProjectHold hold;
    const int fd = OpenLockFile(folder, &hold.error_);
    if (fd < 0)
        return hold;
    const QMutexLocker lock(&EntriesLock());
    const auto key = KeyOf(fd);
    std::shared_ptr<Entry> entry = OwnEntry(key);
    if (entry && entry->exclusive) {
        // One replacement at a time, also within this process.
        ::close(fd);
        hold.error_ = EWOULDBLOCK;
        return hold;
    }
    if (entry) {
        ::close(fd);
        // This process's shared lock turns exclusive while no other program
        // holds the project. A refused change drops the shared lock, which
        // is taken again at once.
        if ((hold.error_ = Flock(entry->fd, LOCK_EX | LOCK_NB)) != 0) {
            Flock(entry->fd, LOCK_SH);
            return hold;
        }
    } else {
        if ((hold.error_ = Flock(fd, LOCK_EX | LOCK_NB)) != 0) {
            ::close(fd);
            return hold;
        }
        entry = std::make_shared<Entry>();
        entry->fd = fd;
        entry->key = key;
        entry->pid = ::getpid();
        Entries().insert(key, entry);
    }
    entry->exclusive = true;
    hold.entry_ = entry;
    hold.exclusive_ = true;
    return hold;
}

void ProjectHold::Release()
{
    if (!entry_)
        return;
    const QMutexLocker lock(&EntriesLock());
    if (entry_->pid != ::getpid()) {
        // A hold a forked child inherited: the lock is its parent's.
        entry_.reset();
        exclusive_ = false;
        return;
    }
    if (exclusive_) {
        entry_->exclusive = false;
        if (entry_->shared > 0)
            Flock(entry_->fd, LOCK_SH);
    } else {
        --entry_->shared;
    }
    if (entry_->shared == 0 && !entry_->exclusive) {
        ::close(entry_->fd);
        Entries().remove(entry_->key);
    }
    entry_.reset();
    exclusive_ = false;
}

} // namespace ob
