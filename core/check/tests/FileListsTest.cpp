// The check's file list and the drawing records: keys, null answers, layers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "check/files/CFiles.h"
#include "check/records/DrawingRecords.h"

using namespace ob;

TEST(FileListsTest, FileNamesAreKeysUnlessEmpty)
{
    check::CFiles files;
    const auto a = files.Add(QStringLiteral("/p/A.PDF"), 1, 10);
    // A name already in the list throws here, while the drawing records below answer a repeated
    // number with null.
    EXPECT_THROW(files.Add(QStringLiteral("/p/A.PDF"), 1, 10), std::invalid_argument);
    // An empty name is no key, so it can be added twice; the IDs 7 and 8 tell the two entries
    // apart.
    files.Add(QString(), 0, 0)->FileID = 7;
    files.Add(QString(), 0, 0)->FileID = 8;
    EXPECT_EQ(files.Count(), 3);
    EXPECT_EQ(files.Item(QStringLiteral("/p/A.PDF")), a);
    // Numbers start at 1 in order of adding: the PDF is 1, the unnamed files 2 and 3, so 4 gives
    // null.
    EXPECT_EQ(files.Item(3)->FileID, 8);
    EXPECT_EQ(files.Item(4), nullptr);
    files.Clear();
    EXPECT_EQ(files.Count(), 0);
}

TEST(FileListsTest, DrawingRecordsByNumberAndKey)
{
    CDrawingSInfos infos;
    for (int id : {1, 2, 3})
        ASSERT_NE(infos.Add(id), nullptr);
    EXPECT_EQ(infos.Add(3), nullptr);
    EXPECT_EQ(infos.Count(), 3);
    EXPECT_EQ(infos.Item(QStringLiteral("K2")), infos.Item(2));
    EXPECT_EQ(infos.Item(2)->ZumenID, 2);
    EXPECT_EQ(infos.Item(2)->Key, QStringLiteral("K2"));
    EXPECT_EQ(infos.Item(QStringLiteral("K9")), nullptr);
    // Removing an absent key or number must neither throw nor drop another record.
    infos.Remove(QStringLiteral("K9"));
    infos.Remove(9);
    EXPECT_EQ(infos.Count(), 3);

    const auto rec = infos.Item(1);
    EXPECT_FALSE(rec->HasLayers());
    const auto layers = rec->Layers();
    EXPECT_EQ(layers->Count(), 0);
    EXPECT_EQ(rec->Layers(), layers);
    const auto layer = layers->Add(1);
    // Keys are unique only within their own list: drawing record 1 has K1 too.
    EXPECT_EQ(layer->Key, QStringLiteral("K1"));
    EXPECT_EQ(layer->LayerID, 1);
    EXPECT_EQ(layers->Add(1), nullptr);
}
