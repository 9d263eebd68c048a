#include "basFileExist.h"

#include <QFileInfo>

namespace ob {

namespace {
// Symbolic links count by what they point to, as attributes of a Windows path did.
QFileInfo infoOf(const QString& path)
{
    return QFileInfo(path);
}
} // namespace

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Asked in this order, one stat answers both (checks ask for thousands of files).
    const QFileInfo info = infoOf(path);
    return !info.isDir() && info.exists();
}

bool DirectoryExists(const QString& path)
{
    return !path.isEmpty() && infoOf(path).isDir();
}

bool PathExists(const QString& path)
{
    return !path.trimmed().isEmpty() && infoOf(path).exists();
}

bool FileOrFolderExists(const QString& path)
{
    return PathExists(path);
}

bool Exists(const QString& path)
{
    return !path.isEmpty() && infoOf(path).exists();
}

bool IsHiddenFile(const QString& path)
{
    const QFileInfo info = infoOf(path);
    return info.exists() && info.fileName().startsWith(u'.') && info.fileName() != u"."
        && info.fileName() != u"..";
}

bool IsSystemFile(const QString&)
{
    return false;
}

bool IsReadOnlyPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info = infoOf(path);
    return info.exists() && !info.isWritable();
}

} // namespace ob
