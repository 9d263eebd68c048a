#pragma once
// The folder a backup grows in, ".backup-<uuid>" in the backup folder, and
// its lock ".backup-<uuid>.lock" beside it, held (flock) for as long as the
// run lives. A run killed part-way (the automatic backup runs unattended)
// leaves its folder with a lock nobody holds: the next backup removes it.
// The lock lives beside the folder, not in it, so that it is never part of
// the finished backup.

#include <QString>

namespace ob {

class BackupWorkFolder {
public:
    // Takes the lock and makes the folder; false, with why in failure, when
    // either cannot be made.
    bool Create(const QString& backupFolder, QString& failure);
    // Lets the lock go and removes it; the folder itself is the caller's
    // (renamed to its dated name, or removed).
    ~BackupWorkFolder();

    QString Path() const { return path_; }

private:
    QString path_;
    QString lockPath_;
    int lockFd_ = -1;
};

// Removes from the backup folder every work folder whose run is dead (its
// lock missing or held by nobody) and every lock left without its folder.
// Nothing else is touched; what cannot be listed or removed is logged and
// left for the next backup.
void RemoveDeadBackupWorkFolders(const QString& backupFolder);

} // namespace ob
