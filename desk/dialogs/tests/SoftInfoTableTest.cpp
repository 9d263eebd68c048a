/*
 * Checks how the software-association rows are read from and written to an SQLite file, and how
 * the list that the dialog edits behaves. The two table tests work on a real file in a temporary
 * folder, built by makeTable, so ordering, renumbering and rollback are tested through SQLite
 * itself. The list tests need no file: they run commands on a SoftInfoList and compare the
 * extensions in order, together with the selected index. Steps within a list test build on each
 * other, so changing one command shifts the expected values after it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "SoftInfoTable.h"
#include "sql/Sqlite.h"

using namespace ob;

namespace {

// DOC goes in first but has ID 7 and PDF has ID 3, so a reader that sorts by ID must return PDF
// before DOC.
QString makeTable(const QString& folder)
{
    const QString path = folder + QStringLiteral("/SoftInfo.dat");
    sql::Database db;
    db.open(path, sql::Database::Mode::Create);
    db.execScript(QStringLiteral(
        "CREATE TABLE tSoftwareInfo (ID INTEGER PRIMARY KEY, Enabled INTEGER DEFAULT 0, FileExt TEXT DEFAULT '',"
        " SoftwareMaker TEXT DEFAULT '', SoftwareName TEXT DEFAULT '', SoftwareVersion TEXT DEFAULT '', FileName TEXT DEFAULT '');"
        "INSERT INTO tSoftwareInfo VALUES (7, 1, 'DOC', 'M', 'Writer', '1', '');"
        "INSERT INTO tSoftwareInfo VALUES (3, 0, 'PDF', 'A', 'Reader', '2', '/usr/bin/r');"));
    return path;
}

SoftInfoRow row(const char* ext, bool enabled = true)
{
    SoftInfoRow r;
    r.fileExt = QString::fromLatin1(ext);
    r.enabled = enabled;
    return r;
}

QStringList exts(const SoftInfoList& l)
{
    QStringList v;
    for (const SoftInfoRow& r : l.rows)
        v << r.fileExt;
    return v;
}

} // namespace

TEST(SoftInfoTable, ReadsInIdOrderAndRewritesNumberedFromOne)
{
    QTemporaryDir dir;
    const QString path = makeTable(dir.path());
    std::vector<SoftInfoRow> rows;
    ASSERT_TRUE(ReadSoftInfoRows(&rows, path));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileExt, QStringLiteral("PDF"));
    EXPECT_FALSE(rows[0].enabled);
    // After the swap and the push the order is DOC, PDF, JPG; the write must number them 1, 2, 3
    // and drop the old IDs 7 and 3.
    std::swap(rows[0], rows[1]);
    rows.push_back(row("JPG", false));
    RuntimeError error;
    ASSERT_TRUE(WriteSoftInfoRows(rows, path, &error));
    sql::Database db;
    db.open(path, sql::Database::Mode::ReadOnly);
    auto st = db.prepare(QStringLiteral("SELECT ID, Enabled, FileExt FROM tSoftwareInfo ORDER BY ID"));
    QStringList got;
    while (st.step())
        got << QStringLiteral("%1:%2:%3").arg(st.int32(0)).arg(st.int32(1)).arg(st.text(2));
    EXPECT_EQ(got, (QStringList{"1:1:DOC", "2:0:PDF", "3:0:JPG"}));
}

TEST(SoftInfoTable, AFailedWriteKeepsTheTableAndSaysWhy)
{
    QTemporaryDir dir;
    RuntimeError error;
    EXPECT_FALSE(WriteSoftInfoRows({row("A")}, dir.filePath(QStringLiteral("missing.dat")), &error));
    EXPECT_TRUE(error.isSet());
    // A table that refuses a row (here: no such table) rolls back the deletion.
    const QString path = makeTable(dir.path());
    {
        sql::Database db;
        db.open(path);
        // The trigger is stored in the file, so it also acts on later connections. It lets OK in
        // and aborts on BAD, which makes the write fail halfway, after one good insert.
        db.execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tSoftwareInfo WHEN NEW.FileExt = 'BAD'"
                                     " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    }
    // Cleared so that the check below cannot pass on the error left by the first write.
    error = {};
    EXPECT_FALSE(WriteSoftInfoRows({row("OK"), row("BAD")}, path, &error));
    EXPECT_TRUE(error.isSet());
    std::vector<SoftInfoRow> rows;
    ASSERT_TRUE(ReadSoftInfoRows(&rows, path));
    // Two rows means that the old ones are back and OK is gone.
    EXPECT_EQ(rows.size(), 2u);
}

TEST(SoftInfoList, EnablingFollowsRowsAndSelection)
{
    SoftInfoList l;
    EXPECT_FALSE(l.CanCopyEditDelete());
    EXPECT_FALSE(l.CanToggleAll());
    l.Append(row("A"));
    // One row: no move.
    EXPECT_FALSE(l.CanMoveUp());
    EXPECT_FALSE(l.CanMoveDown());
    EXPECT_TRUE(l.CanCopyEditDelete());
    l.Append(row("B"));
    l.Append(row("C"));
    l.selected = 0;
    EXPECT_FALSE(l.CanMoveUp());
    EXPECT_TRUE(l.CanMoveDown());
    l.selected = -1;
    EXPECT_FALSE(l.CanMoveDown());
    EXPECT_FALSE(l.CanCopyEditDelete());
}

TEST(SoftInfoList, Commands)
{
    SoftInfoList l;
    l.Append(row("A"));
    l.Append(row("B"));
    l.Append(row("C"));
    EXPECT_EQ(l.selected, 2);
    l.selected = 1;
    l.Insert(row("X")); // at B's place
    EXPECT_EQ(exts(l), (QStringList{"A", "X", "B", "C"}));
    // Copy duplicates X, which shows that Insert left the new row selected.
    l.Copy();
    EXPECT_EQ(exts(l), (QStringList{"A", "X", "X", "B", "C"}));
    l.selected = 4;
    l.MoveTop();
    EXPECT_EQ(exts(l), (QStringList{"C", "A", "X", "X", "B"}));
    EXPECT_EQ(l.selected, 0);
    l.MoveDown();
    EXPECT_EQ(exts(l), (QStringList{"A", "C", "X", "X", "B"}));
    // C went to index 1 with MoveDown and is still the selected row, so it is C that moves to the
    // end.
    l.MoveBottom();
    EXPECT_EQ(exts(l), (QStringList{"A", "X", "X", "B", "C"}));
    l.MoveUp();
    EXPECT_EQ(exts(l), (QStringList{"A", "X", "X", "C", "B"}));
    EXPECT_EQ(l.selected, 3);
    l.selected = 4;
    l.Delete(); // the last row: the new last is selected
    EXPECT_EQ(l.selected, 3);
    l.selected = 0;
    // Index 0 stays selected and now stands for the row that followed A.
    l.Delete();
    EXPECT_EQ(l.selected, 0);
    EXPECT_EQ(exts(l), (QStringList{"X", "X", "C"}));
    l.selected = -1;
    l.Insert(row("Z")); // nothing selected: appended
    EXPECT_EQ(exts(l).back(), QStringLiteral("Z"));
    SoftInfoList one;
    one.Append(row("A"));
    one.Delete();
    EXPECT_EQ(one.selected, -1);
}

TEST(SoftInfoList, AllRowsToggleAndCaptions)
{
    SoftInfoList l;
    l.Append(row("A"));
    l.Append(row("B", false));
    EXPECT_EQ(l.ToggleAllCaption(), QStringLiteral("全て有効(&L)"));
    // With a mixed list the first toggle enables both rows; the next one, with all enabled,
    // disables them.
    l.ToggleAll();
    EXPECT_TRUE(l.AllEnabled());
    EXPECT_EQ(l.ToggleAllCaption(), QStringLiteral("全て無効(&L)"));
    l.ToggleAll();
    EXPECT_FALSE(l.rows[0].enabled);
    EXPECT_FALSE(l.rows[1].enabled);
    EXPECT_EQ(SoftInfoEntryCaption(QStringLiteral("DOC")), QStringLiteral("'DOC' の設定"));
    EXPECT_EQ(SoftInfoEntryCaption(QString()), QStringLiteral("'(拡張子なし)' の設定"));
}
