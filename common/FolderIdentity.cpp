#include "FolderIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

// Kernels from 6.8 give a mount id that is never given twice; the headers of
// an older C library may not name it yet. An older kernel answers with the
// reusable id and says so in the mask.
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace ob {

namespace {

FolderIdentity identityOf(int dirFd, const char* path, int flags)
{
    FolderIdentity id;
    struct statx sx {};
    if (::statx(dirFd, path, flags | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_BTIME | STATX_MNT_ID | STATX_MNT_ID_UNIQUE,
                &sx)
            != 0
        || (sx.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO) || !S_ISDIR(sx.stx_mode))
        return id;
    id.taken = true;
    id.device = (quint64(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id.inode = sx.stx_ino;
    id.hasBirth = (sx.stx_mask & STATX_BTIME) != 0;
    if (id.hasBirth) {
        id.birthSeconds = sx.stx_btime.tv_sec;
        id.birthNanoseconds = sx.stx_btime.tv_nsec;
    }
    id.uniqueMount = (sx.stx_mask & STATX_MNT_ID_UNIQUE) != 0;
    id.hasMount = id.uniqueMount || (sx.stx_mask & STATX_MNT_ID) != 0;
    id.mount = id.hasMount ? sx.stx_mnt_id : 0;
    return id;
}

// The device of the nearest existing folder at or above path; false when
// none can be looked at.
bool deviceAtOrAbove(const QString& path, quint64* device)
{
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (;;) {
        const FolderIdentity id = FolderIdentityAt(at);
        if (id.taken) {
            *device = id.device;
            return true;
        }
        // Only a path with nothing at it is looked at above; anything else
        // standing there (a file, a folder that cannot be read) says no.
        struct stat st {};
        if (::lstat(QFile::encodeName(at).constData(), &st) == 0 || errno != ENOENT)
            return false;
        const QString up = QFileInfo(at).path();
        if (up == at)
            return false;
        at = up;
    }
}

} // namespace

FolderIdentity FolderIdentityAt(const QString& path)
{
    if (path.isEmpty())
        return {};
    return identityOf(AT_FDCWD, QFile::encodeName(path).constData(), 0);
}

FolderIdentity FolderIdentityOfFd(int fd)
{
    if (fd < 0)
        return {};
    return identityOf(fd, "", AT_EMPTY_PATH);
}

FolderIdentity HoldFolderAt(const QString& path)
{
    if (path.isEmpty())
        return {};
    auto held = std::make_shared<Descriptor>(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!held->ok())
        return {};
    FolderIdentity id = FolderIdentityOfFd(held->get());
    if (id.taken)
        id.hold = std::move(held);
    return id;
}

bool IsSameFolder(const FolderIdentity& seen, const FolderIdentity& now)
{
    // A folder held keeps its inode, and its number, even once removed: the
    // name that leads to it is gone then, and what stands there is another.
    struct stat held {};
    if (seen.hold && seen.hold->ok() && (::fstat(seen.hold->get(), &held) != 0 || held.st_nlink == 0))
        return false;
    if (!seen.taken || !now.taken || seen.device != now.device || seen.inode != now.inode)
        return false;
    if (seen.hasBirth && now.hasBirth
        && (seen.birthSeconds != now.birthSeconds || seen.birthNanoseconds != now.birthNanoseconds))
        return false;
    if (seen.hasMount && now.hasMount && seen.uniqueMount == now.uniqueMount)
        return seen.mount == now.mount;
    return true;
}

bool LiesOnOtherFileSystem(const QString& path, const QStringList& others)
{
    quint64 device = 0;
    if (path.isEmpty() || !deviceAtOrAbove(path, &device))
        return false;
    for (const QString& other : others) {
        const FolderIdentity id = FolderIdentityAt(other);
        if (id.taken && id.device == device)
            return false;
    }
    return true;
}

} // namespace ob
