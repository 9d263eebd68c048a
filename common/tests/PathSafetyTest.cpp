/*
 * Checks the guards that keep names and paths from leading out of a folder, on real files and
 * links in temporary folders. Where a link has to lead out, a second temporary folder holds its
 * target. A refusal is an empty string, so the tests compare plain texts. The last test puts one
 * table through both FolderPaths and PathInsideFolder, which must give the same answer for each
 * path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "basPathSafety.h"

using namespace ob;

TEST(PathSafetyTest, SingleNamesAndChildPaths)
{
    for (const char* ok : {"a.txt", "工事.dt", ".hidden", "a b"})
        EXPECT_TRUE(IsSingleFileName(QString::fromUtf8(ok))) << ok;
    // The NUL is appended as a QChar because inside a literal it would end the text early. 0x1F is
    // the last control character below the space, and 0x7F is the one just above the printable
    // ASCII range.
    for (QString bad : {QString(), QString("."), QString(".."), QString("a/b"), QString("a\\b"), QString("/etc"),
                        QString("a") + QChar(0), QString("p\nnl.jpg"), QString("a\rb"), QString("\tx"),
                        QString("del") + QChar(0x7F), QString("x") + QChar(0x1F)})
        EXPECT_FALSE(IsSingleFileName(bad)) << bad.toStdString();

    QTemporaryDir dir, outside;
    QDir().mkpath(dir.filePath("p"));
    const QString folder = dir.filePath("p");
    EXPECT_EQ(ChildPath(folder, "new.txt"), folder + "/new.txt");
    EXPECT_EQ(ChildPath(folder, "../x"), "");
    // QFile::link takes the target first, then the link's name. Were the link not made, ChildPath
    // would give the path as it does for new.txt, so the check below would fail rather than pass
    // unnoticed.
    QFile::link(outside.path(), folder + "/escape");
    EXPECT_EQ(ChildPath(folder, "escape"), ""); // a link that leads out of the folder
    QFile(folder + "/inside").open(QIODevice::WriteOnly);
    QFile::link(folder + "/inside", folder + "/alias");
    // A link that stays inside comes back under its own name, where PathInsideFolder gives the
    // path of its target.
    EXPECT_EQ(ChildPath(folder, "alias"), folder + "/alias");
}

TEST(PathSafetyTest, CaseInsensitiveLookup)
{
    QTemporaryDir dir;
    for (const char* n : {"PHOTO", "b.JPG", "A.jpg"})
        QFile(dir.filePath(n)).open(QIODevice::WriteOnly);
    // The answer is the spelling on disk, not the one asked for: B.jpg finds b.JPG.
    EXPECT_EQ(FindNameNoCase(dir.path(), "photo"), "PHOTO");
    EXPECT_EQ(FindNameNoCase(dir.path(), "B.jpg"), "b.JPG");
    EXPECT_EQ(FindNameNoCase(dir.path(), "A.jpg"), "A.jpg");
    EXPECT_EQ(FindNameNoCase(dir.path(), "none"), "");
    EXPECT_EQ(FindNameNoCase(dir.path(), "../PHOTO"), "");
}

TEST(PathSafetyTest, PathsNamedByFilesMustLieInsideTheFolder)
{
    QTemporaryDir dir, outside;
    const QString root = dir.filePath("project");
    QDir().mkpath(root + "/MEET/ORG");
    QFile(root + "/MEET/ORG/a.pdf").open(QIODevice::WriteOnly);
    QFile(outside.filePath("secret.txt")).open(QIODevice::WriteOnly);
    QFile::link(outside.filePath("secret.txt"), root + "/MEET/ORG/link.pdf");
    QFile::link(root + "/MEET/ORG/a.pdf", root + "/alias.pdf");

    // The temporary folder may itself be reached through a link, and PathInsideFolder answers with
    // resolved paths, so the expected path is resolved too.
    const QString real = QFileInfo(root + "/MEET/ORG/a.pdf").canonicalFilePath();
    EXPECT_EQ(PathInsideFolder(root, root + "/MEET/ORG/a.pdf"), real);
    EXPECT_EQ(PathInsideFolder(root, root + "/MEET/../MEET/ORG/a.pdf"), real);
    EXPECT_EQ(PathInsideFolder(root, root + "/alias.pdf"), real);                 // a link that stays inside
    EXPECT_EQ(PathInsideFolder(root, root + "/MEET/ORG/link.pdf"), "");           // a link that leads out
    EXPECT_EQ(PathInsideFolder(root, outside.filePath("secret.txt")), "");
    EXPECT_EQ(PathInsideFolder(root, root + "/../" + QFileInfo(outside.path()).fileName()), "");
    EXPECT_EQ(PathInsideFolder(root, "MEET/ORG/a.pdf"), "");                      // relative
    EXPECT_EQ(PathInsideFolder(root, root + "/MEET/ORG/missing.pdf"), "");
    EXPECT_EQ(PathInsideFolder(root, root), "");
    EXPECT_EQ(PathInsideFolder("", root + "/MEET/ORG/a.pdf"), "");
}

TEST(PathSafetyTest, FolderPathsGiveTheAnswersOfPathInsideFolder)
{
    QTemporaryDir dir, outside;
    const QString root = dir.filePath("project");
    QDir().mkpath(root + "/MEET/ORG");
    QDir().mkpath(root + "/PLAN/ORG");
    for (const char* name : {"/MEET/ORG/a.pdf", "/MEET/ORG/b.pdf", "/PLAN/ORG/c.pdf"})
        QFile(root + name).open(QIODevice::WriteOnly);
    QFile(outside.filePath("secret.txt")).open(QIODevice::WriteOnly);
    QFile::link(outside.filePath("secret.txt"), root + "/MEET/ORG/link.pdf");
    QFile::link(root + "/MEET/ORG/a.pdf", root + "/MEET/ORG/alias.pdf");
    // secret.txt does exist behind this link to a folder, so out/secret.txt is refused for where
    // it leads and not as a missing file.
    QFile::link(outside.path(), root + "/MEET/out");

    const QString real = QFileInfo(root).canonicalFilePath();
    // In this order, so that paths of one folder follow each other and a
    // link comes after a plain file of its folder.
    const std::pair<QString, QString> cases[] = {
        {root + "/MEET/ORG/a.pdf", real + "/MEET/ORG/a.pdf"},
        {root + "/MEET/ORG/b.pdf", real + "/MEET/ORG/b.pdf"},
        {root + "/MEET/ORG/alias.pdf", real + "/MEET/ORG/a.pdf"},
        {root + "/MEET/ORG/link.pdf", ""},
        {root + "/MEET/ORG/missing.pdf", ""},
        {root + "/MEET/ORG/", real + "/MEET/ORG"},
        {root + "/MEET/ORG/.", real + "/MEET/ORG"},
        {root + "/MEET/ORG/..", real + "/MEET"},
        {root + "/MEET/../MEET/ORG/a.pdf", real + "/MEET/ORG/a.pdf"},
        {root + "/PLAN/ORG/c.pdf", real + "/PLAN/ORG/c.pdf"},
        {root + "/MEET/out/secret.txt", ""},
        {root + "/MISSING/a.pdf", ""},
        {outside.filePath("secret.txt"), ""},
        {"MEET/ORG/a.pdf", ""},
        {root, ""},
        {"", ""},
    };
    // One object takes all the rows in turn, so anything it keeps from one path is met by the
    // next, while PathInsideFolder is given the root anew each time.
    FolderPaths paths(root);
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(paths.inside(path), expected) << path.toStdString();
        EXPECT_EQ(PathInsideFolder(root, path), expected) << path.toStdString();
    }
    EXPECT_EQ(FolderPaths("").inside(root + "/MEET/ORG/a.pdf"), "");
}
