/*
 * Covers the building blocks beneath an export run: which stored names and paths are accepted, the
 * order of the tree walk, the copying of one file, and when output is split over media. The path
 * and tree tests work on strings and nodes in memory, and the copy test uses real files in a
 * temporary folder. The division test replaces the process-wide disk service with a fake and has
 * to put it back at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utime.h>

#include "mdlFileCopy.h"
#include "mdlXMLExport.h"

using namespace ob;

TEST(ExportPaths, StoredNamesAreSingleNamesInsideTheirFolder)
{
    struct Row {
        const char* name;
        bool single;
    };
    // Both kinds of slash count as separators on every platform, so a backslash name that is legal
    // on Linux is still refused.
    for (const Row& r : {Row{"a.p21", true}, Row{"平面図.p21", true}, Row{"", false}, Row{".", false},
                         Row{"..", false}, Row{"a/b", false}, Row{"a\\b", false}, Row{"..\\x", false}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IsSingleName(QString::fromUtf8(r.name)), r.single);
    }
    // Built from a QChar because a char literal would end at the zero and test only "a".
    EXPECT_FALSE(IsSingleName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));

    EXPECT_TRUE(IsDeliverablePath(QStringLiteral("/DRAWINGS/SUB/A.P21")));
    EXPECT_FALSE(IsDeliverablePath(QStringLiteral("DRAWINGS/A.P21")));
    EXPECT_FALSE(IsDeliverablePath(QStringLiteral("/DRAWINGS/../../etc/passwd")));
    EXPECT_FALSE(IsDeliverablePath(QStringLiteral("/DRAWINGS//A.P21")));
    EXPECT_FALSE(IsDeliverablePath(QStringLiteral("/DRAWINGS/a\\..\\b")));

    EXPECT_TRUE(IsInsideFolder(QStringLiteral("/p/DRAWINGS/a"), QStringLiteral("/p")));
    EXPECT_TRUE(IsInsideFolder(QStringLiteral("/p/DRAWINGS/a"), QStringLiteral("/p/")));
    // The path starts with "/p/" as text but resolves to /q/a, so a bare prefix comparison would
    // wrongly accept it.
    EXPECT_FALSE(IsInsideFolder(QStringLiteral("/p/../q/a"), QStringLiteral("/p")));
    // Here "/p" is a textual prefix too, but the match ends in the middle of a folder name.
    EXPECT_FALSE(IsInsideFolder(QStringLiteral("/pq/a"), QStringLiteral("/p")));
    // The folder itself does not count as being inside itself.
    EXPECT_FALSE(IsInsideFolder(QStringLiteral("/p"), QStringLiteral("/p")));
    EXPECT_FALSE(IsInsideFolder(QStringLiteral("relative/a"), QStringLiteral("/p")));
}

TEST(ExportPaths, TreeWalkIsDepthFirst)
{
    CTreeNode root;
    CTreeNode* a = root.AddChild(QStringLiteral("K1"));
    CTreeNode* a1 = a->AddChild(QStringLiteral("K2"));
    a1->AddChild(QStringLiteral("K3"));
    a->AddChild(QStringLiteral("K4"));
    root.AddChild(QStringLiteral("K5"));
    QStringList order;
    // The walk starts at K1, not at the root, and still reaches K5: it is not confined to the
    // subtree of its starting node. After K3 it climbs to K2 and takes that node's sibling K4,
    // then climbs again to K5.
    for (const CTreeNode* n = a; n; n = NextTreeNode(n))
        order << n->Key;
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("K1 K2 K3 K4 K5"));
    EXPECT_EQ(NextTreeNode(nullptr), nullptr);
    EXPECT_EQ(NextUpperSibling(&root), nullptr);
}

TEST(ExportCopy, CopiesWholeFilesUnderTheirNameOnly)
{
    QTemporaryDir dir;
    const QString src = dir.path() + QStringLiteral("/src.bin");
    {
        // The inner block closes the file, which flushes its bytes before anything copies it.
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300000, 'a'));
    }
    QFile::setPermissions(src, QFile::ReadOwner | QFile::WriteOwner);
    ::utime(QFile::encodeName(src).constData(), nullptr);
    struct stat before {};
    ::stat(QFile::encodeName(src).constData(), &before);

    const QString dst = dir.path() + QStringLiteral("/out/dst.bin");
    // The copy does not create the target's folder; the last case of this test relies on exactly
    // that.
    QDir().mkpath(dir.path() + QStringLiteral("/out"));
    ASSERT_TRUE(CopyFileSafely(src, dst).ok);
    QFile copied(dst);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(300000, 'a'));
    EXPECT_EQ(QFileInfo(dst).lastModified(), QFileInfo(src).lastModified());
    // No temporary name is left beside the target.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/out")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Through a link: the linked file's bytes and time, as a file of its own.
    const QString link = dir.path() + QStringLiteral("/link.bin");
    ASSERT_TRUE(QFile::link(src, link));
    const QString viaLink = dir.path() + QStringLiteral("/out/via-link.bin");
    ASSERT_TRUE(CopyFileSafely(link, viaLink).ok);
    // A copy made through a link must hold the bytes itself, or the deliverable would depend on a
    // file outside it.
    EXPECT_FALSE(QFileInfo(viaLink).isSymLink());
    EXPECT_EQ(QFileInfo(viaLink).size(), 300000);
    EXPECT_EQ(QFileInfo(viaLink).lastModified(), QFileInfo(src).lastModified());

    // Onto itself, onto an existing file without overwrite, from a missing
    // source, from a folder: refused, and the target is untouched.
    EXPECT_FALSE(CopyFileSafely(src, src).ok);
    // A copy that opened its target for truncation before noticing it was the source would leave
    // zero bytes here.
    EXPECT_EQ(QFileInfo(src).size(), 300000);
    EXPECT_FALSE(CopyFileSafely(src, dst, false).ok);
    EXPECT_FALSE(CopyFileSafely(dir.path() + QStringLiteral("/none"), dst).ok);
    EXPECT_FALSE(CopyFileSafely(dir.path() + QStringLiteral("/out"), dst).ok);
    // Checked after all three refusals, so none of them may have emptied or removed the earlier
    // copy.
    EXPECT_EQ(QFileInfo(dst).size(), 300000);
    // Into a folder that does not exist.
    const CopyResult missing = CopyFileSafely(src, dir.path() + QStringLiteral("/nope/dst.bin"));
    EXPECT_FALSE(missing.ok);
    // The system error number has to survive the failure so that the caller can report a cause.
    EXPECT_NE(missing.errnum, 0);
}

#include "ExportTestSupport.h"

TEST(ExportDivision, DriveTypesDecideDivision)
{
    // The test keeps its own pointer so that it can change the drive type after the fake is
    // installed.
    auto disk = std::make_shared<test::FakeDisk>();
    SetExportDisk(disk);
    struct Row {
        int type;
        bool target;  // IsDividedTarget with the user's choice
        bool output;  // IsDividedOutput without it
        bool chosen;  // IsDividedOutput with it
    };
    // Removable drives are divided even without the user's choice, fixed and network drives only
    // with it, and the other three types not even then.
    const Row rows[] = {
        {kDriveRemovable, true, true, true}, {kDriveFixed, true, false, true}, {kDriveNetwork, true, false, true},
        {kDriveCdRom, false, false, false},  {kDriveRamDisk, false, false, false}, {kDriveUnknown, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        disk->fallback.type = r.type;
        EXPECT_EQ(IsDividedTarget(true, QStringLiteral("/m")), r.target);
        EXPECT_FALSE(IsDividedTarget(false, QStringLiteral("/m")));
        EXPECT_EQ(IsDividedOutput(false, QStringLiteral("/m")), r.output);
        EXPECT_EQ(IsDividedOutput(true, QStringLiteral("/m")), r.chosen);
        // Without a folder there is nothing to divide, even for a removable drive with the choice
        // made.
        EXPECT_FALSE(IsDividedOutput(true, QString()));
    }
    // The service outlives this test, so leaving the fake in place would affect later tests in the
    // same process.
    SetExportDisk(nullptr);
}
