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
    for (QString bad : {QString(), QString("."), QString(".."), QString("a/b"), QString("a\\b"), QString("/etc"),
                        QString("a") + QChar(0), QString("p\nnl.jpg"), QString("a\rb"), QString("\tx"),
                        QString("del") + QChar(0x7F), QString("x") + QChar(0x1F)})
        EXPECT_FALSE(IsSingleFileName(bad)) << bad.toStdString();

    QTemporaryDir dir, outside;
    QDir().mkpath(dir.filePath("p"));
    const QString folder = dir.filePath("p");
    EXPECT_EQ(ChildPath(folder, "new.txt"), folder + "/new.txt");
    EXPECT_EQ(ChildPath(folder, "../x"), "");
    QFile::link(outside.path(), folder + "/escape");
    EXPECT_EQ(ChildPath(folder, "escape"), ""); // a link that leads out of the folder
    QFile(folder + "/inside").open(QIODevice::WriteOnly);
    QFile::link(folder + "/inside", folder + "/alias");
    EXPECT_EQ(ChildPath(folder, "alias"), folder + "/alias");
}

TEST(PathSafetyTest, CaseInsensitiveLookupAndSortedListing)
{
    QTemporaryDir dir;
    for (const char* n : {"PHOTO", "b.JPG", "A.jpg"})
        QFile(dir.filePath(n)).open(QIODevice::WriteOnly);
    EXPECT_EQ(FindNameNoCase(dir.path(), "photo"), "PHOTO");
    EXPECT_EQ(FindNameNoCase(dir.path(), "B.jpg"), "b.JPG");
    EXPECT_EQ(FindNameNoCase(dir.path(), "A.jpg"), "A.jpg");
    EXPECT_EQ(FindNameNoCase(dir.path(), "none"), "");
    EXPECT_EQ(FindNameNoCase(dir.path(), "../PHOTO"), "");
    EXPECT_EQ(SortedEntries(dir.path()), (QStringList{"A.jpg", "PHOTO", "b.JPG"}));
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
