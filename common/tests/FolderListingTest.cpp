// The one listing door: a folder that cannot be opened, or whose listing
// breaks off at any entry, answers "could not list" with why, never an empty
// or a shorter list; a folder that holds nothing answers an empty list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// Two listings of one held folder at once (the second begun while the
// first is part-way) each give the whole folder: each reads through a
// descriptor of its own, never one whose position the other moves. The
// folder holds more names than one read of the kernel's gives.
TEST_F(FolderListingTest, TwoListingsOfOneHeldFolderAtOnceEachGiveEveryName)
{
    const QString big = dir.path() + QStringLiteral("/BIG");
    QDir().mkpath(big);
    constexpr int kNames = 3000;
    for (int i = 0; i < kNames; ++i) {
        QFile f(big + QStringLiteral("/a-long-name-so-that-one-read-holds-few-%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int held = ::open(QFile::encodeName(big).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    int reads = 0;
    std::optional<QList<FolderEntry>> inner;
    SetListingSeam([&](ListingStep step, const QString& shown) {
        // Midway through the first listing, and again near its end.
        if (step == ListingStep::Read && shown == QLatin1String("first") && (++reads == 10 || reads == 2990))
            inner = ListFolderAt(held, QStringLiteral("second"));
        return 0;
    });
    const std::optional<QList<FolderEntry>> outer = ListFolderAt(held, QStringLiteral("first"));
    SetListingSeam({});
    ::close(held);
    ASSERT_TRUE(outer.has_value());
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(outer->size(), kNames);
    EXPECT_EQ(inner->size(), kNames);
}

} // namespace
} // namespace ob
