// From the running main window to each editor and back: the meeting record's
// drawing and photo links, an original file's information and times, and a
// new other-documents sub-folder in the tree.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "DocFileFixture.h"
#include "DocumentList.h"
#include "basMSComctlLib.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "PropertyGrid.h"
#include "basFileTime.h"
#include "frmMain.h"
#include "frmMeetDrawLinkList.h"
#include "frmMeetPhotoLinkList.h"
#include "text/mdlStringConv.h"

using namespace ob;
using namespace ob::testing;

namespace {

// Drives a shown main window over a project on disk and checks what its dialogs store and display.
// The fixture seeds meeting, drawing, file and photo records through the data layer, closes that
// session, then has the window open the same folder. Each test selects nodes and rows, opens a
// dialog from a grid button or a tool command, and compares the grid, the database, the file or
// the tree afterwards. Answers to a dialog are registered before the action that opens it, and a
// nested dialog's answers from within the outer handler. Short event-loop waits let timers and
// queued work run between steps.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class MainWindowPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPromptService(prompts);
        mdlDBAccess::InitDatabaseEngine(false);
        mdlStringConv::CreateStringConverter();
        RegisterDocumentFileEditors();
        folder = dir.path() + "/project";
        ASSERT_TRUE(mdlDBAccess::CreateProjectFolders(folder));
        ASSERT_TRUE(mdlDBAccess::OpenProject(folder));
        // Settings are read, changed in one field and written back, so the other fields keep their
        // stored values.
        GuidelineSettings g = mdlDBAccess::GetGuidelineSettings();
        g.IndexC = 7;
        mdlDBAccess::SetGuidelineSettings(g);
        sql::Database& db = *mdlDBAccess::ProjectDatabase();
        // Leaves folder 1 as the only sub-folder, so the one a test adds must become number 2,
        // with tree key othrs_folder2 and name ORG002.
        db.exec("DELETE FROM tOTHRS_SUBFOLDER");
        db.exec("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES (1, 'ORG001', '品質記録', 1)");
        MainViews v(DefaultRegisterHost());
        TreeViewModel tree;
        ListViewModel list;
        v.meet.AddDocument(3, &tree, &list, QStringLiteral("協議一"));
        v.drawingS.AddDocument(&list, QStringLiteral("平面図"), QString());
        // The drawing-link cell must show this file name once drawing 1 is linked.
        db.exec("UPDATE tDRAWING_S SET OutputFileName = 'D0PL001Z.P21' WHERE zumenid = 1");
        QFile f(dir.path() + "/kyogi.pdf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
        f.close();
        ListViewModel files;
        v.files.AddFiles(18, 1, {f.fileName()}, &files);
        sql::Database photo;
        photo.open(mdlDBAccess::PhotoDatabasePath());
        // Emptied first so that the picker offers exactly one folder and one photo. The photo
        // carries 3 both as PicInfoID and as SerialNo.
        photo.exec("DELETE FROM tPicInfoFolder");
        photo.exec("DELETE FROM tPicInfo");
        photo.exec("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (1, 0, '着工前', 1, 1)");
        photo.exec("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, PicFileTitle) "
                   "VALUES (3, '3', 'P0000003.JPG', 1, 1, '全景')");
        photo.close();
        // A real JPEG under the name stored in tPicInfo, since the link list is expected to show a
        // non-null picture for it.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(folder + "/PHOTO/PIC/P0000003.JPG", "JPEG"));
        // The seeding session ends here, so the window below opens the project itself instead of
        // sharing this one.
        mdlDBAccess::CloseProject();

        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->resize(1000, 700);
        window->show();
        spin(10);
        window->OpenProjectFolder(folder);
        spin(10);
    }
    // Runs even when an ASSERT in SetUp stopped before the window existed, hence the null check.
    // The project and window are closed while the scripted prompts are still installed.
    void TearDown() override
    {
        if (window) {
            window->CloseCurrentProject();
            window.reset();
        }
        mdlDBAccess::CloseProject();
        SetPromptService(nullptr);
    }

    void Click(const QString& key)
    {
        window->FolderTree()->setFocus();
        window->FolderTree()->setCurrentItem(FindNode(window->FolderTree(), key));
        spin(5);
    }
    // Makes the row with this key current, as a click would. On a missing key the ASSERT leaves
    // only this helper: the test is marked failed, but the caller runs on.
    void ClickRow(DocumentList* list, const QString& key)
    {
        QTreeWidgetItem* row = list->FindRow(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        list->setFocus();
        list->setCurrentItem(row);
        spin(1);
    }
    // Tool commands run from the dispatcher's timer: trigger, then let it fire.
    void RunTool(const char* key)
    {
        window->Tool(QString::fromLatin1(key))->trigger();
        spin(100);
    }
    // Finds a grid row by the editor code held as data in column 2, so tests do not depend on the
    // row order. Returns -1 when no row carries the code, which callers rule out before using the
    // row.
    int RowWithEditor(const char* code)
    {
        PropertyGrid* grid = window->DetailView();
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->CellData(r, 2).toString() == QLatin1String(code))
                return r;
        return -1;
    }

    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::unique_ptr<frmMain> window;
};

} // namespace

TEST_F(MainWindowPathTest, MeetingRecordLinksFromTheGridCells)
{
    Click("meet_kyogi");
    ClickRow(window->DocumentView(), "docmeet1");
    const int drawRow = RowWithEditor("&H80002002");
    ASSERT_GE(drawRow, 0);
    bool picked = false;
    // The picker's handler has to be in place before cmdAdd is clicked, because that click opens
    // the picker. The link list is confirmed only after the picker has closed with its choice.
    DocFileFixture::WhenShown("frmMeetDrawLinkList", [&](QWidget* w) {
        DocFileFixture::WhenShown("frmMeetDrawLinkSelect", [&](QWidget* p) {
            auto* list = p->findChild<QTreeWidget*>("lvwList");
            list->setCurrentItem(list->topLevelItem(0));
            picked = true;
            p->findChild<QPushButton*>("cmdOK")->click();
        });
        w->findChild<QPushButton*>("cmdAdd")->click();
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    window->GridCellButtonClick(drawRow, 2);
    EXPECT_TRUE(picked);
    EXPECT_EQ(window->DetailView()->CellText(drawRow, 2), QStringLiteral("D0PL001Z.P21"));

    const int photoRow = RowWithEditor("&H80002003");
    ASSERT_GE(photoRow, 0);
    bool viewed = false;
    DocFileFixture::WhenShown("frmMeetPhotoLinkList", [&](QWidget* w) {
        auto* list = static_cast<frmMeetPhotoLinkList*>(w);
        DocFileFixture::WhenShown("frmMeetPhotoLinkSelect", [&](QWidget* p) {
            auto* picker = static_cast<frmMeetPhotoLinkSelect*>(p);
            // The seeded folder is a child of the tree's root node. The wait after selecting it
            // lets the photo list fill before its rows are counted.
            picker->FolderTree()->setCurrentItem(picker->FolderTree()->topLevelItem(0)->child(0));
            spin(30);
            ASSERT_EQ(picker->PhotoList()->model()->rowCount(), 1);
            picker->findChild<QPushButton*>("cmdOK")->click();
        });
        list->findChild<QPushButton*>("cmdAdd")->click();
        EXPECT_FALSE(list->Grid()->item(0, 0)->data(Qt::DecorationRole).value<QPixmap>().isNull());
        // The property command works on the current cell, so the new photo is made current first.
        list->Grid()->setCurrentCell(0, 0);
        DocFileFixture::WhenShown("frmPicInfo", [&](QWidget* v) {
            // Set only if the opened window names the seeded photo file, so the check after the
            // grid call covers both that it opened and for which photo.
            viewed = v->windowTitle() == QStringLiteral("写真情報 - P0000003.JPG");
            DocFileFixture::Snapshot(v, "frmPicInfo-photo");
            v->close();
        });
        list->findChild<QPushButton*>("cmdProperty")->click();
        list->findChild<QPushButton*>("cmdOK")->click();
    });
    window->GridCellButtonClick(photoRow, 2);
    EXPECT_TRUE(viewed);
    EXPECT_EQ(window->DetailView()->CellText(photoRow, 2), QStringLiteral("3"));
}

TEST_F(MainWindowPathTest, FileInformationAndTimesFromTheFileList)
{
    Click("meet_kyogi");
    ClickRow(window->DocumentView(), "docmeet1");
    DocumentList* files = window->FileView();
    ASSERT_GE(files->topLevelItemCount(), 1);
    // The key is taken from the row itself and used again after the first edit, so editing the
    // contents must leave the row findable under the same key.
    const QString fileKey = ItemKey(files->topLevelItem(0));
    ClickRow(files, fileKey);
    ASSERT_TRUE(window->Tool("DATA_FILEINFO")->isEnabled());
    DocFileFixture::WhenShown("frmEditOrgFileInfo2", [&](QWidget* w) {
        w->findChild<QComboBox*>("cboContents")->setEditText(QStringLiteral("協議書の原本"));
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    RunTool("DATA_FILEINFO");
    EXPECT_EQ(DefaultRegisterHost().ProjectDatabase()->scalar("SELECT Naiyo FROM tMEET_ORGFILES WHERE id = 1").toString(),
              QStringLiteral("協議書の原本"));

    ClickRow(files, fileKey);
    ASSERT_TRUE(window->Tool("SHELL_PROPERTIES")->isEnabled());
    const QString path = folder + "/MEET/ORG/" + files->topLevelItem(0)->text(0);
    // Only the year of the last-write time is changed, with its box ticked first. The remaining
    // date fields keep what the dialog loaded, so the check below compares just the year.
    DocFileFixture::WhenShown("frmEditFileProperty", [&](QWidget* w) {
        w->findChild<QCheckBox*>("chkChange1")->setChecked(true);
        w->findChild<QLineEdit*>("txtYear1")->setText("2005");
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    RunTool("SHELL_PROPERTIES");
    QDateTime c, a, written;
    ASSERT_TRUE(GetFileTimes(path, &c, &a, &written)) << path.toStdString();
    EXPECT_EQ(written.date().year(), 2005);
}

TEST_F(MainWindowPathTest, NewOtherDocumentsSubFolderAppearsInTheTree)
{
    ASSERT_TRUE(window->Tool("DATA_OTHRS_FOLDERS")->isEnabled());
    // The outer handler adds a folder and confirms the list. The inner one types a name that is
    // not in the table yet, so it is accepted and stored after folder 1.
    DocFileFixture::WhenShown("frmEditOthrsFolders", [&](QWidget* w) {
        DocFileFixture::WhenShown("frmEditOthrsFolder", [&](QWidget* d) {
            d->findChild<QComboBox*>("cboNameJP")->setEditText(QStringLiteral("安全管理"));
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        w->findChild<QPushButton*>("cmdAdd")->click();
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    RunTool("DATA_OTHRS_FOLDERS");
    QTreeWidgetItem* node = FindNode(window->FolderTree(), "othrs_folder2");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("安全管理 <ORG002>"));
}
