#include "ExportDisk.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>

#include "FolderIdentity.h"
#include "basFileIO.h"
#include "mdlAppCommon.h"

namespace ob {

namespace {

std::shared_ptr<IExportDisk>& current()
{
    static std::shared_ptr<IExportDisk> disk = std::make_shared<LocalExportDisk>();
    return disk;
}

} // namespace

void SetExportDisk(std::shared_ptr<IExportDisk> disk)
{
    current() = disk ? std::move(disk) : std::make_shared<LocalExportDisk>();
}

std::shared_ptr<IExportDisk> ExportDisk() { return current(); }

int LocalExportDisk::DriveType(const QString& path) { return path.isEmpty() ? 0 : GetDriveType(path); }

bool LocalExportDisk::IsReady(const QString& path) { return IsDriveReady(path); }

qint64 LocalExportDisk::FreeBytes(const QString& path) { return GetDiskFreeBytes(path); }

qint32 LocalExportDisk::BlockSize(const QString& path)
{
    const int size = GetClusterSize(path);
    return size > 0 ? size : 512;
}
bool LocalExportDisk::Flush(const QStringList& files, const QString& folder)
{
    bool ok = true;
    for (const QString& file : files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // a folder entry or a file that was not written
        if (::fsync(fd) != 0)
            ok = false;
        ::close(fd);
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    if (::syncfs(dir) != 0)
        ok = false;
    ::close(dir);
    return ok;
}

bool LocalExportDisk::IsOnMedium(const QString& folder, const QString& projectFolder)
{
    QStringList computers{QStringLiteral("/"), QDir::homePath(), AppPath(), QDir::tempPath()};
    if (!projectFolder.isEmpty())
        computers << projectFolder;
    return LiesOnOtherFileSystem(folder, computers);
}

bool LocalExportDisk::IsOnMediumOf(const QString& folder, const QString& earlier, const FolderIdentity& seen)
{
    // The earlier medium counts only while its very mount stands there. A
    // kernel that gives only a reusable mount id would take a new medium
    // in the same drive, mounted at the same place, for the earlier one:
    // there nothing is said.
    if (!seen.uniqueMount || !IsSameFolder(seen, FolderIdentityAt(earlier)))
        return false;
    return !LiesOnOtherFileSystem(folder, {earlier});
}

} // namespace ob
