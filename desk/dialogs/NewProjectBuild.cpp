#include "NewProjectBuild.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NewProjectSteps.h"
#include "staging/RunFolderName.h"
#include "staging/RunLock.h"

namespace ob {

namespace {

QByteArray Native(const QString& name) { return QFile::encodeName(name); }

} // namespace

void ClearDeadNewProjectFolders(const import::FolderHandle& location)
{
    // A location that cannot be listed holds what is not known: nothing goes.
    const std::optional<QStringList> names = location.Entries();
    if (!names)
        return;
    for (const QString& name : *names) {
        if (!ReadRunFolderName(kNewProjectPrefix, name) || location.KindOf(name) != import::EntryKind::Folder)
            continue;
        // The lock stays taken while the folder goes, so that no one else
        // judges it meanwhile; a folder left is tried again next time.
        const import::FolderHandle folder = location.Child(name);
        import::RunLock lock = import::RunLock::TakeOver(folder);
        if (lock.IsHeld())
            import::RemoveHeldRunFolder(location, name, folder, lock);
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
    // Locked before anything is written there: a creation that meets the
    // folder while this run lives leaves it alone.
    lock_ = import::RunLock::Take(held_);
    if (!lock_.IsHeld()) {
        error_ = lock_.Error() == EEXIST || lock_.Error() == EWOULDBLOCK ? EBUSY : lock_.Error();
        return;
    }
    project_ = held_.Child(kNewProjectBuildName, true);
    if (!project_.IsOpen())
        error_ = project_.Error();
}

NewProjectBuild::~NewProjectBuild()
{
    // Only while the name still names the folder this run made: whatever
    // took its place is someone else's. The lock ends before its file and
    // the folder go.
    if (held_.IsOpen() && held_.StandsAt(path_))
        import::RemoveHeldRunFolder(location_, name_, held_, lock_);
}

QString NewProjectBuild::Path() const { return path_ + QLatin1Char('/') + kNewProjectBuildName; }

int NewProjectBuild::MoveTo(const QString& folder)
{
    if (!IsOpen())
        return error_ != 0 ? error_ : EBADF;
    NewProjectStepDone(NewProjectStep::Renaming);
    // The project leaves the locked build folder whole; the lock file stays
    // behind with it, so that the folder is a live run's up to its rename
    // and the project never holds the lock file.
    bool displaced = false;
    errno = 0;
    if (!import::RenameHeld(held_, kNewProjectBuildName, project_, location_, folder, &displaced)) {
        const int why = errno;
        // What took the project's place went back there and is not ours.
        if (displaced)
            return EXDEV;
        return why != 0 ? why : EIO;
    }
    NewProjectStepDone(NewProjectStep::Renamed);
    return 0;
}

} // namespace ob
