/*
 * Tells the root of a mounted file system from an ordinary folder, and recognises the folder names
 * that systems keep there.
 */
#include "mdlMediumOwnEntries.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "staging/RunFolderHandle.h"

namespace ob {

bool IsMountRoot(const import::FolderHandle& folder)
{
    if (!folder.IsOpen())
        return false;
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx sx {};
    // The empty path with AT_EMPTY_PATH asks about the open descriptor itself. A clear attribute
    // bit means something only when the mask says that the bit is reported; otherwise the device
    // comparison below decides.
    if (::statx(folder.Fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS, &sx) == 0
        && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
    // Kernels that do not tell: the folder above lies on another device, or
    // is the folder itself at "/".
    struct stat self {};
    struct stat above {};
    if (::fstat(folder.Fd(), &self) != 0 || ::fstatat(folder.Fd(), "..", &above, 0) != 0)
        return false;
    return self.st_dev != above.st_dev || self.st_ino == above.st_ino;
}

bool IsFileSystemOwnName(const QString& name)
{
    static const QString kNames[] = {
        QStringLiteral("lost+found"),     QStringLiteral("System Volume Information"),
        QStringLiteral("$RECYCLE.BIN"),   QStringLiteral(".Trashes"),
        QStringLiteral(".fseventsd"),     QStringLiteral(".Spotlight-V100"),
    };
    for (const QString& own : kNames)
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace ob
