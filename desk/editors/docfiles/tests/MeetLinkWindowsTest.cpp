// The meeting record's related-record choice and drawing links, and the
// other-documents sub-folders saved, on an opened project.
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "CString.h"
#include "DocFileFixture.h"
#include "EditorWindowRegistry.h"
#include "IMeetSerialNo.h"
#include "OthrsSubFolders.h"
#include "basMSComctlLib.h"
#include "frmMeetDrawLinkList.h"
#include "mdlRuleMeet.h"

using namespace ob;
using namespace ob::testing;

namespace {

// Checks the meeting record's link dialogs and the sub-folder list against the database, without
// the main window. The first fixture seeds three meetings and two drawings in each of two tables,
// then its tests pick, refuse, add and delete links and read back what was saved. The second works
// on the load and save functions alone: it writes folders and documents, reorders or edits the
// loaded list, saves it, and compares the renumbered folders with the folder fields copied into
// each document.
QTreeWidgetItem* ItemWithText(QTreeWidget* list, int column, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(column).trimmed() == text)
            return list->topLevelItem(i);
    return nullptr;
}

// Looks a row up by its item key instead of its text. The drawing lists put a K before the link
// key, so link 2.1 is found as K2.1. Returns null when no row has the key.
QTreeWidgetItem* ItemWithKey(QTreeWidget* list, const QString& key)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (ItemKey(list->topLevelItem(i)) == key)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

// Meetings A and B have types 1 and 3; C has type 0 and a type name of its own, so the type filter
// can tell all three apart. Both drawing tables use the ids 1 and 2 on purpose: only the first
// part of a link key, as in 1.2 and 2.2, separates them.
class MeetLinksTest : public DocFileFixture {
protected:
    void SetUp() override
    {
        DocFileFixture::SetUp();
        mdlRuleMeet meet(DefaultRegisterHost());
        meetA = meet.AddDocument(1, nullptr, nullptr, QStringLiteral("指示の打合せ"));
        meetB = meet.AddDocument(3, nullptr, nullptr, QStringLiteral("協議の打合せ"));
        meetC = meet.AddDocument(0, nullptr, nullptr, QStringLiteral("その他の打合せ"));
        Db().exec("UPDATE tMEET SET meettypename = '立会' WHERE meetid = ?", {meetC});
        for (const char* table : {"tDRAWING_S", "tDRAWING_F"})
            for (int id : {1, 2})
                Db().exec(QStringLiteral("INSERT INTO %1 (zumenid, ZumenName, OutputFileName, ZumenFileName, vno) "
                                         "VALUES (?, ?, ?, ?, ?)").arg(QLatin1String(table)),
                          {id, QStringLiteral("図面%1").arg(id), QStringLiteral("D%1.P21").arg(id),
                           QStringLiteral("d%1.dwg").arg(id), id});
    }

    // Trimmed because ItemWithText compares trimmed cell texts; a padded serial number would
    // otherwise never match.
    QString Serial(qint32 meetid)
    {
        return Db().scalar("SELECT serialno FROM tMEET WHERE meetid = ?", {meetid}).toString().trimmed();
    }

    qint32 meetA = 0, meetB = 0, meetC = 0;
};

TEST_F(MeetLinksTest, SerialNoTypeFilterAndTheRecordItselfRefused)
{
    auto dialog = CreateEditor<IMeetSerialNo>(nullptr);
    ASSERT_TRUE(dialog);
    dialog->SetSerialNo(Serial(meetA));
    // A recognisable start value, which must survive the refused choice further down.
    dialog->SetSelSerialNo(QStringLiteral("given"));
    QWidget* w = dialog->Widget();
    w->show();
    auto* combo = w->findChild<QComboBox*>("cboMeetTypeName");
    auto* list = w->findChild<QTreeWidget*>("lvwList");
    auto* ok = w->findChild<QPushButton*>("cmdOK");
    ASSERT_TRUE(combo && list && ok);
    // Index 0 lists all three records, 1 and 3 find A and B by their types, 2 finds none, and 8
    // leaves C, found by its type name. OK must be disabled exactly when the list is empty.
    const struct {
        int index;
        int rows;
    } cases[] = {{0, 3}, {1, 1}, {2, 0}, {3, 1}, {8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(combo->itemText(c.index).toStdString());
        combo->setCurrentIndex(c.index);
        EXPECT_EQ(list->topLevelItemCount(), c.rows);
        EXPECT_EQ(ok->isEnabled(), c.rows > 0);
    }
    // Back to the unfiltered list, since the steps below need both A and B among the rows.
    combo->setCurrentIndex(0);
    Snapshot(w, "frmMeetSerialNo");
    // Finds the column by content, as the first one in which some row shows B's serial number, so
    // the test does not fix the column order. It gives -1 if there is none.
    const int serialColumn = [&] {
        for (int i = 0; i < list->columnCount(); ++i)
            if (ItemWithText(list, i, Serial(meetB)))
                return i;
        return -1;
    }();
    ASSERT_GE(serialColumn, 0);
    // Choosing the edited record itself must raise one message, keep the window open and leave the
    // result untouched. The same dialog then accepts B, which shows that a refusal does not end
    // the choice.
    list->setCurrentItem(ItemWithText(list, serialColumn, Serial(meetA)));
    ok->click();
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text,
              QStringLiteral("編集対象の打合せ簿は選択できません。他の打合せ簿を選択して下さい。"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(dialog->Edit());
    EXPECT_EQ(dialog->SelSerialNo(), QStringLiteral("given"));
    list->setCurrentItem(ItemWithText(list, serialColumn, Serial(meetB)));
    ok->click();
    EXPECT_TRUE(dialog->Edit());
    EXPECT_EQ(dialog->SelSerialNo(), Serial(meetB));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MeetLinksTest, DrawLinksAddDeleteKeepOrderAndSaveOnOK)
{
    frmMeetDrawLinkList dialog;
    // The handler below captures this by reference, so each click on cmdAdd picks whichever key
    // was set just before it.
    QString pick;
    dialog.OnPickerShown = [&](frmMeetDrawLinkSelect& picker) {
        auto* list = picker.findChild<QTreeWidget*>("lvwList");
        ASSERT_EQ(list->topLevelItemCount(), 4); // order drawings first, then completion drawings
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("発注図"));
        EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("完成図"));
        // The number is padded with blanks to three characters, so the comparison has to include
        // them.
        EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("  2"));
        list->setCurrentItem(ItemWithKey(list, "K" + pick));
        Snapshot(&picker, "frmMeetDrawLinkSelect");
        picker.findChild<QPushButton*>("cmdOK")->click();
    };
    dialog.SetMeetID(meetA);
    dialog.show();
    auto* add = dialog.findChild<QPushButton*>("cmdAdd");
    for (const char* key : {"1.1", "2.1", "1.2", "1.1"}) {
        pick = QString::fromLatin1(key);
        add->click();
    }
    // Re-adding changes nothing; 1.n and 2.n are two links.
    EXPECT_EQ(dialog.Keys(), (QStringList{"1.1", "2.1", "1.2"}));
    auto* list = dialog.findChild<QTreeWidget*>("lvwList");
    EXPECT_EQ(list->topLevelItemCount(), 3);
    // Nothing is selected after adding, so there is nothing to delete yet.
    EXPECT_FALSE(dialog.findChild<QPushButton*>("cmdDelete")->isEnabled());
    // The middle link is removed to show that the rest close up in order: 1.1, 2.1, 1.2 becomes
    // 1.1, 1.2.
    list->setCurrentItem(ItemWithKey(list, "K2.1"));
    dialog.findChild<QPushButton*>("cmdDelete")->click();
    EXPECT_EQ(dialog.Keys(), (QStringList{"1.1", "1.2"}));
    Snapshot(&dialog, "frmMeetDrawLinkList");
    dialog.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_TRUE(dialog.Edit());
    mdlRuleMeet meet(DefaultRegisterHost());
    // A record without a readable list counts as an empty one here, so the comparison fails with a
    // clear difference instead of an exception.
    EXPECT_EQ(meet.GetDrawLinks(meetA).value_or(CString()).NewEnum(), (QStringList{"1.1", "1.2"}));
    EXPECT_EQ(meet.GetDrawLinkText(meetA), QStringLiteral("D1.P21, D2.P21"));

    // Cancel after changes leaves the stored links.
    frmMeetDrawLinkList again;
    again.SetMeetID(meetA);
    again.show();
    auto* list2 = again.findChild<QTreeWidget*>("lvwList");
    list2->setCurrentItem(list2->topLevelItem(0));
    // The Delete key must do the same as the button. Only the dialog's own list changes, as the
    // stored links are written on OK.
    QTest::keyClick(list2, Qt::Key_Delete);
    EXPECT_EQ(again.Keys(), (QStringList{"1.2"}));
    again.findChild<QPushButton*>("cmdCancel")->click();
    EXPECT_FALSE(again.Edit());
    EXPECT_EQ(meet.GetDrawLinks(meetA).value_or(CString()).NewEnum(), (QStringList{"1.1", "1.2"}));
}

// Link 1.2 points to drawing 2 of tDRAWING_S, which is deleted after the save. The dialog can then
// show only 2.1, yet OK must write both keys back in their old order; saving just the visible rows
// would lose the first.
TEST_F(MeetLinksTest, LinkToADeletedDrawingIsKeptAndStoredAgain)
{
    mdlRuleMeet meet(DefaultRegisterHost());
    CString keys;
    keys.Add("1.2");
    keys.Add("2.1");
    ASSERT_TRUE(meet.SaveDrawLinks(meetA, &keys));
    Db().exec("DELETE FROM tDRAWING_S WHERE zumenid = 2");
    frmMeetDrawLinkList dialog;
    dialog.SetMeetID(meetA);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QTreeWidget*>("lvwList")->topLevelItemCount(), 1);
    dialog.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(meet.GetDrawLinks(meetA).value_or(CString()).NewEnum(), (QStringList{"1.2", "2.1"}));
}

// With DrawLinkID 0 the links cannot be saved. The dialog must say so once, stay open and not
// report an edit, so the caller does not take the links as stored.
TEST_F(MeetLinksTest, RecordWithoutDrawLinkIdWarnsAndStaysOpen)
{
    Db().exec("UPDATE tMEET SET DrawLinkID = 0 WHERE meetid = ?", {meetB});
    frmMeetDrawLinkList dialog;
    dialog.SetMeetID(meetB);
    dialog.show();
    dialog.findChild<QPushButton*>("cmdOK")->click();
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("関連資料を保存できませんでした。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Edit());
}

// ---------------------------------------------------------------- sub-folders

class SubFoldersTest : public DocFileFixture {
protected:
    // Replaces the whole table. The position in the list gives the number, the ORG name and the
    // sort value, so three names become 1 ORG001, 2 ORG002 and 3 ORG003.
    void Folders(const QStringList& names)
    {
        Db().exec("DELETE FROM tOTHRS_SUBFOLDER");
        for (int i = 0; i < names.size(); ++i)
            Db().exec("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES (?, ?, ?, ?)",
                      {i + 1, SubFolderName(i + 1), names[i], i + 1});
    }
    // A document carries its own copy of the folder's number, name and Japanese name. These copies
    // are what a save has to keep in step.
    void Document(int othrsid, int folder, const QString& nameJP)
    {
        Db().exec("INSERT INTO tOTHRS (othrsid, vno, SubFolderID, SubFolderName, SubFolderNameJP) VALUES (?, ?, ?, ?, ?)",
                  {othrsid, othrsid, folder, SubFolderName(folder), nameJP});
    }
    QString DocumentFolder(int othrsid)
    {
        sql::Statement st = Db().prepare("SELECT SubFolderID, SubFolderName, SubFolderNameJP FROM tOTHRS WHERE othrsid = ?");
        st.bind(1, othrsid);
        // An unknown document gives an empty string. The two texts go into one arg call, so a
        // percent sign in the first is not taken for a placeholder.
        return st.step() ? QStringLiteral("%1 %2 %3").arg(st.int32(0)).arg(st.text(1), st.text(2)) : QString();
    }
    QStringList StoredFolders()
    {
        QStringList out;
        sql::Statement st = Db().prepare("SELECT FolderID, FolderName, FolderNameJP, vno FROM tOTHRS_SUBFOLDER ORDER BY vno");
        while (st.step())
            out << QStringLiteral("%1 %2 %3 %4").arg(st.int32(0)).arg(st.text(1), st.text(2)).arg(st.int32(3));
        return out;
    }
};

// Moving C to the front maps the numbers 3 to 1, 1 to 2 and 2 to 3. That is a full cycle: updating
// documents one number at a time would catch A's document again at 2 and carry it on to 3. One
// document in each folder makes such a mix-up visible.
TEST_F(SubFoldersTest, MovedFolderIsRenumberedAndDocumentsFollow)
{
    Folders({"A", "B", "C"});
    Document(1, 1, "A");
    Document(2, 2, "B");
    Document(3, 3, "C");
    QList<SubFolderItem> items = LoadSubFolders(DefaultRegisterHost());
    ASSERT_EQ(items.size(), 3);
    items.move(2, 0);
    ASSERT_TRUE(SaveSubFolders(DefaultRegisterHost(), items));
    EXPECT_EQ(StoredFolders(), (QStringList{"1 ORG001 C 1", "2 ORG002 A 2", "3 ORG003 B 3"}));
    EXPECT_EQ(DocumentFolder(3), QStringLiteral("1 ORG001 C"));
    EXPECT_EQ(DocumentFolder(1), QStringLiteral("2 ORG002 A"));
    EXPECT_EQ(DocumentFolder(2), QStringLiteral("3 ORG003 B"));
}

TEST_F(SubFoldersTest, DeletingRenumbersRenamingRefreshesTheCopies)
{
    Folders({"A", "B", "C"});
    Document(1, 1, "A");
    Document(3, 3, "C");
    EXPECT_EQ(CountSubFolderDocuments(DefaultRegisterHost(), 1), 1);
    EXPECT_EQ(CountSubFolderDocuments(DefaultRegisterHost(), 2), 0);
    QList<SubFolderItem> items = LoadSubFolders(DefaultRegisterHost());
    // Removes the empty folder B, so C drops from 3 to 2 and its document must follow.
    items.removeAt(1);
    items[0].nameJP = "A2"; // number stays: the documents' copies are refreshed all the same
    // A new item brings only a name; its number, 3, comes from its place in the list.
    items.append({"D", {}, 0});
    ASSERT_TRUE(SaveSubFolders(DefaultRegisterHost(), items));
    EXPECT_EQ(StoredFolders(), (QStringList{"1 ORG001 A2 1", "2 ORG002 C 2", "3 ORG003 D 3"}));
    EXPECT_EQ(DocumentFolder(1), QStringLiteral("1 ORG001 A2"));
    EXPECT_EQ(DocumentFolder(3), QStringLiteral("2 ORG002 C"));

    // An empty list is a valid save and clears the table.
    ASSERT_TRUE(SaveSubFolders(DefaultRegisterHost(), {}));
    EXPECT_TRUE(StoredFolders().isEmpty());
}

// Names are padded to three digits but not cut to them: folder 1 is ORG001, folder 1000 is
// ORG1000. The rows are read in vno order, so the last one is the thousandth.
TEST_F(SubFoldersTest, TheThousandthFolderHasFourDigits)
{
    QList<SubFolderItem> items;
    for (int i = 1; i <= 1000; ++i)
        items.append({QStringLiteral("F%1").arg(i), {}, 0});
    ASSERT_TRUE(SaveSubFolders(DefaultRegisterHost(), items));
    EXPECT_EQ(StoredFolders().last(), QStringLiteral("1000 ORG1000 F1000 1000"));
}
