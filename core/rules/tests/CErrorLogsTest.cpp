#include <gtest/gtest.h>

#include "rules/CErrorLogs.h"
#include "rules/basXMLString.h"

using namespace ob;

TEST(CErrorLogs, AddErrorFlagsOneFindingPerBitInOrder)
{
    CErrorLogs logs;
    logs.AddErrorFlags(9, 2, 7, 0);
    EXPECT_EQ(logs.Count(), 0);
    logs.AddErrorFlags(9, 2, 7, 0x1000000); // above the last bit: nothing
    EXPECT_EQ(logs.Count(), 0);

    logs.AddErrorFlags(9, 2, 7, 0x801);
    ASSERT_EQ(logs.Count(), 2);
    const int types[] = {1, 0x800};
    for (int i = 1; i <= 2; ++i) {
        const auto log = logs.Item(i);
        EXPECT_EQ(log->ErrType, types[i - 1]);
        EXPECT_EQ(log->ErrMessage, basXMLString::GetErrorMessage(types[i - 1]));
        EXPECT_EQ(log->ErrTagID, 9);
        EXPECT_EQ(log->ErrSubTagID, 2);
        EXPECT_EQ(log->ErrInfoID, 7);
        EXPECT_EQ(log->ErrSubInfoID, 0);
        EXPECT_TRUE(log->ErrCustomMessage.isEmpty());
    }

    logs.Clear();
    logs.AddErrorFlags(1, 0, 0, 0x800000 | 0x80008);
    ASSERT_EQ(logs.Count(), 3);
    EXPECT_EQ(logs.Item(1)->ErrType, 8);
    EXPECT_EQ(logs.Item(2)->ErrType, 0x80000);
    EXPECT_EQ(logs.Item(3)->ErrType, 0x800000);
}

TEST(CErrorLogs, RemoveItemAndSharedRecords)
{
    CErrorLogs logs;
    logs.Add(1, 0, 0, 99, u"a"_qs);
    auto second = logs.Add(2, 0, 0, 99, u"b"_qs);
    logs.Add(3, 0, 0, 99, u"c"_qs);
    logs.Remove(1);
    EXPECT_EQ(logs.Count(), 2);
    EXPECT_EQ(logs.Item(1), second);
    EXPECT_THROW(logs.Item(0), std::out_of_range);
    EXPECT_THROW(logs.Item(3), std::out_of_range);
    EXPECT_THROW(logs.Remove(5), std::out_of_range);

    // A record handed out is the stored one: changes show in the collection.
    auto r = logs.Add(0, 0, 0, 0, QString());
    r->ErrType = 99;
    r->ErrCustomMessage = u"独自の指摘"_qs;
    r->ErrMessage = u"標準の指摘"_qs;
    EXPECT_EQ(logs.Item(3)->DisplayMessage(), u"独自の指摘"_qs);
    r->ErrType = 5;
    EXPECT_EQ(logs.Item(3)->DisplayMessage(), u"標準の指摘"_qs);

    int n = 0;
    for (const auto& log : logs)
        n += log != nullptr;
    EXPECT_EQ(n, 3);
}

TEST(CErrorLogs, FindingCategoryOfTags)
{
    const std::pair<int, int> rows[] = {{1, 1}, {8, 8}, {9, 1}, {17, 1}, {18, 2}, {21, 2}, {22, 3}, {24, 3},
                                        {25, 4}, {27, 4}, {28, 5}, {31, 5}, {32, 6}, {35, 6}, {36, 0}, {37, 7},
                                        {40, 7}, {41, 8}, {43, 8}, {44, 0}, {0, 0}};
    for (const auto& [tag, category] : rows)
        EXPECT_EQ(categoryOfTag(tag), category) << tag;
}
