/*
 * Checks the helpers for path texts, size texts, existence, folders, disks, temporary names and
 * file times. The text helpers run from tables of input and expected output, with SCOPED_TRACE
 * naming the row that fails. The others work on a fresh QTemporaryDir, which takes its files with
 * it at the end, so a test removes by hand just what it makes elsewhere. The working folder
 * belongs to the whole process, and the one test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "basFileExist.h"
#include "basFileIO.h"
#include "basFileTime.h"
#include "basTempPath.h"

using namespace ob;

namespace {
// Both texts are UTF-8 and are turned into QString only when the row is run.
struct TextCase {
    const char* in;
    const char* out;
};
// Makes an empty file, or empties one already there. A failed ASSERT returns from this function
// only: the calling test is marked failed but goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(PathText, SplittingTable)
{
    // The rows pin down where each helper cuts. BaseNameOf cuts at the last dot of the file name,
    // so a.b.txt gives a.b, while PathWithoutExtension cuts at the first and gives /x/a.
    // ExtensionOf takes what follows the last dot of the whole text, folders included, so
    // /a.b/file gives b/file, and a text with no dot comes back whole. StripQuotes trims blanks
    // and takes off matching pairs, but leaves a mixed pair or a lone quote.
    const struct {
        QString (*fn)(const QString&);
        const char* name;
        TextCase c;
    } cases[] = {
        {ParentOf, "ParentOf", {"/x/a.b.txt", "/x"}},
        {ParentOf, "ParentOf", {"file", "file"}},
        {ParentOf, "ParentOf", {"/a", "/"}},
        {FileNameOf, "FileNameOf", {"/x/a.b.txt", "a.b.txt"}},
        {FileNameOf, "FileNameOf", {"file", "file"}},
        {FileNameOf, "FileNameOf", {"/x/", ""}},
        {BaseNameOf, "BaseNameOf", {"/x/a.b.txt", "a.b"}},
        {BaseNameOf, "BaseNameOf", {"/x.d/file", "file"}},
        {ExtensionOf, "ExtensionOf", {"/a.b/file", "b/file"}},
        {ExtensionOf, "ExtensionOf", {"file", "file"}},
        {ExtensionOf, "ExtensionOf", {"", ""}},
        {ExtensionOf, "ExtensionOf", {"x.DWG", "DWG"}},
        {PathWithoutExtension, "PathWithoutExtension", {"/x/a.b.txt", "/x/a"}},
        {PathWithoutExtension, "PathWithoutExtension", {"/x.d/file", "/x.d/file"}},
        {AddBackslash, "AddBackslash", {"/x", "/x/"}},
        {AddBackslash, "AddBackslash", {"/x/", "/x/"}},
        {AddBackslash, "AddBackslash", {"", ""}},
        {StripTrailingBackslash, "StripTrailingBackslash", {"/x///", "/x"}},
        {StripTrailingBackslash, "StripTrailingBackslash", {"/", "/"}},
        {StripQuotes, "StripQuotes", {"  \" 'inner' \"  ", "inner"}},
        {StripQuotes, "StripQuotes", {" \"mixed' ", "\"mixed'"}},
        {StripQuotes, "StripQuotes", {"\"", "\""}},
        {StripQuotes, "StripQuotes", {"''", ""}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.name) + "(" + t.c.in + ")");
        EXPECT_EQ(t.fn(QString::fromUtf8(t.c.in)), QString::fromUtf8(t.c.out));
    }
}

TEST(PathText, RelativePathAndFileNameKeys)
{
    EXPECT_EQ(RelativePathOf("/p/q", "/p/r/f.txt"), "../r/f.txt");
    EXPECT_EQ(RelativePathOf("/p", "/p/f.txt"), "f.txt");
    // With a relative base folder there is no answer, only an empty text.
    EXPECT_EQ(RelativePathOf("p", "/p/f.txt"), "");
    // A QByteArray is walked without its closing zero, which a loop over the bare literal would
    // include. The result is 0 for a refused key and the key's own code for one let through; the
    // second argument adds the characters of the next loop to those refused.
    for (char c : QByteArray("\\/:*?\"<>|")) {
        EXPECT_EQ(FilterFileNameKey(c, false), 0) << c;
        EXPECT_EQ(FilterFileNameKey(c, true), 0) << c;
    }
    for (char c : QByteArray("+,;=[]")) {
        EXPECT_EQ(FilterFileNameKey(c, false), int(c)) << c;
        EXPECT_EQ(FilterFileNameKey(c, true), 0) << c;
    }
    EXPECT_EQ(FilterFileNameKey(u'あ', true), int(u'あ'));
}

TEST(PathText, SizeTexts)
{
    // The kb texts fit the size in KB less one, rounded half to even, plus one: 2560 bytes are 2.5
    // KB, 1.5 rounds to 2, and the text is 3 KB. For 1536 bytes, 0.5 rounds to 0 and the text is 1
    // KB.
    const struct {
        qint64 size;
        const char* fileSize;
        const char* kb;
    } cases[] = {
        {0, "0 バイト", "0 KB"},
        {1, "1.00 バイト", "0 KB"},
        {5, "5.00 バイト", "0 KB"},
        {511, "511 バイト", "0 KB"},
        {512, "512 バイト", "1 KB"},
        {1000, "1000 バイト", "1 KB"},
        {1024, "1.00 KB", "1 KB"},
        {1536, "1.50 KB", "1 KB"}, // 0.5 rounds to the even 0
        {2048, "2.00 KB", "2 KB"},
        {2560, "2.50 KB", "3 KB"}, // 1.5 rounds to the even 2
        {1000000, "977 KB", "977 KB"},
        {1048576, "1.00 MB", "1,024 KB"},
        {1023 * 1024, "1.00 MB", "1,023 KB"}, // 1023 KB rounds to 1023 >= 1000, so one more division
        {qint64(5) << 40, "5.00 TB", "5,368,709,120 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(FormatFileSize(c.size), QString::fromUtf8(c.fileSize));
        EXPECT_EQ(FormatSizeKB(c.size), QString::fromUtf8(c.kb));
    }
    // A fraction or a text that is no number comes back as it was given, while a whole number in a
    // QVariant is formatted like any other size.
    EXPECT_EQ(FormatFileSize(QVariant(2.5)), "2.5");
    EXPECT_EQ(FormatSizeKB(QVariant(QStringLiteral("abc"))), "abc");
    EXPECT_EQ(FormatFileSize(QVariant(1024)), "1.00 KB");
}

TEST(PathText, RoundUpToUnit)
{
    EXPECT_EQ(RoundUpToUnit(1, 512), 512);
    EXPECT_EQ(RoundUpToUnit(1024, 512), 1024);
    EXPECT_EQ(RoundUpToUnit(1025, 512), 1536);
    // Zero still takes one whole unit, and a unit of 0 leaves the size as it is. The last row is a
    // multiple of 4096 too large for 32 bits, so a narrower type on the way would spoil it.
    EXPECT_EQ(RoundUpToUnit(0, 512), 512);
    EXPECT_EQ(RoundUpToUnit(700, 0), 700);
    EXPECT_EQ(RoundUpToUnit(qint64(5) << 32, 4096), qint64(5) << 32);
}

TEST(Existence, FilesFoldersAndBlanks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    touch(file);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(FileOrFolderExists(dir.path()));
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        EXPECT_FALSE(FileExists(blank));
        EXPECT_FALSE(DirectoryExists(blank));
        EXPECT_FALSE(PathExists(blank));
    }
    EXPECT_FALSE(FileExists(dir.filePath("missing")));
    touch(dir.filePath(".hidden"));
    EXPECT_TRUE(IsHiddenFile(dir.filePath(".hidden")));
    EXPECT_FALSE(IsHiddenFile(file));
    EXPECT_FALSE(IsSystemFile(file));
    // Kept to the end because GTEST_SKIP leaves the test at once. A user such as root can write
    // despite the permissions, and then the last check would say nothing.
    QFile::setPermissions(file, QFile::ReadOwner);
    if (QFileInfo(file).isWritable())
        GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_TRUE(IsReadOnlyPath(file));
}

TEST(Folders, CreateFolderTree)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath("a/b/c");
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(CreateFolderTree(deep + "/")); // existing: still true

    // The working folder is moved into the temporary one so that a relative path, were it made
    // after all, would turn up where the next check looks. The checks in between are EXPECT, which
    // do not return, so the old folder is always restored.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_FALSE(CreateFolderTree("relative/path"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("relative")));
    QDir::setCurrent(before);

    touch(dir.filePath("file"));
    // A plain file stands where a parent folder would be needed.
    EXPECT_FALSE(CreateFolderTree(dir.filePath("file/sub")));
    EXPECT_FALSE(CreateFolderTree(QString()));
}

TEST(Folders, CanWriteFolderLeavesNoScratchFile)
{
    QTemporaryDir dir;
    touch(dir.filePath("f1"));
    // Blanks around the path are ignored. Afterwards f1 must be the only file listed, so whatever
    // was written for the trial is gone.
    EXPECT_TRUE(CanWriteFolder(QStringLiteral("  ") + dir.path() + "  "));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f1"});
    EXPECT_FALSE(CanWriteFolder(dir.filePath("missing")));
}

TEST(Disks, RootsKindsAndSizes)
{
    QTemporaryDir dir;
    const QString root = RootOf(dir.path());
    EXPECT_FALSE(root.isEmpty());
    EXPECT_TRUE(dir.path().startsWith(root));
    // A path not made yet still has the root of the folder it would lie in.
    EXPECT_EQ(RootOf(dir.filePath("not/yet/made")), root);
    EXPECT_EQ(RootOf("relative/x"), "");
    EXPECT_EQ(RootOf(""), "");
    EXPECT_TRUE(IsRootPath("/"));
    EXPECT_TRUE(IsRootPath(" " + root + " "));
    EXPECT_FALSE(IsRootPath(dir.path()));
    EXPECT_FALSE(IsRootPath("relative"));

    EXPECT_TRUE(IsDriveReady(dir.path()));
    EXPECT_FALSE(IsDriveReady(""));
    EXPECT_NE(GetDriveType(dir.path()), DriveUnknown);
    EXPECT_EQ(GetDriveType(""), DriveUnknown);
    EXPECT_EQ(GetDriveTypeName(""), "");
    EXPECT_GT(GetDiskFreeBytes(dir.path()), 0);
    // The helpers tell a failure in different ways: 0 free bytes, no value for the user's free
    // bytes, a sector size of 512 and a cluster size of 0. A caller that divides by the cluster
    // size has to rule out 0 first.
    EXPECT_EQ(GetDiskFreeBytes("relative"), 0);
    EXPECT_TRUE(GetDiskTotalBytes(dir.path()).has_value());
    EXPECT_FALSE(GetDiskUserFreeBytes("").has_value());
    EXPECT_EQ(GetSectorSize("no/such/drive"), 512);
    EXPECT_GT(GetSectorSize(dir.path()), 0);
    EXPECT_GT(GetClusterSize(dir.path()), 0);
    EXPECT_EQ(GetClusterSize(""), 0);
}

TEST(Disks, DriveKindFromMount)
{
    // The kind comes from the mount's texts and flag alone, so no such drives are needed. The flag
    // does not decide by itself: mmcblk0p1 is removable without it, and sr0 is a CD-ROM although
    // it is set.
    const struct {
        const char* device;
        const char* fs;
        bool removable;
        int kind;
    } cases[] = {
        {"/dev/sda1", "ext4", false, DriveFixed},
        {"/dev/sdb1", "vfat", true, DriveRemovable},
        {"/dev/mmcblk0p1", "exfat", false, DriveRemovable},
        {"/dev/sr0", "iso9660", true, DriveCdRom},
        {"/dev/loop0", "udf", false, DriveCdRom},
        {"server:/export", "nfs4", false, DriveNetwork},
        {"//server/share", "cifs", false, DriveNetwork},
        {"tmpfs", "tmpfs", false, DriveRamDisk},
        {"overlay", "overlay", false, DriveFixed},
        {"", "", false, DriveUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(DriveKindOf(c.device, c.fs, c.removable), c.kind);
    }
    // The device path matters to the name here: the same kind is a floppy disk for fd0 and a
    // removable disk for sdb1.
    EXPECT_EQ(DriveKindName(DriveRemovable, "/dev/fd0"), "フロッピー ディスク");
    EXPECT_EQ(DriveKindName(DriveRemovable, "/dev/sdb1"), "リムーバブル ディスク");
    EXPECT_EQ(DriveKindName(DriveFixed), "ハード ディスク");
    EXPECT_EQ(DriveKindName(DriveNetwork), "ネットワーク ドライブ");
    EXPECT_EQ(DriveKindName(DriveCdRom), "CD-ROM");
    EXPECT_EQ(DriveKindName(DriveRamDisk), "RAM ディスク");
    EXPECT_EQ(DriveKindName(DriveUnknown), "(不明)");
}

TEST(Files, TypeNameShortPathAndTempNames)
{
    EXPECT_EQ(GetFileTypeName("/no/such/x.dwg"), "dwg ファイル");
    EXPECT_EQ(ShortPathOf("/a b/c"), "/a b/c");

    EXPECT_TRUE(GetTempFolder().endsWith('/'));
    // The call makes the file as well as the name, so both files are removed below.
    const QString a = GetTempFileName(260, "obx", 7);
    const QString b = GetTempFileName(260, "obx", 7);
    EXPECT_NE(a, b); // a fixed unique number must not give a predictable, shared name
    EXPECT_TRUE(FileExists(a));
    EXPECT_TRUE(FileNameOf(a).startsWith("obx"));
    EXPECT_TRUE(a.endsWith(".tmp"));
    QFile::remove(a);
    QFile::remove(b);

    QTemporaryDir dir;
    // The slash in the prefix must not lead into a subfolder: the file lies directly in dir and
    // goes with it.
    const QString in = GetTempFileNameIn(" " + dir.path() + " ", 260, "p/q");
    EXPECT_EQ(QFileInfo(in).absolutePath(), dir.path());
    // A folder that is missing is replaced by the system's temporary folder, so this file outlives
    // dir unless removed.
    const QString elsewhere = GetTempFileNameIn(dir.filePath("missing"), 260, "ob");
    EXPECT_EQ(QFileInfo(elsewhere).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QFile::remove(elsewhere);
}

TEST(Files, SetFileTimesChangesOnlyTheTimesGiven)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("t.dat");
    touch(file);
    QDateTime created, accessed, written;
    ASSERT_TRUE(GetFileTimes(file, &created, &accessed, &written));
    const QDateTime newWritten(QDate(2001, 2, 3), QTime(4, 5, 6));
    // An invalid QDateTime means that this time is left alone.
    ASSERT_TRUE(SetFileTimes(file, QDateTime(), QDateTime(), newWritten));
    QDateTime c2, a2, w2;
    ASSERT_TRUE(GetFileTimes(file, &c2, &a2, &w2));
    EXPECT_EQ(w2, newWritten);
    EXPECT_EQ(a2, accessed);
    EXPECT_EQ(w2.time().msec(), 0);

    QDateTime untouched = newWritten;
    // On failure the caller's value stays as it was, and nullptr stands for a time not wanted.
    EXPECT_FALSE(GetFileTimes(dir.filePath("missing"), nullptr, nullptr, &untouched));
    EXPECT_EQ(untouched, newWritten);
    EXPECT_FALSE(SetFileTimes(dir.filePath("missing"), QDateTime(), QDateTime(), newWritten));
}
