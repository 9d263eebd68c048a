/*
 * Reads and sets the times of a regular file through Qt, cutting each to the whole second on the
 * way in and out. Reading works from the path alone, while setting needs the file opened first.
 */
#include "basFileTime.h"

#include <QFile>
#include <QFileInfo>

namespace ob {

namespace {
QDateTime wholeSeconds(const QDateTime& t)
{
    // Passed on as it is, because a conversion through epoch seconds would lose the "no date"
    // meaning.
    if (!t.isValid())
        return t;
    const QDateTime local = t.toLocalTime();
    // The round trip through seconds drops the milliseconds: 12:00:05.900 becomes 12:00:05.
    return QDateTime::fromSecsSinceEpoch(local.toSecsSinceEpoch());
}
} // namespace

bool GetFileTimes(const QString& path, QDateTime* created, QDateTime* accessed, QDateTime* written)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    QDateTime birth = info.fileTime(QFileDevice::FileBirthTime);
    if (!birth.isValid())
        birth = info.fileTime(QFileDevice::FileMetadataChangeTime);
    if (created)
        *created = wholeSeconds(birth);
    if (accessed)
        *accessed = wholeSeconds(info.fileTime(QFileDevice::FileAccessTime));
    if (written)
        *written = wholeSeconds(info.fileTime(QFileDevice::FileModificationTime));
    return true;
}

bool SetFileTimes(const QString& path, const QDateTime&, const QDateTime& accessed, const QDateTime& written)
{
    // Tested before the open, since opening for append would create a missing file.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile f(path);
    // Opening for append changes neither the content nor any time.
    if (!f.open(QIODevice::Append))
        return false;
    bool ok = true;
    if (accessed.isValid())
        ok = f.setFileTime(wholeSeconds(accessed), QFileDevice::FileAccessTime) && ok;
    // The call stands left of && so that the write time is still set after the access time failed.
    if (written.isValid())
        ok = f.setFileTime(wholeSeconds(written), QFileDevice::FileModificationTime) && ok;
    return ok;
}

} // namespace ob
