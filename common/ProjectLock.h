#pragma once
// The lock every program holds on a project while it has the project open,
// and that whatever replaces one of its databases as a whole file (a rename
// over index.dt or photo.dt) takes exclusively: another program's connection
// would otherwise stay on the file renamed away, and its commits with it.
//
// The lock is a flock on the file kProjectLockName in the project folder,
// made when missing and never removed: a file of the programs' own, not the
// user's data (a copy of the folder, a backup's too, carries it harmlessly:
// the lock itself is never copied). The kernel drops a lock when its process
// ends, however it ends, and carries it between computers on NFS.
//
// Within one process the holds of one project share one lock: the main
// program's hold and a component's replace inside it are one program.

#include <QString>

#include <cerrno>
#include <memory>

#include "obcommon_export.h"

namespace ob {

// The lock file's name in the project folder.
OBCOMMON_EXPORT QString ProjectLockFileName();
// The gate's: every replacement holds an exclusive flock on it for as long
// as it holds the project exclusively, so that a program whose own shared
// lock must end for a moment to take the exclusive one (one process's
// descriptors exclude each other) never lets another replace anything then.
// Made when missing and never removed, as the lock file.
OBCOMMON_EXPORT QString ProjectGateFileName();
// Whether name (relative to the project folder) is one of those two: the
// programs' own files, never the user's data.
OBCOMMON_EXPORT bool IsProjectLockFileName(const QString& name);

class OBCOMMON_EXPORT ProjectHold {
public:
    ProjectHold();
    ~ProjectHold();
    ProjectHold(ProjectHold&& other) noexcept;
    ProjectHold& operator=(ProjectHold&& other) noexcept;
    ProjectHold(const ProjectHold&) = delete;
    ProjectHold& operator=(const ProjectHold&) = delete;

    // The shared hold of an open project; waits only while another program
    // replaces one of the project's databases. A folder where the lock file
    // can be neither made nor opened (a read-only medium without it) or a
    // file system without the lock gives no hold, logged: nothing there can
    // be replaced by another program that could not lock it either.
    static ProjectHold Shared(const QString& folder);
    // The exclusive hold of a whole-file replacement, without waiting, on a
    // descriptor of its own (never a change of the shared lock, which the
    // kernel makes by ending it first): refused (InUse) while another
    // program holds the project or replaces something in it. A lock that
    // cannot be had for another reason (Error) is the caller's to judge.
    static ProjectHold Exclusive(const QString& folder);

    bool IsHeld() const { return entry_ != nullptr; }
    // Another program holds the project.
    bool InUse() const { return error_ == EWOULDBLOCK; }
    int Error() const { return error_; }
    void Release();

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
    bool exclusive_ = false;
    int error_ = 0;
};

} // namespace ob
