// Target work types: picking, maintaining the added list, the renumbering of
// the drawings, and the refusals.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "DrawKoshuRules.h"
#include "EditorUiSupport.h"
#include "frmDrawTargetKoshus.h"

using namespace ob;
using namespace ob::test;

namespace {

// Checks the renumbering rules as plain functions, then the dialog over a database with three
// added work types and six drawings. The tests change the list with keys and buttons, and OK is
// what writes it: rows are numbered from 100 by position, and the drawings' TargetKosyu values
// follow. targets() and added() read both tables back as strings, so one comparison covers content
// and order. The fixture rows are inserted before each test, so no test depends on what another
// one saved.
struct TargetKoshusTest : ::testing::Test {
    ProjectFixture project{5, 6};
    void SetUp() override
    {
        project.db().exec("INSERT INTO tDRAWING_S_KOSYU (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES "
                          "(100, '100', 'A', 1), (101, '101', 'B', 2), (102, '102', 'C', 3)");
        int id = 0;
        // The drawings get ids 1 to 6 in this order, which is also the order of targets(). The
        // values cover the three added types, a text without a number, an empty one and a standard
        // number.
        for (const char* t : {"102", "101", "100", "abc", "", "005"})
            project.db().exec("INSERT INTO tDRAWING_S (zumenid, vno, TargetKosyu) VALUES (?1, ?1, ?2)",
                              {++id, QString::fromLatin1(t)});
    }
    QStringList targets()
    {
        sql::Statement st = project.db().prepare("SELECT TargetKosyu FROM tDRAWING_S ORDER BY zumenid");
        QStringList out;
        while (st.step())
            out << st.text(0);
        return out;
    }
    QStringList added()
    {
        sql::Statement st = project.db().prepare("SELECT AddKosyuID, AddKosyuValue, AddKosyuNote, vno FROM tDRAWING_S_KOSYU ORDER BY vno");
        QStringList out;
        while (st.step())
            out << QStringLiteral("%1 %2 %3 %4").arg(st.int32(0)).arg(st.text(1), st.text(2)).arg(st.int32(3));
        return out;
    }
};

} // namespace

TEST(DrawKoshuRules, StandardListsAndRenumbering)
{
    EXPECT_EQ(StandardWorkTypes(5).size(), 35u);
    EXPECT_EQ(StandardWorkTypes(6).size(), 25u);
    // Index 13 is the fourteenth entry, the one the dialog knows as "014"; another argument gives
    // a different name at the same place.
    EXPECT_EQ(StandardWorkTypes(5)[13].second, QStringLiteral("橋梁"));
    EXPECT_EQ(StandardWorkTypes(3)[13].second, QStringLiteral("CCTV 設備詳細設計"));
    // Blanks are skipped and reading ends at the first other character, so " 1 02x" gives 102; a
    // text that starts with a letter gives 0.
    EXPECT_EQ(LeadingWorkTypeNumber(" 1 02x"), 102);
    EXPECT_EQ(LeadingWorkTypeNumber("x1"), 0);
    // The map leads from old number to new, as after deleting 100 and moving 102 to the top. In
    // the results, nullopt means the drawing is left alone and an empty string means its target is
    // cleared.
    const QHash<int, int> map{{102, 100}, {101, 101}};
    const QSet<int> deleted{100};
    EXPECT_EQ(RenumberedTarget("102", false, map, deleted), std::optional<QString>("100"));
    EXPECT_EQ(RenumberedTarget("101", false, map, deleted), std::nullopt);
    // 100 is a deleted number and also the new number of 102. The lookup goes by the old number,
    // so a drawing that held 100 is cleared and does not pass to the type now numbered 100.
    EXPECT_EQ(RenumberedTarget("100", false, map, deleted), std::optional<QString>(""));
    EXPECT_EQ(RenumberedTarget("abc", false, map, deleted), std::optional<QString>(""));
    EXPECT_EQ(RenumberedTarget("", true, map, deleted), std::optional<QString>(""));
    EXPECT_EQ(RenumberedTarget("005", false, map, deleted), std::nullopt);
    // 500 is neither mapped nor deleted, so it stays as it is, like the standard number above.
    EXPECT_EQ(RenumberedTarget("500", false, map, deleted), std::nullopt);
}

TEST_F(TargetKoshusTest, DeleteAndMoveRenumberTheListAndTheDrawings)
{
    frmDrawTargetKoshus w(nullptr);
    w.SetFolderType(false);
    // Edit mode 1 locks the choice to the added list: option 0 is disabled and option 1 is
    // checked.
    w.SetEditMode(1);
    w.show();
    EXPECT_FALSE(w.Option(0)->isEnabled());
    EXPECT_TRUE(w.Option(1)->isChecked());
    EXPECT_FALSE(w.OkButton()->isEnabled()); // nothing chosen yet
    w.SelectPosition(1);
    QTest::keyClick(w.List(), Qt::Key_Delete); // A goes; B is selected
    // Positions count from 1. With A gone, B is at 1 and C at 2.
    w.SelectPosition(2);
    QTest::keyClick(w.List(), Qt::Key_Up, Qt::ControlModifier); // C above B
    EXPECT_EQ(w.List()->topLevelItem(0)->text(1), QStringLiteral("C"));
    render(&w, "frmDrawTargetKoshus-added");
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    ASSERT_TRUE(w.Edit());
    // The chosen row is C, and the number handed back is the one it has after saving, not its
    // former 102.
    EXPECT_EQ(w.KoshuNumber(), QStringLiteral("100"));
    EXPECT_EQ(added(), QStringList({"100 100 C 1", "101 101 B 2"}));
    // 102 became 100, 101 kept its number, the deleted 100 was cleared, "abc" was cleared too, and
    // the standard 005 was not touched.
    EXPECT_EQ(targets(), QStringList({"100", "101", "", "", "", "005"}));
}

TEST_F(TargetKoshusTest, PreselectionAndChoosingAStandardType)
{
    frmDrawTargetKoshus w(nullptr);
    w.SetFolderType(false);
    w.SetKoshuNumber("014");
    EXPECT_EQ(w.ChosenOption(), 0);
    ASSERT_EQ(w.DefaultList()->selectedItems().size(), 1);
    EXPECT_EQ(w.DefaultList()->selectedItems().first()->text(1), QStringLiteral("橋梁"));
    w.SetKoshuNumber("101");
    EXPECT_EQ(w.ChosenOption(), 1);
    EXPECT_EQ(w.SelectedPosition(), 2);
    // A number found in neither list falls back to the standard list with nothing selected.
    w.SetKoshuNumber("999");
    EXPECT_EQ(w.ChosenOption(), 0);
    EXPECT_TRUE(w.DefaultList()->selectedItems().isEmpty());
    EXPECT_FALSE(w.AddButton()->isEnabled());

    w.SetKoshuNumber("014");
    w.show();
    render(&w, "frmDrawTargetKoshus");
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(w.Edit());
    EXPECT_EQ(w.KoshuNumber(), QStringLiteral("014"));
    EXPECT_EQ(w.KoshuSummary(), QStringLiteral("橋梁"));
}

TEST_F(TargetKoshusTest, DuplicateSummaryRefusedNewRowChosenAndLimit)
{
    frmDrawTargetKoshus w(nullptr);
    w.SetEditMode(1);
    w.show();
    bool stayed = false;
    whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<frmDrawTargetKoshu*>(modal);
        ASSERT_TRUE(d);
        // "B" is already the summary of 101, so the first OK must be refused.
        d->SummaryBox()->setEditText("B");
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        stayed = d->isVisible();
        d->SummaryBox()->setEditText("道路"); // a standard name is accepted
        render(d, "frmDrawTargetKoshu");
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    QTest::keyClick(w.List(), Qt::Key_Insert);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(w.Count(), 4);
    EXPECT_EQ(w.List()->topLevelItem(3)->text(0), QString()); // no number until saved
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    // The new row is fourth and numbering starts at 100, hence 103. It is returned without a
    // further pick because the added row is the selected one.
    EXPECT_EQ(w.KoshuNumber(), QStringLiteral("103"));

    ListEditorRows many;
    for (int i = 0; i < kMaxAddedWorkTypes; ++i)
        many.push_back({0, {QString(), QString::number(i)}});
    frmDrawTargetKoshus full(nullptr);
    full.SetEditMode(1);
    full.SetRows(many);
    full.show();
    // The refused duplicate above left its prompt here; clearing makes the count below belong to
    // RunAdd alone.
    project.prompts->shown.clear();
    // No whenModal callback is waiting, so the limit has to be told before the property dialog
    // would open.
    full.RunAdd();
    ASSERT_EQ(project.prompts->shown.size(), 1u);
    EXPECT_EQ(project.prompts->shown[0].text, QStringLiteral("追加対象工種は最大 899 個までしか追加できません。"));
}

TEST_F(TargetKoshusTest, AFailedSaveHandsBackNoNumber)
{
    frmDrawTargetKoshus w(nullptr);
    w.SetEditMode(1);
    w.show();
    // Created after the fixture rows are in, so it stops only the inserts made by the save.
    project.db().exec("CREATE TRIGGER refuse BEFORE INSERT ON tDRAWING_S_KOSYU BEGIN SELECT RAISE(ABORT, 'no'); END");
    w.SelectPosition(1);
    QTest::keyClick(w.List(), Qt::Key_Delete);
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(w.Edit());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.KoshuNumber(), QString());
    // The deletion seen in the list must not reach the table when the save fails, and the first
    // drawing must keep its old target.
    EXPECT_EQ(added().size(), 3);
    EXPECT_EQ(targets().first(), QStringLiteral("102"));
}
