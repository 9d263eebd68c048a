/*
 * Exercises ListViewModel, Documents and TreeViewModel through additions, removals and rekeys, and
 * checks that a lookup by key still lands on the right entry afterwards. ListOf builds a numbered
 * list, and ExpectLookupsMatchRows compares each row's position with what IndexOf and Find give
 * for its key. That comparison is repeated after changes, because a removal shifts the rows behind
 * it and a rekey frees one key while taking another. The steps inside a test build on each other,
 * but each test starts from its own objects.
 */
#include <gtest/gtest.h>

#include "Document.h"
#include "QtPrinters.h"
#include "RegisterViews.h"

using namespace ob;

namespace {

QStringList Keys(const ListViewModel& list)
{
    QStringList keys;
    for (const ListRow& r : list.Rows())
        keys << r.key;
    return keys;
}

// Every key finds the row it names, at the position it stands in.
void ExpectLookupsMatchRows(const ListViewModel& list)
{
    for (qsizetype i = 0; i < list.Rows().size(); ++i) {
        const QString& key = list.Rows()[i].key;
        EXPECT_EQ(list.IndexOf(key), i) << key.toStdString();
        // A failed ASSERT leaves only this helper, not the calling test; it is here so that the
        // next line never dereferences null.
        ASSERT_NE(list.Find(key), nullptr) << key.toStdString();
        EXPECT_EQ(list.Find(key)->key, key);
    }
}

// Keys run from row1 to row<n>, and the name cell holds the bare number, so a row can still be
// recognised after its key has changed.
ListViewModel ListOf(int n)
{
    ListViewModel list;
    list.SetColumns({{"name", "名称", 100, ColumnAlign::Left, 1}});
    for (int i = 1; i <= n; ++i)
        list.SetCell(list.Add(QStringLiteral("row%1").arg(i), "DOCUMENT"), "name", QString::number(i));
    return list;
}

TEST(ListViewModel, LookupsFollowRemovalsAndRekeys)
{
    ListViewModel list = ListOf(6);
    list.Select("row5");
    EXPECT_TRUE(list.Remove("row2"));
    EXPECT_FALSE(list.Remove("row2"));
    // The repeated row4 and the unknown key count for nothing: the result is the number of rows
    // that went, here row4 and row5.
    EXPECT_EQ(list.Remove(QStringList{"row4", "row5", "row4", "absent"}), 2);
    EXPECT_EQ(Keys(list), (QStringList{"row1", "row3", "row6"}));
    EXPECT_TRUE(list.selectedKey.isEmpty());   // the selected row went
    EXPECT_EQ(list.IndexOf("row5"), -1);
    EXPECT_EQ(list.Find("row4"), nullptr);
    ExpectLookupsMatchRows(list);
    EXPECT_EQ(list.Cell("row6", "name"), "6");

    EXPECT_FALSE(list.Rekey("row1", "row3"));  // taken
    // row2 was freed by the removal above, and this step in turn frees row3 for the next one. Cell
    // "6" under row3 then proves that the content moved with the row.
    EXPECT_TRUE(list.Rekey("row3", "row2"));
    EXPECT_TRUE(list.Rekey("row6", "row3"));
    ExpectLookupsMatchRows(list);
    EXPECT_EQ(list.Cell("row3", "name"), "6");
    list.Add("row4", "DOCUMENT");
    ExpectLookupsMatchRows(list);
    EXPECT_EQ(list.IndexOf("row4"), 3);
}

TEST(ListViewModel, RemovingManyKeepsTheRestInOrder)
{
    ListViewModel list = ListOf(1000);
    list.Select("row999");
    QStringList doomed;
    // Takes 1, 4, 7 up to 1000, which is 334 keys. That leaves 666 rows, with row2 first and the
    // selected row999 last.
    for (int i = 1; i <= 1000; i += 3)
        doomed << QStringLiteral("row%1").arg(i);
    EXPECT_EQ(list.Remove(doomed), doomed.size());
    EXPECT_EQ(list.Rows().size(), 1000 - doomed.size());
    EXPECT_EQ(list.Rows().first().key, "row2");
    EXPECT_EQ(list.Rows().last().key, "row999");
    EXPECT_EQ(list.selectedKey, "row999");
    ExpectLookupsMatchRows(list);
    EXPECT_EQ(list.Remove(QStringList{}), 0);
}

TEST(Documents, KeysAreUniqueAndFoundAfterRemoval)
{
    Documents docs;
    EXPECT_TRUE(docs.Add("dirplan1", "一", 1));
    EXPECT_TRUE(docs.Add("dirplan2", "二", 2));
    EXPECT_FALSE(docs.Add("dirplan1", "重複"));
    EXPECT_TRUE(docs.Add("", "キーなし"));
    EXPECT_TRUE(docs.Add("", "キーなし 2"));   // documents without key are never duplicates
    EXPECT_TRUE(docs.Add("dirplan3", "三", 3));
    EXPECT_EQ(docs.Count(), 5);
    ASSERT_NE(docs.Find("dirplan2"), nullptr);
    EXPECT_EQ(docs.Find("dirplan2")->Text, "二");

    docs.Remove("dirplan1");
    EXPECT_EQ(docs.Count(), 4);
    EXPECT_EQ(docs.Find("dirplan1"), nullptr);
    ASSERT_NE(docs.Find("dirplan3"), nullptr);
    EXPECT_EQ(docs.Find("dirplan3")->ID, 3);
    // Item counts from 1, so dirplan2 moves into the first place once dirplan1 is gone.
    EXPECT_EQ(docs.Item(1).Key, "dirplan2");
    EXPECT_TRUE(docs.Add("dirplan1", "戻り"));
    EXPECT_EQ(docs.Item(docs.Count()).Text, "戻り");
}

TEST(TreeViewModel, RemoveTakesTheBranchAndRekeyKeepsThePlace)
{
    TreeViewModel tree;
    ASSERT_TRUE(tree.Add("", "plan", "施工計画書", "c", "o"));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(tree.Add("plan", QStringLiteral("dirplan%1").arg(i), QString::number(i), "c", "o"));
    ASSERT_TRUE(tree.Add("dirplan2", "child", "x", "c", "o"));
    EXPECT_FALSE(tree.Add("missing", "orphan", "x", "c", "o"));
    EXPECT_FALSE(tree.Add("plan", "dirplan1", "dup", "c", "o"));

    tree.selectedKey = "child";
    EXPECT_TRUE(tree.Remove("dirplan2"));
    EXPECT_EQ(tree.Find("child"), nullptr);
    EXPECT_TRUE(tree.selectedKey.isEmpty());   // the selected node went with its branch
    // Five nodes less dirplan2 and its child leave plan, dirplan1 and dirplan3.
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_TRUE(tree.Rekey("dirplan3", "dirplan2"));
    EXPECT_EQ(tree.ChildKeys("plan"), (QStringList{"dirplan1", "dirplan2"}));
    EXPECT_EQ(tree.ParentKey("dirplan2"), "plan");
    // Text "3" shows that this is the former dirplan3 and not a remnant of the removed node.
    EXPECT_EQ(tree.Find("dirplan2")->text, "3");

    ASSERT_TRUE(tree.Add("", "meet", "打合せ簿", "c", "o"));
    EXPECT_TRUE(tree.Remove("plan"));
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.ChildKeys(""), QStringList{"meet"});
    EXPECT_EQ(tree.Find("dirplan1"), nullptr);
    EXPECT_TRUE(tree.Add("meet", "dirplan1", "again", "c", "o"));   // the key is free again
}

} // namespace
