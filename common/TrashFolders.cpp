#include "TrashFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "basFileIO.h"

namespace ob::trash {

namespace {

// The folder name of parent, made with mode when missing, opened without
// following a link: a link or a file where a trash folder should be is a
// trash that cannot take anything (ELOOP, ENOTDIR in *error).
Descriptor OpenTrashFolder(int parent, const QByteArray& name, mode_t mode, int* error)
{
    if (::mkdirat(parent, name.constData(), mode) != 0 && errno != EEXIST) {
        *error = errno;
        return Descriptor();
    }
    Descriptor fd(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok())
        *error = errno;
    return fd;
}

// A trash folder another user owns is never ours to fill: a folder made in
// a shared place by someone else before us.
bool OwnedByUs(const Descriptor& folder)
{
    struct stat st {};
    return folder.ok() && ::fstat(folder.get(), &st) == 0 && st.st_uid == ::getuid();
}

TrashFolders OpenFilesAndInfo(Descriptor trash, QString top, int* error)
{
    TrashFolders folders;
    if (!trash.ok())
        return folders;
    folders.files = OpenTrashFolder(trash.get(), "files", 0700, error);
    if (folders.files.ok())
        folders.info = OpenTrashFolder(trash.get(), "info", 0700, error);
    folders.top = std::move(top);
    return folders;
}

// The trash in the user's data folder, made where missing.
TrashFolders HomeTrash(const QString& data, int* error)
{
    if (data.isEmpty() || !QDir().mkpath(data)) {
        *error = data.isEmpty() ? ENOENT : EACCES;
        return {};
    }
    Descriptor home(::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!home.ok()) {
        *error = errno;
        return {};
    }
    return OpenFilesAndInfo(OpenTrashFolder(home.get(), "Trash", 0700, error), QString(), error);
}

// The top of the volume holding the folder open at folder: the last folder
// upwards, by "..", still on its device. Walked through descriptors from the
// folder itself, so no link in the path as written decides it.
Descriptor VolumeTop(int folder, int* error)
{
    Descriptor top(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    struct stat here {};
    if (!top.ok() || ::fstat(top.get(), &here) != 0) {
        *error = errno;
        return {};
    }
    for (;;) {
        Descriptor up(::openat(top.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (!up.ok() || ::fstat(up.get(), &st) != 0) {
            *error = errno;
            return {};
        }
        if (st.st_dev != here.st_dev || st.st_ino == here.st_ino) // another volume, or the root
            return top;
        top = std::move(up);
        here = st;
    }
}

// The volume's own trash for this user: "$top/.Trash/$uid" where the
// administrator made a sticky ".Trash" (no link) and the folder in it is
// ours, else "$top/.Trash-$uid".
TrashFolders VolumeTrash(int folder, int* error)
{
    const Descriptor topFd = VolumeTop(folder, error);
    if (!topFd.ok())
        return {};
    const QString top = RealPathOf(topFd.get());
    if (top.isEmpty()) {
        *error = ENOENT;
        return {};
    }
    const QByteArray uid = QByteArray::number(::getuid());
    const Descriptor shared(::openat(topFd.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (shared.ok() && ::fstat(shared.get(), &st) == 0 && (st.st_mode & S_ISVTX)) {
        int ignored = 0;
        Descriptor mine = OpenTrashFolder(shared.get(), uid, 0700, &ignored);
        if (OwnedByUs(mine)) {
            TrashFolders folders = OpenFilesAndInfo(std::move(mine), top, &ignored);
            if (folders.info.ok())
                return folders;
        }
    }
    Descriptor own = OpenTrashFolder(topFd.get(), ".Trash-" + uid, 0700, error);
    if (own.ok() && !OwnedByUs(own)) {
        *error = EACCES;
        return {};
    }
    return OpenFilesAndInfo(std::move(own), top, error);
}

} // namespace

TrashFolders OpenTrashFor(int parent, int* error)
{
    struct stat folder {};
    if (::fstat(parent, &folder) != 0) {
        *error = errno;
        return {};
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    struct stat home {};
    const bool onHome = data.isEmpty() || !QDir().mkpath(data) || ::stat(QFile::encodeName(data).constData(), &home) != 0
        || home.st_dev == folder.st_dev;
    return onHome ? HomeTrash(data, error) : VolumeTrash(parent, error);
}

} // namespace ob::trash
