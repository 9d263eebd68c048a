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

#include "Descriptor.h"

namespace ob {

struct ProjectHold::Entry {
    // The process's shared lock, while it has shared holds: unlocked while
    // its exclusive hold stands (two descriptors of one process on one file
    // exclude each other), locked again before that ends.
    Descriptor shared;
    int sharedHolds = 0;
    // The exclusive lock of a replacement, on a descriptor of its own, and
    // the gate it holds with it.
    Descriptor exclusive;
    Descriptor gate;
    QPair<quint64, quint64> key;
    pid_t pid = 0; // the process whose lock it is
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
        // The inherited descriptors stay open: closing one would not drop
        // the parent's lock, but the table is the child's from here on.
        entry->shared.release();
        entry->exclusive.release();
        entry->gate.release();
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

// The file name of the project folder, opened through the folder held
// open: never through a link, never anything but a regular file. Made when
// missing; opened for reading only where it cannot be written (another
// user's, a read-only medium), which takes a lock alike.
Descriptor OpenProgramFile(const QString& folder, const QString& name, int* error)
{
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok()) {
        *error = errno;
        return {};
    }
    const QByteArray native = QFile::encodeName(name);
    Descriptor fd(::openat(dir.get(), native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.ok() && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = Descriptor(::openat(dir.get(), native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    *error = fd.ok() ? 0 : errno;
    struct stat st {};
    if (fd.ok() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
        *error = EINVAL;
        return {};
    }
    return fd;
}

Descriptor OpenLockFile(const QString& folder, int* error) { return OpenProgramFile(folder, ProjectLockFileName(), error); }

QPair<quint64, quint64> KeyOf(int fd)
{
    struct stat st {};
    ::fstat(fd, &st);
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

QString ProjectLockFileName() { return QStringLiteral(".obproject.lock"); }

QString ProjectGateFileName() { return QStringLiteral(".obproject.gate"); }

bool IsProjectLockFileName(const QString& name) { return name == ProjectLockFileName() || name == ProjectGateFileName(); }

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
    Descriptor fd = OpenLockFile(folder, &hold.error_);
    if (!fd.ok()) {
        qWarning("Project lock: %s/%s cannot be opened: %s", qPrintable(folder), qPrintable(ProjectLockFileName()),
                 std::strerror(hold.error_));
        return hold;
    }
    const auto key = KeyOf(fd.get());
    const auto join = [&hold, &fd](const std::shared_ptr<Entry>& found) {
        // The process's exclusive hold alone (no shared one yet) covers this
        // one; the shared lock is taken as it ends.
        if (!found->shared.ok())
            found->shared = std::move(fd);
        ++found->sharedHolds;
        hold.entry_ = found;
        return std::move(hold);
    };
    {
        const QMutexLocker lock(&EntriesLock());
        if (const auto found = OwnEntry(key))
            return join(found);
    }
    // Waited for outside the process's table: only another program's
    // replacement holds it, for as long as its renames take.
    if ((hold.error_ = Flock(fd.get(), LOCK_SH)) != 0) {
        qWarning("Project lock: %s cannot be locked: %s", qPrintable(folder), std::strerror(hold.error_));
        return hold;
    }
    const QMutexLocker lock(&EntriesLock());
    if (const auto found = OwnEntry(key)) {
        // Another thread of this process took it meanwhile.
        if (found->shared.ok())
            fd = Descriptor();
        else
            Flock(fd.get(), LOCK_UN);
        return join(found);
    }
    auto entry = std::make_shared<Entry>();
    entry->shared = std::move(fd);
    entry->sharedHolds = 1;
    entry->key = key;
    entry->pid = ::getpid();
    Entries().insert(key, entry);
    hold.entry_ = entry;
    return hold;
}

ProjectHold ProjectHold::Exclusive(const QString& folder)
{
    ProjectHold hold;
    Descriptor fd = OpenLockFile(folder, &hold.error_);
    if (!fd.ok())
        return hold;
    const QMutexLocker lock(&EntriesLock());
    const auto key = KeyOf(fd.get());
    std::shared_ptr<Entry> entry = OwnEntry(key);
    if (entry && entry->exclusive.ok()) {
        // One replacement at a time, also within this process.
        hold.error_ = EWOULDBLOCK;
        return hold;
    }
    // Every replacement holds the gate first, for as long as it holds the
    // project. This process's own shared lock must end for the exclusive
    // one to be had (the kernel's change of a lock from shared to exclusive
    // ends it too, and takes a new one): while the gate is held no other
    // program can replace anything in that moment, and the shared lock is
    // taken back without waiting when the exclusive one is refused or ends.
    Descriptor gate = OpenProgramFile(folder, ProjectGateFileName(), &hold.error_);
    if (!gate.ok())
        return hold;
    if ((hold.error_ = Flock(gate.get(), LOCK_EX | LOCK_NB)) != 0)
        return hold;
    const bool sharedHeld = entry && entry->shared.ok();
    if (sharedHeld)
        Flock(entry->shared.get(), LOCK_UN);
    if ((hold.error_ = Flock(fd.get(), LOCK_EX | LOCK_NB)) != 0) {
        if (sharedHeld)
            Flock(entry->shared.get(), LOCK_SH);
        return hold;
    }
    if (!entry) {
        entry = std::make_shared<Entry>();
        entry->key = key;
        entry->pid = ::getpid();
        Entries().insert(key, entry);
    }
    entry->exclusive = std::move(fd);
    entry->gate = std::move(gate);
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
        // The exclusive lock ends before the shared one is taken back, the
        // gate last: no other program replaces anything in between.
        entry_->exclusive = Descriptor();
        if (entry_->shared.ok())
            Flock(entry_->shared.get(), LOCK_SH);
        entry_->gate = Descriptor();
    } else {
        --entry_->sharedHolds;
    }
    if (entry_->sharedHolds == 0 && !entry_->exclusive.ok())
        Entries().remove(entry_->key);
    entry_.reset();
    exclusive_ = false;
}

} // namespace ob
