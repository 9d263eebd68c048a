// The files a replace or a new project takes over from the data file's PHOTO.
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"

namespace ob::test {
namespace {

TEST(ListDataFiles, ThumbnailFoldersAndDotEntriesStayBehindTheRestSorted)
{
    QTemporaryDir dir;
    const QString photo = dir.path() + QStringLiteral("/PHOTO");
    for (const char* file : {"PIC/P2.JPG", "PIC/P1.JPG", "PIC/picm/P1.JPG", "PIC/PICS/P1.JPG", "FIG/deep/a/PiCm/x.JPG",
                             "FIG/deep/a/PICSX/y.JPG", "DRA/D1.JPG", "DRA/.hidden", ".dot/f.JPG", "top.txt"})
        WriteFile(photo + QLatin1Char('/') + QLatin1String(file));

    QStringList relative;
    for (const QString& path : photo::ListDataFiles(photo))
        relative << QDir(photo).relativeFilePath(path);
    // Each folder's files first, then its sub-folders in name order.
    EXPECT_EQ(relative, (QStringList{"top.txt", "DRA/D1.JPG", "FIG/deep/a/PICSX/y.JPG", "PIC/P1.JPG", "PIC/P2.JPG"}));
}

// A link counts as the add takes it: one to a file inside the folder is
// listed, one that leads outside is left out and named.
TEST(ListDataFiles, LinksLeadingOutsideAreRefusedAndNamed)
{
    QTemporaryDir dir;
    const QString photo = dir.path() + QStringLiteral("/PHOTO");
    WriteFile(photo + QStringLiteral("/PIC/P1.JPG"));
    WriteFile(dir.path() + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(QFile::link(photo + QStringLiteral("/PIC/P1.JPG"), photo + QStringLiteral("/PIC/inside.JPG")));
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/secret.txt"), photo + QStringLiteral("/PIC/outside.JPG")));

    QStringList refused;
    QStringList relative;
    for (const QString& path : photo::ListDataFiles(photo, &refused))
        relative << QDir(photo).relativeFilePath(path);
    EXPECT_EQ(relative, (QStringList{"PIC/P1.JPG", "PIC/inside.JPG"}));
    EXPECT_EQ(refused, QStringList{photo + QStringLiteral("/PIC/outside.JPG")});
}

} // namespace
} // namespace ob::test
