// Which folder stands at a path, and whether a path lies on a file system of
// its own; the mounts are made in a child with mounts of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>

#include "BoundedChild.h"
#include "ChildMounts.h"
#include "FolderIdentity.h"

using namespace ob;

TEST(FolderIdentity, AFolderIsTakenThroughALinkAndNothingElseIs)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/a");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(folder, dir.path() + QStringLiteral("/link")));
    QFile file(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const FolderIdentity seen = FolderIdentityAt(folder);
    ASSERT_TRUE(seen.taken);
    EXPECT_TRUE(IsSameFolder(seen, FolderIdentityAt(dir.path() + QStringLiteral("/link"))));
    EXPECT_FALSE(IsSameFolder(seen, FolderIdentityAt(dir.path())));
    EXPECT_FALSE(FolderIdentityAt(dir.path() + QStringLiteral("/file")).taken);
    EXPECT_FALSE(FolderIdentityAt(dir.path() + QStringLiteral("/missing")).taken);
    EXPECT_FALSE(FolderIdentityAt(QString()).taken);
    EXPECT_FALSE(IsSameFolder(FolderIdentity{}, FolderIdentity{}));

    // The same name made anew is another folder.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(IsSameFolder(seen, FolderIdentityAt(folder)));
}

// A folder of the same file system, or below one that does not exist yet, is
// not on a file system of its own; a memory file system mounted there, and a
// folder not made yet on it, are; so is neither a file's path nor one below a
// file. The mount's folder after the mount went is the disk's again, and a
// new mount there is another folder than the first.
TEST(FolderIdentity, AMountIsAFileSystemOfItsOwn)
{
    QTemporaryDir dir;
    const QString own = dir.path() + QStringLiteral("/own");
    const QString mounted = dir.path() + QStringLiteral("/mounted");
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QDir().mkpath(mounted));
    QFile file(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QStringList others{dir.path()};
    EXPECT_FALSE(LiesOnOtherFileSystem(own, others));
    EXPECT_FALSE(LiesOnOtherFileSystem(own + QStringLiteral("/not/yet"), others));
    EXPECT_FALSE(LiesOnOtherFileSystem(dir.path() + QStringLiteral("/file/below"), {}));
    EXPECT_FALSE(LiesOnOtherFileSystem(QString(), {}));

    const std::optional<QByteArray> said = test::RunInBoundedChild([&]() -> QByteArray {
        if (!test::MountMemoryFolder(mounted, "1m"))
            return "skip: no memory file system";
        QByteArray out;
        const FolderIdentity seen = FolderIdentityAt(mounted);
        out += LiesOnOtherFileSystem(mounted, others) ? "medium " : "disk ";
        out += LiesOnOtherFileSystem(mounted + QStringLiteral("/not/yet"), others) ? "medium " : "disk ";
        out += seen.hasMount ? "mount " : "no-mount ";
        ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        out += LiesOnOtherFileSystem(mounted, others) ? "medium " : "disk ";
        out += IsSameFolder(seen, FolderIdentityAt(mounted)) ? "same " : "other ";
        ::mount("tmpfs", QFile::encodeName(mounted).constData(), "tmpfs", 0, "size=1m");
        out += IsSameFolder(seen, FolderIdentityAt(mounted)) ? "same" : "other";
        return out;
    });
    ASSERT_TRUE(said.has_value());
    if (said->startsWith("skip: "))
        GTEST_SKIP() << said->toStdString();
    EXPECT_EQ(said->toStdString(), "medium medium mount disk other other");
}

// A folder held since it was seen is the same folder at every later look
// for as long as it stands at its name; renamed away with another made in
// its place, removed, or its medium unmounted, what stands there is not it.
TEST(FolderIdentity, AFolderHeldIsKnownUntilItGoes)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/save");
    const QString away = dir.path() + QStringLiteral("/away");
    ASSERT_TRUE(QDir().mkpath(folder));
    const FolderIdentity seen = HoldFolderAt(folder);
    ASSERT_TRUE(seen.taken);
    ASSERT_TRUE(seen.hold && seen.hold->ok());
    EXPECT_FALSE(HoldFolderAt(dir.path() + QStringLiteral("/missing")).taken);
    EXPECT_FALSE(HoldFolderAt(QString()).hold);

    QStringList said;
    const auto look = [&](const char* step) {
        said << QString::fromLatin1(step) + (IsSameFolder(seen, FolderIdentityAt(folder)) ? u'=' : u'!');
    };
    look("now");
    ASSERT_TRUE(QDir().rename(folder, away));
    ASSERT_TRUE(QDir().mkpath(folder));
    look("swapped");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().rename(away, folder));
    look("back");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    look("removed");
    EXPECT_EQ(said.join(u' '), QStringLiteral("now= swapped! back= removed!"));

    // A medium held, then unmounted: its mount point is the disk's again.
    const QString mounted = dir.path() + QStringLiteral("/medium");
    ASSERT_TRUE(QDir().mkpath(mounted));
    const std::optional<QByteArray> out = test::RunInBoundedChild([&]() -> QByteArray {
        if (!test::MountMemoryFolder(mounted, "1m"))
            return "skip: no memory file system";
        const FolderIdentity medium = HoldFolderAt(mounted);
        QByteArray result = IsSameFolder(medium, FolderIdentityAt(mounted)) ? "same " : "other ";
        ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        result += IsSameFolder(medium, FolderIdentityAt(mounted)) ? "same" : "other";
        return result;
    });
    ASSERT_TRUE(out.has_value());
    if (out->startsWith("skip: "))
        GTEST_SKIP() << out->toStdString();
    EXPECT_EQ(out->toStdString(), "same other");
}
