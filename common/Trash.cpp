#include "Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "basFileIO.h"

namespace ob {

namespace {

// Names tried for one entry before the trash counts as unable to take it:
// far more than one name is ever taken by earlier entries of the same name
// in practice, few enough that a trash refusing every one answers at once.
constexpr int kMaxNames = 1000;

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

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

struct TrashFolders {
    Descriptor files;
    Descriptor info;
    // The top of the volume whose own trash this is, empty for the home
    // trash: the places in its entries are relative to that top.
    QString top;
};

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
TrashFolders HomeTrash(int* error)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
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

// The top folder of the volume that holds source (device dev): the last
// folder upwards still on it.
QString VolumeTop(const QString& source, dev_t dev)
{
    QString top = QFileInfo(source).absolutePath();
    while (top != QLatin1String("/")) {
        const QString up = QFileInfo(top).absolutePath();
        struct stat st {};
        if (::stat(QFile::encodeName(up).constData(), &st) != 0 || st.st_dev != dev)
            break;
        top = up;
    }
    return top;
}

// The volume's own trash for this user: "$top/.Trash/$uid" where the
// administrator made a sticky ".Trash" (no link), else "$top/.Trash-$uid".
TrashFolders VolumeTrash(const QString& source, dev_t dev, int* error)
{
    const QString top = VolumeTop(source, dev);
    Descriptor topFd(::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFd.ok()) {
        *error = errno;
        return {};
    }
    const QByteArray uid = QByteArray::number(::getuid());
    struct stat shared {};
    if (::fstatat(topFd.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX)) {
        Descriptor sharedFd(::openat(topFd.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        int ignored = 0;
        if (sharedFd.ok()) {
            TrashFolders folders = OpenFilesAndInfo(OpenTrashFolder(sharedFd.get(), uid, 0700, &ignored), top, &ignored);
            if (folders.info.ok())
                return folders;
        }
    }
    Descriptor own = OpenTrashFolder(topFd.get(), ".Trash-" + uid, 0700, error);
    struct stat st {};
    if (own.ok() && (::fstat(own.get(), &st) != 0 || st.st_uid != ::getuid())) {
        *error = EACCES;
        return {};
    }
    return OpenFilesAndInfo(std::move(own), top, error);
}

bool WriteAll(int fd, const QByteArray& bytes, int* error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// Renames entry of from to name of folder unless something stands there
// (EEXIST).
int RenameInto(int from, const QByteArray& entry, int folder, const QByteArray& name)
{
    if (::renameat2(from, entry.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the look and the rename are apart,
    // but the folder is the trash's own.
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(from, entry.constData(), folder, name.constData()) == 0 ? 0 : errno;
}

} // namespace

int SendToTrash(const QString& path, const QString& origin)
{
    const QString source = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString name = QFileInfo(source).fileName();
    if (name.isEmpty()) // the root itself
        return EINVAL;
    // The folder holding path is opened once: what is looked at and what is
    // renamed are the same entry of the same folder, even should a folder on
    // the way be swapped for a link meanwhile.
    const Descriptor parent(
        ::open(QFile::encodeName(QFileInfo(source).absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.ok())
        return errno;
    const QByteArray nativeName = QFile::encodeName(name);
    struct stat file {};
    if (::fstatat(parent.get(), nativeName.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    int error = 0;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    struct stat home {};
    const bool sameAsHome = data.isEmpty() || !QDir().mkpath(data)
        || ::stat(QFile::encodeName(data).constData(), &home) != 0 || home.st_dev == file.st_dev;
    TrashFolders trash = sameAsHome ? HomeTrash(&error) : VolumeTrash(source, file.st_dev, &error);
    if (!trash.info.ok())
        return error != 0 ? error : EACCES;

    const QString from = QFileInfo(origin).absoluteFilePath();
    const QString place = !trash.top.isEmpty() && from.startsWith(trash.top + u'/') ? from.mid(trash.top.size() + 1) : from;
    const QByteArray entry = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(place, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() + "\n";
    const QString base = QFileInfo(name).completeBaseName(), suffix = QFileInfo(name).suffix();
    // The entry is made first (exclusively, under a free name), then the file
    // is renamed beside it: a kill leaves either the file where it was (and an
    // entry without a file, which trash programs pass over) or the file in
    // the trash under the place it came from.
    for (int n = 1; n <= kMaxNames; ++n) {
        const QString candidate =
            n == 1 ? name : base + QStringLiteral(" (%1)").arg(n) + (suffix.isEmpty() ? QString() : u'.' + suffix);
        const QByteArray target = QFile::encodeName(candidate);
        const QByteArray info = target + ".trashinfo";
        Descriptor fd(::openat(trash.info.get(), info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.ok()) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (!WriteAll(fd.get(), entry, &error)) {
            ::unlinkat(trash.info.get(), info.constData(), 0);
            return error;
        }
        error = RenameInto(parent.get(), nativeName, trash.files.get(), target);
        if (error == 0)
            return 0;
        ::unlinkat(trash.info.get(), info.constData(), 0);
        if (error != EEXIST && error != ENOTEMPTY)
            return error;
    }
    return EEXIST;
}

QString NotTrashedText(const QString& path, int error)
{
    return QStringLiteral("'%1' をごみ箱に移せませんでした。").arg(path) + FileErrorReason(error);
}

} // namespace ob
