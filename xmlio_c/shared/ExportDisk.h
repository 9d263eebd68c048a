#pragma once
// What the export asks of the disks it writes to. The process has one
// implementation on the real file systems; tests replace it to play removable
// media and full disks.

#include <QString>
#include <QStringList>

#include <memory>

#include "FolderIdentity.h"

namespace ob {

enum ExportDriveType : int {
    kDriveUnknown = 0,
    kDriveRemovable = 1,
    kDriveFixed = 2,
    kDriveNetwork = 3,
    kDriveCdRom = 4,
    kDriveRamDisk = 5,
};

class IExportDisk {
public:
    virtual ~IExportDisk() = default;
    // Type of the drive that holds path (an existing ancestor is asked when
    // path does not exist yet).
    virtual int DriveType(const QString& path) = 0;
    // The drive holding path is mounted and can be read.
    virtual bool IsReady(const QString& path) = 0;
    // Bytes the user may still write there; 0 when unknown.
    virtual qint64 FreeBytes(const QString& path) = 0;
    // The file system's allocation unit; 512 when unknown.
    virtual qint32 BlockSize(const QString& path) = 0;
    // Writes the given files and the file system under folder to the device,
    // so that a medium can be taken out.
    virtual bool Flush(const QStringList& files, const QString& folder) = 0;
    // Whether folder (or, when it does not exist yet, the folder above it)
    // lies on a mounted medium: a file system other than the computer's own
    // (that of "/", the home folder, the installation and the temporary
    // folder) and other than that of projectFolder. A folder where no medium
    // is mounted is a plain folder of the computer's disk.
    virtual bool IsOnMedium(const QString& folder, const QString& projectFolder) = 0;
    // Whether folder (or the folder above it, as IsOnMedium) lies on the
    // medium that holds earlier, a folder of an earlier medium of the run as
    // seen when it was taken, while that medium is still mounted there.
    virtual bool IsOnMediumOf(const QString& folder, const QString& earlier, const FolderIdentity& seen) = 0;
};

void SetExportDisk(std::shared_ptr<IExportDisk> disk);
std::shared_ptr<IExportDisk> ExportDisk();

// The real disks.
class LocalExportDisk : public IExportDisk {
public:
    int DriveType(const QString& path) override;
    bool IsReady(const QString& path) override;
    qint64 FreeBytes(const QString& path) override;
    qint32 BlockSize(const QString& path) override;
    bool Flush(const QStringList& files, const QString& folder) override;
    bool IsOnMedium(const QString& folder, const QString& projectFolder) override;
    bool IsOnMediumOf(const QString& folder, const QString& earlier, const FolderIdentity& seen) override;
};

} // namespace ob
