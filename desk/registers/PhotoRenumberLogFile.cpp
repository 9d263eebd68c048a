#include "PhotoRenumberLogFile.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

#include "basFileIO.h"
#include "basRegularFile.h"

namespace ob {

namespace {

PhotoLogSeam& Seam()
{
    static PhotoLogSeam seam;
    return seam;
}

int SeamError(PhotoLogStep step)
{
    return Seam() ? Seam()(step) : 0;
}

constexpr qint64 kRecordBytes = 8;

} // namespace

void SetPhotoLogSeam(PhotoLogSeam seam)
{
    Seam() = std::move(seam);
}

PhotoLogRead ReadPhotoRenumberLog(const QString& path, QByteArray& out)
{
    out.clear();
    auto failed = [](int errnum) { return PhotoLogRead{errnum, FileErrorReason(errnum)}; };
    if (const int e = SeamError(PhotoLogStep::Open))
        return failed(e);
    // Non-blocking and regular only: a pipe standing at the name must not
    // stop the refresh, nor be taken for an empty log and removed.
    const RegularFile file(path, FileReadMode::NonBlocking);
    switch (file.fault()) {
    case FileOpenFault::None:
        break;
    case FileOpenFault::NotRegular:
        return {file.errnum(), FileOpenFaultText(FileOpenFault::NotRegular)};
    case FileOpenFault::Missing:
    case FileOpenFault::Folder:
    case FileOpenFault::Unreadable:
        return failed(file.errnum());
    }
    const qint64 size = file.size();
    if (size > kPhotoLogMaxBytes)
        return {EFBIG, QStringLiteral("記録が大きすぎます（%1 バイト。%2 MiB までしか読みません）。")
                           .arg(size)
                           .arg(kPhotoLogMaxBytes / (1024 * 1024))};
    if (size % kRecordBytes != 0)
        return {};
    if (const int e = SeamError(PhotoLogStep::Read))
        return failed(e);
    QByteArray bytes(qsizetype(size), '\0');
    errno = 0;
    // A read that stops short is a failure, never the end of the log.
    if (ReadFullyAt(file.fd(), bytes.data(), size, 0) != size)
        return failed(errno != 0 ? errno : EIO); // shorter than it was a moment ago
    out = bytes;
    return {};
}

int RemovePhotoRenumberLog(const QString& path)
{
    if (const int e = SeamError(PhotoLogStep::Remove))
        return e;
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

} // namespace ob
