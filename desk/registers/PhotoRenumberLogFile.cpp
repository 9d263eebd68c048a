#include "PhotoRenumberLogFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "basFileIO.h"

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

int ReadPhotoRenumberLog(const QString& path, QByteArray& out)
{
    out.clear();
    if (const int e = SeamError(PhotoLogStep::Open))
        return e;
    // Non-blocking: a pipe standing at the name must not stop the refresh.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
    } else if (S_ISREG(st.st_mode)) {
        // Record by record: a read that stops part-way is a failure, never
        // the end of the log.
        QByteArray bytes(qsizetype(st.st_size), '\0');
        for (qint64 at = 0; at < st.st_size && error == 0; at += kRecordBytes) {
            const qint64 want = qMin(kRecordBytes, qint64(st.st_size) - at);
            if ((error = SeamError(PhotoLogStep::Read)) != 0)
                break;
            errno = 0;
            if (ReadFullyAt(fd, bytes.data() + at, want, at) != want)
                error = errno != 0 ? errno : EIO; // shorter than it was a moment ago
        }
        if (error == 0)
            out = bytes;
    }
    ::close(fd);
    return error;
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
