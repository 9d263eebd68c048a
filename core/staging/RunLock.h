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

    bool IsHeld() const { return fd_ >= 0; }
    int Error() const { return error_; }
    // Ends the hold: the folder is anyone's to finish from then on.
    void Release();

private:
    RunLock(int fd, int error, QByteArray identity);
    // A finisher's lock on the lock file it made in the folder open at folder.
    static RunLock Made(int fd, QByteArray identity, int folder);

    int fd_ = -1;
    int error_ = 0;
    QByteArray identity_; // device and inode of the locked file
    int folder_ = -1;     // where the finisher made the lock file, or -1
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

// Removes the lock file of a run's folder, held open, the last step before
// the folder itself goes (its run keeps the lock it holds).
void RemoveRunLockFile(const FolderHandle& folder);

} // namespace ob::import
