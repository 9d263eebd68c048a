// The search, broken-link and software-table windows driven through their
// widgets; a picture of each when OB_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "ChooserService.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmAppLinkEdit.h"
#include "frmAppLinkList.h"
#include "frmSearch.h"
#include "frmSearchLinklostC.h"
#include "master/MasterPaths.h"
#include "sql/Sqlite.h"

using namespace ob;

namespace {

// Does nothing unless the environment variable is set, so the checks around a call must not depend
// on it. Otherwise it shows the window and lets pending events run first, so that layout and
// painting are done before the picture is taken.
void snap(QWidget* w, const QString& name)
{
    const QByteArray dir = qgetenv("OB_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w->show();
    QApplication::processEvents();
    w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

void typeInto(QComboBox* box, const QString& text)
{
    // Typed as an input method commits it: QTest types only ASCII keys.
    box->lineEdit()->selectAll();
    // With the whole text selected, insert() replaces it, and the result still passes through the
    // box's validator.
    box->lineEdit()->insert(text);
}

// Runs fn on the modal dialog that the next exec() opens.
void onNextModal(std::function<void(QWidget*)> fn)
{
    // A zero timer fires only once an event loop runs, here the one that exec() starts. So this is
    // called before the action that opens the dialog, and fn has to close the dialog, because
    // exec() does not return until then.
    QTimer::singleShot(0, [fn] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        fn(w);
    });
}

} // namespace

TEST(frmSearchWindow, HistoryAndTheRestartArgument)
{
    frmSearch dlg;
    std::vector<int> requests;
    int hides = 0;
    // An argument of 1 asks for a search from the start, 0 for the next hit of the running search.
    dlg.SearchNext = [&](int restart) { requests.push_back(restart); };
    dlg.HideForm = [&] { ++hides; };
    dlg.show();
    EXPECT_FALSE(dlg.SearchNextButton()->isEnabled());
    EXPECT_TRUE(dlg.TargetOption(1)->isChecked());
    // Enter on an empty text raises nothing.
    QTest::keyClick(dlg.TextBox()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(requests.empty());

    typeInto(dlg.TextBox(), QStringLiteral("護岸"));
    QTest::keyClick(dlg.TextBox()->lineEdit(), Qt::Key_Return);
    dlg.SearchNextButton()->click(); // the same text again: continue
    typeInto(dlg.TextBox(), QStringLiteral("橋"));
    dlg.SearchNextButton()->click();
    typeInto(dlg.TextBox(), QStringLiteral("護岸"));
    dlg.SearchNextButton()->click();
    // The first text gives 1, the same text again 0, and another text 1. Going back to the first
    // text also gives 1, because it is compared with the text searched last and not with the whole
    // history.
    EXPECT_EQ(requests, (std::vector<int>{1, 0, 1, 1}));
    // Three searches with a changed text leave two entries: a text used again moves to the front
    // and is not listed twice.
    ASSERT_EQ(dlg.TextBox()->count(), 2);
    EXPECT_EQ(dlg.TextBox()->itemText(0), QStringLiteral("護岸"));
    EXPECT_EQ(dlg.TextBox()->itemText(1), QStringLiteral("橋"));

    // A scope change restarts; closing hides, tells the holder and restarts too.
    QTest::mouseClick(dlg.TargetOption(0), Qt::LeftButton);
    EXPECT_TRUE(dlg.FlagUpdate());
    EXPECT_EQ(dlg.SearchTarget(), 0);
    // The text is the one searched last, so the 1 expected here can come only from the changed
    // scope.
    dlg.SearchNextButton()->click();
    EXPECT_EQ(requests.back(), 1);
    snap(&dlg, QStringLiteral("frmSearch"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(dlg.FlagUpdate());
    // A target out of range falls back to 1. The target was 0 before, so the result also shows
    // that the old value is not kept.
    dlg.SetSearchTarget(7);
    EXPECT_EQ(dlg.SearchTarget(), 1);
}

TEST(frmSearchLinklostCWindow, RowsLabelsPaddingAndJump)
{
    SearchResults hits;
    // The three hits differ in rule, in the width of their number and in whether they have a file
    // name, so each row checks another part of the display.
    auto add = [&](int rule, int id, const char* text, const char* file) {
        SearchResult* h = hits.Add({}, rule, id);
        h->Text = QString::fromUtf8(text);
        h->FileName = QString::fromUtf8(file);
    };
    add(1, 7, "平面図", "D0001.P21");
    add(3, 123, "協議簿", "");
    add(7, 12, "資料", "a.pdf");
    frmSearchLinklostC dlg;
    std::vector<QStringList> jumps;
    dlg.Jump = [&](const QString& key, const QString& no, const QString& third) { jumps.push_back({key, no, third}); };
    dlg.SetLists(hits);
    dlg.show();
    QTreeWidget* list = dlg.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("発注図")); // no project: the newer labels
    // Numbers are padded on the left to three characters: 7 becomes two spaces and a 7, while 123
    // already fills the width.
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("  7"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("123"));
    // An empty file name is shown as a fixed note instead of a blank cell.
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("(ファイル未登録)"));
    // Nothing selected: the jump does nothing.
    list->setCurrentItem(nullptr);
    // Qt keeps the current item and the selection apart, so both are emptied before the button is
    // tried.
    list->clearSelection();
    dlg.JumpButton()->click();
    EXPECT_TRUE(jumps.empty());
    list->setCurrentItem(list->topLevelItem(1));
    dlg.JumpButton()->click();
    ASSERT_EQ(jumps.size(), 1u);
    // The holder receives the key "meet" for rule 3, the number without padding and, for this row,
    // an empty third value.
    EXPECT_EQ(jumps[0], (QStringList{QStringLiteral("meet"), QStringLiteral("123"), QString()}));
    // A double-click on the selected row jumps to it.
    const QRect r = list->visualItemRect(list->topLevelItem(1));
    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    // Exactly one more jump: the single click before the double-click must not jump by itself.
    EXPECT_EQ(jumps.size(), 2u);
    snap(&dlg, QStringLiteral("frmSearchLinklostC"));
    int hides = 0;
    dlg.HideForm = [&] { ++hides; };
    dlg.CloseButton()->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(hides, 1);
}

namespace {

// Fills the software table with one enabled row per extension, with IDs counted from 1. Old rows
// are deleted first, so what an earlier test stored does not show up in the next one. Nothing is
// put back on destruction.
struct SoftInfoFile {
    QString path = SoftInfoDatabasePath();
    SoftInfoFile(std::initializer_list<const char*> rows)
    {
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadWrite);
        db.exec(QStringLiteral("DELETE FROM tSoftwareInfo"));
        int id = 0;
        for (const char* ext : rows)
            db.exec(QStringLiteral("INSERT INTO tSoftwareInfo (ID, Enabled, FileExt, SoftwareMaker, SoftwareName)"
                                   " VALUES (?1, 1, ?2, 'Maker', 'Soft')"),
                    {++id, QString::fromLatin1(ext)});
    }
    QStringList rows() const
    {
        // A connection of its own, opened for reading, shows what has really been stored and not
        // what a dialog holds in memory.
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadOnly);
        auto st = db.prepare(QStringLiteral("SELECT ID, Enabled, FileExt, SoftwareMaker FROM tSoftwareInfo ORDER BY ID"));
        QStringList v;
        // A seeded first row reads "1:1:DOC:Maker". Both texts go in through a single arg() call,
        // so a percent sign in the extension is not taken for a place marker.
        while (st.step())
            v << QStringLiteral("%1:%2:%3:%4").arg(st.int32(0)).arg(st.int32(1)).arg(st.text(2), st.text(3));
        return v;
    }
};

} // namespace

TEST(frmAppLinkListWindow, AddThroughTheEntryDialogAndSave)
{
    ASSERT_FALSE(SoftInfoDatabasePath().isEmpty());
    SoftInfoFile file{"DOC", "PDF", "JWW"};
    // Starts from a single space, so that the empty separator saved at the end is a visible
    // change.
    WriteSetting(QStringLiteral("SoftInfo"), QStringLiteral("Separator"), QStringLiteral(" "));
    frmAppLinkList dlg;
    dlg.show();
    QTreeWidget* list = dlg.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // First of three selected: only down and last.
    EXPECT_FALSE(dlg.Button(frmAppLinkList::cmdTop)->isEnabled());
    EXPECT_FALSE(dlg.Button(frmAppLinkList::cmdUp)->isEnabled());
    EXPECT_TRUE(dlg.Button(frmAppLinkList::cmdDown)->isEnabled());
    EXPECT_TRUE(dlg.Button(frmAppLinkList::cmdBottom)->isEnabled());
    // The caption names what the button will do next: while all rows are enabled it offers to
    // disable them.
    EXPECT_EQ(dlg.Button(frmAppLinkList::cmdToggleAll)->text(), QStringLiteral("全て無効(&L)"));

    // Add: lower case typed becomes capitals and the caption follows.
    onNextModal([](QWidget* w) {
        auto* entry = qobject_cast<frmAppLinkEdit*>(w);
        ASSERT_NE(entry, nullptr);
        // An entry without an extension cannot be accepted.
        EXPECT_FALSE(entry->OkButton()->isEnabled());
        EXPECT_EQ(entry->windowTitle(), QStringLiteral("'(拡張子なし)' の設定"));
        QTest::keyClicks(entry->ExtBox(), QStringLiteral("xls"));
        EXPECT_EQ(entry->ExtBox()->text(), QStringLiteral("XLS"));
        EXPECT_EQ(entry->windowTitle(), QStringLiteral("'XLS' の設定"));
        // The new row is added disabled, which also makes the caption of the toggle button change
        // below.
        entry->EnabledBox()->setChecked(false);
        snap(entry, QStringLiteral("frmAppLinkEdit"));
        entry->OkButton()->click();
    });
    // The key press returns only after the entry dialog has been closed, so the new row can be
    // checked straight away.
    QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("XLS"));
    EXPECT_EQ(list->currentItem()->checkState(0), Qt::Unchecked);
    // One disabled row among four is enough for the button to offer enabling them all.
    EXPECT_EQ(dlg.Button(frmAppLinkList::cmdToggleAll)->text(), QStringLiteral("全て有効(&L)"));
    EXPECT_EQ(dlg.Button(frmAppLinkList::cmdToggleAll)->toolTip(), QStringLiteral("全て有効 (F4)"));
    // The new row to the top; F2 cancelled changes nothing.
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("XLS"));
    onNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("XLS"));
    dlg.SeparatorBox()->setText(QString());
    snap(&dlg, QStringLiteral("frmAppLinkList"));
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // IDs are given anew in list order: XLS, moved to the top, becomes 1 with Enabled 0 and no
    // maker, and DOC goes from 1 to 2.
    EXPECT_EQ(file.rows(), (QStringList{"1:0:XLS:", "2:1:DOC:Maker", "3:1:PDF:Maker", "4:1:JWW:Maker"}));
    // The default passed in is a space, so an empty answer proves that the empty separator itself
    // was stored and was not treated as a missing setting.
    EXPECT_EQ(ReadSetting(QStringLiteral("SoftInfo"), QStringLiteral("Separator"), QStringLiteral(" ")).toString(),
              QString());
}

TEST(frmAppLinkListWindow, CancelKeepsEverythingAndOneRowMovesNowhere)
{
    SoftInfoFile file{"DOC"};
    const QStringList before = file.rows();
    frmAppLinkList dlg;
    dlg.show();
    // A single row is first and last at once, so none of the four moves is open to it.
    for (auto c : {frmAppLinkList::cmdTop, frmAppLinkList::cmdUp, frmAppLinkList::cmdDown, frmAppLinkList::cmdBottom})
        EXPECT_FALSE(dlg.Button(c)->isEnabled());
    QTest::keyClick(dlg.List(), Qt::Key_F4);
    EXPECT_EQ(dlg.List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QTest::keyClick(dlg.List(), Qt::Key_Delete);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
    // With no rows left there is nothing to edit or toggle.
    EXPECT_FALSE(dlg.Button(frmAppLinkList::cmdEdit)->isEnabled());
    EXPECT_FALSE(dlg.Button(frmAppLinkList::cmdToggleAll)->isEnabled());
    // By now the row has been disabled and deleted, but only in the dialog; cancelling must leave
    // the table as it was.
    dlg.reject();
    EXPECT_EQ(file.rows(), before);
}

TEST(frmAppLinkListWindow, AnUnopenableTableShowsTheErrorAndKeepsTheDialog)
{
    // The scripted service records the error message in shown, where the test can count it without
    // a user having to answer it.
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    SoftInfoFile file{"DOC"};
    frmAppLinkList dlg;
    dlg.show();
    // The file turns into something that is not a database.
    {
        // The dialog has loaded its row by now, so only saving meets the damaged file. The inner
        // block closes the file, and so writes the text out, before OK is clicked.
        QFile f(file.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a database");
    }
    dlg.OkButton()->click();
    EXPECT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(dlg.isVisible());
    // The row is still there after the failed save, so the user's entries are not lost.
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 1);
    QFile::remove(file.path); // the next test seeds a fresh copy
    SetPromptService(nullptr);
}

namespace {

// The centre of a row's check box, where the list's style draws it.
QPoint checkBoxCentre(QTreeWidget* list, QTreeWidgetItem* item)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(item);
    // visualItemRect spans all columns, while the check box belongs to the first, so the width is
    // cut to that column.
    option.rect.setWidth(list->columnWidth(0));
    // Without this feature flag the style reserves no room for a check box and there would be no
    // rectangle to aim at.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = item->checkState(0);
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

} // namespace

// A row's check box ticked and unticked by the mouse and by Space, and every
// row edited through the entry dialog: the dialog lives on with the row in
// its new state and colour, and OK stores each row's state. Before, the first
// tick rebuilt the list under the item that was still sending and the
// program ended.
TEST(frmAppLinkListWindow, EveryRowTickedUntickedAndEditedByMouseAndKeys)
{
    SoftInfoFile file{"DOC", "PDF", "JWW"};
    frmAppLinkList dlg;
    dlg.show();
    // Mouse positions are taken from the layout, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTreeWidget* list = dlg.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The text colour of an enabled row, read while the first row is still ticked, is the
    // reference for all later colour checks.
    const QColor inForce = list->topLevelItem(0)->foreground(1).color();
    // Compares three views of one row, the dialog's data, the tick and the text colour, and
    // returns the tick. The item is looked up on each call, so no pointer is kept across a change
    // of the list.
    auto stateOf = [&](int row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        const bool ticked = item->checkState(0) == Qt::Checked;
        EXPECT_EQ(dlg.Rows().rows.at(size_t(row)).enabled, ticked) << row;
        EXPECT_EQ(item->foreground(1).color() == inForce, ticked) << row;
        return ticked;
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // The mouse on the check box, twice.
        for (bool expected : {false, true}) {
            // Every row starts ticked, so the first click turns it off and the second on again.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxCentre(list, list->topLevelItem(row)));
            // The count is asserted first, because stateOf uses the item at this row without
            // testing for null.
            ASSERT_EQ(list->topLevelItemCount(), 3);
            EXPECT_EQ(stateOf(row), expected);
        }
        // Space on the selected row, twice.
        list->setFocus();
        // Space acts on the current item, so the row is made current before the key is sent.
        list->setCurrentItem(list->topLevelItem(row));
        for (bool expected : {false, true}) {
            QTest::keyClick(list, Qt::Key_Space);
            ASSERT_EQ(list->topLevelItemCount(), 3);
            EXPECT_EQ(stateOf(row), expected);
        }
        // Edited: a double-click on the row opens the entry dialog.
        onNextModal([row](QWidget* w) {
            auto* entry = qobject_cast<frmAppLinkEdit*>(w);
            ASSERT_NE(entry, nullptr);
            // With the old extension selected, typing replaces it: "e0" takes the place of DOC and
            // is stored in capitals as E0.
            entry->ExtBox()->selectAll();
            QTest::keyClicks(entry->ExtBox(), QStringLiteral("e%1").arg(row));
            entry->OkButton()->click();
        });
        const QPoint centre = list->visualItemRect(list->topLevelItem(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        // Events still queued after the double-click are handled before the row's text is read.
        QApplication::processEvents();
        EXPECT_EQ(list->topLevelItem(row)->text(0), QStringLiteral("E%1").arg(row));
    }
    // The first row left by the mouse and the last by Space unticked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxCentre(list, list->topLevelItem(0)));
    list->setCurrentItem(list->topLevelItem(2));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(dlg.Button(frmAppLinkList::cmdToggleAll)->text(), QStringLiteral("全て有効(&L)"));
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Rows 1 and 3 were left unticked and row 2 ticked. The maker survives the edit, since only
    // the extension was retyped.
    EXPECT_EQ(file.rows(), (QStringList{"1:0:E0:Maker", "2:1:E1:Maker", "3:0:E2:Maker"}));
}
