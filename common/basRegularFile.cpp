#include "basRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ob {

namespace {

FileOpenFault faultOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileOpenFault::None;
    return S_ISDIR(mode) ? FileOpenFault::Folder : FileOpenFault::NotRegular;
}

int errnoOf(FileOpenFault fault) { return fault == FileOpenFault::Folder ? EISDIR : EINVAL; }

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// The opened file's own type decides; the descriptor is closed on a fault.
RegularFileOpen checkOpened(int fd, FileReadMode mode)
{
    RegularFileOpen result;
    FileOpenFault fault = FileOpenFault::None;
    if (::fstat(fd, &result.info) != 0) {
        result.errnum = errno;
        fault = FileOpenFault::Unreadable;
    } else {
        fault = faultOfMode(result.info.st_mode);
        result.errnum = fault == FileOpenFault::None ? 0 : errnoOf(fault);
    }
    if (fault != FileOpenFault::None) {
        ::close(fd);
        result.fault = fault;
        result.info = {};
        return result;
    }
    // Reads of a regular file never wait anyway; blocking mode keeps every
    // reader's short-read handling as it was. No other flag of the open is one
    // that F_SETFL sets, so nothing else needs keeping.
    if (mode == FileReadMode::Blocking)
        ::fcntl(fd, F_SETFL, 0);
    result.fd = fd;
    result.size = static_cast<qint64>(result.info.st_size);
    result.modifiedMs =
        static_cast<qint64>(result.info.st_mtim.tv_sec) * 1000 + result.info.st_mtim.tv_nsec / 1000000;
    return result;
}

// A name the plain open refused: a link, whose target's type is known before
// it is opened, or a fault, told apart by the name's status.
RegularFileOpen openByName(const QByteArray& name, FileReadMode mode)
{
    RegularFileOpen result;
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        result.errnum = errno;
        result.fault = FileOpenFault::Missing;
        return result;
    }
    if (const FileOpenFault fault = faultOfMode(st.st_mode); fault != FileOpenFault::None) {
        result.fault = fault;
        result.errnum = errnoOf(fault);
        return result;
    }
    const int fd = ::open(name.constData(), kOpenFlags);
    if (fd < 0) {
        result.errnum = errno;
        result.fault = errno == ENOENT ? FileOpenFault::Missing : FileOpenFault::Unreadable;
        return result;
    }
    // The name may have been replaced since its status was read.
    return checkOpened(fd, mode);
}

} // namespace

FileOpenFault RegularFileFault(const QString& path)
{
    if (path.isEmpty())
        return FileOpenFault::Missing;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileOpenFault::Missing;
    return faultOfMode(st.st_mode);
}

bool IsRegularFile(const QString& path) { return RegularFileFault(path) == FileOpenFault::None; }

RegularFileOpen OpenRegularFileFd(const QString& path, FileReadMode mode)
{
    if (path.isEmpty()) {
        RegularFileOpen result;
        result.fault = FileOpenFault::Missing;
        result.errnum = ENOENT;
        return result;
    }
    const QByteArray name = QFile::encodeName(path);
    // A FIFO opens at once without a writer, a socket refuses the open; either
    // way nothing is read before the type is known.
    const int fd = ::open(name.constData(), kOpenFlags | O_NOFOLLOW);
    if (fd >= 0)
        return checkOpened(fd, mode);
    return openByName(name, mode);
}

bool OpenRegularFile(QFile& file, const QString& path, FileOpenFault* fault, QIODevice::OpenMode extra)
{
    const RegularFileOpen opened = OpenRegularFileFd(path);
    if (fault)
        *fault = opened.fault;
    if (opened.fd < 0)
        return false;
    if (!file.open(opened.fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        if (fault)
            *fault = FileOpenFault::Unreadable;
        return false;
    }
    return true;
}

QString FileOpenFaultText(FileOpenFault fault)
{
    switch (fault) {
    case FileOpenFault::None:
        return {};
    case FileOpenFault::Missing:
        return QStringLiteral("ファイルが見つかりません。");
    case FileOpenFault::Folder:
        return QStringLiteral("フォルダです。ファイルではありません。");
    case FileOpenFault::NotRegular:
        return QStringLiteral("通常のファイルではありません（FIFO、デバイスなど）。");
    case FileOpenFault::Unreadable:
        return QStringLiteral("ファイルを開けません。");
    }
    return {};
}

} // namespace ob
