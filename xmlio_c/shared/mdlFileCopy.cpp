#include "mdlFileCopy.h"

#include "Descriptor.h"
#include "NoReplace.h"
#include "basRegularFile.h"
#include "mdlRunLeftovers.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NewFileMode.h"

namespace ob {

namespace {

// Falls back from copy_file_range to sendfile to read/write, since the first
// two refuse some pairs of file systems. The source may still be non-blocking:
// should a file system ever answer EAGAIN, the flag is cleared and the step
// taken again. A source that ends before the size of its status at the open,
// or whose size or modification time differs once the bytes are copied,
// changed while it was read: the copy fails (*changed set) rather than pass
// for whole.
bool copyBytes(int in, int out, const struct stat& source, int* err, bool* changed)
{
    qint64 left = source.st_size;
    bool useRange = true;
    bool useSendfile = true;
    bool blocking = false;
    auto becomeBlocking = [&] {
        if (errno != EAGAIN || blocking)
            return false;
        blocking = true;
        return ::fcntl(in, F_SETFL, 0) == 0;
    };
    while (left > 0) {
        ssize_t n = -1;
        if (useRange) {
            n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP
                          || errno == EPERM)) {
                useRange = false;
                continue;
            }
        } else if (useSendfile) {
            n = ::sendfile(out, in, nullptr, static_cast<size_t>(left));
            if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {
                useSendfile = false;
                continue;
            }
        } else {
            char buffer[1 << 16];
            const ssize_t r = ::read(in, buffer, static_cast<size_t>(std::min<qint64>(left, sizeof buffer)));
            if (r < 0) {
                if (errno == EINTR || becomeBlocking())
                    continue;
                *err = errno;
                return false;
            }
            for (ssize_t done = 0; done < r;) {
                const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(r - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    *err = errno;
                    return false;
                }
                done += w;
            }
            n = r;
        }
        if (n < 0) {
            if (errno == EINTR || becomeBlocking())
                continue;
            *err = errno;
            return false;
        }
        if (n == 0) {
            *err = EIO;
            *changed = true;
            return false;
        }
        left -= n;
    }
    // A source that grew or was written over copies only part of what it
    // now holds.
    struct stat now {};
    if (::fstat(in, &now) == 0
        && (now.st_size != source.st_size || now.st_mtim.tv_sec != source.st_mtim.tv_sec
            || now.st_mtim.tv_nsec != source.st_mtim.tv_nsec)) {
        *err = EIO;
        *changed = true;
        return false;
    }
    return true;
}

// The process's file-creation mask, read as it stands.
mode_t currentUmask()
{
    return CurrentUmask();
}

// A hidden name beside target that nothing else uses (NewPartialCopyName).
QByteArray temporaryNameFor(const QByteArray& target)
{
    const int slash = target.lastIndexOf('/');
    return target.left(slash + 1) + QFile::encodeName(NewPartialCopyName());
}

// Gives the finished file descriptor its final name: directly when the name is
// free; else (when allowed) through a temporary name renamed over the target.
int publish(int fd, const QByteArray& dst, const struct stat& source, bool overwrite)
{
    const int linked = LinkUnnamed(fd, AT_FDCWD, dst);
    if (linked == 0)
        return 0;
    if (linked != EEXIST)
        return linked;
    struct stat existing {};
    if (::stat(dst.constData(), &existing) == 0 && existing.st_dev == source.st_dev
        && existing.st_ino == source.st_ino)
        return EINVAL; // onto itself
    if (!overwrite)
        return EEXIST;
    // Locked while it has a name of its own: a run's clearing leaves it.
    const import::RunLock held = import::RunLock::OnFile(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = temporaryNameFor(dst);
        if (const int err = LinkUnnamed(fd, AT_FDCWD, temp); err != 0) {
            if (err == EEXIST)
                continue;
            return err;
        }
        if (::rename(temp.constData(), dst.constData()) != 0) {
            const int err = errno;
            ::unlink(temp.constData());
            return err;
        }
        return 0;
    }
    return EEXIST;
}

} // namespace

CopyResult CopyFileSafely(const QString& source, const QString& target, bool overwrite)
{
    // The shared open refuses a folder, FIFO, device or socket before reading,
    // and its status of the opened file gives the size and times.
    return CopyOpenedFile(RegularFile(source, FileReadMode::NonBlocking), target, overwrite);
}

CopyResult CopyOpenedFile(const RegularFile& source, const QString& target, bool overwrite)
{
    CopyResult result;
    if (!source.isOpen()) {
        result.errnum = source.errnum();
        result.notRegular = source.fault() == FileOpenFault::NotRegular;
        return result;
    }
    const int in = source.fd();
    const struct stat& st = source.status();
    const QByteArray dst = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).path());
    const struct timespec times[2] = {st.st_atim, st.st_mtim};

    // An unnamed file in the target's folder gets its name only when it is
    // complete, so no truncated file ever stands under the target's name.
    {
        const Descriptor dir(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        const Descriptor out(dir.ok() ? OpenUnnamedIn(dir.get(), 0666) : -1);
        if (out.ok()) {
            int err = 0;
            if (!copyBytes(in, out.get(), st, &err, &result.changed)) {
                result.errnum = err;
                return result;
            }
            ::futimens(out.get(), times);
            result.errnum = publish(out.get(), dst, st, overwrite);
            result.ok = result.errnum == 0;
            return result;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            result.errnum = errno;
            return result;
        }
    }

    // File systems without unnamed files (FAT media): a hidden temporary name
    // that is renamed onto the target.
    struct stat existing {};
    if (::stat(dst.constData(), &existing) == 0) {
        if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) {
            result.errnum = EINVAL;
            return result;
        }
        if (!overwrite) {
            result.errnum = EEXIST;
            return result;
        }
    }
    QTemporaryFile temp(QFileInfo(target).path() + QStringLiteral("/.~tmcp-XXXXXX"));
    if (!temp.open()) {
        result.errnum = errno ? errno : EACCES;
        return result;
    }
    // Locked up to its rename: a run's clearing leaves it.
    const import::RunLock held = import::RunLock::OnFile(temp.handle());
    int err = 0;
    if (!copyBytes(in, temp.handle(), st, &err, &result.changed)) {
        result.errnum = err;
        return result;
    }
    ::futimens(temp.handle(), times);
    ::fchmod(temp.handle(), 0666 & ~currentUmask());
    temp.close();

    const QByteArray tempName = QFile::encodeName(temp.fileName());
    result.errnum = overwrite ? (::rename(tempName.constData(), dst.constData()) == 0 ? 0 : errno)
                              : RenameNoReplace(AT_FDCWD, tempName, AT_FDCWD, dst);
    if (result.errnum != 0)
        return result;
    temp.setAutoRemove(false);
    result.ok = true;
    return result;
}

unsigned OwnerWritableMode() { return (0666 & ~currentUmask()) | S_IWUSR; }

CopyResult CopyFileInto(const QString& source, const import::FolderHandle& folder, const QString& name,
                        std::optional<unsigned> permissions)
{
    return CopyOpenedFileInto(RegularFile(source, FileReadMode::NonBlocking), folder, name, permissions);
}

CopyResult CopyOpenedFileInto(const RegularFile& source, const import::FolderHandle& folder, const QString& name,
                              std::optional<unsigned> permissions)
{
    CopyResult result;
    if (!source.isOpen()) {
        result.errnum = source.errnum();
        result.notRegular = source.fault() == FileOpenFault::NotRegular;
        return result;
    }
    if (!folder.IsOpen()) {
        result.errnum = folder.Error() != 0 ? folder.Error() : EBADF;
        return result;
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))) {
        result.errnum = EINVAL;
        return result;
    }
    import::RunCopyBegins(folder.Path(), name);
    const int in = source.fd();
    const struct stat& st = source.status();
    const int dir = folder.Fd();
    const QByteArray dst = QFile::encodeName(name);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    auto finish = [&](int out) {
        ::futimens(out, times);
        return !permissions || ::fchmod(out, mode_t(*permissions)) == 0 ? 0 : errno;
    };

    // An unnamed file of the folder: it gets its name only when complete,
    // and a link never replaces what stands under that name.
    {
        const Descriptor out(OpenUnnamedIn(dir, 0666));
        if (out.ok()) {
            if (!copyBytes(in, out.get(), st, &result.errnum, &result.changed))
                return result;
            result.errnum = finish(out.get());
            if (result.errnum == 0)
                result.errnum = LinkUnnamed(out.get(), dir, dst);
            result.ok = result.errnum == 0;
            return result;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            result.errnum = errno;
            return result;
        }
    }

    // File systems without unnamed files (FAT media): a hidden name of the
    // folder, made new, renamed onto the name only while that is free.
    QByteArray temp;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temp = QFile::encodeName(NewPartialCopyName());
        out = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (out < 0 && errno != EEXIST) {
            result.errnum = errno;
            return result;
        }
    }
    if (out < 0) {
        result.errnum = EEXIST;
        return result;
    }
    // Locked before its first byte and up to its rename: the next run's
    // clearing removes it only once this run is over.
    const import::RunLock held = import::RunLock::OnFile(out);
    bool written = copyBytes(in, out, st, &result.errnum, &result.changed);
    if (written && (result.errnum = finish(out)) != 0)
        written = false;
    if (::close(out) != 0 && written) {
        result.errnum = errno;
        written = false;
    }
    if (written) {
        result.errnum = RenameNoReplace(dir, temp, dir, dst);
        result.ok = result.errnum == 0;
    }
    if (!result.ok)
        ::unlinkat(dir, temp.constData(), 0);
    return result;
}

} // namespace ob
