#pragma once
// A test's folder seen through a FUSE file system (bindfs mounted over the
// folder itself), as a project or backup folder on NTFS through ntfs-3g or
// on exFAT through exfat-fuse is: such a disk keeps an open file that is
// unlinked as a hidden ".fuse_hidden…" name until it is closed.
//
// The test process takes a mount namespace of its own when it starts
// (before any thread runs, so that every thread shares it): the mounts are
// seen by nothing else on the machine and end with the process. Where that
// cannot be had (not root), or FUSE or bindfs is missing, the folder is not
// mounted and Why() says why, for the test to skip with.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace ob::test {

namespace fuse_folder {

// Whether the process has mounts of its own; taken once, when the test
// program is loaded.
inline bool& OwnNamespace()
{
    static bool own = false;
    return own;
}

inline bool TakeOwnNamespace()
{
    OwnNamespace() = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return OwnNamespace();
}

[[maybe_unused]] inline const bool kTaken = TakeOwnNamespace();

constexpr long kFuseMagic = 0x65735546;

} // namespace fuse_folder

class FuseFolder {
public:
    // Mounts bindfs over folder (which must exist and be the test's own).
    explicit FuseFolder(const QString& folder) : folder_(folder)
    {
        if (!fuse_folder::OwnNamespace()) {
            why_ = QStringLiteral("no mount namespace of the test's own (not root)");
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = QStringLiteral("FUSE is missing (/dev/fuse)");
            return;
        }
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty()) {
            why_ = QStringLiteral("bindfs is not installed");
            return;
        }
        // bindfs returns once the mount stands, its daemon going on.
        const int rc = QProcess::execute(bindfs, {QStringLiteral("--no-allow-other"), folder, folder});
        struct statfs fs {};
        if (rc != 0 || ::statfs(QFile::encodeName(folder).constData(), &fs) != 0 || fs.f_type != fuse_folder::kFuseMagic) {
            why_ = QStringLiteral("bindfs could not mount %1 (exit %2)").arg(folder).arg(rc);
            return;
        }
        mounted_ = true;
    }
    ~FuseFolder() { Unmount(); }
    FuseFolder(const FuseFolder&) = delete;
    FuseFolder& operator=(const FuseFolder&) = delete;

    bool Mounted() const { return mounted_; }
    const QString& Why() const { return why_; }

    // Ends the mount: the folder shows the disk below again, with whatever
    // FUSE left there (hidden names of files unlinked while open).
    void Unmount()
    {
        if (!mounted_)
            return;
        mounted_ = false;
        const QString fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
        if (fusermount.isEmpty() || QProcess::execute(fusermount, {QStringLiteral("-u"), folder_}) != 0)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }

private:
    QString folder_;
    QString why_;
    bool mounted_ = false;
};

} // namespace ob::test
