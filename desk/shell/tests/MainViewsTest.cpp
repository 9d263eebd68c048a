// The main window on a project with every category: tree and counts, the
// node click, the lists, the property grid's edit cycle and its cell editors,
// driven through the real widgets.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "DeskRegisterHost.h"
#include "DocumentList.h"
#include "EditorWindowRegistry.h"
#include "HintTexts.h"
#include "IInputCalender.h"
#include "IInputCoordinate.h"
#include "IInputSokuten.h"
#include "IEditFileProperty.h"
#include "IMeetSerialNo.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "PromptService.h"
#include "PropertyGrid.h"
#include "TextCuts.h"
#include "XKeyEvents.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"
#include "text/mdlStringConv.h"

using namespace ob;

namespace {

using obtest::spin;

// A project with documents in every category: meeting records of three types
// (one with an original file), two plans, other documents in a sub-folder,
// a facility document, order drawings and a completion drawing.
QString makeFullProject(const QString& parent, int indexC)
{
    // The folder name depends only on indexC, so two projects with the same code need different
    // parents. That is why open() takes a parent and the open-edit test makes p1, p2 and p3.
    const QString folder = parent + QStringLiteral("/full%1").arg(indexC);
    // EXPECT is used because this function returns a value, and a fatal ASSERT compiles only in a
    // function returning void.
    EXPECT_TRUE(mdlDBAccess::CreateProjectFolders(folder));
    EXPECT_TRUE(mdlDBAccess::OpenProject(folder));
    // The settings are read, changed and written back whole, so every field not set here keeps the
    // value the new project came with.
    GuidelineSettings g = mdlDBAccess::GetGuidelineSettings();
    g.IndexC = indexC;
    g.DrawingS = 5;
    g.DrawingF = 3;
    g.Photo = 5;
    mdlDBAccess::SetGuidelineSettings(g);
    // All uses of this reference come before CloseProject at the end of the function.
    sql::Database& db = *mdlDBAccess::ProjectDatabase();
    // Existing rows go first, so that the insert with the fixed ID 1 cannot collide and the root
    // node has just this name to show.
    db.exec(QStringLiteral("DELETE FROM tKOJI"));
    db.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiName) VALUES (1, ?1)"), {QStringLiteral("県道改良工事")});
    db.exec(QStringLiteral("DELETE FROM tOTHRS_SUBFOLDER"));
    db.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) "
                           "VALUES (1, 'ORG001', '品質記録', 1)"));

    MainViews v(DefaultRegisterHost());
    TreeViewModel tree;
    ListViewModel list;
    // The order of these calls fixes the ids the tests use: 協議一 is record 1, 協議二 record 2, 指示一
    // record 3 and 協議三 record 4. Type 3 ends up under meet_kyogi and type 1 under meet_shiji.
    // Adding a record in between would shift keys such as dirmeet3 and docmeet2.
    v.meet.AddDocument(3, &tree, &list, QStringLiteral("協議一"), QDate(2004, 5, 1), QDate(2004, 5, 2));
    v.meet.AddDocument(3, &tree, &list, QStringLiteral("協議二"));
    v.meet.AddDocument(1, &tree, &list, QStringLiteral("指示一"));
    v.meet.AddDocument(3, &tree, &list, QStringLiteral("協議三"));
    v.plan.AddDocument(&tree, &list, QStringLiteral("施工計画一"));
    v.plan.AddDocument(&tree, &list, QStringLiteral("施工計画二"));
    v.othrs.AddDocument(indexC == 1 || indexC == 2 ? 1 : 1, &tree, &list, QStringLiteral("品質記録一"));
    // Only codes 2 and 7 get a facility document. The test for code 1 expects that there is not
    // even a node for it.
    if (indexC == 2 || indexC == 7)
        v.facility.AddDocument(&tree, &list, QStringLiteral("設備一"));
    // Drawing 2 must stay without a file, since the file-opening test presses Return on docdrws2
    // and expects the warning.
    v.drawingS.AddDocument(&list, QStringLiteral("平面図"), QString());
    v.drawingS.AddDocument(&list, QStringLiteral("縦断図"), QString());
    v.drawingF.AddDocument(&list, QStringLiteral("完成平面図"), QString());
    // Drawing 1 gets a known name and number directly in the table. The rename test then types 7
    // and expects D0PL001Z to become D0PL007Z.
    db.exec(QStringLiteral("UPDATE tDRAWING_S SET OutputFileName = 'D0PL001Z.P21', ZumenNo = '001' WHERE zumenid = 1"));

    // The source file lies beside the project folder and is attached to meeting record 1 below.
    // This gives dirmeet1 its single row in the file list, and the missing-file test looks for the
    // same name, kyogi.pdf.
    QFile f(parent + QStringLiteral("/kyogi.pdf"));
    f.open(QIODevice::WriteOnly);
    f.write("%PDF");
    f.close();
    ListViewModel files;
    v.files.AddFiles(18, 1, {f.fileName()}, &files);
    // The project is closed again so that the window under test opens it by itself, through
    // OpenProjectFolder.
    mdlDBAccess::CloseProject();
    return folder;
}

struct MainViewsFixture : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    // Members are destroyed in reverse order of declaration, so the window, declared later, is
    // gone before the temporary folder with its project files is removed.
    QTemporaryDir dir;
    // The fixture shares this object with the global prompt service. Tests read the recorded
    // messages from its shown list and queue replies with Answer.
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::unique_ptr<frmMain> window;

    void SetUp() override
    {
        // Installed before any window exists, so that a message raised while a project opens is
        // already recorded.
        SetPromptService(prompts);
        mdlDBAccess::InitDatabaseEngine(false);
        mdlStringConv::CreateStringConverter();
    }
    void TearDown() override
    {
        // The registry outlives a test, while the factories registered below capture test locals
        // by reference. Clearing all five names here keeps a later test from calling a lambda
        // whose locals are gone.
        for (const char* form : {"frmInputCalender", "frmInputSokuten", "frmInputCoordinate", "frmMeetSerialNo",
                                 "frmEditFileProperty"})
            RegisterEditorWindow(QString::fromLatin1(form), nullptr);
        // The window is null when a test stops before open() has made it. Otherwise its project is
        // closed first and the window destroyed after that.
        if (window) {
            window->CloseCurrentProject();
            window.reset();
        }
        // Runs whatever state the test left: the project may be closed already, by the window or
        // by the test itself.
        mdlDBAccess::CloseProject();
        SetPromptService(nullptr);
    }

    // Builds the project on disk, then shows the window, then opens the folder in it. An empty
    // parent means the fixture's temporary folder. A second call in one test needs the earlier
    // window closed and another parent.
    void open(int indexC = 7, const QString& parent = {})
    {
        const QString folder = makeFullProject(parent.isEmpty() ? dir.path() : parent, indexC);
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->resize(1000, 700);
        // The window has to be really shown: editor() looks for a visible line edit, and the mouse
        // tests need items with a laid-out position.
        window->show();
        spin(10);
        window->OpenProjectFolder(folder);
        spin(10);
        // Kept for stored(), which opens the database file directly, and for the test that reopens
        // the same project.
        projectFolder = folder;
    }

    // The item is looked up anew on each call, so no pointer is held across a refill of the tree.
    // A key without a node gives null, which the test for code 1 relies on.
    QTreeWidgetItem* node(const QString& key) { return FindNode(window->FolderTree(), key); }
    QString count(const QString& key)
    {
        const TreeNode* n = window->Views().tree.Find(key);
        return n ? n->tag : QStringLiteral("<none>");
    }
    void click(const QString& key)
    {
        // Choosing a node only starts the work, which runs on a later tick. The spin below gives
        // it time to finish before the caller looks at the lists.
        window->FolderTree()->setFocus();
        window->FolderTree()->setCurrentItem(node(key));
        spin(5);
    }
    void clickRow(DocumentList* list, const QString& key)
    {
        QTreeWidgetItem* row = list->FindRow(key);
        // A failed ASSERT leaves only this helper. The calling test goes on, so a missing row also
        // shows up in its later checks.
        ASSERT_NE(row, nullptr) << key.toStdString();
        list->setFocus();
        list->setCurrentItem(row);
        spin(1);
    }
    PropertyGrid* grid() { return window->DetailView(); }
    // Types text into the value cell of row and ends the edit with key.
    void typeInto(int row, const QString& text, int endKey = Qt::Key_Return)
    {
        // The fatal checks in typeOpen leave only that function, so the editor is tested for null
        // again before the closing key is sent.
        typeOpen(row, text);
        if (QLineEdit* edit = editor())
            QTest::keyClick(edit, Qt::Key(endKey));
        spin(1);
    }
    // Types text into the value cell of row and leaves the editor open.
    void typeOpen(int row, const QString& text)
    {
        grid()->setFocus();
        // Column 2 holds the value and column 1 the caption, as rowOf reads it. StartEditing is
        // called directly, so these helpers do not depend on which keys open an editor.
        grid()->setCurrentCell(row, 2);
        spin(1);
        ASSERT_TRUE(grid()->StartEditing());
        QLineEdit* edit = editor();
        ASSERT_NE(edit, nullptr);
        // With everything selected, insert replaces the old value as typing over it would. It also
        // puts in Japanese text without an input method.
        edit->selectAll();
        edit->insert(text);
        ASSERT_TRUE(grid()->IsEditing());
    }
    // A value as the project file holds it, read past the window.
    QVariant stored(const QString& sql)
    {
        // A second, read-only connection sees just what has reached the file, not values held in
        // the window or its models. The caller closes the project first.
        sql::Database db;
        db.open(projectFolder + QStringLiteral("/index.dt"), sql::Database::Mode::ReadOnly);
        return db.scalar(sql);
    }
    // The line edit of the open cell editor (a plain one or a combo's).
    QLineEdit* editor()
    {
        // Cell editors are children of the viewport, and the search goes down into a combo box to
        // its line edit. A visible one wins. If there is none the first hidden one is returned, so
        // a non-null result does not prove an open edit: ask IsEditing for that.
        const auto edits = grid()->viewport()->findChildren<QLineEdit*>();
        for (QLineEdit* e : edits)
            if (e->isVisible())
                return e;
        return edits.isEmpty() ? nullptr : edits.first();
    }
    int rowOf(const QString& caption)
    {
        // The first row with this caption wins, and -1 means there is none. Looking rows up by
        // caption keeps the tests apart from the row order of each document type.
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->CellText(r, 1) == caption)
                return r;
        return -1;
    }

    QString projectFolder;
};

} // namespace

TEST_F(MainViewsFixture, TreeShowsEveryCategoryWithItsCounts)
{
    open(7);
    // The root shows the KojiName that makeFullProject wrote into tKOJI.
    EXPECT_EQ(node("root")->text(0), QStringLiteral("県道改良工事"));
    EXPECT_EQ(node("drawings")->text(0), QStringLiteral("発注図 <DRAWINGS>"));
    EXPECT_EQ(node("drawingf")->text(0), QStringLiteral("完成図 <DRAWINGF>"));
    ASSERT_NE(node("facility"), nullptr);
    ASSERT_NE(node("othrs_folder1"), nullptr);
    EXPECT_EQ(node("othrs_folder1")->text(0), QStringLiteral("品質記録 <ORG001>"));
    // Records stand under the folder of their type, in id order.
    QTreeWidgetItem* kyogi = node("meet_kyogi");
    // Fatal, because the checks below reach into child(0) and child(2). The three children are
    // records 1, 2 and 4, since record 3 is of the other type.
    ASSERT_EQ(kyogi->childCount(), 3);
    EXPECT_EQ(ItemKey(kyogi->child(0)), "dirmeet1");
    EXPECT_EQ(kyogi->child(2)->text(0), QStringLiteral("協議三"));
    EXPECT_EQ(ItemKey(node("meet_shiji")->child(0)), "dirmeet3");
    EXPECT_EQ(node("othrs_folder1")->childCount(), 1);
    EXPECT_EQ(node("plan")->childCount(), 2);
    EXPECT_TRUE(node("meet")->isExpanded());
    EXPECT_FALSE(node("plan")->isExpanded());

    // A parent carries the sum of its folders, here 3 + 1 = 4. A folder without records has an
    // empty tag and not "(0)".
    EXPECT_EQ(count("meet"), "(4)");
    EXPECT_EQ(count("meet_kyogi"), "(3)");
    EXPECT_EQ(count("meet_shiji"), "(1)");
    EXPECT_EQ(count("meet_teiji"), "");
    EXPECT_EQ(count("photo"), "");
    EXPECT_EQ(count("drawings"), "(2)");
    EXPECT_EQ(count("drawingf"), "(1)");
    EXPECT_EQ(count("othrs"), "(1)");
    EXPECT_EQ(count("othrs_folder1"), "(1)");
    EXPECT_EQ(count("facility"), "(1)");
    EXPECT_EQ(count("root"), "");

    // Several refreshes within the interval give one repaint.
    ASSERT_TRUE(obtest::waitFor([&] { return !window->TreeRefreshPending(); }));
    // The base number is taken only once nothing is pending. A repaint left over from opening the
    // project would otherwise be counted with the three refreshes below.
    const int before = window->TreeRepaints();
    window->RefreshMeetCounts();
    window->RefreshPlanCount();
    window->RefreshAllCounts();
    EXPECT_TRUE(window->TreeRefreshPending());
    ASSERT_TRUE(obtest::waitFor([&] { return !window->TreeRefreshPending(); }));
    // Three refresh calls have been made since, yet the number goes up by exactly one.
    EXPECT_EQ(window->TreeRepaints(), before + 1);
}

TEST_F(MainViewsFixture, OlderEditionCaptionsAndNoFacilityUnderCodeOne)
{
    open(1);
    EXPECT_EQ(node("drawings")->text(0), QStringLiteral("発注図面 <DRAWINGS>"));
    EXPECT_EQ(node("drawingf")->text(0), QStringLiteral("完成図面 <DRAWINGF>"));
    // The node itself is absent. This differs from a category that is merely empty, such as photo
    // under code 7, which has a node with an empty count.
    EXPECT_EQ(node("facility"), nullptr);
    EXPECT_EQ(node("othrs")->childCount(), 3); // 工事履行報告書, 段階確認書, (その他)
    EXPECT_EQ(count("othrs_folder1"), "(1)");
}

TEST_F(MainViewsFixture, NodeClickFillsListsAndPanes)
{
    open(7);
    // Each case gives a node key, the rows expected in the document list and the expected pane
    // mask. Comparing 7 with the 6 of a document node below, where the list is hidden, shows that
    // bit 1 stands for the document list.
    struct Case {
        const char* key;
        int rows;
        int mask;
    };
    // The row counts follow from makeFullProject: meet has 3 + 1 = 4 records, meet_kyogi 3 of
    // them. The last three cases have no rows but differ in mask: spec still shows the list, root
    // and photo show no pane.
    const Case cases[] = {{"meet", 4, 7},     {"meet_kyogi", 3, 7}, {"plan", 2, 7},   {"drawings", 2, 3},
                          {"drawingf", 1, 3}, {"othrs", 1, 7},      {"facility", 1, 7}, {"root", 0, 0},
                          {"spec", 0, 1},     {"photo", 0, 0}};
    for (const Case& c : cases) {
        click(c.key);
        EXPECT_EQ(window->DocumentView()->topLevelItemCount(), c.rows) << c.key;
        EXPECT_EQ(window->PaneMask(), c.mask) << c.key;
    }
    // A document node shows its record in grid and file list, the list hidden.
    click("dirmeet1");
    EXPECT_EQ(window->PaneMask(), 6);
    EXPECT_EQ(grid()->rowCount(), 16);
    EXPECT_EQ(window->FileView()->topLevelItemCount(), 1);
    EXPECT_EQ(window->HintTitle(), QStringLiteral("打合せ簿"));

    // A row of the list fills the grid and the file list.
    click("meet_kyogi");
    // Choosing the folder empties the grid that dirmeet1 had filled, so the values checked next
    // can come only from the row click.
    EXPECT_EQ(grid()->rowCount(), 0);
    clickRow(window->DocumentView(), "docmeet1");
    EXPECT_EQ(grid()->CellText(4, 2), QStringLiteral("協議一"));
    EXPECT_EQ(window->FileView()->topLevelItemCount(), 1);

    // Two clicks before the tick: only the second is processed.
    QTreeWidget* tree = window->FolderTree();
    tree->setCurrentItem(node("plan"));
    tree->setCurrentItem(node("drawings"));
    spin(5);
    // Plan and drawings both list two documents, so the row count alone could not tell them apart.
    // The mask does: 3 belongs to drawings, where plan would give 7.
    EXPECT_EQ(window->PaneMask(), 3);
    EXPECT_EQ(window->DocumentView()->topLevelItemCount(), 2);
}

// The help pane below the folder tree shows every hint whole, in the
// fixture's window and at 1024x768: "…(DRAWINGS.XML)の内容を表示しま / す。"
// left its last characters alone on a line.
TEST_F(MainViewsFixture, TheHelpPaneKeepsEveryHintsLinesWhole)
{
    open(7);
    const QWidget* pane = window->findChild<QWidget*>(QStringLiteral("fraFolderView"));
    ASSERT_NE(pane, nullptr);
    QStringList cuts;
    int shown = 0;
    // The list is built once before the loop, so its first entry is the window's size before any
    // resize.
    for (const QSize size : {window->size(), QSize(1024, 768)}) {
        window->resize(size);
        // Ids whose hint has no body are skipped. The rest are shown one at a time at both sizes,
        // and each cut text is noted with its id and width, so a failure names the hint.
        for (int id = 40001; id <= 40056; ++id) {
            const QString hint = HintText(id);
            if (SplitHint(hint).body.isEmpty())
                continue;
            window->ShowHint(hint);
            ++shown;
            cuts << ob::testing::SettledCutTexts(pane, QStringLiteral("%1 at %2").arg(id).arg(size.width()));
        }
    }
    // Guards against passing on nothing: if the hint texts were not found, every id would be
    // skipped and the list of cuts would be empty too.
    EXPECT_GT(shown, 20);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

TEST_F(MainViewsFixture, EditCycleStoresMovesAndRefuses)
{
    open(7);
    click("meet_kyogi");
    clickRow(window->DocumentView(), "docmeet2");
    const int name = rowOf(QStringLiteral("打合せ簿名称"));
    // Other tests use row 4 for the name of a meeting record without looking it up, so this check
    // also covers them.
    ASSERT_EQ(name, 4);

    // Escape: nothing stored, no move.
    grid()->setFocus();
    grid()->setCurrentCell(name, 2);
    ASSERT_TRUE(grid()->StartEditing());
    ASSERT_NE(editor(), nullptr);
    // Real key events go to the editor here, because Escape has to cancel text that was actually
    // typed.
    QTest::keyClicks(editor(), "X");
    QTest::keyClick(editor(), Qt::Key_Escape);
    spin(1);
    EXPECT_EQ(grid()->currentRow(), name);
    EXPECT_EQ(grid()->CellText(name, 2), QStringLiteral("協議二"));

    // Unchanged text: nothing stored, but the row moves down.
    typeInto(name, QStringLiteral("協議二"));
    // Return moves on by one row even when there is nothing to store, so Enter can be used to walk
    // down the grid.
    EXPECT_EQ(grid()->currentRow(), name + 1);

    // Ended with Up: stored, and only the grid's own move.
    const int note = rowOf(QStringLiteral("請負者説明文"));
    // The text is stored and the current row ends at note - 1. If the step down that follows
    // Return were added here too, the row would be back at note.
    typeInto(note, QStringLiteral("説明"), Qt::Key_Up);
    EXPECT_EQ(grid()->currentRow(), note - 1);
    EXPECT_EQ(grid()->CellText(note, 2), QStringLiteral("説明"));
    typeInto(name, QStringLiteral("協議二改"));
    EXPECT_EQ(node("dirmeet2")->text(0), QStringLiteral("協議二改"));

    // A read-only row never edits.
    grid()->setCurrentCell(0, 2);
    EXPECT_FALSE(grid()->StartEditing());

    // A converted value shows converted; its notice comes after the handler.
    typeInto(name, QStringLiteral("ｷｮｳｷﾞ"));
    // The half-width input has five characters and the result four, because ｷ and its separate
    // voicing mark ﾞ join into the single ギ.
    EXPECT_EQ(grid()->CellText(name, 2), QStringLiteral("キョウギ"));
    // The cell already holds the converted text while no message has been recorded yet. The notice
    // must not come up while the edit is still being handled.
    EXPECT_TRUE(prompts->shown.empty());
    // The notice's timer may come late on a loaded machine: wait for it, bounded.
    for (int i = 0; i < 500 && prompts->shown.empty(); ++i)
        spin(10);
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().title, QStringLiteral("文字の自動変換"));
}

TEST_F(MainViewsFixture, RefusedValueBringsTheTextBack)
{
    open(7);
    click("plan");
    clickRow(window->DocumentView(), "docplan2");
    // The database refuses every write: the store fails and says so.
    mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("PRAGMA query_only = ON"));
    // With query_only on, SQLite refuses writes on this connection but still reads, so the grid
    // can fetch the old name again. Row 1 is the name of a plan.
    typeInto(1, QStringLiteral("新しい名前"));
    // Switched off before any check, so that writes work again for the rest of the test and for
    // closing the project in TearDown.
    mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("PRAGMA query_only = OFF"));
    EXPECT_EQ(grid()->CellText(1, 2), QStringLiteral("施工計画二"));
    EXPECT_EQ(window->TextBeforeEdit(), QStringLiteral("施工計画二"));
    EXPECT_FALSE(prompts->shown.empty());
}

// Clicks that take no focus leave the editor open: the typed text still
// goes into the record the edit was opened for.
TEST_F(MainViewsFixture, AnOpenCellEditIsStoredBeforeACommandOrAClose)
{
    // Each path is one way to leave an open edit without pressing Enter. closesProject selects the
    // checks that follow: the project is either gone, or still open with the command's result
    // visible.
    struct Path {
        const char* name;
        std::function<void(MainViewsFixture&)> act;
        bool closesProject;
    };
    // The actions receive the fixture as an argument and fetch the window when they run, because
    // the loop below makes a new window for each path.
    const Path paths[] = {
        {"the header strip's add button",
         [](MainViewsFixture& f) {
             // More than one tool button may carry this action, so only one that is visible is
             // clicked. The last match is used.
             QToolButton* add = nullptr;
             for (QToolButton* b : f.window->findChildren<QToolButton*>())
                 if (b->defaultAction() == f.window->Tool("DATA_DOCADD") && b->isVisible())
                     add = b;
             ASSERT_NE(add, nullptr);
             QTest::mouseClick(add, Qt::LeftButton);
             spin(20);
         },
         false},
        {"the toolbar's close button",
         [](MainViewsFixture& f) {
             auto* bar = f.window->findChild<QToolBar*>("atbMain");
             // The toolbar makes its own button for an action, and widgetForAction returns it, so
             // the click goes through the real widget and not through trigger().
             QWidget* close = bar->widgetForAction(f.window->Tool("FILE_CLOSE"));
             ASSERT_NE(close, nullptr);
             QTest::mouseClick(close, Qt::LeftButton);
             spin(20);
         },
         true},
        {"closing the window",
         [](MainViewsFixture& f) {
             EXPECT_TRUE(f.window->close());
             spin(5);
         },
         true},
    };
    int n = 0;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // A fresh parent for each round, since every project here is named full7 and would
        // otherwise meet the folder of the round before.
        const QString parent = dir.filePath(QStringLiteral("p%1").arg(++n));
        QDir().mkpath(parent);
        // The window of the previous round has to let go of its project before open() builds and
        // opens the next one.
        if (window) {
            window->CloseCurrentProject();
            window.reset();
        }
        open(7, parent);
        click("plan");
        clickRow(window->DocumentView(), "docplan2");
        // Row 1 is the plan's name. The editor stays open, so what stores the text can only be the
        // action that follows.
        typeOpen(1, QStringLiteral("打設計画"));
        path.act(*this);
        EXPECT_FALSE(grid()->IsEditing());
        EXPECT_EQ(window->ProjectOpen(), path.closesProject ? 0 : 1);
        if (!path.closesProject) {
            // Two plans from the setup and the added one make three. This shows that storing the
            // edit did not swallow the command itself.
            EXPECT_EQ(window->DocumentView()->topLevelItemCount(), 3) << "the command ran";
        }
        // Two of the paths have closed the project by now and one has not. After this call the
        // file can be read the same way for all three.
        mdlDBAccess::CloseProject();
        EXPECT_EQ(stored("SELECT planname FROM tPLAN WHERE planid = 2").toString(), QStringLiteral("打設計画"));
        // The add command creates and may select a new plan. A count of one proves that the typed
        // text went only to plan 2.
        EXPECT_EQ(stored("SELECT COUNT(*) FROM tPLAN WHERE planname = '打設計画'").toInt(), 1)
            << "no other record took the text";
    }
}

// A value the register refuses keeps the window (and its project) open, as
// a refused Enter keeps the old text.
TEST_F(MainViewsFixture, ARefusedOpenEditKeepsTheWindowOpen)
{
    open(7);
    click("plan");
    clickRow(window->DocumentView(), "docplan2");
    typeOpen(1, QStringLiteral("打設計画"));
    // Set after the editor has been opened, so the first write to fail is the one made when the
    // window tries to close.
    mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("PRAGMA query_only = ON"));
    // close() returns false when the window refuses the close event. The checks below confirm that
    // window and project are both still there.
    EXPECT_FALSE(window->close());
    mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("PRAGMA query_only = OFF"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->ProjectOpen(), 1);
    EXPECT_FALSE(prompts->shown.empty());
    EXPECT_EQ(grid()->CellText(1, 2), QStringLiteral("施工計画二"));
}

// The edit belongs to the record it was opened for, also when another row
// is chosen with the mouse while it is open.
TEST_F(MainViewsFixture, AnOpenEditGoesToItsOwnRecordWhenAnotherRowIsChosen)
{
    open(7);
    click("plan");
    clickRow(window->DocumentView(), "docplan2");
    typeOpen(1, QStringLiteral("打設計画"));
    QTreeWidgetItem* other = window->DocumentView()->FindRow("docplan1");
    ASSERT_NE(other, nullptr);
    // The row's rectangle is in viewport coordinates, which is why the click is sent to the
    // viewport and not to the list itself.
    const QRect r = window->DocumentView()->visualItemRect(other);
    QTest::mouseClick(window->DocumentView()->viewport(), Qt::LeftButton, {}, r.center());
    spin(5);
    // The selection and the grid are already on plan 1 while the text has gone to plan 2. Storing
    // by the row selected at that moment would have renamed plan 1 instead.
    EXPECT_EQ(window->SelectedRowKey(), QStringLiteral("docplan1"));
    EXPECT_EQ(grid()->CellText(1, 2), QStringLiteral("施工計画一"));
    EXPECT_EQ(mdlDBAccess::ProjectDatabase()->scalar(QStringLiteral("SELECT planname FROM tPLAN WHERE planid = 2")).toString(),
              QStringLiteral("打設計画"));
    EXPECT_EQ(mdlDBAccess::ProjectDatabase()->scalar(QStringLiteral("SELECT planname FROM tPLAN WHERE planid = 1")).toString(),
              QStringLiteral("施工計画一"));
}

TEST_F(MainViewsFixture, StoredNameAndTypeMoveRowNodeAndCounts)
{
    open(7);
    click("meet_kyogi");
    clickRow(window->DocumentView(), "docmeet1");
    typeInto(4, QStringLiteral("協議一改"));
    // The list row follows (also when chosen in a folder's list) and so does the node.
    const QTreeWidgetItem* row = window->DocumentView()->FindRow("docmeet1");
    ASSERT_NE(row, nullptr);
    // The texts of all columns are collected, so the check does not depend on the column in which
    // the name stands.
    QStringList texts;
    for (int c = 0; c < window->DocumentView()->columnCount(); ++c)
        texts << row->text(c);
    EXPECT_TRUE(texts.contains(QStringLiteral("協議一改"))) << texts.join('|').toStdString();
    EXPECT_EQ(node("dirmeet1")->text(0), QStringLiteral("協議一改"));

    // Row 3 is the type of the record. Changing it moves the node to another folder, and both
    // counts follow: 3 - 1 = 2 for the old folder and 0 + 1 = 1 for the new one.
    typeInto(3, QStringLiteral("報告"));
    EXPECT_EQ(node("dirmeet1")->parent(), node("meet_houkoku"));
    EXPECT_EQ(count("meet_kyogi"), "(2)");
    EXPECT_EQ(count("meet_houkoku"), "(1)");

    // A drawing number renames the drawing file.
    click("drawings");
    clickRow(window->DocumentView(), "docdrws1");
    // The typed 7 is padded to three digits in the file name, so D0PL001Z becomes D0PL007Z. Only
    // the start is compared, which leaves the rest of the name open.
    typeInto(rowOf(QStringLiteral("図面番号")), QStringLiteral("7"));
    EXPECT_TRUE(grid()->CellText(rowOf(QStringLiteral("図面ファイル名")), 2).startsWith(QStringLiteral("D0PL007Z")));

    // Everything is stored: after a reopen the values are there.
    window->CloseCurrentProject();
    // The second opening fills the tree from the database again, so the name and the folder seen
    // below can come only from stored values.
    window->OpenProjectFolder(projectFolder);
    spin(10);
    EXPECT_EQ(node("dirmeet1")->parent(), node("meet_houkoku"));
    EXPECT_EQ(node("dirmeet1")->text(0), QStringLiteral("協議一改"));
}

TEST_F(MainViewsFixture, KeysAndClipboardOfTheGrid)
{
    open(7);
    click("plan");
    clickRow(window->DocumentView(), "docplan1");
    grid()->setFocus();
    grid()->setCurrentCell(1, 2);
    spin(1);
    // Emptied first, so that the text found below must come from this copy.
    QApplication::clipboard()->clear();
    window->Dispatcher().ToolClick("EDIT_COPY");
    // Tool commands are deferred. Dispatching by hand runs the copy at once, without waiting for
    // the event loop.
    window->Dispatcher().DispatchToolKey();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("施工計画一"));
    EXPECT_TRUE(window->Tool("EDIT_PASTE")->isEnabled());

    // Space does not edit; Shift+A does.
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_FALSE(grid()->IsEditing());
    QTest::keyClick(grid(), Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(grid()->IsEditing());
    QTest::keyClick(editor(), Qt::Key_Escape);
    spin(1);

    // F2 as the window system delivers it to the main window: the grid edits
    // the current cell and keeps its value to edit.
    grid()->setCurrentCell(1, 2);
    grid()->setFocus();
    spin(1);
    // The key below is sent to the native window and reaches whichever widget has the focus, so
    // the focus must be on the grid for the test to mean anything.
    ASSERT_EQ(window->focusWidget(), grid());
    QTest::keyClick(window->windowHandle(), Qt::Key_F2);
    ASSERT_TRUE(grid()->IsEditing());
    ASSERT_NE(editor(), nullptr);
    // F2 opens the cell with its value in place, where a plain letter key might start a new text.
    EXPECT_EQ(editor()->text(), QStringLiteral("施工計画一"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    spin(1);
    EXPECT_FALSE(grid()->IsEditing());

    QApplication::clipboard()->setText(QStringLiteral("貼り付け計画"));
    grid()->setCurrentCell(1, 2);
    // The paste stores straight into the current cell without opening an editor, and the tree node
    // takes the new name as after a typed edit.
    window->PasteGridCell();
    EXPECT_EQ(grid()->CellText(1, 2), QStringLiteral("貼り付け計画"));
    EXPECT_EQ(node("dirplan1")->text(0), QStringLiteral("貼り付け計画"));
}

// Keys as X gives them on the value cells: Ctrl+C (U+0003), Ctrl+Insert,
// Ctrl+X, Ctrl+V (U+0016) and Shift+Insert are the grid's own clipboard
// commands; any other key held with Ctrl or Alt opens the value as it was,
// selected. No control character of a paste reaches a stored value, also
// with the conversion switched off.
TEST_F(MainViewsFixture, KeysWithCtrlOrAltAndPastesOfTheGrid)
{
    // Written before the window is made. With the conversion off, the control characters missing
    // below must have been removed by the paste itself. The last line of the test puts the setting
    // back to 1.
    WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), 0);
    open(7);
    click("plan");
    clickRow(window->DocumentView(), "docplan1");
    const int name = rowOf(QStringLiteral("施工計画書名称"));
    const int note = rowOf(QStringLiteral("請負者説明文"));
    const int reserve = rowOf(QStringLiteral("予備"));
    ASSERT_GE(name, 0);
    ASSERT_GE(note, 0);
    ASSERT_GE(reserve, 0);
    // Activation by the window system can take a moment, so the focus is waited for. The keys are
    // meant for the grid, and an editor or another widget holding the focus would change their
    // meaning.
    auto focusRow = [&](int row) {
        window->activateWindow();
        grid()->setFocus();
        ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == grid(); }));
        grid()->setCurrentCell(row, 2);
        spin(1);
    };
    // Queries the open project each time, so the grid's text and the stored name can be compared
    // separately.
    auto storedName = [&] {
        return mdlDBAccess::ProjectDatabase()->scalar(QStringLiteral("SELECT planname FROM tPLAN WHERE planid = 1")).toString();
    };

    // The grid's own commands, with the texts X gives their keys.
    const obtest::XKey ctrlInsert{"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, 0};
    const obtest::XKey shiftInsert{"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, 0};
    for (const obtest::XKey& copy : {obtest::kXCtrlC, ctrlInsert}) {
        SCOPED_TRACE(copy.name);
        QApplication::clipboard()->clear();
        focusRow(name);
        obtest::pressX(grid(), copy);
        EXPECT_FALSE(grid()->IsEditing());
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("施工計画一"));
        // A copy must leave the record alone. This catches a control character being taken as
        // typed text and stored.
        EXPECT_EQ(storedName(), QStringLiteral("施工計画一"));
    }
    // The note is empty in a new plan, so it gets a text first for the cut to take away.
    typeInto(note, QStringLiteral("説明"));
    focusRow(note);
    obtest::pressX(grid(), obtest::kXCtrlX);
    EXPECT_FALSE(grid()->IsEditing());
    // The text is on the clipboard at once, while the cell is emptied later, which is why the next
    // check waits.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("説明"));
    // The delete runs through the deferred command dispatcher.
    EXPECT_TRUE(obtest::waitFor([&] { return grid()->CellText(note, 2).isEmpty(); }));
    // toString gives an empty string for SQL NULL as well as for empty text, so either form of an
    // emptied note is accepted.
    EXPECT_EQ(mdlDBAccess::ProjectDatabase()->scalar(QStringLiteral("SELECT compnote FROM tPLAN WHERE planid = 1")).toString(),
              QString());
    // In a name, tab and line breaks are dropped: "打設\t計画\r\n" becomes 打設計画. In the reserve cell
    // \n, a lone \r and \r\n each end a line, \x16 and the tab go, and the final break adds no
    // empty line. The result is three lines, shown with \r\n and stored as three rows.
    const struct {
        obtest::XKey key;
        int row;
        const char* clip;
        const char* shown;
        const char* stored; // the row's value, or its reserve lines joined with "|"
    } pastes[] = {
        {obtest::kXCtrlV, name, "打設\t計画\r\n", "打設計画", "打設計画"},
        {shiftInsert, name, "型枠\x03計画\n", "型枠計画", "型枠計画"},
        {obtest::kXCtrlV, reserve, "一行目\n二行目\x16\r三行目\t\r\n", "一行目\r\n二行目\r\n三行目", "一行目|二行目|三行目"},
    };
    // The order counts: the second paste leaves the name at 型枠計画, and the checks after this loop
    // expect that value.
    for (const auto& p : pastes) {
        SCOPED_TRACE(std::string(p.key.name) + " " + p.clip);
        QApplication::clipboard()->setText(QString::fromUtf8(p.clip));
        focusRow(p.row);
        obtest::pressX(grid(), p.key);
        EXPECT_FALSE(grid()->IsEditing());
        EXPECT_EQ(grid()->CellText(p.row, 2), QString::fromUtf8(p.shown));
        // Reserve lines are stored one per row. The inner query sorts them by vno, because
        // group_concat joins rows in the order in which it receives them.
        const QString stored = p.row == name ? storedName()
                                             : mdlDBAccess::ProjectDatabase()
                                                   ->scalar(QStringLiteral("SELECT group_concat(Reserve, '|') FROM (SELECT "
                                                                           "Reserve FROM tPLAN_RESERVE WHERE planid = 1 "
                                                                           "ORDER BY vno)"))
                                                   .toString();
        EXPECT_EQ(stored, QString::fromUtf8(p.stored));
    }
    QApplication::clipboard()->setText(QStringLiteral("\t\r\n"));
    // Once the control characters are removed nothing is left. The name must then stay as it is,
    // and not be overwritten with an empty text.
    focusRow(name);
    obtest::pressX(grid(), obtest::kXCtrlV);
    EXPECT_EQ(storedName(), QStringLiteral("型枠計画")) << "a clipboard of control characters pastes nothing";

    // Every other key held with Ctrl or Alt opens the value, selected; Ctrl+Shift+X
    // is no cut. Clicking another row ends the edit with the value unchanged.
    for (const obtest::XKey& key : {obtest::kXCtrlZ, obtest::kXCtrlA, obtest::kXAltQ, obtest::kXCtrlShiftX}) {
        SCOPED_TRACE(key.name);
        // A marker text on the clipboard. It is still there at the end of each round, which shows
        // that none of these keys copied or cut anything.
        QApplication::clipboard()->setText(QStringLiteral("クリップボード"));
        focusRow(name);
        obtest::pressX(grid(), key);
        ASSERT_TRUE(grid()->IsEditing());
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), QStringLiteral("型枠計画"));
        EXPECT_EQ(editor()->selectedText(), QStringLiteral("型枠計画"));
        // The edit is ended with a click on the note row and not with Escape, so it takes the
        // normal path for leaving a cell. With the text unchanged, the stored name must survive
        // that path.
        const QRect other = grid()->visualRect(grid()->model()->index(note, 2));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, other.center());
        spin(1);
        EXPECT_FALSE(grid()->IsEditing());
        EXPECT_EQ(grid()->CellText(name, 2), QStringLiteral("型枠計画"));
        EXPECT_EQ(storedName(), QStringLiteral("型枠計画"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("クリップボード"));
    }

    // In an open editor Ctrl+V pastes as in a text box, without the control characters.
    QApplication::clipboard()->setText(QString::fromUtf8("鉄筋\t計画\x03\n"));
    focusRow(name);
    // Ctrl+A on the grid opens the editor with the whole value selected, so the paste that follows
    // replaces it and does not add to it.
    obtest::pressX(grid(), obtest::kXCtrlA);
    ASSERT_NE(editor(), nullptr);
    obtest::pressX(editor(), obtest::kXCtrlV);
    EXPECT_EQ(editor()->text(), QStringLiteral("鉄筋計画"));
    QTest::keyClick(editor(), Qt::Key_Return);
    spin(1);
    EXPECT_EQ(storedName(), QStringLiteral("鉄筋計画"));
    WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
}

namespace {

// Stand-ins for the editor windows: they record what they were given and
// report what the test tells them.
struct FakeCalendar : IInputCalender {
    QWidget w;
    QDate value;
    QPoint at;
    QWidget* Widget() override { return &w; }
    int Width() const override { return 200; }
    int Height() const override { return 180; }
    // Returns at once and only notes the position. The test then calls DateClick itself, in place
    // of a user picking a day.
    void ShowAt(QWidget*, const QPoint& pos) override { at = pos; }
    void SetValue(const QDate& d) override { value = d; }
};
struct FakeSokuten : IInputSokuten {
    QWidget w;
    // The shell passes in the field lengths. The station test reads the first one back as 4, which
    // matches the padding of its result.
    qint32 len1 = 0, len2 = 0;
    QString p1, p2;
    QWidget* Widget() override { return &w; }
    int Width() const override { return 200; }
    int Height() const override { return 100; }
    void ShowAt(QWidget*, const QPoint&) override {}
    qint32 Palam1Len() const override { return len1; }
    void SetPalam1Len(qint32 v) override { len1 = v; }
    qint32 Palam2Len() const override { return len2; }
    void SetPalam2Len(qint32 v) override { len2 = v; }
    QString Palam1() const override { return p1; }
    void SetPalam1(const QString& v) override { p1 = v; }
    QString Palam2() const override { return p2; }
    void SetPalam2(const QString& v) override { p2 = v; }
};
struct FakeCoordinate : IInputCoordinate {
    QWidget w;
    // The parts are kept as text, so a sign or leading zeros given by the shell reach the test
    // unchanged.
    QString d, m, s;
    qint32 dl = 0, ml = 0, sl = 0;
    QWidget* Widget() override { return &w; }
    int Width() const override { return 200; }
    int Height() const override { return 100; }
    void ShowAt(QWidget*, const QPoint&) override {}
    QString Degrees() const override { return d; }
    void SetDegrees(const QString& v) override { d = v; }
    QString Minutes() const override { return m; }
    void SetMinutes(const QString& v) override { m = v; }
    QString Seconds() const override { return s; }
    void SetSeconds(const QString& v) override { s = v; }
    qint32 DegreesLen() const override { return dl; }
    void SetDegreesLen(qint32 v) override { dl = v; }
    qint32 MinutesLen() const override { return ml; }
    void SetMinutesLen(qint32 v) override { ml = v; }
    qint32 SecondsLen() const override { return sl; }
    void SetSecondsLen(qint32 v) override { sl = v; }
};
struct FakeSerialNo : IMeetSerialNo {
    QWidget w;
    QString own, sel;
    // The number the pretended user picks. It is set by the factory before the window is shown,
    // and ShowModal copies it into the selected number.
    QString answer;
    // What the window was given, kept past the window (it goes when the
    // cell button's work is done).
    QString* ownShown = nullptr;
    QWidget* Widget() override { return &w; }
    // Runs no event loop: the choice is made and the call returns, so the cell button's work goes
    // on in the same call of the test.
    void ShowModal(QWidget*) override
    {
        sel = answer;
        // Copied at this point because the shell has set its own number by now, and the object may
        // be gone when the test looks.
        if (ownShown)
            *ownShown = own;
    }
    QString SerialNo() const override { return own; }
    void SetSerialNo(const QString& v) override { own = v; }
    QString SelSerialNo() const override { return sel; }
    void SetSelSerialNo(const QString& v) override { sel = v; }
    bool Edit() const override { return true; }
};

struct FakeFileProperty : IEditFileProperty {
    QWidget w;
    QString file;
    bool shown = false;
    QWidget* Widget() override { return &w; }
    void ShowModal(QWidget*) override { shown = true; }
    void SetFileName(const QString& v) override { file = v; }
    bool Edit() const override { return true; }
};

} // namespace

TEST_F(MainViewsFixture, FilePropertiesOpenForTheSelectedOriginalFile)
{
    QString shownFile;
    RegisterEditorWindow("frmEditFileProperty", [&](QWidget*) {
        auto c = std::make_unique<FakeFileProperty>();
        auto* raw = c.get();
        c->w.setObjectName("fake");
        QObject::connect(&c->w, &QObject::destroyed, [&shownFile, raw] { shownFile = raw->shown ? raw->file : QString(); });
        return std::unique_ptr<IEditorWindow>(std::move(c));
    });
    open(7);
    click("dirmeet1");
    DocumentList* files = window->FileView();
    ASSERT_EQ(files->topLevelItemCount(), 1);
    files->setFocus();
    files->setCurrentItem(files->topLevelItem(0));
    spin(1);
    // Selecting a file row enables both tools. The test with code 2, which registers no window for
    // file properties, expects SHELL_PROPERTIES to stay disabled.
    EXPECT_TRUE(window->Tool("SHELL_PROPERTIES")->isEnabled());
    EXPECT_TRUE(window->Tool("SHELL_OPEN")->isEnabled());
    window->Dispatcher().ToolClick("SHELL_PROPERTIES");
    window->Dispatcher().DispatchToolKey();
    EXPECT_TRUE(shownFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) << shownFile.toStdString();
    EXPECT_TRUE(prompts->shown.empty());
    RegisterEditorWindow("frmEditFileProperty", nullptr);
}

TEST_F(MainViewsFixture, CalendarOpensOnTodayAndStoresItsDate)
{
    // The factory hands ownership to the shell and keeps this plain pointer, so that the test can
    // read the start value and send dates as the calendar would.
    FakeCalendar* calendar = nullptr;
    RegisterEditorWindow("frmInputCalender", [&](QWidget*) {
        auto c = std::make_unique<FakeCalendar>();
        calendar = c.get();
        return std::unique_ptr<IEditorWindow>(std::move(c));
    });
    open(7);
    click("meet_kyogi");
    clickRow(window->DocumentView(), "docmeet2");
    const int issue = rowOf(QStringLiteral("発行日付"));
    // Text that is not a date forces the calendar to choose its own start value, which has to be
    // today.
    grid()->SetCellText(issue, 2, "abc");
    // The user clicks the button the current date cell shows.
    grid()->setFocus();
    grid()->setCurrentCell(issue, 2);
    spin(1);
    const QRect button = grid()->CellButtonRect();
    // The button belongs to the current cell only, so an empty rectangle would mean that the cell
    // was not seen as a date cell.
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_NE(calendar, nullptr);
    // The click has opened the calendar and not the text editor of the cell beneath the button.
    EXPECT_FALSE(grid()->IsEditing());
    EXPECT_EQ(calendar->value, QDate::currentDate());
    calendar->DateClick(QDate(2004, 6, 1));
    EXPECT_EQ(grid()->CellText(issue, 2), QStringLiteral("2004-06-01"));

    // A result for a cell the refilled grid no longer has is dropped.
    window->GridCellButtonClick(issue, 2);
    click("plan");
    clickRow(window->DocumentView(), "docplan1");
    // The calendar was opened for row issue of the meeting grid. The plan grid has only five rows,
    // so that row no longer exists when the date arrives.
    ASSERT_LT(grid()->rowCount(), issue);
    calendar->DateClick(QDate(2005, 1, 1));
    // The late date neither adds a row nor changes the size of the grid.
    EXPECT_EQ(grid()->rowCount(), 5);
    calendar->Hide();
}

TEST_F(MainViewsFixture, StationAndLatLongEditorsStorePaddedDigits)
{
    FakeSokuten* sokuten = nullptr;
    FakeCoordinate* coordinate = nullptr;
    RegisterEditorWindow("frmInputSokuten", [&](QWidget*) {
        auto c = std::make_unique<FakeSokuten>();
        sokuten = c.get();
        return std::unique_ptr<IEditorWindow>(std::move(c));
    });
    RegisterEditorWindow("frmInputCoordinate", [&](QWidget*) {
        auto c = std::make_unique<FakeCoordinate>();
        coordinate = c.get();
        return std::unique_ptr<IEditorWindow>(std::move(c));
    });
    open(7);
    click("drawingf");
    clickRow(window->DocumentView(), "docdrwf1");
    const int station = rowOf(QStringLiteral("起点側測点"));
    ASSERT_GE(station, 0);
    // The value is split at a full-width plus sign, giving 12 and 5 for the two fields.
    grid()->SetCellText(station, 2, QStringLiteral("12＋5"));
    window->GridCellButtonClick(station, 2);
    ASSERT_NE(sokuten, nullptr);
    EXPECT_EQ(sokuten->p1, "12");
    EXPECT_EQ(sokuten->p2, "5");
    EXPECT_EQ(sokuten->len1, 4);
    sokuten->Click("12", "5");
    // The digits come back padded to four and three places and joined by a plain plus sign with a
    // space on each side: 12 and 5 become "0012 + 005".
    EXPECT_EQ(grid()->CellText(station, 2), QStringLiteral("0012 + 005"));

    const int west = rowOf(QStringLiteral("西側境界座標経度(*1)"));
    ASSERT_GE(west, 0);
    grid()->SetCellText(west, 2, QStringLiteral("-35 度 30 分 00 秒"));
    window->GridCellButtonClick(west, 2);
    ASSERT_NE(coordinate, nullptr);
    // The minus sign stays with the degrees, and the unit characters between the numbers are
    // stripped.
    EXPECT_EQ(coordinate->d, "-35");
    EXPECT_EQ(coordinate->m, "30");
}

TEST_F(MainViewsFixture, SerialNumberCancelStillStoresTheOwnCell)
{
    bool shown = false;
    QString own;
    RegisterEditorWindow("frmMeetSerialNo", [&](QWidget*) {
        auto c = std::make_unique<FakeSerialNo>();
        c->answer = "2";
        c->ownShown = &own;
        shown = true;
        return std::unique_ptr<IEditorWindow>(std::move(c));
    });
    open(7);
    // Record 2 gets a value of its own beforehand. If the cancelled step wrote to it after all,
    // the 9 would be gone.
    window->Views().meet.SetLowerSerialNo(2, QStringLiteral("9"));
    click("meet_kyogi");
    clickRow(window->DocumentView(), "docmeet1");
    // The reply is queued first, because the question comes up inside the GridCellButtonClick call
    // below.
    prompts->Answer(vbCancel);
    window->GridCellButtonClick(1, 2);
    ASSERT_TRUE(shown);
    // The window was given the record's own number, 1.
    EXPECT_EQ(own, "1");
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown.back().title, QStringLiteral("シリアル番号の選択"));
    EXPECT_EQ(grid()->CellText(1, 2), "2");
    // Cancel answers only the question about the other record. The picked number 2 is stored for
    // record 1, in the cell and in the model, while record 2 keeps its 9.
    EXPECT_EQ(window->Views().meet.GetUpperSerialNo(1), "2");
    EXPECT_EQ(window->Views().meet.GetLowerSerialNo(2), "9");
}

TEST_F(MainViewsFixture, NoEditorOpensWithoutItsWindowOrInTheOlderEdition)
{
    // Counts how often the factory runs. The window is registered here, so a count of zero means
    // that the shell never asked for it under code 2.
    int made = 0;
    RegisterEditorWindow("frmMeetSerialNo", [&](QWidget*) {
        ++made;
        return std::unique_ptr<IEditorWindow>(std::make_unique<FakeSerialNo>());
    });
    open(2);
    click("meet_kyogi");
    clickRow(window->DocumentView(), "docmeet1");
    // The button cells of this kind are found by the value in their cell data, not by a fixed row.
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (grid()->CellData(r, 2).toString() == QLatin1String("&H80002001"))
            window->GridCellButtonClick(r, 2);
    EXPECT_EQ(made, 0);
    // Without a registered calendar the date button opens nothing and stores nothing.
    const int issue = rowOf(QStringLiteral("発行日付"));
    ASSERT_GE(issue, 0);
    const QString before = grid()->CellText(issue, 2);
    window->GridCellButtonClick(issue, 2);
    EXPECT_EQ(grid()->CellText(issue, 2), before);
    // Tools whose windows are not registered stay disabled.
    EXPECT_FALSE(window->Tool("DATA_OTHRS_FOLDERS")->isEnabled());
    EXPECT_FALSE(window->Tool("SHELL_PROPERTIES")->isEnabled());
}

TEST_F(MainViewsFixture, OpeningFilesAndSortingTheList)
{
    open(7);
    click("drawings");
    DocumentList* list = window->DocumentView();
    clickRow(list, "docdrws2");
    // A drawing without a file has no path: the short warning.
    QTest::keyClick(list, Qt::Key_Return);
    // Return on the list opens the document. Exactly one message must come, and the double click
    // below must not add a second.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("ファイルが見つかりません。"));
    // A double click below the rows opens nothing.
    const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    // The point lies 30 pixels under the last row, inside the viewport but on no item. The drawing
    // is still selected, so opening by selection instead of by position would raise another
    // message.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 30));
    EXPECT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(window->Tool("SHELL_OPEN")->isEnabled());

    // Sorting a column: ascending, descending, ascending again.
    int column = 0;
    // Looks for a column in which the two drawings differ, since sorting by equal texts would not
    // show any order. Reaching columnCount means there is none.
    while (column < list->columnCount() && list->topLevelItem(0)->text(column) == list->topLevelItem(1)->text(column))
        ++column;
    ASSERT_LT(column, list->columnCount());
    auto firstKey = [&] { return ItemKey(list->topLevelItem(0)); };
    // Emits the header's signal directly, so no mouse position in the header has to be worked out.
    emit list->header()->sectionClicked(column);
    const QString asc = firstKey();
    emit list->header()->sectionClicked(column);
    const QString desc = firstKey();
    emit list->header()->sectionClicked(column);
    // With two rows, reversing the order must change the first one. The third click has to bring
    // the first key back, which shows that the direction toggles and does not stay descending.
    EXPECT_NE(asc, desc);
    EXPECT_EQ(firstKey(), asc);
}

// A listed file that is missing is told as missing; one that could not be
// looked at (a link to itself) is told so with why, never as missing.
TEST_F(MainViewsFixture, OpeningAFileNotLookedAtSaysWhy)
{
    open(7);
    click("meet_kyogi");
    clickRow(window->DocumentView(), "docmeet1");
    QTreeWidget* files = window->FileView();
    ASSERT_EQ(files->topLevelItemCount(), 1);
    // The full path sits in the item's tag role, not in the visible text. The test needs it to
    // remove or replace that very file.
    const QString path = files->topLevelItem(0)->data(0, kItemTagRole).toString();
    ASSERT_TRUE(path.endsWith(QStringLiteral("/kyogi.pdf"))) << path.toStdString();
    const struct {
        const char* what;
        bool selfLink;
        QString told;
    } cases[] = {
        {"missing", false, QStringLiteral("ファイル 'kyogi.pdf' が見つかりません。")},
        {"a link to itself", true,
         QStringLiteral("ファイル 'kyogi.pdf' を調べられませんでした。フォルダやファイルがあるべき所にリンクがあります。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first round this deletes the real file and leaves nothing. In the second it
        // clears the place for the link.
        QFile::remove(path);
        if (c.selfLink) {
            // Following a link that points to itself never ends at a file, so the system reports
            // an error other than "not found". The shell has to tell these two results apart.
            ASSERT_TRUE(QFile::link(path, path));
        }
        // Messages of the round before are dropped, so the size check counts only what this Return
        // has raised.
        prompts->shown.clear();
        files->setFocus();
        files->setCurrentItem(files->topLevelItem(0));
        spin(1);
        QTest::keyClick(files, Qt::Key_Return);
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown.back().text, c.told);
    }
    // Removes the link itself before the fixture closes the project and cleans up its folder.
    QFile::remove(path);
}

TEST_F(MainViewsFixture, RendersTheOpenProject)
{
    open(7);
    click("meet_kyogi");
    clickRow(window->DocumentView(), "docmeet1");
    grid()->setFocus();
    grid()->setCurrentCell(4, 2);
    spin(20);
    const QString out = qEnvironmentVariable("OB_SCREENSHOT_DIR");
    // Pictures are written only when the variable names a folder. In a plain run the test just
    // brings up the window with a record and a current cell.
    if (!out.isEmpty()) {
        window->grab().save(out + "/main-default.png");
        // Moves to the date row, whose current cell shows the calendar button, so that the button
        // is in the picture.
        grid()->setCurrentCell(rowOf(QStringLiteral("発行日付")), 2);
        spin(20);
        grid()->grab().save(out + "/grid-button.png");
        // Uses the smallest size the window suggests, but at least 640x480.
        window->resize(window->minimumSizeHint().expandedTo(QSize(640, 480)));
        spin(50);
        window->grab().save(out + "/main-small.png");
    }
    EXPECT_FALSE(window->HintTitle().isEmpty());
}
