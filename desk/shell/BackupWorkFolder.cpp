#include "BackupWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FolderListing.h"
#include "basFileIO.h"

namespace ob {

namespace {

const QString kPrefix = QStringLiteral(".backup-");
const QString kLockSuffix = QStringLiteral(".lock");

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The uuid of a work folder's or lock's name; null for any other name.
QUuid UuidOfName(const QString& name, bool lock)
{
    if (!name.startsWith(kPrefix))
        return {};
    QString rest = name.mid(kPrefix.size());
    if (lock) {
        if (!rest.endsWith(kLockSuffix))
            return {};
        rest.chop(kLockSuffix.size());
    }
    // Only the form this program writes, so that no other name is taken for one.
    const QUuid uuid = QUuid::fromString(rest);
    return !uuid.isNull() && uuid.toString(QUuid::WithoutBraces) == rest ? uuid : QUuid();
}

// An exclusive lock on the file at path, opened without creating it: the fd,
// -1 when the file is missing (ENOENT), -2 when a live run holds it or it
// cannot be looked at.
int LockIfUnheld(const QString& path)
{
    const int fd = ::open(Encoded(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? -1 : -2;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -2;
    }
    return fd;
}

bool IsFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(Encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool BackupWorkFolder::Create(const QString& backupFolder, QString& failure)
{
    const QString base = QDir(backupFolder).filePath(kPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces));
    lockPath_ = base + kLockSuffix;
    // A sweep may remove a lock between its creation and its locking: the
    // lock is only ours once the name still leads to the file locked.
    for (int attempt = 0; attempt < 3 && lockFd_ < 0; ++attempt) {
        const int fd = ::open(Encoded(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            failure = QStringLiteral("バックアップ先フォルダに書き込めません: ") + QDir::toNativeSeparators(backupFolder) +
                      QStringLiteral("\n") + FileErrorReason(errno);
            return false;
        }
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 &&
            ::stat(Encoded(lockPath_).constData(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            lockFd_ = fd;
        else
            ::close(fd);
    }
    if (lockFd_ < 0 || !QDir().mkdir(base)) {
        failure = QStringLiteral("バックアップ先フォルダに書き込めません: ") + QDir::toNativeSeparators(backupFolder);
        return false;
    }
    path_ = base;
    return true;
}

BackupWorkFolder::~BackupWorkFolder()
{
    if (lockFd_ < 0)
        return;
    // Removed while still held, so that no sweep finds it unheld beside a
    // folder that has not gone yet.
    ::unlink(Encoded(lockPath_).constData());
    ::close(lockFd_);
}

void RemoveDeadBackupWorkFolders(const QString& backupFolder)
{
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(backupFolder, &error);
    if (!names) {
        qWarning("Backup: dead work folders not looked for: %s", qPrintable(UnlistedFolderText(backupFolder, error)));
        return;
    }
    for (const QString& name : *names) {
        const bool lock = name.endsWith(kLockSuffix);
        if (UuidOfName(name, lock).isNull())
            continue;
        const QString path = QDir(backupFolder).filePath(name);
        const QString folder = lock ? path.chopped(kLockSuffix.size()) : path;
        if (lock && names->contains(name.chopped(kLockSuffix.size())))
            continue; // judged with its folder
        if (!lock && !IsFolder(folder))
            continue;
        const int fd = LockIfUnheld(folder + kLockSuffix);
        if (fd == -2)
            continue; // a live run's
        if (!lock && !QDir(folder).removeRecursively())
            qWarning("Backup: dead work folder %s not wholly removed", qPrintable(folder));
        if (fd >= 0) {
            if (!QFileInfo::exists(folder))
                ::unlink(Encoded(folder + kLockSuffix).constData());
            ::close(fd);
        }
    }
}

} // namespace ob
