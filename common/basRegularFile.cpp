#include "basRegularFile.h"

#include "basFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace ob {

namespace {

FileOpenFault faultOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileOpenFault::None;
    return S_ISDIR(mode) ? FileOpenFault::Folder : FileOpenFault::NotRegular;
}

bool IsNoSuchName(int errnum) { return errnum == ENOENT || errnum == ENOTDIR; }

int errnoOf(FileOpenFault fault) { return fault == FileOpenFault::Folder ? EISDIR : EINVAL; }

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

} // namespace

RegularFile::RegularFile(const QString& path, FileReadMode mode)
{
    if (path.isEmpty())
        return; // Missing
    const QByteArray name = QFile::encodeName(path);
    // A FIFO opens at once without a writer, a socket refuses the open; either
    // way nothing is read before the type is known.
    int fd = ::open(name.constData(), kOpenFlags | O_NOFOLLOW);
    if (fd < 0) {
        // A link, whose target's type is known before it is opened, or a
        // fault, told apart by the name's status.
        if (::stat(name.constData(), &status_) != 0) {
            errnum_ = errno;
            status_ = {};
            // A name whose status cannot be read (no right to the folder,
            // a failing medium) may well be there: not to be read, not gone.
            if (!IsNoSuchName(errnum_))
                fault_ = FileOpenFault::Unreadable;
            return;
        }
        if (const FileOpenFault fault = faultOfMode(status_.st_mode); fault != FileOpenFault::None) {
            fault_ = fault;
            errnum_ = errnoOf(fault);
            status_ = {};
            return;
        }
        fd = ::open(name.constData(), kOpenFlags);
        if (fd < 0) {
            errnum_ = errno;
            if (errno == ENOENT) {
                status_ = {};
                return;
            }
            // There, and not to be read: its status stays known.
            fault_ = FileOpenFault::Unreadable;
            hasStatus_ = true;
            return;
        }
    }
    // The opened file's own type decides: the name may have been replaced
    // since its status was read.
    if (::fstat(fd, &status_) != 0) {
        errnum_ = errno;
        fault_ = FileOpenFault::Unreadable;
    } else {
        fault_ = faultOfMode(status_.st_mode);
        errnum_ = fault_ == FileOpenFault::None ? 0 : errnoOf(fault_);
    }
    if (fault_ != FileOpenFault::None) {
        ::close(fd);
        status_ = {};
        return;
    }
    // Reads of a regular file never wait anyway; blocking mode keeps every
    // reader's short-read handling as it was. No other flag of the open is one
    // that F_SETFL sets, so nothing else needs keeping.
    if (mode == FileReadMode::Blocking)
        ::fcntl(fd, F_SETFL, 0);
    fd_ = fd;
    hasStatus_ = true;
}

RegularFile::~RegularFile() { close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      fault_(std::exchange(other.fault_, FileOpenFault::Missing)),
      errnum_(std::exchange(other.errnum_, ENOENT)),
      hasStatus_(std::exchange(other.hasStatus_, false)),
      status_(std::exchange(other.status_, {}))
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        fault_ = std::exchange(other.fault_, FileOpenFault::Missing);
        errnum_ = std::exchange(other.errnum_, ENOENT);
        hasStatus_ = std::exchange(other.hasStatus_, false);
        status_ = std::exchange(other.status_, {});
    }
    return *this;
}

void RegularFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

qint64 RegularFile::modifiedMs() const
{
    return static_cast<qint64>(status_.st_mtim.tv_sec) * 1000 + status_.st_mtim.tv_nsec / 1000000;
}

int RegularFile::release() { return std::exchange(fd_, -1); }

FileOpenFault RegularFileFault(const QString& path, int* errnum)
{
    int ignored = 0;
    int& error = errnum ? *errnum : ignored;
    error = ENOENT;
    if (path.isEmpty())
        return FileOpenFault::Missing;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        error = errno;
        return IsNoSuchName(error) ? FileOpenFault::Missing : FileOpenFault::Unreadable;
    }
    const FileOpenFault fault = faultOfMode(st.st_mode);
    error = fault == FileOpenFault::None ? 0 : errnoOf(fault);
    return fault;
}

bool IsRegularFile(const QString& path) { return RegularFileFault(path) == FileOpenFault::None; }

bool OpenRegularFile(QFile& file, const QString& path, FileOpenFault* fault, QIODevice::OpenMode extra,
                     int* errnum)
{
    RegularFile opened(path);
    if (fault)
        *fault = opened.fault();
    if (errnum)
        *errnum = opened.errnum();
    if (!opened.isOpen())
        return false;
    if (!file.open(opened.fd(), QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        if (fault)
            *fault = FileOpenFault::Unreadable;
        if (errnum)
            *errnum = EBADF;
        return false;
    }
    opened.release(); // the QFile closes it now
    return true;
}

int UnlookedErrno(const QString& path)
{
    int errnum = 0;
    return RegularFileFault(path, &errnum) == FileOpenFault::Unreadable ? errnum : 0;
}

QString NotLookedAtText(const QString& named, int errnum)
{
    return named + QStringLiteral("を調べられませんでした。") + FileErrorReason(errnum);
}

QString NotThereText(const QString& named, const QString& path)
{
    if (const int errnum = UnlookedErrno(path))
        return NotLookedAtText(named, errnum);
    return named + QStringLiteral("が見つかりません。");
}

QString FileOpenFaultText(FileOpenFault fault, int errnum)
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
        // Why it could not be looked at (no right to its folder, a failing
        // medium) is the user's only lead: the file may well be there.
        return QStringLiteral("ファイルを開けません。") + FileErrorReason(errnum);
    }
    return {};
}

QString MissingFileText(const QString& path)
{
    if (path.isEmpty())
        return FileOpenFaultText(FileOpenFault::Missing);
    return QStringLiteral("ファイル '%1' が見つかりません。").arg(path);
}

} // namespace ob
