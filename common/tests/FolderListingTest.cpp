// The one listing door: a folder that cannot be opened, or whose listing
// breaks off at any entry, answers "could not list" with why, never an empty
// or a shorter list; a folder that holds nothing answers an empty list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include "FolderListing.h"

namespace ob {
namespace {

class FolderListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/PIC");
        QDir().mkpath(folder);
        for (const char* name : {"P0000002.JPG", "P0000001.JPG", ".hidden"}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { SetListingSeam({}); }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(FolderListingTest, ListsEveryNameSortedAndAnEmptyFolderAsEmpty)
{
    int error = -1;
    EXPECT_EQ(ListFolderNames(folder, &error), (QStringList{".hidden", "P0000001.JPG", "P0000002.JPG"}));
    EXPECT_EQ(error, -1);
    QDir().mkpath(dir.path() + QStringLiteral("/empty"));
    EXPECT_EQ(ListFolderNames(dir.path() + QStringLiteral("/empty")), QStringList());
    EXPECT_EQ(ListFolderNames(dir.path() + QStringLiteral("/none"), &error), std::nullopt);
    EXPECT_EQ(error, ENOENT);
}

// Each step of the listing failing in turn: the opening, then the read of
// each entry and of the end.
TEST_F(FolderListingTest, AListingThatFailsAtAnyStepIsNoListing)
{
    for (int failAt = 0; failAt <= 4; ++failAt) {
        SCOPED_TRACE(failAt);
        int step = 0;
        SetListingSeam([&](ListingStep kind, const QString& shown) {
            EXPECT_EQ(shown, folder);
            EXPECT_EQ(kind == ListingStep::Open, step == 0);
            return step++ == failAt ? (failAt == 0 ? EACCES : EIO) : 0;
        });
        int error = 0;
        EXPECT_EQ(ListFolder(folder, &error), std::nullopt);
        EXPECT_EQ(error, failAt == 0 ? EACCES : EIO);
    }
    EXPECT_EQ(UnlistedFolderText(QStringLiteral("/d/PHOTO/PIC"), EACCES),
              QStringLiteral("フォルダ '/d/PHOTO/PIC' の中を読めませんでした。アクセスが拒否されました。"));
    EXPECT_EQ(UnlistedFolderText(QStringLiteral("/d/PHOTO"), EIO),
              QStringLiteral("フォルダ '/d/PHOTO' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"));
}

} // namespace
} // namespace ob
