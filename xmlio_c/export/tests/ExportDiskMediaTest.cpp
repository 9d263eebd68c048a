// Whether a folder lies on an earlier medium of the run, on the real disks:
// the media are memory file systems mounted in a child with mounts of its
// own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>

#include "BoundedChild.h"
#include "ChildMounts.h"
#include "ExportDisk.h"

using namespace ob;

// A new folder on the first medium, still mounted, is on it; the computer's
// disk and another medium are not; once the first medium is pulled and
// another one mounted in its place, nothing is on the first any more.
TEST(ExportDiskMedia, AFolderOnTheFirstMediumStillMountedIsOnIt)
{
    QTemporaryDir dir;
    const QString first = dir.path() + QStringLiteral("/usb");
    const QString other = dir.path() + QStringLiteral("/usb2");
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(other));
    const std::optional<QByteArray> said = test::RunInBoundedChild([&]() -> QByteArray {
        if (!test::MountMemoryFolder(first, "1m")
            || ::mount("tmpfs", QFile::encodeName(other).constData(), "tmpfs", 0, "size=1m") != 0)
            return "skip: no memory file system";
        const FolderIdentity seen = FolderIdentityAt(first);
        if (!seen.uniqueMount)
            return "skip: the kernel gives no mount id of its own to each mount";
        LocalExportDisk disk;
        QByteArray out;
        const auto look = [&](const QString& folder) {
            out += disk.IsOnMediumOf(folder, first, seen) ? "on " : "off ";
        };
        look(first);
        look(first + QStringLiteral("/新しいフォルダ"));
        look(other);
        look(dir.path());
        ::umount2(QFile::encodeName(first).constData(), MNT_DETACH);
        look(first + QStringLiteral("/新しいフォルダ"));
        ::mount("tmpfs", QFile::encodeName(first).constData(), "tmpfs", 0, "size=1m");
        look(first);
        return out;
    });
    ASSERT_TRUE(said.has_value());
    if (said->startsWith("skip: "))
        GTEST_SKIP() << said->toStdString();
    EXPECT_EQ(said->toStdString(), "on on off off off off ");
}
