// The list-editor design on the layer list, driven through its widgets.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "EditorUiSupport.h"
#include "mdlHelpOB2.h"
#include "basMSComctlLib.h"
#include "frmDrawLayers.h"

using namespace ob;
using namespace ob::test;

namespace {

struct DrawLayersTest : ::testing::Test {
    ProjectFixture project;
    void SetUp() override
    {
        project.db().exec("INSERT INTO tDRAWING_S_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES "
                          "(7, 3, 'C-STR-LINE', '一', 1), (8, 3, 'C-STR-TXT1', '二', 2), "
                          "(9, 3, 'C-BGD-FRAM', '三', 3), (20, 4, 'S-TTL-FRAM', '他', 1)");
    }
    QStringList stored(int link)
    {
        sql::Statement st = project.db().prepare(
            "SELECT LayerID, LayerName, LayerNote, vno FROM tDRAWING_S_LAYER WHERE LinkID = ?1 ORDER BY vno");
        st.bind(1, link);
        QStringList out;
        while (st.step())
            out << QStringLiteral("%1 %2 %3 %4").arg(st.int32(0)).arg(st.text(1), st.text(2)).arg(st.int32(3));
        return out;
    }
};

// Fills the property dialog and confirms it.
void fillLayer(QWidget* modal, const QString& a, const QString& b, const QString& c, const QString& note)
{
    auto* d = qobject_cast<frmDrawLayer*>(modal);
    ASSERT_TRUE(d);
    d->LifeCycleBox()->setEditText(a);
    d->ObjectBox()->setEditText(b);
    d->ElementBox()->setEditText(c);
    d->NoteBox()->setEditText(note);
    QTest::mouseClick(d->OkButton(), Qt::LeftButton);
}

} // namespace

TEST_F(DrawLayersTest, ButtonsKeysAndMovesFollowTheRule)
{
    frmDrawLayers w(nullptr);
    w.SetFolderType(false);
    w.SetLinkID(3);
    w.show();
    QTreeWidget* list = w.List();
    ASSERT_EQ(w.Count(), 3);
    EXPECT_FALSE(w.EditButton()->isEnabled());
    EXPECT_TRUE(w.DeleteButton()->isEnabled());
    EXPECT_FALSE(w.UpButton()->isEnabled());

    w.SelectPosition(1);
    EXPECT_TRUE(w.EditButton()->isEnabled());
    EXPECT_FALSE(w.UpButton()->isEnabled());
    EXPECT_TRUE(w.DownButton()->isEnabled());

    // A plain arrow only moves the selection; with a modifier it moves the row.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w.SelectedPosition(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("C-STR-LINE"));
    EXPECT_EQ(list->topLevelItem(1)->data(0, kItemTagRole).toLongLong(), 7);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("二"));
    EXPECT_EQ(list->topLevelItem(0)->data(0, kItemTagRole).toLongLong(), 8);
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w.SelectedPosition(), 3);
    EXPECT_FALSE(w.DownButton()->isEnabled());
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier); // nothing below
    EXPECT_EQ(w.SelectedPosition(), 3);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(w.SelectedPosition(), 2);

    // Delete selects the row that takes the place; the last one selects the new last.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(w.Count(), 2);
    EXPECT_EQ(w.SelectedPosition(), 2);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(w.SelectedPosition(), 1);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(w.Count(), 0);
    EXPECT_FALSE(w.DeleteButton()->isEnabled());
    EXPECT_TRUE(w.AddButton()->isEnabled());

    // F1 asks for the list's topic.
    QTest::keyClick(list, Qt::Key_F1);
    EXPECT_EQ(LastHelpContext(), 104);

    // Cancel leaves the table as it was.
    QTest::mouseClick(w.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(w.Edit());
    EXPECT_EQ(stored(3), QStringList({"7 C-STR-LINE 一 1", "8 C-STR-TXT1 二 2", "9 C-BGD-FRAM 三 3"}));
}

TEST_F(DrawLayersTest, AddEditAndOkRewriteTheDrawingsRows)
{
    frmDrawLayers w(nullptr);
    w.SetLinkID(3);
    w.show();
    // Insert opens the property dialog; it takes a new layer.
    whenModal([](QWidget* modal) {
        auto* d = qobject_cast<frmDrawLayer*>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ObjectBox()->count(), 7);
        d->LifeCycleBox()->setEditText("D");
        d->ObjectBox()->setEditText("STR");
        d->ElementBox()->setEditText("LINE");
        EXPECT_FALSE(d->OkButton()->isEnabled()); // summary still empty
        d->NoteBox()->setEditText("追加層");
        render(d, "frmDrawLayer");
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    QTest::keyClick(w.List(), Qt::Key_Insert);
    ASSERT_EQ(w.Count(), 4);
    EXPECT_EQ(w.SelectedPosition(), 4);
    EXPECT_EQ(w.List()->topLevelItem(3)->text(0), QStringLiteral("D-STR-LINE"));
    EXPECT_EQ(w.List()->topLevelItem(3)->data(0, kItemTagRole).toLongLong(), 0);

    // Enter edits the selected row; the dialog comes with its parts split.
    w.SelectPosition(1);
    whenModal([](QWidget* modal) {
        auto* d = qobject_cast<frmDrawLayer*>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ObjectBox()->currentText(), QStringLiteral("STR"));
        EXPECT_EQ(d->NoteBox()->currentText(), QStringLiteral("一"));
        fillLayer(modal, "C", "STR", "TXT2", "変更");
    });
    QTest::keyClick(w.List(), Qt::Key_Return);
    EXPECT_EQ(w.List()->topLevelItem(0)->text(0), QStringLiteral("C-STR-TXT2"));
    render(&w, "frmDrawLayers");

    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(w.Edit());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored(3), QStringList({"21 C-STR-TXT2 変更 1", "22 C-STR-TXT1 二 2", "23 C-BGD-FRAM 三 3",
                                      "24 D-STR-LINE 追加層 4"}));
    EXPECT_EQ(stored(4).size(), 1);
}

TEST_F(DrawLayersTest, AFailedSaveKeepsTheDialogAndItsRows)
{
    frmDrawLayers w(nullptr);
    w.SetLinkID(3);
    w.show();
    project.db().exec("CREATE TRIGGER refuse BEFORE INSERT ON tDRAWING_S_LAYER BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    w.SelectPosition(3);
    QTest::keyClick(w.List(), Qt::Key_Delete);
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(w.Edit());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Count(), 2);
    ASSERT_FALSE(project.prompts->shown.empty());
    EXPECT_EQ(stored(3).size(), 3);
    EXPECT_EQ(mdlDBAccess::TransactionDepth(), 0);

    project.db().exec("DROP TRIGGER refuse");
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(w.Edit());
    EXPECT_EQ(stored(3).size(), 2);
}

TEST_F(DrawLayersTest, TelecomEditionsOfferThirteenObjects)
{
    frmDrawLayers w(nullptr);
    w.SetFolderType(true); // completion drawings, code 6
    w.show();
    whenModal([](QWidget* modal) {
        auto* d = qobject_cast<frmDrawLayer*>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ObjectBox()->count(), 13);
        EXPECT_EQ(d->ElementBox()->count(), 41);
        d->reject();
    });
    QTest::mouseClick(w.AddButton(), Qt::LeftButton);
    EXPECT_EQ(w.Count(), 0);
}
