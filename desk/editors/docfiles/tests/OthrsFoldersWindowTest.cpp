// The sub-folder list as a user drives it: moves, a refused deletion, an
// added folder with a duplicate name refused, and the save on OK.
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include "DocFileFixture.h"
#include "EditorWindowRegistry.h"
#include "IEditOthrsFolders.h"
#include "frmEditOthrsFolders.h"

using namespace ob;
using namespace ob::testing;

// Drives the sub-folder window through its own commands, mouse and keys, then compares the tables
// after OK. Each test stores the folders A, B and C, opens the editor from the registry and works
// on the list. The property dialog is answered by a handler set up before the step that opens it.
// The folder numbers are written from the list order on OK, so the order in the window decides
// what the final queries return.
class OthrsFoldersWindowTest : public DocFileFixture {
protected:
    QStringList Stored(const char* sql)
    {
        QStringList out;
        sql::Statement st = Db().prepare(QString::fromLatin1(sql));
        while (st.step())
            out << st.text(0);
        return out;
    }
};

TEST_F(OthrsFoldersWindowTest, MoveAddRefuseAndSave)
{
    Db().exec("DELETE FROM tOTHRS_SUBFOLDER");
    Db().exec("DELETE FROM tOTHRS");
    const char* names[] = {"A", "B", "C"};
    for (int i = 1; i <= 3; ++i)
        Db().exec("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES (?, ?, ?, ?)",
                  {i, QStringLiteral("ORG00%1").arg(i), QString::fromLatin1(names[i - 1]), i});
    // The document sits in folder 3, which makes C the folder that cannot be deleted and lets the
    // save show that its copy is updated.
    Db().exec("INSERT INTO tOTHRS (othrsid, vno, SubFolderID, SubFolderName, SubFolderNameJP) VALUES (1, 1, 3, 'ORG003', 'C')");

    auto dialog = CreateEditor<IEditOthrsFolders>(nullptr);
    ASSERT_TRUE(dialog);
    auto* w = static_cast<frmEditOthrsFolders*>(dialog->Widget());
    ShowActive(w);
    ASSERT_EQ(w->Count(), 3);
    EXPECT_EQ(w->List()->topLevelItem(1)->text(1), QStringLiteral("ORG002"));

    // C holds a document: it cannot be deleted.
    w->SelectPosition(3);
    w->RunDelete();
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.startsWith(QStringLiteral("選択されたサブフォルダに標題が含まれているため削除できません。")));
    EXPECT_EQ(w->Count(), 3);
    // Two moves take C from 3 to 1 and give C, A, B; the selection moves along with the row.
    w->RunUp();
    w->RunUp();
    EXPECT_EQ(w->SelectedPosition(), 1);

    // Adding "A" again is refused; "D" is appended.
    int shown = 0;
    for (const char* name : {"A", "D"}) {
        WhenShown("frmEditOthrsFolder", [&, name](QWidget* d) {
            ++shown;
            auto* jp = d->findChild<QComboBox*>("cboNameJP");
            jp->setEditText(QString::fromLatin1(name));
            auto* ok = static_cast<frmEditOthrsFolder*>(d)->OkButton();
            ASSERT_TRUE(ok->isEnabled());
            ok->click();
            // After the refused A the dialog is still open and has to be closed by hand, or RunAdd
            // would not return. For D it has closed on OK and this part is skipped.
            if (d->isVisible()) {
                Snapshot(d, "frmEditOthrsFolder");
                static_cast<QDialog*>(d)->reject();
            }
        });
        w->RunAdd();
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("フォルダ名には重複しない内容を記入して下さい。"));
    EXPECT_EQ(w->Count(), 4);
    Snapshot(w, "frmEditOthrsFolders");
    w->OkButton()->click();
    EXPECT_TRUE(dialog->Edit());
    EXPECT_EQ(Stored("SELECT FolderName || ' ' || FolderNameJP FROM tOTHRS_SUBFOLDER ORDER BY vno"),
              (QStringList{"ORG001 C", "ORG002 A", "ORG003 B", "ORG004 D"}));
    // The document was stored under 3 ORG003 and must now carry C's new number and name.
    EXPECT_EQ(Stored("SELECT SubFolderID || ' ' || SubFolderName || ' ' || SubFolderNameJP FROM tOTHRS"),
              (QStringList{"1 ORG001 C"}));
}

// Every row reached by the mouse and by the keys, given Space, and edited by
// a double-click and by F2 with the property dialog confirmed: the list lives
// on with its rows as they were, and OK stores them unchanged.
TEST_F(OthrsFoldersWindowTest, EveryRowReachedAndEditedByMouseAndKeys)
{
    Db().exec("DELETE FROM tOTHRS_SUBFOLDER");
    Db().exec("DELETE FROM tOTHRS");
    const char* names[] = {"A", "B", "C"};
    for (int i = 1; i <= 3; ++i)
        Db().exec("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES (?, ?, ?, ?)",
                  {i, QStringLiteral("ORG00%1").arg(i), QString::fromLatin1(names[i - 1]), i});
    auto dialog = CreateEditor<IEditOthrsFolders>(nullptr);
    ASSERT_TRUE(dialog);
    auto* w = static_cast<frmEditOthrsFolders*>(dialog->Widget());
    ShowActive(w);
    QTreeWidget* list = w->List();
    ASSERT_EQ(w->Count(), 3);
    // Takes both columns of every row, so that the rows can be compared before and after all the
    // input.
    auto texts = [list] {
        QStringList out;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            out << list->topLevelItem(r)->text(0) + u'|' + list->topLevelItem(r)->text(1);
        return out;
    };
    const QStringList shown = texts();
    int confirmed = 0;
    // Answers one property dialog with OK, unchanged. It is called anew before each step that
    // opens one, and the counter proves that the dialog really appeared.
    auto confirmNext = [&confirmed] {
        WhenShown("frmEditOthrsFolder", [&confirmed](QWidget* d) {
            ++confirmed;
            auto* ok = static_cast<frmEditOthrsFolder*>(d)->OkButton();
            EXPECT_TRUE(ok->isEnabled());
            ok->click();
            // An unchanged name must not count as a duplicate of itself. If it did, the dialog is
            // closed here so the test fails instead of hanging.
            if (d->isVisible()) {
                ADD_FAILURE() << "OK on an unchanged row left the dialog open";
                static_cast<QDialog*>(d)->reject();
            }
        });
    };
    list->setFocus();
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        // The rectangle is in viewport coordinates, so mouse events go to the viewport, while keys
        // go to the list.
        const QPoint centre = list->visualItemRect(list->topLevelItem(p - 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(w->SelectedPosition(), p);
        // Home and p - 1 steps down reach the same row as the click: for p = 3, two steps.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 1; i < p; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(w->SelectedPosition(), p);
        QTest::keyClick(list, Qt::Key_Space);
        ASSERT_EQ(w->Count(), 3);
        confirmNext();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        confirmNext();
        QTest::keyClick(list, Qt::Key_F2);
        // Each pass confirms two dialogs, one from the double-click and one from F2, so the count
        // is 2, 4 and 6.
        EXPECT_EQ(confirmed, 2 * p);
        ASSERT_EQ(w->Count(), 3);
        EXPECT_EQ(w->SelectedPosition(), p);
    }
    EXPECT_EQ(texts(), shown);
    w->OkButton()->click();
    EXPECT_TRUE(dialog->Edit());
    EXPECT_EQ(Stored("SELECT FolderName || ' ' || FolderNameJP FROM tOTHRS_SUBFOLDER ORDER BY vno"),
              (QStringList{"ORG001 A", "ORG002 B", "ORG003 C"}));
}
