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
