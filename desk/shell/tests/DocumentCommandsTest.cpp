// The document and file commands, reordering and dropped files: the
// window-free decisions as tables, and the commands driven through the main
// window on a project made for each test.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "ChooserService.h"
#include "DeskRegisterHost.h"
#include "DocumentCommands.h"
#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "PromptService.h"
#include "SearchWalk.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlDBAccess.h"
#include "text/mdlStringConv.h"

using namespace ob;

namespace {

using obtest::spin;

} // namespace

// ---------------------------------------------------------------- decisions

TEST(DocumentCommandRules, AddDocumentBySelection)
{
    struct Case {
        const char* t;
        const char* p;
        int indexC;
        NodeCategory category;
        AddMode mode;
        qint32 selector;
    };
    const Case cases[] = {
        {"drawings", "root", 7, NodeCategory::Drawings, AddMode::List, 0},
        {"drawingf", "root", 7, NodeCategory::DrawingF, AddMode::List, 0},
        {"dirmeet4", "meet_kyogi", 7, NodeCategory::Meet, AddMode::Tree, 3},
        {"meet_kyogi", "meet", 7, NodeCategory::Meet, AddMode::List, 3},
        {"meet", "root", 7, NodeCategory::Meet, AddMode::List, 0},
        {"meet_etc", "meet", 7, NodeCategory::Meet, AddMode::List, 0},
        {"dirplan2", "plan", 7, NodeCategory::Plan, AddMode::Tree, 0},
        {"plan", "root", 7, NodeCategory::Plan, AddMode::List, 0},
        {"dirothrs1", "othrs_folder5", 7, NodeCategory::Othrs, AddMode::Tree, 5},
        {"othrs_folder5", "othrs", 7, NodeCategory::Othrs, AddMode::List, 5},
        {"othrs", "root", 2, NodeCategory::Othrs, AddMode::List, 0},
        {"othrs", "root", 7, NodeCategory::None, AddMode::None, 0},
        {"dirfacility1", "facility", 7, NodeCategory::Facility, AddMode::Tree, 0},
        {"facility", "root", 7, NodeCategory::Facility, AddMode::List, 0},
        {"root", "", 7, NodeCategory::None, AddMode::None, 0},
        {"spec", "drawings", 7, NodeCategory::None, AddMode::None, 0},
        {"photo", "root", 7, NodeCategory::None, AddMode::None, 0},
        {"", "", 7, NodeCategory::None, AddMode::None, 0},
    };
    for (const Case& c : cases) {
        const AddDocumentPlan plan = PlanAddDocument(c.t, c.p, c.indexC);
        EXPECT_EQ(plan.category, c.category) << c.t;
        EXPECT_EQ(plan.mode, c.mode) << c.t;
        EXPECT_EQ(plan.selector, c.selector) << c.t;
    }
}

TEST(DocumentCommandRules, AddFilesOneOrSeveralAndTarget)
{
    // One file for a drawing, and for a new document made from the file.
    EXPECT_FALSE(AddFilesMultiple("drawings", false, true));
    EXPECT_FALSE(AddFilesMultiple("plan", true, true));
    EXPECT_FALSE(AddFilesMultiple("plan", false, false));
    EXPECT_TRUE(AddFilesMultiple("plan", false, true));
    EXPECT_TRUE(AddFilesMultiple("dirplan1", true, false));
    EXPECT_TRUE(AddFilesMultiple("spec", true, false));
    EXPECT_FALSE(CanAddFilesTo("root"));
    EXPECT_FALSE(CanAddFilesTo(""));

    AddFilesPlan p = PlanAddFiles("meet_kyogi", "docmeet7", false);
    EXPECT_EQ(p.category, NodeCategory::Meet);
    EXPECT_TRUE(p.existing);
    EXPECT_EQ(p.id, 7);
    EXPECT_EQ(p.code, 18);
    p = PlanAddFiles("meet_kyogi", "docmeet7", true);
    EXPECT_FALSE(p.existing);
    EXPECT_EQ(p.selector, 3);
    p = PlanAddFiles("dirfacility2", "", true);
    EXPECT_TRUE(p.documentNode);
    EXPECT_EQ(p.id, 2);
    EXPECT_EQ(p.code, 39);
    p = PlanAddFiles("drawingf", "docdrwf4", false);
    EXPECT_EQ(p.code, 31);
    EXPECT_EQ(p.id, 4);
    // Every numbered sub-folder gives its own number to a new document, not
    // only the first two; "othrs" and the older (その他) give 0.
    EXPECT_EQ(PlanAddFiles("othrs_folder1", "", true).selector, 1);
    EXPECT_EQ(PlanAddFiles("othrs_folder7", "", true).selector, 7);
    EXPECT_EQ(PlanAddFiles("othrs_folder-1", "", true).selector, 0);
    EXPECT_EQ(PlanAddFiles("othrs", "", true).selector, 0);
    EXPECT_EQ(PlanAddFiles("photo", "", true).category, NodeCategory::None);
}

TEST(DocumentCommandRules, DeleteByActiveControl)
{
    DeletePlan d = PlanDelete(ActiveControl::Tree, "dirplan3", "", "");
    EXPECT_EQ(d.target, DeleteTarget::TreeDocument);
    EXPECT_EQ(d.id, 3);
    EXPECT_EQ(PlanDelete(ActiveControl::Tree, "plan", "docplan1", "").target, DeleteTarget::None);
    d = PlanDelete(ActiveControl::DocumentList, "drawings", "docdrws2", "");
    EXPECT_EQ(d.target, DeleteTarget::ListDocument);
    EXPECT_EQ(d.code, 27);
    EXPECT_EQ(PlanDelete(ActiveControl::DocumentList, "spec", "docspec4", "").target, DeleteTarget::SpecFile);
    EXPECT_EQ(PlanDelete(ActiveControl::DocumentList, "meet_kyogi", "", "").target, DeleteTarget::None);
    d = PlanDelete(ActiveControl::FileList, "dirplan2", "", "fileplan9");
    EXPECT_EQ(d.target, DeleteTarget::File);
    EXPECT_EQ(d.code, 24);
    EXPECT_EQ(d.id, 9);
    EXPECT_EQ(d.ownerId, 2);
    d = PlanDelete(ActiveControl::FileList, "othrs_folder1", "docothrs5", "fileothrs6");
    EXPECT_EQ(d.code, 35);
    EXPECT_EQ(d.ownerId, 5);
    EXPECT_EQ(PlanDelete(ActiveControl::Grid, "plan", "docplan1", "").target, DeleteTarget::GridValue);
    EXPECT_EQ(PlanDelete(ActiveControl::Grid, "", "", "").target, DeleteTarget::None);

    EXPECT_EQ(PlanEditFileInfo("meet_shiji", "filemeet4").code, 18);
    EXPECT_EQ(PlanEditFileInfo("meet_shiji", "filemeet4").fileId, 4);
    EXPECT_EQ(PlanEditFileInfo("drawings", "filemeet4").code, 0);
}

TEST(DocumentCommandRules, NewOrderAndRowPrefixes)
{
    // Rows 9, 3, 7 take the ids 3, 7, 9.
    NewOrder o = ComputeNewOrder({9, 3, 7});
    ASSERT_EQ(o.order.size(), 10);
    EXPECT_EQ(o.order[9], 3);
    EXPECT_EQ(o.order[3], 7);
    EXPECT_EQ(o.order[7], 9);
    EXPECT_EQ(o.order[1], 0);
    EXPECT_TRUE(o.changed);
    EXPECT_FALSE(ComputeNewOrder({3, 7, 9}).changed);
    EXPECT_FALSE(ComputeNewOrder({1}).changed);

    EXPECT_EQ(ReorderRowPrefix("meet_kyogi", false), "docmeet");
    EXPECT_EQ(ReorderRowPrefix("othrs_folder2", false), "docothrs");
    EXPECT_EQ(ReorderRowPrefix("dirmeet3", false), "");
    EXPECT_EQ(ReorderRowPrefix("dirmeet3", true), "filemeet");
    EXPECT_EQ(ReorderRowPrefix("drawings", true), "");
    EXPECT_EQ(ReorderRowPrefix("root", false), "");
}

TEST(DocumentCommandRules, DroppedEntriesKeepExistingFilesOnce)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("a.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QList<QUrl> urls{QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(f.fileName()),
                           QUrl::fromLocalFile(dir.filePath("gone.pdf")), QUrl::fromLocalFile(f.fileName()),
                           QUrl(QStringLiteral("https://example.invalid/x.pdf"))};
    EXPECT_EQ(ExistingDroppedFiles(urls), QStringList{f.fileName()});
}

// ---------------------------------------------------------------- the window

namespace {

struct DocumentCommandsWindow : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedChooserService> chooser = std::make_shared<ScriptedChooserService>();
    std::unique_ptr<frmMain> window;
    QString folder;

    void SetUp() override
    {
        SetPromptService(prompts);
        SetChooserService(chooser);
        mdlDBAccess::InitDatabaseEngine(false);
        mdlStringConv::CreateStringConverter();
    }
    void TearDown() override
    {
        if (window) {
            window->CloseCurrentProject();
            window.reset();
        }
        mdlDBAccess::CloseProject();
        SetChooserService(nullptr);
        SetPromptService(nullptr);
    }

    // Meeting records 1..3 of type 協議 and ids 3, 7, 9 among 9 records; two drawings.
    void open(int indexC = 7)
    {
        folder = dir.path() + QStringLiteral("/p");
        ASSERT_TRUE(mdlDBAccess::CreateProjectFolders(folder));
        ASSERT_TRUE(mdlDBAccess::OpenProject(folder));
        GuidelineSettings g = mdlDBAccess::GetGuidelineSettings();
        g.IndexC = indexC;
        g.DrawingS = 5;
        g.DrawingF = 3;
        mdlDBAccess::SetGuidelineSettings(g);
        MainViews v(DefaultRegisterHost());
        TreeViewModel tree;
        ListViewModel list;
        for (int i = 1; i <= 9; ++i)
            v.meet.AddDocument(i == 3 || i == 7 || i == 9 ? 3 : 1, &tree, &list,
                               QStringLiteral("打合せ%1").arg(i));
        v.drawingS.AddDocument(&list, QStringLiteral("平面図"), QString());
        mdlDBAccess::CloseProject();
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->resize(1000, 700);
        window->show();
        spin(10);
        window->OpenProjectFolder(folder);
        spin(10);
    }
    QString file(const QString& name, const QByteArray& body = "%PDF")
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(body);
        f.close();
        return f.fileName();
    }
    QTreeWidgetItem* node(const QString& key) { return FindNode(window->FolderTree(), key); }
    void click(const QString& key)
    {
        window->FolderTree()->setFocus();
        window->FolderTree()->setCurrentItem(node(key));
        spin(5);
    }
    void clickRow(DocumentList* list, const QString& key)
    {
        QTreeWidgetItem* row = list->FindRow(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        list->setFocus();
        list->setCurrentItem(row);
        spin(1);
    }
    QStringList rowKeys(DocumentList* list)
    {
        QStringList keys;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            keys << ItemKey(list->topLevelItem(i));
        return keys;
    }
    void tool(const char* key)
    {
        QAction* a = window->Tool(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << key;
        a->trigger();
        spin(5);
    }
    qint64 countRows(const QString& sql) { return mdlDBAccess::ProjectDatabase()->scalar(sql, {}, -1).toLongLong(); }
    QString value(const QString& sql, int id)
    {
        return mdlDBAccess::ProjectDatabase()->scalar(sql, {id}).toString();
    }
};

} // namespace

TEST_F(DocumentCommandsWindow, AddDocumentAndFilesToMeetingRecords)
{
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    // Nothing chosen in an earlier start of the program.
    WriteSetting(QStringLiteral("Options"), QStringLiteral("FileDialogFolder"), QString());
    open();
    click(QStringLiteral("meet_kyogi"));
    ASSERT_EQ(rowKeys(window->DocumentView()), (QStringList{"docmeet3", "docmeet7", "docmeet9"}));
    // With the list active a new 協議 record is added as a row and selected.
    window->DocumentView()->setFocus();
    spin(1);
    tool("DATA_DOCADD");
    EXPECT_EQ(rowKeys(window->DocumentView()).size(), 4);
    EXPECT_EQ(window->SelectedRowKey(), "docmeet10");
    ASSERT_NE(node("dirmeet10"), nullptr);
    EXPECT_EQ(ItemKey(node("dirmeet10")->parent()), "meet_kyogi");

    // Files chosen for the selected record are copied into MEET/ORG and listed.
    const QString a = file("minutes.pdf");
    const QString b = file("memo.txt", "x");
    chooser->Answer(a + QChar(0) + b);
    tool("DATA_FILEADD");
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].kind, ChooserKind::OpenFiles);
    // The first file dialog starts in the documents folder.
    EXPECT_EQ(chooser->requests[0].startPath, documents);
    EXPECT_EQ(window->FileView()->topLevelItemCount(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/MEET/ORG/minutes.pdf")));
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tMEET_ORGFILES WHERE meetid = 10")), 2);

    // The tree active: one file, a new record named and dated by it.
    {
        QFile dated(a);
        ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
        ASSERT_TRUE(dated.setFileTime(QDateTime(QDate(2020, 3, 4), QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    click(QStringLiteral("meet_kyogi"));
    chooser->Answer(a);
    tool("DATA_FILEADD");
    EXPECT_EQ(chooser->requests.back().kind, ChooserKind::OpenFile);
    // The next ones start where the last file was chosen, the compaction's too.
    EXPECT_EQ(chooser->requests.back().startPath, dir.path());
    window->ChooseDatabaseFile();
    EXPECT_EQ(chooser->requests.back().startPath, dir.path());
    ASSERT_NE(node("dirmeet11"), nullptr);
    EXPECT_EQ(node("dirmeet11")->text(0), QStringLiteral("minutes"));
    EXPECT_EQ(value(QStringLiteral("SELECT substr(issuedate, 1, 10) FROM tMEET WHERE meetid = ?1"), 11),
              "2020-03-04");
    EXPECT_EQ(value(QStringLiteral("SELECT substr(acceptdate, 1, 10) FROM tMEET WHERE meetid = ?1"), 11),
              "2020-03-04");
    EXPECT_EQ(value(QStringLiteral("SELECT completedate FROM tMEET WHERE meetid = ?1"), 11), "");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tMEET_ORGFILES WHERE meetid = 11")), 1);

    if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
        window->grab().save(QString::fromLocal8Bit(shots) + "/main_after_adding_files.png");
    // A cancelled choice changes nothing.
    tool("DATA_FILEADD");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tMEET")), 11);

    // The next start of the program begins where the last file was chosen.
    window->CloseCurrentProject();
    window.reset();
    window = std::make_unique<frmMain>(CreateProjectDatabase());
    window->ChooseDatabaseFile();
    EXPECT_EQ(chooser->requests.back().startPath, dir.path());
    EXPECT_EQ(ReadSetting(QStringLiteral("Options"), QStringLiteral("FileDialogFolder"), QString()).toString(),
              dir.path());

    // A folder chosen from that has gone since (a medium taken out): back to
    // the documents folder, not a dialog on a folder that is no more.
    {
        QTemporaryDir medium;
        ASSERT_TRUE(medium.isValid());
        chooser->Answer(medium.filePath(QStringLiteral("index.dt")));
        window->ChooseDatabaseFile();
    }
    window->ChooseDatabaseFile();
    EXPECT_EQ(chooser->requests.back().startPath, documents);
}

// A folder node makes a record for the files added to it; when no file can
// be added for its name, no record is made and the user is told why.
TEST_F(DocumentCommandsWindow, NoRecordIsMadeWhenNoFileCanBeAdded)
{
    open();
    const struct {
        const char* node;
        const char* count;
        qint64 records;
    } cases[] = {
        {"meet_kyogi", "SELECT COUNT(*) FROM tMEET", 9},
        {"drawings", "SELECT COUNT(*) FROM tDRAWING_S", 1},
    };
    const QString refused = file(QStringLiteral("a\nb.pdf"));
    ASSERT_TRUE(QFileInfo(refused).isFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        click(QString::fromLatin1(c.node));
        prompts->shown.clear();
        chooser->Answer(refused);
        tool("DATA_FILEADD");
        EXPECT_EQ(countRows(QString::fromLatin1(c.count)), c.records);
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text,
                  QStringLiteral("ファイル 'a[改行 (U+000A)]b.pdf' は使用できない文字 (改行 (U+000A)) を含むため追加できませんでした。"));
        EXPECT_EQ(window->SelectedNodeKey(), QString::fromLatin1(c.node));
    }
}

TEST_F(DocumentCommandsWindow, DeleteFromTreeListAndFileList)
{
    open();
    click(QStringLiteral("meet_kyogi"));
    clickRow(window->DocumentView(), QStringLiteral("docmeet7"));
    // No keeps the record.
    prompts->Answer(vbNo);
    tool("EDIT_DELETE");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tMEET")), 9);
    prompts->Answer(vbYes);
    tool("EDIT_DELETE");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tMEET")), 8);
    EXPECT_EQ(rowKeys(window->DocumentView()).size(), 2);
    EXPECT_EQ(node("meet_kyogi")->childCount(), 2);

    // A record's own node deleted from the tree.
    click(QStringLiteral("dirmeet1"));
    prompts->Answer(vbYes);
    tool("EDIT_DELETE");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tMEET")), 7);
    EXPECT_NE(window->SelectedNodeKey(), QString());

    // A drawing from the list.
    click(QStringLiteral("drawings"));
    clickRow(window->DocumentView(), QStringLiteral("docdrws1"));
    prompts->Answer(vbYes);
    tool("EDIT_DELETE");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tDRAWING_S")), 0);
    EXPECT_EQ(window->DocumentView()->topLevelItemCount(), 0);
}

TEST_F(DocumentCommandsWindow, MoveAndCommitRenumbersTheShownRecords)
{
    open();
    click(QStringLiteral("meet_kyogi"));
    DocumentList* list = window->DocumentView();
    clickRow(list, QStringLiteral("docmeet9"));
    QAction* commit = window->Tool(QStringLiteral("COMMIT_SORT_ORDER"));
    EXPECT_FALSE(commit->isEnabled());
    tool("MOVE_UP");
    tool("MOVE_UP");
    EXPECT_EQ(rowKeys(list), (QStringList{"docmeet9", "docmeet3", "docmeet7"}));
    EXPECT_EQ(window->SelectedRowKey(), "docmeet9");
    EXPECT_TRUE(commit->isEnabled());
    // Moving back restores the order of the ids: nothing to commit.
    tool("MOVE_DOWN");
    EXPECT_TRUE(commit->isEnabled());
    tool("MOVE_DOWN");
    EXPECT_FALSE(commit->isEnabled());
    tool("MOVE_UP");
    tool("MOVE_UP");
    EXPECT_TRUE(commit->isEnabled());

    // Cancel writes nothing and keeps the shown order.
    prompts->Answer(vbCancel);
    tool("COMMIT_SORT_ORDER");
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("現在の順番で番号を振り直します。"));
    EXPECT_EQ(rowKeys(list), (QStringList{"docmeet9", "docmeet3", "docmeet7"}));
    auto title = [this](int id) { return value(QStringLiteral("SELECT meetname FROM tMEET WHERE meetid = ?1"), id); };
    EXPECT_EQ(title(3), QStringLiteral("打合せ3"));

    prompts->Answer(vbOK);
    tool("COMMIT_SORT_ORDER");
    EXPECT_EQ(rowKeys(list), (QStringList{"docmeet3", "docmeet7", "docmeet9"}));
    EXPECT_EQ(title(3), QStringLiteral("打合せ9"));
    EXPECT_EQ(title(7), QStringLiteral("打合せ3"));
    EXPECT_EQ(title(9), QStringLiteral("打合せ7"));
    EXPECT_EQ(title(1), QStringLiteral("打合せ1"));
    EXPECT_FALSE(commit->isEnabled());
}

TEST_F(DocumentCommandsWindow, FilesDroppedOnTheTree)
{
    open();
    click(QStringLiteral("drawings"));
    QTreeWidget* tree = window->FolderTree();
    const QString p21 = file("plan.p21", "ISO-10303-21;");
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(p21)});
    const QPoint overRoot = tree->visualItemRect(node("root")).center();
    const QPoint overMeet = tree->visualItemRect(node("meet")).center();

    QDragMoveEvent onRoot(overRoot, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    window->FolderTreeDragEvent(&onRoot);
    EXPECT_FALSE(onRoot.isAccepted());
    EXPECT_TRUE(window->DragOverTimer().isActive());
    QDragMoveEvent onMeet(overMeet, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    window->FolderTreeDragEvent(&onMeet);
    EXPECT_TRUE(onMeet.isAccepted());

    // Dropped before the hover selected another folder: the drawing folder takes it.
    QDropEvent drop(overMeet, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::ShiftModifier);
    window->FolderTreeDragEvent(&drop);
    spin(5);
    EXPECT_FALSE(window->DragOverTimer().isActive());
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tDRAWING_S")), 2);
    EXPECT_TRUE(QFileInfo::exists(p21)); // copied, not moved
    EXPECT_EQ(window->DocumentView()->topLevelItemCount(), 2);
    delete data;
}

TEST_F(DocumentCommandsWindow, HoverOpensTheFolderUnderTheDragAfterThreeSeconds)
{
    open();
    click(QStringLiteral("drawings"));
    QTreeWidget* tree = window->FolderTree();
    const QString pdf = file("a.pdf");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pdf)});
    QDragMoveEvent over(tree->visualItemRect(node("plan")).center(), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
    window->FolderTreeDragEvent(&over);
    ASSERT_TRUE(over.isAccepted());
    EXPECT_EQ(window->DragOverTimer().interval(), 3000);
    // The tick, as the timer gives it.
    QMetaObject::invokeMethod(&window->DragOverTimer(), "timeout", Qt::DirectConnection);
    spin(5);
    EXPECT_EQ(window->SelectedNodeKey(), "plan");
}

TEST_F(DocumentCommandsWindow, TemplateChooserIsNotInstalled)
{
    open();
    click(QStringLiteral("meet_kyogi"));
    tool("DATA_TEMPLATE");
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_TRUE(prompts->shown.back().text.startsWith(QStringLiteral("コンポーネントを作成できません。")));
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM tMEET")), 9);
}

TEST_F(DocumentCommandsWindow, JumpSelectsTheRowAndShowsTheNoticeUntilTicked)
{
    open();
    click(QStringLiteral("plan"));
    // A facility finding under code 6 and a photo key do nothing.
    window->JumpToDocument(QStringLiteral("photo"), QStringLiteral("1"));
    EXPECT_EQ(window->SelectedNodeKey(), "plan");

    QString shownText;
    auto answer = [&](bool tick) {
        obtest::whenModalMatching("frmConfirmOKOnly", [](QWidget* w) { return w->objectName() == "frmConfirmOKOnly"; },
                                  [&shownText, tick](QWidget* modal) {
            shownText = modal->findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
            if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                modal->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmConfirmOKOnly.png"));
            if (tick)
                modal->findChild<QCheckBox*>(QStringLiteral("chkNeverVisibleFlag"))->setChecked(true);
            modal->close(); // the close box is OK
        });
    };
    answer(true);
    window->JumpToDocument(QStringLiteral("meet"), QStringLiteral("7"));
    EXPECT_EQ(window->SelectedNodeKey(), "meet");
    EXPECT_EQ(window->SelectedRowKey(), "docmeet7");
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("該当データへジャンプし")));
    // The result list is under the tools menu, as the notice says.
    EXPECT_TRUE(shownText.contains(QStringLiteral("[ツール]-[チェック結果一覧]")));
    EXPECT_TRUE(window->Menu(QStringLiteral("MENU_TOOL"))->actions().contains(window->Tool(QStringLiteral("TOOL_CHKLIST"))));
    EXPECT_EQ(ReadSetting(QStringLiteral("xmlchk"), QStringLiteral("UnvisibleMessage"), 0).toInt(), 1);
    // Ticked: no notice any more.
    shownText.clear();
    window->JumpToDocument(QStringLiteral("meet"), QStringLiteral("3"));
    EXPECT_EQ(window->SelectedRowKey(), "docmeet3");
    EXPECT_TRUE(shownText.isEmpty());
    WriteSetting(QStringLiteral("xmlchk"), QStringLiteral("UnvisibleMessage"), 0);
}

TEST_F(DocumentCommandsWindow, BrokenLinksAndTheSearchJumpQuietly)
{
    open();
    QList<BrokenLink> found;
    QList<BrokenLink> listed;
    window->SetBrokenLinkProviders([&found] { return found; }, [&listed](const QList<BrokenLink>& l) { listed = l; },
                                   [] {});
    window->ShowBrokenLinks();
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("リンク切れのファイルは見つかりませんでした。"));
    found = {BrokenLink{3, 9, QStringLiteral("打合せ9"), QStringLiteral("a.pdf")}};
    window->ShowBrokenLinks();
    ASSERT_EQ(listed.size(), 1);
    // No notice from the list's jump, even with the notice on.
    const size_t shown = prompts->shown.size();
    window->BrokenLinkJump(QStringLiteral("meet"), QStringLiteral("9"));
    EXPECT_EQ(window->SelectedRowKey(), "docmeet9");
    EXPECT_EQ(prompts->shown.size(), shown);

    // The search walk through the window: one hit, then the end of the cycle.
    window->SetSearchProviders([] { return std::optional<SearchValues>(SearchValues{QStringLiteral("打合せ"), 0}); },
                               [] {},
                               [](int category, const SearchValues&, const QStringList*) {
                                   return category == 3 ? QList<qint32>{7} : QList<qint32>{};
                               });
    window->Search().RunSearch(1);
    EXPECT_EQ(window->SelectedRowKey(), "docmeet7");
    window->Search().FindNextHit();
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("検索が終了しました。"));
}
