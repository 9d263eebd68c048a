#pragma once
// Whether a run that left a hidden folder or file is still going. A run
// holds an exclusive lock (flock) on a lock file inside its folder, or on
// its own file, from before it writes anything there until it is done; the
// kernel drops the lock when the process dies, and NFSv4 and SMB carry it
// between computers. A process id is never the test: two computers on one
// share, or a process in a pid namespace of its own, see other processes.
// Whoever finishes what a run left takes the same lock first: where it can,
// the run is over and is finished under that lock, so that no second
// finisher meets it; where it cannot, the run lives and its folder stays.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "Descriptor.h"
#include "FileLock.h"

namespace ob::import {

class FolderHandle;

// The lock file in a run's folder. It never moves with the run's work.
inline const QString kRunLockName = QStringLiteral(".~run.lock");

class RunLock {
public:
    RunLock() = default;
    ~RunLock();
    RunLock(RunLock&& other) noexcept;
    RunLock& operator=(RunLock&& other) noexcept;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // The run's own lock in the folder it has just made, taken before
    // anything else is written there. Not held when a finisher took the
    // folder first (it made the lock file: Error() EEXIST, or holds it:
    // EWOULDBLOCK): the run must not use the folder then.
    static RunLock Take(const FolderHandle& folder);
    // The same in the folder open at folderFd.
    static RunLock TakeIn(int folderFd);
    // The run's own lock on a file it has just made and holds open (fd).
    static RunLock OnFile(int fd);

    // A finisher's: the lock of the run whose folder this is, held when the
    // run is over. Not held (Error() EWOULDBLOCK) while its run lives, a run
    // of this process among them, nor when it cannot be told (the lock file
    // is no regular file, or cannot be made on a read-only disk). A folder
    // without a lock file (an older version's, or a run killed before it
    // made one) takes one now: its run is over unless it takes the folder
    // back in that moment, and then it gives up the folder. A lock file the
    // finisher made goes again with the lock, should the folder stay.
    static RunLock TakeOver(const FolderHandle& folder);
    // The same for a run's own file name of folder (a partial copy).
    static RunLock TakeOverFile(const FolderHandle& folder, const QString& name);

    bool IsHeld() const { return lock_.IsHeld(); }
    int Error() const { return error_; }
    // Ends the hold: the folder is anyone's to finish from then on. A lock
    // file the finisher made goes again once its descriptor is closed.
    void Release();
    // The last step but one of a folder's removal, once it holds nothing
    // but its lock file: the lock ends, and then (never while it is open)
    // the lock file goes, so that the folder can go on any file system.
    // Whoever takes the lock in between finds the folder empty and finishes
    // it the same way. False when the lock file stands still.
    bool ReleaseAndRemove();

private:
    RunLock(FileLock lock, int error, int folder, bool made);

    FileLock lock_;
    int error_ = 0;
    Descriptor folder_; // the folder whose lock file this is, or none
    bool made_ = false; // the lock file is the finisher's own
};

// A folder of a run that is over, its lock held by whoever finishes it.
struct OverRun {
    QString path;
    RunLock lock;
};

// The folders "<prefix><run id>" (RunFolderName) of folder, each a folder
// itself (no link), whose run is over, each with its lock taken: they are
// the caller's to finish until it lets the lock go. nullopt when folder
// could not be listed (error then gets why): what it holds is not known,
// never taken for none.
std::optional<std::vector<OverRun>> OverRunFoldersIn(const QString& folder, const QString& prefix, int* error = nullptr);

// Whether name is one a folder's removal may meet once its lock has ended:
// its lock file, or the hidden name a FUSE or NFS disk gives an open file
// that was unlinked (a finisher's that looked at the lock file meanwhile),
// which goes once that is closed.
bool IsRemovalLeftover(const QString& name);

} // namespace ob::import
