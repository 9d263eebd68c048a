#include <gtest/gtest.h>

#include "photo/CPicInfo2s.h"

#include <stdexcept>

using namespace ob;

TEST(CPicInfo2, NewRecordHasItsCollectionsAndFlagDefaults)
{
    CPicInfo2 r;
    ASSERT_TRUE(r.FolderNote && r.DraFiles && r.ShootNote && r.ManagedNote && r.PicInfoNote);
    EXPECT_EQ(r.FolderNote->Count(), 0);
    EXPECT_EQ(r.FlagsInputChk, 0);
    EXPECT_EQ(r.FlagsPrint1, 1);
    EXPECT_EQ(r.FlagsPrint2, 1);
    EXPECT_EQ(r.FlagsPrint3, 1);
    EXPECT_EQ(r.FlagsXMLExport, 1);
    EXPECT_EQ(r.picid, 0);
    EXPECT_TRUE(r.PicFileName.isEmpty());
}

TEST(CPicInfo2s, KeysByIdentifierAndRefusesADuplicate)
{
    CPicInfo2s photos;
    auto a = photos.Add(12);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Key, QStringLiteral("12K"));
    EXPECT_EQ(a->picid, 12);
    EXPECT_EQ(photos.Add(12), nullptr);
    auto b = photos.Add(3);
    ASSERT_TRUE(b);
    EXPECT_EQ(photos.Count(), 2);

    EXPECT_EQ(photos.Item(1), a);
    EXPECT_EQ(photos.Item(2), b);
    EXPECT_EQ(photos.Item(QStringLiteral("3K")), b);
    EXPECT_EQ(photos.Item(QStringLiteral("3k")), b);    // keys compare without case
    EXPECT_EQ(photos.Item(0), nullptr);
    EXPECT_EQ(photos.Item(3), nullptr);
    EXPECT_EQ(photos.Item(QStringLiteral("99K")), nullptr);

    photos.Remove(QStringLiteral("99K"));                // absent: ignored
    photos.Remove(7);
    EXPECT_EQ(photos.Count(), 2);
    photos.Remove(QStringLiteral("12K"));
    EXPECT_EQ(photos.Count(), 1);
    EXPECT_EQ(photos.Item(1), b);

    int seen = 0;
    for (const auto& p : photos) {
        EXPECT_EQ(p->picid, 3);
        ++seen;
    }
    EXPECT_EQ(seen, 1);
    photos.Clear();
    EXPECT_EQ(photos.Count(), 0);
}

TEST(CPicInfo2Dras, KeepsOrderAndReportsAbsentEntries)
{
    CPicInfo2Dras dras;
    auto first = dras.Add();
    first->DraFileName = QStringLiteral("D0000001.JPG");
    auto keyed = dras.Add(QStringLiteral("x"));
    keyed->DraFileName = QStringLiteral("D0000002.TIF");
    auto third = dras.Add();
    EXPECT_EQ(dras.Count(), 3);
    EXPECT_EQ(dras.Item(1), first);
    EXPECT_EQ(dras.Item(QStringLiteral("X")), keyed);
    EXPECT_EQ(dras.Item(3), third);
    EXPECT_THROW(dras.Add(QStringLiteral("x")), std::invalid_argument);
    EXPECT_THROW(dras.Item(4), std::out_of_range);
    EXPECT_THROW(dras.Item(QStringLiteral("nope")), std::out_of_range);
    EXPECT_THROW(dras.Remove(0), std::out_of_range);
    dras.Remove(QStringLiteral("x"));
    EXPECT_EQ(dras.Item(2), third);
}

TEST(CPicInfo2Lines, AddItemRemoveClear)
{
    CPicInfo2Lines lines;
    lines.Add()->Note = QStringLiteral("一行目");
    lines.Add()->Note = QStringLiteral("二行目");
    EXPECT_EQ(lines.Item(2)->Note, QStringLiteral("二行目"));
    EXPECT_THROW(lines.Item(3), std::out_of_range);
    lines.Remove(1);
    EXPECT_EQ(lines.Item(1)->Note, QStringLiteral("二行目"));
    EXPECT_THROW(lines.Remove(QStringLiteral("k")), std::out_of_range);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
}
