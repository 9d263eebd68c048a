/*
 * Checks the helpers that fill and clear the detail grid and the list view, and the lookup of the
 * project's name. Expected captions and help come from the rule table itself, so the tests follow
 * changes to its texts.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "DetailGrid.h"
#include "FieldRuleTable.h"
#include "RegisterFixture.h"
#include "mdlRuleCommon.h"

using namespace ob;

TEST(DetailGrid, RowsCarryTheFieldEntries)
{
    DetailGridModel grid;
    FillDetailGridRows(grid, 14000, {"1", "name"});
    ASSERT_EQ(grid.rows.size(), 5);
    for (int r = 0; r < 5; ++r) {
        // Entries lie ten apart, starting ten above the block: row 0 of block 14000 is 14010 and
        // row 4 is 14050.
        const int e = 14000 + 10 * (r + 1);
        EXPECT_EQ(GridRowEntry(grid, r), e);
        EXPECT_EQ(grid.rows[r].caption, FieldRuleTable::Entry(e));
        EXPECT_EQ(grid.rows[r].mark, FieldRuleTable::Entry(e + RuleMark));
        EXPECT_EQ(grid.rows[r].helpText, FieldRuleTable::Entry(e + RuleHelp));
        EXPECT_EQ(grid.rows[r].helpContext, FieldRuleTable::Entry(e + RuleHelpContext));
        EXPECT_EQ(grid.rows[r].editorKind, FieldRuleTable::Entry(e + RuleEditorKind));
    }
    EXPECT_EQ(grid.rows[1].value, "name");
    EXPECT_EQ(grid.rows[4].value, QString());   // values not given stay empty
    EXPECT_EQ(GridRowEntry(grid, 5), 0);
    EXPECT_EQ(GridRowEntry(grid, -1), 0);

    // Clearing keeps the current row as text in the tag, so row 2 leaves "2".
    grid.currentRow = 2;
    ClearDetailGrid(&grid);
    EXPECT_TRUE(grid.rows.isEmpty());
    EXPECT_EQ(grid.cols, 0);
    EXPECT_EQ(grid.tag, "2");
}

TEST(DetailGrid, ClearListViewKeepsVisibility)
{
    ListViewModel list;
    list.SetColumns({{"a", "A", 100, ColumnAlign::Left, 1}});
    list.Add("k1", "DOCUMENT");
    list.visible = false;
    ClearListView(&list);
    EXPECT_TRUE(list.columns.isEmpty());
    EXPECT_TRUE(list.Rows().isEmpty());
    EXPECT_FALSE(list.visible);
    EXPECT_EQ(list.Find("k1"), nullptr);
}

TEST(DetailGrid, KojiNameOfTheFirstRow)
{
    ob::testing::TestHost host;
    EXPECT_EQ(GetKojiName(host), QString());
    host.db.exec("INSERT INTO tKOJI (KojiName) VALUES (?)", {QStringLiteral("国道改良工事")});
    EXPECT_EQ(GetKojiName(host), QStringLiteral("国道改良工事"));
    // The row is still in the table; closing the project alone must make the name empty.
    host.open = false;
    EXPECT_EQ(GetKojiName(host), QString());
}
