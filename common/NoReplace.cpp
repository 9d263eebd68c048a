#include "NoReplace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ob {

namespace {

std::atomic<bool> lacksFlag{false};
std::atomic<bool> lacksLinks{false};
std::atomic<bool> lacksUnnamed{false};

bool SameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kernel's rename with its no-replace flag; EINVAL where the file
// system refuses the flag.
int RenameWithFlag(int fromDir, const char* from, int toDir, const char* to)
{
    if (lacksFlag.load(std::memory_order_relaxed)) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE);
}

int Link(int fromDir, const char* from, int toDir, const char* to)
{
    if (lacksLinks.load(std::memory_order_relaxed)) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(fromDir, from, toDir, to, 0);
}

} // namespace

int RenameNoReplace(int fromDir, const QByteArray& from, int toDir, const QByteArray& to)
{
    if (RenameWithFlag(fromDir, from.constData(), toDir, to.constData()) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat mine {};
    if (::fstatat(fromDir, from.constData(), &mine, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(mine.st_mode)) {
        // A second name, made exclusively (a link never replaces what
        // stands), then the first removed. A kill between the two leaves
        // the entry under both names, nothing lost or overwritten.
        if (Link(fromDir, from.constData(), toDir, to.constData()) == 0) {
            // The old name goes only while it holds what was linked.
            struct stat linked {};
            struct stat still {};
            if (::fstatat(toDir, to.constData(), &linked, AT_SYMLINK_NOFOLLOW) != 0)
                linked = mine;
            if (::fstatat(fromDir, from.constData(), &still, AT_SYMLINK_NOFOLLOW) != 0 || !SameEntry(still, linked))
                return 0; // another's entry stands there now: it stays
            if (::unlinkat(fromDir, from.constData(), 0) == 0)
                return 0;
            const int why = errno;
            // The old name cannot go: the new one goes again, so that the
            // entry stands once, where it stood.
            ::unlinkat(toDir, to.constData(), 0);
            return why;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
            return errno; // EEXIST among them: the name is taken
    }
    // A folder, which cannot be linked, or a file system without hard links
    // (FAT, exFAT): a look, then a plain rename. What another program puts
    // under to between the two is replaced: a file by a file, an empty
    // folder by a folder (one that holds anything makes the rename fail).
    // Nothing else can be had on such a file system; the window is one
    // look-up long.
    struct stat there {};
    if (::fstatat(toDir, to.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromDir, from.constData(), toDir, to.constData()) == 0 ? 0 : errno;
}

int OpenUnnamedIn(int dir, mode_t mode)
{
    if (lacksUnnamed.load(std::memory_order_relaxed)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int LinkUnnamed(int fd, int dir, const QByteArray& name)
{
    // The descriptor itself is named where the kernel allows it (newer
    // kernels, or the right capability), which spares a look-up through
    // /proc per file; else through /proc/self/fd.
    static std::atomic<bool> direct{true};
    const bool tried = direct.load(std::memory_order_relaxed);
    if (tried) {
        if (::linkat(fd, "", dir, name.constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM && errno != EINVAL)
            return errno;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), dir, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errno;
    if (tried)
        direct.store(false, std::memory_order_relaxed); // the direct way is refused here
    return 0;
}

int LinkNoReplace(int fromDir, const QByteArray& from, int toDir, const QByteArray& to)
{
    return Link(fromDir, from.constData(), toDir, to.constData()) == 0 ? 0 : errno;
}

void SetFileSystemLacksSeam(FileSystemLacks lacks)
{
    lacksFlag.store(lacks.renameFlag, std::memory_order_relaxed);
    lacksLinks.store(lacks.hardLinks, std::memory_order_relaxed);
    lacksUnnamed.store(lacks.unnamedFiles, std::memory_order_relaxed);
}

} // namespace ob
