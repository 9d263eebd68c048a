// The design-services editors' address, field-code and keyword lists as rows:
// each address with its own code, jurisdictions, duplicates, the older form's fixed
// grids, edits and deletions.
#include <gtest/gtest.h>

#include "gyomu/GyomuLists.h"

using namespace ob::mgmtinfo;

namespace {

using Rows = QVector<TextPair>;

// Marks each conversion so a test sees which DataID a value went through.
QString tagged(const QString& text, int dataId)
{
    return QStringLiteral("%1#%2").arg(text).arg(dataId);
}

} // namespace

TEST(GyomuLists, AddressRowsKeepOneCodePerRun)
{
    struct Case {
        const char* what;
        Rows before;
        QString code, address;
        Rows after;
        int row;
    };
    const Case cases[] = {
        {"first row of an empty grid", {{}, {}}, "13101", "千代田区", {{"13101", "千代田区"}, {}}, 0},
        // Every row keeps its own code; the grid shows a run's code once.
        {"same code as the last coded row: kept", {{"13101", "千代田区"}, {}}, "13101", "丸の内",
         {{"13101", "千代田区"}, {"13101", "丸の内"}}, 1},
        {"a full grid grows", {{"13101", "a"}, {"13101", "b"}}, "13102", "c",
         {{"13101", "a"}, {"13101", "b"}, {"13102", "c"}}, 2},
        {"a gap between filled rows is filled", {{"13101", "a"}, {}, {"13102", "b"}}, "13101", "c",
         {{"13101", "a"}, {"13101", "c"}, {"13102", "b"}}, 1},
        {"case counts", {{"ab123", "a"}, {}}, "AB123", "b", {{"ab123", "a"}, {"AB123", "b"}}, 1},
        {"a gap under another code keeps the code", {{"13101", "a"}, {}, {"13102", "b"}}, "13102", "c",
         {{"13101", "a"}, {"13102", "c"}, {"13102", "b"}}, 1},
        {"a gap at the top keeps the code", {{}, {"13101", "a"}}, "13101", "b", {{"13101", "b"}, {"13101", "a"}}, 0},
        // A run's row whose address was cleared shows nothing: it is filled,
        // and the run's next row, now under another code, shows its own.
        {"a run's row without its address is filled", {{"13101", "a"}, {"13101", ""}, {"13101", "b"}}, "13102", "c",
         {{"13101", "a"}, {"13102", "c"}, {"13101", "b"}}, 1},
        {"a name left without a code is no gap", {{"13101", "a"}, {"", "b"}}, "13102", "c",
         {{"13101", "a"}, {"", "b"}, {"13102", "c"}}, 2},
        {"a place without a code under a coded row stays without one", {{"13101", "a"}, {}}, "", "b",
         {{"13101", "a"}, {"", "b"}}, 1},
    };
    for (const Case& c : cases) {
        Rows rows = c.before;
        EXPECT_EQ(AddAddressRow(rows, c.code, c.address), c.row) << c.what;
        EXPECT_EQ(rows, c.after) << c.what;
    }
}

TEST(GyomuLists, PickedAddressesAndStartPoint)
{
    // A jurisdiction's codes each get a row, converted; the name only on the first.
    Rows rows{{}, {}};
    EXPECT_EQ(AddPickedAddress(rows, "13101,13102,13103", "東京国道事務所管内", GyomuEdition::Newer, tagged), 2);
    EXPECT_EQ(rows, (Rows{{"13101#14", "東京国道事務所管内"}, {"13102#14", ""}, {"13103#14", ""}}));
    // The older edition's address-code rule; a single code goes in as returned.
    Rows older{{}, {}};
    AddPickedAddress(older, "13101,13102", "x", GyomuEdition::Older, tagged);
    EXPECT_EQ(older.at(1).first, "13102#17");
    EXPECT_EQ(AddPickedAddress(older, "13000", "東京都", GyomuEdition::Older, tagged), 2);
    EXPECT_EQ(older.at(2), (TextPair{"13000", "東京都"}));
    // The same pair twice: two rows, each with the code.
    Rows twice{{}, {}};
    AddPickedAddress(twice, "13101", "千代田区", GyomuEdition::Newer, tagged);
    AddPickedAddress(twice, "13101", "千代田区", GyomuEdition::Newer, tagged);
    EXPECT_EQ(twice, (Rows{{"13101", "千代田区"}, {"13101", "千代田区"}}));

    // The picker starts from the last row with both cells set.
    EXPECT_EQ(AddressStartPoint({{"13101", "a"}, {"", "b"}, {"13102", ""}}), (TextPair{"13101", "a"}));
    EXPECT_EQ(AddressStartPoint({{}, {"", "b"}}), TextPair());
}

TEST(GyomuLists, FieldCodesAndKeywordsSkipDuplicatesAndOlderGridsDrop)
{
    // Newer: duplicates ignored (case counts), first empty row, then growth.
    QStringList codes{"0111011", "", ""};
    EXPECT_EQ(AddFieldCode(codes, "0111011", GyomuEdition::Newer), -1);
    EXPECT_EQ(AddFieldCode(codes, "0111012", GyomuEdition::Newer), 1);
    EXPECT_EQ(AddFieldCode(codes, "0111013", GyomuEdition::Newer), 2);
    EXPECT_EQ(AddFieldCode(codes, "0111014", GyomuEdition::Newer), 3);
    EXPECT_EQ(codes.size(), 4);
    QStringList words{"River", "", "", "", ""};
    EXPECT_EQ(AddKeyword(words, "river", GyomuEdition::Newer), 1);
    EXPECT_EQ(AddKeyword(words, "River", GyomuEdition::Newer), -1);

    // Older: 3 and 5 rows; a fourth code or a sixth keyword is dropped.
    QStringList older{"a", "", "c"};
    EXPECT_EQ(AddFieldCode(older, "b", GyomuEdition::Older), 1);
    EXPECT_EQ(AddFieldCode(older, "d", GyomuEdition::Older), -1);
    EXPECT_EQ(older, (QStringList{"a", "b", "c"}));
    QStringList olderWords{"1", "2", "3", "4", "5"};
    EXPECT_EQ(AddKeyword(olderWords, "6", GyomuEdition::Older), -1);
    EXPECT_EQ(olderWords.size(), 5);
    // Rows kept beyond the shown ones (stored earlier) are neither searched nor filled.
    QStringList kept{"a", "b", "c", "", "e"};
    EXPECT_EQ(AddFieldCode(kept, "e", GyomuEdition::Older), -1);
    EXPECT_EQ(kept, (QStringList{"a", "b", "c", "", "e"}));
    // A list shorter than its grid fills the grid's rows.
    QStringList shortList{"a"};
    EXPECT_EQ(AddKeyword(shortList, "b", GyomuEdition::Older), 1);
}

TEST(GyomuLists, EditAndDeleteRowsAndMessages)
{
    QStringList words{"a", "", "", "", ""};
    EXPECT_TRUE(DeleteListRow(words, 0, GyomuList::Keyword));
    EXPECT_EQ(words, QStringList(5));
    QStringList codes{"a", "b", "c", "d"};
    EXPECT_TRUE(DeleteListRow(codes, 3, GyomuList::FieldCode));
    EXPECT_EQ(codes, (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(DeleteListRow(codes, 0, GyomuList::FieldCode));
    EXPECT_EQ(codes, (QStringList{"b", "c", ""}));
    for (int outside : {-1, 3})
        EXPECT_FALSE(DeleteListRow(codes, outside, GyomuList::FieldCode)) << outside;

    Rows addr{{"13101", "a"}, {"", "b"}};
    EXPECT_TRUE(DeleteAddressRow(addr, 0));
    EXPECT_EQ(addr, (Rows{{"", "b"}, {}}));
    EXPECT_FALSE(DeleteAddressRow(addr, 2));

    // An edit replaces the row as chosen, duplicates and all.
    EXPECT_TRUE(EditListRow(codes, 2, "b"));
    EXPECT_EQ(codes, (QStringList{"b", "c", "b"}));
    EXPECT_FALSE(EditListRow(codes, 3, "x"));
    EXPECT_TRUE(EditAddressRow(addr, 1, "13101", "c"));
    EXPECT_EQ(addr.at(1), (TextPair{"13101", "c"}));

    EXPECT_EQ(GyomuEditNoRowMessage(GyomuList::Address), "編集したい行を選択してください。");
    EXPECT_EQ(GyomuEditNoRowMessage(GyomuList::Keyword), "行を選択してください。");
    EXPECT_EQ(GyomuDeleteNoRowMessage(), "削除したい行を選択してください。");
}
