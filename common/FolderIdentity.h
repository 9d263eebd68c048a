#pragma once
// Which folder stands at a path, and on which mounted file system: its
// device and inode, and the kernel's id of the mount it is reached through.
// A medium pulled leaves its mount point as a plain folder of the disk
// below it, and another medium mounted at the same place may carry the same
// device number and root inode (the same drive slot, the same file system
// kind): only the mount tells them apart. What the user chose is taken once
// and compared with what stands there later, never looked up by path anew.
//
// A folder the user confirmed is held open from then on (HoldFolderAt): the
// kernel keeps the inode of an open folder, so a FUSE disk that numbers its
// inodes at each lookup (exfat-fuse, ntfs-3g, bindfs) gives it the same
// number for as long as it is held, where a folder merely seen may come
// back with another number once the kernel dropped it.

#include <QString>
#include <QStringList>

#include <memory>

#include "Descriptor.h"
#include "obcommon_export.h"

namespace ob {

struct FolderIdentity {
    bool taken = false; // a folder was looked at; else nothing below is known
    quint64 device = 0;
    quint64 inode = 0;
    // When the folder was made, where the file system keeps it: a folder
    // removed and made again may get the same inode back at once.
    bool hasBirth = false;
    qint64 birthSeconds = 0;
    quint32 birthNanoseconds = 0;
    // The mount's id when the kernel gives one: the unique 64-bit id of
    // newer kernels, which is never given twice, else the reusable one.
    bool hasMount = false;
    bool uniqueMount = false;
    quint64 mount = 0;
    // The folder held open since it was seen, shared by every copy, or none.
    std::shared_ptr<const Descriptor> hold;
};

// The folder path leads to, links followed; not taken when nothing stands
// there, it is no folder, or it cannot be looked at.
OBCOMMON_EXPORT FolderIdentity FolderIdentityAt(const QString& path);
// The folder open as fd.
OBCOMMON_EXPORT FolderIdentity FolderIdentityOfFd(int fd);
// The folder path leads to, as FolderIdentityAt, held open for as long as
// any copy of the identity lives.
OBCOMMON_EXPORT FolderIdentity HoldFolderAt(const QString& path);

// Whether now is the folder seen: both taken, the same device and inode,
// the same time of making where both carry one, and, where both carry a
// mount id of one kind, the same mount. A folder held that was removed
// since is no folder any more.
OBCOMMON_EXPORT bool IsSameFolder(const FolderIdentity& seen, const FolderIdentity& now);

// Whether path, or the nearest folder above it that exists when it does not
// yet, lies on a file system (device) of its own: none of those holding the
// folders of others (each that cannot be looked at is passed over). False
// when nothing of path can be looked at.
OBCOMMON_EXPORT bool LiesOnOtherFileSystem(const QString& path, const QStringList& others);

} // namespace ob
