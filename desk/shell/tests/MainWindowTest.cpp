/*
 * Drives the real main window through its dispatcher, tree and splitter, and checks what it shows
 * from an empty start through opened, failed and refused projects, and how its geometry is stored.
 * The fixture installs scripted prompts before it builds the window, so tests compare messages by
 * text and order. Projects are small folders whose index code decides which tree nodes appear. A
 * folder click is finished by a timer, so tests let the event loop run before they look. Fakes for
 * the photo program and component factories are process-wide and have to be removed again.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QEventLoop>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "ComponentFactory.h"
#include "DocumentList.h"
#include "IGXStart.h"
#include "IProjectDatabase.h"
#include "PromptService.h"
#include "PropertyGrid.h"
#include "USplitter.h"
#include "WindowGeometry.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "basScreen.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlGX.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"

namespace {

// A project folder whose index.dt holds the construction name and the
// guideline record (index code first).
QString makeProject(const QString& parent, const QString& name, const QString& kojiName, int indexCode)
{
    const QString folder = parent + "/" + name;
    QDir().mkpath(folder);
    ob::sql::Database db;
    // Create mode makes the file; only the two tables these tests need are set up, so this is far
    // less than a full project database.
    db.open(folder + "/index.dt", ob::sql::Database::Mode::Create);
    db.execScript("CREATE TABLE tKOJI (KojiName TEXT COLLATE NOCASE);"
                  "CREATE TABLE tSYSOPTION (ID INTEGER, DataType INTEGER, DataSource BLOB, Comments TEXT);");
    db.exec("INSERT INTO tKOJI (KojiName) VALUES (?1)", {kojiName});
    // The record is 32 zero bytes with the index code in the first. With 7 the tree gets a
    // facility node and with 6 it does not, which the tests use to see that the code was read.
    QByteArray record(32, '\0');
    record[0] = char(indexCode);
    db.exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (1, 2, ?1)", {record});
    return folder;
}

using obtest::spin;

// Gives every test a visible window with no project open and with its messages recorded. The
// template database is not needed; tests make their projects with makeProject.
struct MainWindowFixture : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    std::shared_ptr<ob::ScriptedPromptService> prompts = std::make_shared<ob::ScriptedPromptService>();
    std::unique_ptr<ob::frmMain> window;

    void SetUp() override
    {
        ob::SetPromptService(prompts);
        // These tests never meet the start page.
        ob::WriteSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), 0);
        // The registers read their input histories from the master database.
        ob::mdlDBAccess::InitDatabaseEngine(false);
        window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
        window->show();
        // Lets the events of the first show run before the test starts looking at the window.
        spin(20);
    }
    void TearDown() override
    {
        // Launcher and clock go first: a fake that still says it is busy would make the window
        // refuse the close below.
        ob::SetGXLauncher(nullptr);
        ob::SetGXWaitClock({});
        window->close();
        window.reset();
        ob::SetPromptService(nullptr);
    }
    QStringList texts() const
    {
        QStringList t;
        for (const ob::Prompt& p : prompts->shown)
            t << p.text;
        return t;
    }
    // Hands the key straight to the dispatcher, whatever the state of the tool, so tests can also
    // run commands that are expected to end in a warning.
    void run(const QString& key)
    {
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
};

// Without a project only the commands that need none are enabled, such as opening, creating,
// options and quitting, and the folder tree stays hidden.
TEST_F(MainWindowFixture, StartsWithoutProject)
{
    EXPECT_EQ(window->ProjectOpen(), 0);
    EXPECT_EQ(window->windowTitle(), ob::Title());
    EXPECT_FALSE(window->FolderTree()->isVisible());
    EXPECT_FALSE(window->Tool("FILE_CLOSE")->isEnabled());
    EXPECT_TRUE(window->Tool("FILE_QUIT")->isEnabled());
    EXPECT_TRUE(window->Tool("FILE_OPEN")->isEnabled());
    EXPECT_TRUE(window->Tool("FILE_NEW")->isEnabled());
    EXPECT_TRUE(window->Tool("TOOL_OPTION")->isEnabled());
    EXPECT_FALSE(window->Tool("DATA_STANDARD")->isEnabled()); // a project command
    EXPECT_FALSE(window->Tool("POPUP_TREE")->isVisible());
}

TEST_F(MainWindowFixture, OpensAndClosesAProject)
{
    const QString folder = makeProject(dir.path(), "p1", QStringLiteral("道路改良工事"), 6);
    window->OpenProjectFolder(folder);
    // A successful open is silent.
    EXPECT_TRUE(prompts->shown.empty());
    EXPECT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(window->windowTitle(), ob::Title() + QStringLiteral(" - 道路改良工事"));
    EXPECT_TRUE(window->FolderTree()->isVisible());
    QTreeWidgetItem* root = ob::FindNode(window->FolderTree(), "root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("道路改良工事"));
    EXPECT_NE(ob::FindNode(window->FolderTree(), "meet_etc"), nullptr);
    EXPECT_EQ(ob::FindNode(window->FolderTree(), "facility"), nullptr); // index code 6
    EXPECT_TRUE(window->Tool("FILE_CLOSE")->isEnabled());
    EXPECT_TRUE(window->Tool("SHOW_KOJIINFO")->isEnabled());
    EXPECT_FALSE(window->Tool("DATA_DOCADD")->isEnabled()); // registers come later
    // The watch on the database follows the project: on after the open, off again after FILE_CLOSE
    // below.
    EXPECT_TRUE(window->DBWatchEnabled());

    // A folder click shows its panes.
    ASSERT_TRUE(window->SelectTreeNode("meet"));
    spin(20);
    // The mask 7 is 1 + 2 + 4, three panes at once; the three checks below confirm that the
    // document, detail and file views are really visible.
    EXPECT_EQ(window->PaneMask(), 7);
    EXPECT_TRUE(window->DocumentView()->isVisible());
    EXPECT_TRUE(window->DetailView()->isVisible());
    EXPECT_TRUE(window->FileView()->isVisible());

    // Closing has to undo everything checked above: title, tree, panes, enabled tools, watch and
    // database.
    run("FILE_CLOSE");
    EXPECT_EQ(window->ProjectOpen(), 0);
    EXPECT_EQ(window->windowTitle(), ob::Title());
    EXPECT_FALSE(window->FolderTree()->isVisible());
    EXPECT_FALSE(window->DocumentView()->isVisible());
    EXPECT_FALSE(window->Tool("FILE_CLOSE")->isEnabled());
    EXPECT_FALSE(window->DBWatchEnabled());
    EXPECT_FALSE(window->Database().IsOpen());
}

// A folder chosen just before the project closes is opened by a timer that
// fires after the tree was cleared: the click finds no node and opens nothing
// (it used to reach the deleted item).
TEST_F(MainWindowFixture, AClickPendingWhenTheProjectClosesOpensNothing)
{
    const QString folder = makeProject(dir.path(), "p1", QStringLiteral("道路改良工事"), 6);
    window->OpenProjectFolder(folder);
    ASSERT_EQ(window->ProjectOpen(), 1);
    ASSERT_TRUE(window->SelectTreeNode("meet"));
    run("FILE_CLOSE"); // before the click's timer has fired
    ASSERT_EQ(window->ProjectOpen(), 0);
    // Longer than the 20 ms that is enough for a click in the other tests, so the pending timer
    // has fired before the checks.
    spin(50);
    EXPECT_FALSE(window->DocumentView()->isVisible());
    EXPECT_FALSE(window->FolderTree()->isVisible());
    EXPECT_EQ(window->FolderTree()->topLevelItemCount(), 0);

    // Opened again, the project's own first selection stands.
    window->OpenProjectFolder(folder);
    // Shows that the dropped click did not block later ones: the same folder, clicked in the
    // reopened project, shows its panes again.
    ASSERT_TRUE(window->SelectTreeNode("meet"));
    spin(20);
    EXPECT_EQ(window->PaneMask(), 7);
}

// While 写真 is selected the photo panel stands in the right-hand pane, clear
// of the folder pane and its caption.
TEST_F(MainWindowFixture, ThePhotoPanelStandsInTheRightHandPane)
{
    // A fixed size keeps the panes from depending on the size the window had before.
    window->resize(1000, 700);
    window->OpenProjectFolder(makeProject(dir.path(), "p1", QStringLiteral("道路改良工事"), 6));
    ASSERT_EQ(window->ProjectOpen(), 1);
    ASSERT_TRUE(window->SelectTreeNode("photo"));
    auto* panel = window->findChild<QFrame*>("pnlGX");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(obtest::waitFor([&] { return panel->isVisible(); }));
    QLabel* caption = nullptr;
    // The caption is found by its text; the ASSERT below stops the test if no label carries it.
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("フォルダ:"))
            caption = l;
    ASSERT_NE(caption, nullptr);
    // The widgets can have different parents, so their rectangles are brought into window
    // coordinates before they are compared.
    auto inWindow = [&](QWidget* w) { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); };
    EXPECT_FALSE(inWindow(panel).intersects(inWindow(caption)));
    EXPECT_FALSE(inWindow(panel).intersects(inWindow(window->findChild<QFrame*>("fraFolderView"))));
    // 16 pixels right of the splitter after the 340-pixel folder pane, 48 down.
    EXPECT_EQ(panel->pos(), QPoint(340 + 4 + 16, 48));
    if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
        window->grab().save(QString::fromLocal8Bit(shots) + "/frmMain_photo.png");
}

// Records what the window showed at the moment a message appeared.
struct WindowStatePrompts : ob::ScriptedPromptService {
    // Not owned, and read in Show without a check, so it must be set before the first message can
    // appear.
    ob::frmMain* window = nullptr;
    std::vector<int> projectOpenWhenShown;
    std::vector<bool> treeVisibleWhenShown;
    int Show(const ob::Prompt& p) override
    {
        // The state is stored before the base class answers, so entry i of both lists belongs to
        // message i in shown.
        projectOpenWhenShown.push_back(window->ProjectOpen());
        treeVisibleWhenShown.push_back(window->FolderTree()->isVisible());
        return ScriptedPromptService::Show(p);
    }
};

// Opens a good project, then an empty folder, then a folder with a broken database. The good
// project must already be gone from the window when the message appears, not only after it is
// answered.
TEST_F(MainWindowFixture, FailedOpenShowsNoProjectBeforeItsMessage)
{
    auto watcher = std::make_shared<WindowStatePrompts>();
    watcher->window = window.get();
    // Takes the place of the fixture's prompts for this test, so messages are counted in
    // watcher->shown.
    ob::SetPromptService(watcher);
    window->OpenProjectFolder(makeProject(dir.path(), "good", "A", 7));
    ASSERT_EQ(window->ProjectOpen(), 1);
    EXPECT_NE(ob::FindNode(window->FolderTree(), "facility"), nullptr); // index code 7
    const QString empty = dir.path() + "/empty";
    QDir().mkpath(empty);
    window->OpenProjectFolder(empty);
    ASSERT_EQ(watcher->shown.size(), 1u);
    EXPECT_EQ(watcher->shown[0].text, QStringLiteral("ファイルの読み込みに失敗しました。"));
    EXPECT_EQ(watcher->shown[0].title, ob::Title());
    EXPECT_EQ(watcher->projectOpenWhenShown[0], 0);
    EXPECT_FALSE(watcher->treeVisibleWhenShown[0]);
    EXPECT_FALSE(window->Tool("FILE_CLOSE")->isEnabled());
    EXPECT_EQ(window->windowTitle(), ob::Title());

    // An index.dt that is no database: the engine's error first, then the same
    // failure message, with no project left open.
    const QString broken = dir.path() + "/broken";
    QDir().mkpath(broken);
    QFile file(broken + "/index.dt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of x do not start with the SQLite file header, so the engine rejects the file
    // although it exists and can be read.
    file.write(QByteArray(4096, 'x'));
    file.close();
    window->OpenProjectFolder(broken);
    // One message from the empty folder and two from the broken one.
    ASSERT_EQ(watcher->shown.size(), 3u);
    EXPECT_NE(watcher->shown[1].text, QStringLiteral("ファイルの読み込みに失敗しました。"));
    EXPECT_EQ(watcher->shown[2].text, QStringLiteral("ファイルの読み込みに失敗しました。"));
    EXPECT_EQ(window->ProjectOpen(), 0);
}

TEST_F(MainWindowFixture, RibbonButtonRunsItsCommandOnceAndStaysUp)
{
    window->OpenProjectFolder(makeProject(dir.path(), "p", "R", 6));
    int runs = 0;
    // The command's own action is replaced by a counter, so the test sees how often it is run and
    // not what it does.
    window->Dispatcher().SetAction("VIEW_COLLAPSE", [&] { ++runs; });
    QToolButton* button = nullptr;
    // The same action can sit on several buttons, so the one inside the folder pane is picked by
    // its parent's name.
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->defaultAction() == window->Tool("VIEW_COLLAPSE") && b->parentWidget() != nullptr &&
            b->parentWidget()->objectName() == "fraFolderView")
            button = b;
    ASSERT_NE(button, nullptr);
    button->click();
    spin(20);
    // Exactly one: a button wired both to its action and to the dispatcher would count two.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(button->isChecked());
}

// Stands in for the photo program. It counts as running until a test sets busy to false, and Start
// counts its calls and succeeds on each, because the raised count is above 0.
struct FakeGX : ob::IGXStart {
    bool busy = true;
    int starts = 0;
    bool Busy() const override { return busy; }
    void SetStartType(int) override {}
    void SetFilePhotoPath(const QString&) override {}
    bool Start() override { return ++starts > 0; }
};

TEST_F(MainWindowFixture, RunningPhotoProgramRefusesTheClose)
{
    window->OpenProjectFolder(makeProject(dir.path(), "p", "B", 6));
    auto gx = std::make_shared<FakeGX>();
    ob::SetGXLauncher(gx);
    // The program never ends here: each look at the clock is a wait's end,
    // so the refusal comes at once instead of after the whole wait.
    ob::SetGXWaitClock([t = qint64(0)]() mutable { return t += ob::kGXWaitMs; });
    EXPECT_FALSE(window->CloseCurrentProject());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Lumetra が実行中です。先に Lumetra を終了して下さい。")});
    EXPECT_EQ(window->ProjectOpen(), 1);
    // A refused close must leave the project fully usable, not half closed.
    EXPECT_TRUE(window->Database().IsOpen());
    // Quitting is refused the same way and the window stays.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts->shown.size(), 2u);

    run("TOOL_PHOTO"); // already running
    EXPECT_EQ(texts().last(), QStringLiteral("Lumetra は既に起動しています。"));
    gx->busy = false;
    run("TOOL_PHOTO");
    // Exactly one start: the attempt made while the program was running only gave the message and
    // did not reach the launcher.
    EXPECT_EQ(gx->starts, 1);
    EXPECT_TRUE(window->CloseCurrentProject());
}

// Registers factories that return null under the class names the window asks for, so creating the
// component fails. Six commands give five messages, because the management information fails
// silently.
TEST_F(MainWindowFixture, MissingComponentsGiveTheSystemsWarnings)
{
    // A photo import that cannot be made (the real one ships).
    ob::RegisterInProcessClass("obxmltools.PhotoImport", [] { return std::shared_ptr<ob::IComponent>(); });
    run("FILE_GXIMPORT");
    // The registration is process-wide, so it is taken back straight after the command; otherwise
    // later tests would get the failing factory too.
    ob::UnregisterInProcessClass("obxmltools.PhotoImport");
    // A launcher library that cannot be loaded.
    ob::RegisterInProcessClass("obphotoed.GXStart", [] { return std::shared_ptr<ob::IComponent>(); });
    run("TOOL_PHOTO");
    ob::UnregisterInProcessClass("obphotoed.GXStart");
    run("TOOL_DATACHK"); // no project: the data check says so first
    window->OpenProjectFolder(makeProject(dir.path(), "p", "C", 6));
    // A check wrapper that cannot be made.
    ob::RegisterInProcessClass("obxmltools.XMLCheck", [] { return std::shared_ptr<ob::IComponent>(); });
    run("TOOL_DATACHK");
    ob::UnregisterInProcessClass("obxmltools.XMLCheck");
    // A management-information component that cannot be made: silent.
    ob::RegisterInProcessClass("obmgmtinfo.Info", [] { return std::shared_ptr<ob::IComponent>(); });
    run("SHOW_KOJIINFO");
    ob::UnregisterInProcessClass("obmgmtinfo.Info");
    run("PRINT_PAGESET");
    const QStringList t = texts();
    // Five is needed for the indexes below, and it also proves that SHOW_KOJIINFO added no
    // message. The page setup notice is therefore number 4, counted from 0.
    ASSERT_EQ(t.size(), 5);
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Lumetra データ読み込みウィザードを開始できませんでした。\r\n"
                                               "ファイルが不正に削除されたかインストールされていません。")));
    EXPECT_EQ(t[1], QStringLiteral("写真管理機能がインストールされていません。"));
    EXPECT_EQ(t[2], QStringLiteral("データが開かれていません。"));
    EXPECT_EQ(t[3], QStringLiteral("データチェック機能がインストールされていません。"));
    EXPECT_EQ(prompts->shown[4].title, QStringLiteral("ページ設定"));
    EXPECT_EQ(prompts->shown[4].icon(), ob::vbInformation);
    EXPECT_EQ(prompts->shown[0].title, ob::Title());
    EXPECT_EQ(prompts->shown[0].icon(), ob::vbExclamation);
}

TEST_F(MainWindowFixture, PopupsTakeTheEditingShortcutsAway)
{
    QMenu* popup = window->Menu("POPUP_GRID");
    ASSERT_NE(popup, nullptr);
    // The signal is emitted by hand, as really opening the menu would wait for a user.
    emit popup->aboutToShow();
    EXPECT_TRUE(window->Tool("EDIT_COPY")->shortcut().isEmpty());
    EXPECT_TRUE(window->Tool("SHOW_KOJIINFO")->shortcut().isEmpty());
    // Opening a menu of the menu bar brings the shortcuts back, so the popup's effect is not
    // permanent.
    emit window->Menu("MENU_EDIT")->aboutToShow();
    EXPECT_EQ(window->Tool("EDIT_COPY")->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(window->Tool("EDIT_DELETE")->shortcut(), QKeySequence("Del"));
}

TEST_F(MainWindowFixture, SplitterDragMovesTheFolderPane)
{
    window->OpenProjectFolder(makeProject(dir.path(), "p", "D", 6));
    window->showNormal();
    window->resize(1000, 700);
    spin(20);
    ob::USplitter* s = window->Splitter("uvsCenter");
    ASSERT_NE(s, nullptr);
    // The drag is played through the splitter's own signals, in the order press, move, release.
    emit s->MouseDown(Qt::LeftButton, QPoint(1, 5));
    // The position is relative to the splitter, so subtracting its x gives a point near the
    // window's left edge. With the splitter at 340 this is 1 - 340 + 5 = -334, which is 6 pixels
    // from the edge.
    emit s->MouseMove(Qt::LeftButton, QPoint(1 - s->x() + 5, 5)); // far left
    emit s->MouseUp(Qt::LeftButton, QPoint(1 - s->x() + 5, 5));
    // Dragged that far, the pane must stop at its least width of 3000 twips, which is 200 pixels
    // at 15 twips each. One pixel of tolerance covers the rounding.
    EXPECT_NEAR(window->Sizes().folderPaneWidth, 3000, ob::GetTwipsPerPixelX() + 0.01);
}

// Works without the fixture, because the stored settings must be written before the window is
// built and each part needs a window of its own.
TEST(MainWindowGeometry, MaximisedStateRestoresAndShutdownWritesTheNormalRectangle)
{
    auto prompts = std::make_shared<ob::ScriptedPromptService>();
    ob::SetPromptService(prompts);
    ob::WriteSetting("Window", "State", 1);
    ob::WriteSetting("Window", "Left", 300);
    ob::WriteSetting("Window", "Top", 450);
    ob::WriteSetting("Window", "Width", 9000);
    ob::WriteSetting("Window", "Height", 6000);
    {
        ob::frmMain window(ob::CreateProjectDatabase());
        window.show();
        spin(20);
        EXPECT_TRUE(window.isMaximized());
        window.close();
    }
    // Read after the window has closed, so these are the values the shutdown wrote.
    const ob::WindowPlacement p = ob::ReadWindowPlacement();
    // The start took the stored 1 for maximised, while the shutdown writes 2 for the same state.
    EXPECT_EQ(p.state, 2);
    // The size must be that of the normal window and not of the maximised one. Twips become pixels
    // and then twips again, so up to two pixels may be lost.
    EXPECT_NEAR(p.width, 9000, 2 * ob::GetTwipsPerPixelX());
    EXPECT_NEAR(p.height, 6000, 2 * ob::GetTwipsPerPixelY());
    // The default 0 differs from the expected 2, so a value that was never written fails the
    // check.
    EXPECT_EQ(ob::ReadSetting("Common", "RecentTask", 0).toInt(), 2);

    ob::WriteSetting("Window", "State", 0);
    {
        ob::frmMain window(ob::CreateProjectDatabase());
        window.show();
        spin(20);
        EXPECT_FALSE(window.isMaximized());
        EXPECT_NEAR(window.width(), ob::TwipsToPixelsX(9000), 1);
        window.showMinimized();
        window.close();
    }
    // Closed while minimised, the window is stored as normal, so the next start does not come up
    // minimised.
    EXPECT_EQ(ob::ReadWindowPlacement().state, 0);
    ob::SetPromptService(nullptr);
}

} // namespace
