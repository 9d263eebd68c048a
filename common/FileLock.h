#pragma once
// The one way this program tells whether whoever made a file still lives: an
// exclusive flock on the file, held for as long as its maker works with it.
// The kernel drops the lock when the process dies, on this computer or
// (NFSv4, SMB) another, so a file whose lock can be taken is a dead maker's.
// A process id is never the test.
//
// A locked file is removed only once its descriptor is closed: a FUSE disk
// (ntfs-3g, exfat-fuse, bindfs) keeps an open file that is unlinked as a
// hidden ".fuse_hidden…" name until it is closed, and NFS as ".nfs…", and
// the folder that holds it can then not be removed.
//
// Within one process every lock taken here is known by its file's device and
// inode: a second look of the same process never opens a file the process
// holds locked, since on a network disk the lock may be a record lock of the
// process, which any close of the file by the process drops.

#include <QByteArray>

#include <sys/types.h>

#include "Descriptor.h"
#include "obcommon_export.h"

struct stat;

namespace ob {

// Device and inode, the key of a file within the process.
OBCOMMON_EXPORT QByteArray FileKeyOf(const struct stat& st);
// The key of name of the folder open at dir, no link followed; empty when
// nothing stands there or it cannot be looked at. regular, when given, says
// whether it is a regular file.
OBCOMMON_EXPORT QByteArray FileKeyAt(int dir, const QByteArray& name, bool* regular = nullptr);
// Whether a lock of this process stands on the file of key.
OBCOMMON_EXPORT bool LockedHere(const QByteArray& key);

class OBCOMMON_EXPORT FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The maker's lock on name of dir, made new here (never through a link)
    // with mode and locked before anyone can have judged it: with wait, the
    // lock is waited for (a clearing that holds it for a moment); without,
    // one that cannot be had at once is refused (EWOULDBLOCK). A name that
    // stands already is refused (EEXIST). Not held when anyone removed the
    // name between its making and the lock (EEXIST too): someone judged the
    // file a dead one's.
    static FileLock Make(int dir, const QByteArray& name, mode_t mode, bool wait);
    // The maker's lock on a file it holds open as fd, on a descriptor of its
    // own (the lock stays while the writer closes fd to learn of a failed
    // write), waited for or not as with Make.
    static FileLock OnOpen(int fd, bool wait);
    // A finisher's lock on what the maker of name of dir left: a regular
    // file, opened without following a link or waiting (a FIFO never
    // blocks), for writing where it can (a network disk locks only a file
    // open for writing), else for reading (a read-only disk), and locked
    // without waiting. Held only while name still names the file locked.
    // With create, a name that is missing is made, and made is set: its
    // maker died before it made it. Not held (Error() EWOULDBLOCK) while its
    // maker lives, this process among them.
    static FileLock TakeLeft(int dir, const QByteArray& name, bool create, bool* made = nullptr);
    // A finisher's lock on the folder open at dir itself, where its lock
    // file cannot be made (a read-only disk).
    static FileLock OnFolder(int dir);

    bool IsHeld() const { return fd_.ok(); }
    int Fd() const { return fd_.get(); }
    int Error() const { return error_; }
    const QByteArray& Key() const { return key_; }

    // Ends the lock.
    void Release();
    // Ends the lock, then removes name of dir while it still names the file
    // locked (another program's file made there since stays). False when
    // anything stands there still.
    bool ReleaseAndRemove(int dir, const QByteArray& name);

private:
    FileLock(Descriptor fd, QByteArray key);
    static FileLock Refused(int error);

    Descriptor fd_;
    int error_ = 0;
    QByteArray key_;
};

} // namespace ob
