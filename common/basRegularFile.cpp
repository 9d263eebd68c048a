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

namespace {

// The open of a name whose type was just seen to be a regular file, and the
// check of the opened file (the name may have been replaced in between).
RegularFileOpen openSeen(const QByteArray& name, FdBlocking blocking)
{
    RegularFileOpen result;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.errnum = errno;
        result.fault = errno == ENOENT ? FileOpenFault::Missing : FileOpenFault::Unreadable;
        return result;
    }
    struct stat st {};
    FileOpenFault fault = FileOpenFault::None;
    if (::fstat(fd, &st) != 0) {
        result.errnum = errno;
        fault = FileOpenFault::Unreadable;
    } else {
        fault = faultOfMode(st.st_mode);
        result.errnum = fault == FileOpenFault::None ? 0 : errnoOf(fault);
    }
    if (fault != FileOpenFault::None) {
        ::close(fd);
        result.fault = fault;
        return result;
    }
    // Reads of a regular file never wait anyway; blocking mode keeps every
    // reader's short-read handling as it was.
    if (blocking == FdBlocking::Blocking)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    result.fd = fd;
    result.size = static_cast<qint64>(st.st_size);
    result.modifiedMs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return result;
}

} // namespace

RegularFileOpen OpenRegularFileFd(const QString& path, FdBlocking blocking)
{
    RegularFileOpen result;
    if (path.isEmpty()) {
        result.fault = FileOpenFault::Missing;
        result.errnum = ENOENT;
        return result;
    }
    const QByteArray name = QFile::encodeName(path);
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
    return openSeen(name, blocking);
}

RegularFileOpen OpenSeenRegularFileFd(const QString& path, FdBlocking blocking)
{
    if (path.isEmpty()) {
        RegularFileOpen result;
        result.fault = FileOpenFault::Missing;
        result.errnum = ENOENT;
        return result;
    }
    return openSeen(QFile::encodeName(path), blocking);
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
