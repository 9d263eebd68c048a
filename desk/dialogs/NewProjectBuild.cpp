#include "NewProjectBuild.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NewProjectSteps.h"
#include "staging/RunFolderName.h"
#include "staging/StagingFolders.h"

namespace ob {

namespace {

QByteArray Native(const QString& name) { return QFile::encodeName(name); }

// Whether the run that made folder (named after run) is over. A run makes
// its lock file, locks it and then writes its process id in it: a lock that
// can be taken on a file that holds something is a dead run's. An empty one
// may not be locked yet, and one that is missing was not made yet or was
// removed just before the move: both are judged by the process.
bool RunIsOver(const import::FolderHandle& folder, const RunFolder& run, int* lock)
{
    *lock = ::openat(folder.Fd(), Native(kNewProjectLockName).constData(),
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (*lock < 0)
        return errno == ENOENT && !ProcessAlive(run.pid);
    struct stat st {};
    if (::fstat(*lock, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(*lock, LOCK_EX | LOCK_NB) != 0)
        return false; // locked by its run, or nothing a run makes
    if (::fstat(*lock, &st) != 0)
        return false;
    return st.st_size > 0 || !ProcessAlive(run.pid);
}

} // namespace

void ClearDeadNewProjectFolders(const import::FolderHandle& location)
{
    // A location that cannot be listed holds what is not known: nothing goes.
    const std::optional<QStringList> names = location.Entries();
    if (!names)
        return;
    for (const QString& name : *names) {
        const std::optional<RunFolder> run = ReadRunFolderName(kNewProjectPrefix, name);
        if (!run || location.KindOf(name) != import::EntryKind::Folder)
            continue;
        const import::FolderHandle folder = location.Child(name);
        if (!folder.IsOpen())
            continue;
        int lock = -1;
        // The lock stays taken while the folder goes, so that no one else
        // judges it meanwhile; a folder left is tried again next time.
        if (RunIsOver(folder, *run, &lock))
            import::RemoveRunFolder(location.PathOf(name));
        if (lock >= 0)
            ::close(lock);
    }
}

NewProjectBuild::NewProjectBuild(const import::FolderHandle& location)
    : location_(location), name_(RunFolderName(kNewProjectPrefix, NewRunId())), path_(location.PathOf(name_))
{
    if (!location.IsOpen()) {
        error_ = location.Error() != 0 ? location.Error() : EBADF;
        return;
    }
    if (::mkdirat(location.Fd(), Native(name_).constData(), 0777) != 0) {
        error_ = errno;
        return;
    }
    held_ = location.Child(name_);
    if (!held_.IsOpen()) {
        error_ = held_.Error();
        return;
    }
    lock_ = ::openat(held_.Fd(), Native(kNewProjectLockName).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        error_ = errno;
        return;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::flock(lock_, LOCK_EX) != 0 || ::write(lock_, pid.constData(), size_t(pid.size())) != pid.size()) {
        error_ = errno != 0 ? errno : EIO;
        ::close(lock_);
        lock_ = -1;
    }
}

NewProjectBuild::~NewProjectBuild()
{
    // Only while the name still names the folder this run made: whatever
    // took its place is someone else's.
    if (!moved_ && held_.IsOpen() && held_.StandsAt(path_))
        import::RemoveRunFolder(path_);
    if (lock_ >= 0)
        ::close(lock_);
}

int NewProjectBuild::MoveTo(const QString& folder)
{
    if (!IsOpen())
        return error_ != 0 ? error_ : EBADF;
    // The project takes its name without the lock file; until the move the
    // run's process tells that it lives.
    if (::unlinkat(held_.Fd(), Native(kNewProjectLockName).constData(), 0) != 0)
        return errno;
    NewProjectStepDone(NewProjectStep::Renaming);
    bool displaced = false;
    errno = 0;
    if (!import::RenameHeld(location_, name_, held_, location_, folder, &displaced)) {
        const int why = errno;
        // What took the build folder's name went back there and is not ours.
        if (displaced)
            return EXDEV;
        return why != 0 ? why : EIO;
    }
    moved_ = true;
    ::close(lock_);
    lock_ = -1;
    NewProjectStepDone(NewProjectStep::Renamed);
    return 0;
}

} // namespace ob
