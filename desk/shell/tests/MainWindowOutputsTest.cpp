// The delivery note, the software table and the mail from the running main
// window, each reached through its tool command.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include "ChooserService.h"
#include "DesktopShell.h"
#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "frmSearch.h"
#include "frmSearchLinklostC.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "master/MasterPaths.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace {

using namespace ob;

// Builds a project on disk from the index and photo templates, then overwrites the rows the tests
// depend on. They rely on its exact contents: one construction record with a mail recipient, and
// one drawing numbered 1 whose file exists as DRAWINGS/a.p21. Change a value here and the mail,
// drawing list and broken link tests have to change with it.
QString makeProject(const QString& parent)
{
    const QString folder = parent + QStringLiteral("/護岸工事");
    for (const QString& sub : mdlDBAccess::ProjectSubFolders())
        QDir().mkpath(folder + QLatin1Char('/') + sub);
    const QString index = folder + QStringLiteral("/index.dt");
    QFile::copy(AppPath() + QStringLiteral("/index.tpl"), index);
    QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), folder + QStringLiteral("/photo.dt"));
    // A copied file can take over a read-only mode from its template, so owner read and write are
    // set before index.dt is opened for writing below.
    QFile::setPermissions(index, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(folder + QStringLiteral("/photo.dt"), QFile::ReadOwner | QFile::WriteOwner);
    GuidelineSettings codes;
    codes.IndexC = 7;
    codes.Photo = 5;
    codes.Drawing = codes.DrawingS = codes.DrawingF = 6;
    sql::Database db;
    db.open(index, sql::Database::Mode::ReadWrite);
    // The template's guideline record is removed first, so the blob made from codes is the one
    // record of DataType 2 left to read.
    db.exec(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
    db.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?)"), {codes.toBytes()});
    db.exec(QStringLiteral("DELETE FROM tKOJI"));
    db.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiName, KojiRosen, CompName, OrderChargeEmail) VALUES"
                           " (1, '護岸工事', '一級河川', '山田建設', 'tanto@example.jp')"));
    // This row shows up in the window under the key docdrws1, which the broken link test waits
    // for.
    db.exec(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, vno)"
                           " VALUES (1, '1', '平面図', 'a.p21', 1)"));
    // The link check reports a drawing whose file is gone, so the file has to exist, though its
    // content does not matter here. It is closed when f leaves scope on return.
    QFile f(folder + QStringLiteral("/DRAWINGS/a.p21"));
    f.open(QIODevice::WriteOnly);
    f.write("p21");
    return folder;
}

struct MainWindowOutputs : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    // Keeps the paths the window asks the desktop to open. Its answer member is the result the
    // window gets back: true from SetUp on, set to false by the test of a workbook that nothing
    // opens.
    std::shared_ptr<RecordingDesktopShell> shell = std::make_shared<RecordingDesktopShell>();
    std::unique_ptr<frmMain> window;
    QString project;

    void SetUp() override
    {
        // The scripted services are installed before the window is constructed, so a message
        // raised during construction is recorded as well.
        SetPromptService(prompts);
        shell->answer = true;
        SetDesktopShell(shell);
        WriteSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), 0);
        // The registers read their input histories from the master database.
        mdlDBAccess::InitDatabaseEngine(false);
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->show();
        project = makeProject(dir.path());
    }
    // Writes through a connection of its own that closes on return. Call it before openProject, so
    // that the rows are there when the window reads the project.
    void addRows(const QString& text)
    {
        sql::Database db;
        db.open(project + QStringLiteral("/index.dt"), sql::Database::Mode::ReadWrite);
        db.exec(text);
    }
    // A failed ASSERT in this helper returns from the helper only; the test that called it carries
    // on with its next line.
    void openProject()
    {
        window->OpenProjectFolder(project);
        ASSERT_EQ(window->ProjectOpen(), 1);
    }
    void TearDown() override
    {
        // The window is closed and destroyed while the scripted services are still installed, so
        // nothing it raises on the way out goes past them.
        window->close();
        window.reset();
        SetDesktopShell(nullptr);
        SetPromptService(nullptr);
    }
    // Runs a command to its end: ToolClick takes the key and DispatchToolKey carries it out, so
    // callers can check results on the next line. The key goes straight to the dispatcher and not
    // through the QAction, so the enabled state has to be asserted here or a greyed-out tool would
    // pass unnoticed.
    void run(const QString& key)
    {
        QAction* tool = window->Tool(key);
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isEnabled()) << key.toStdString();
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
};

} // namespace

TEST_F(MainWindowOutputs, DeliveryNoteIsWrittenAndOpened)
{
    openProject();
    run(QStringLiteral("TOOL_STATEMENT"));
    const QString note = project + QStringLiteral("/工事納品書.xlsx");
    EXPECT_TRUE(QFileInfo(note).isFile());
    // The size is asserted before the index is used, and it also proves that the workbook was
    // handed to the desktop just once.
    ASSERT_EQ(shell->openedPaths.size(), 1u);
    EXPECT_EQ(shell->openedPaths[0], note);
}

// A desktop without a program for the workbook: the user hears that it was
// saved and where, and that nothing was found to open it.
TEST_F(MainWindowOutputs, AWorkbookNothingOpensIsSaidToBeSavedAndWhere)
{
    openProject();
    // From here on the recording shell reports that opening failed, which is what leads to the
    // message compared below.
    shell->answer = false;
    auto chooser = std::make_shared<ScriptedChooserService>();
    SetChooserService(chooser);
    QFile log(project + QStringLiteral("/xmlFileList.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // The file list command refuses to run while this log is absent, as
    // SubmittedFileListAfterAnExport shows, so one exported file is entered by hand.
    log.write("1\r\n1,1,/m/DRAWINGS/a.p21,/p/DRAWINGS/a.p21\r\n");
    log.close();
    const QString list = dir.path() + QStringLiteral("/一覧.xlsx");
    // One answer is enough for both commands: the delivery note goes to a fixed path in the
    // project and must not use it up, and the file list then takes it.
    chooser->Answer(list);
    const struct {
        const char* key;
        QString saved;
    } cases[] = {
        {"TOOL_STATEMENT", project + QStringLiteral("/工事納品書.xlsx")},
        {"TOOL_EXPFILELIST", list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each command so that the count of one below covers this command's message
        // alone.
        prompts->shown.clear();
        run(QString::fromLatin1(c.key));
        EXPECT_TRUE(QFileInfo(c.saved).isFile());
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, QStringLiteral("次の場所に保存しました。\r\n\r\n") + c.saved
                                              + QStringLiteral("\r\n\r\nこれを開くプログラムが見つからないため、"
                                                               "開くことができませんでした。"));
    }
    // TearDown of this fixture leaves the chooser alone, so a test that installs one also takes it
    // out.
    SetChooserService(nullptr);
}

// Every heading of the drawing list shows whole ("オリジナルファイル名" among them).
TEST_F(MainWindowOutputs, TheDrawingListShowsEveryHeadingWhole)
{
    window->resize(1000, 700);
    openProject();
    ASSERT_TRUE(window->SelectTreeNode(QStringLiteral("drawings")));
    DocumentList* list = window->DocumentView();
    ASSERT_TRUE(obtest::waitFor([&] { return list->topLevelItemCount() == 1; }));
    QHeaderView* header = list->header();
    const QFontMetrics metrics(header->font());
    // The style keeps this margin on both sides of a heading, hence the factor two. A text 90
    // pixels wide with a margin of 4 needs a column of at least 98.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList headings;
    for (int c = 0; c < list->columnCount(); ++c) {
        const QString text = list->headerItem()->text(c);
        headings << text;
        EXPECT_GE(list->columnWidth(c), metrics.horizontalAdvance(text) + margins) << text.toStdString();
    }
    // Makes sure the loop really met the long heading; with no columns at all it would have
    // checked nothing and passed.
    EXPECT_TRUE(headings.contains(QStringLiteral("オリジナルファイル名"))) << headings.join(u'|').toStdString();
    if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
        list->grab().save(QString::fromLocal8Bit(shots) + "/drawing_list.png");
}

// The command blocks inside modal dialogs, so a 5 ms timer plays the user from within their event
// loops. Step 0 presses Add in the list, step 1 fills in and confirms the entry dialog, step 2
// confirms the list, and step 3 means that all of it happened.
TEST_F(MainWindowOutputs, SoftwareTableAddsARow)
{
    openProject();
    int step = 0;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The list dialog is on top both before and after the entry dialog, so its name alone
        // cannot tell which button is due; step decides that. It is raised before each click, so a
        // tick that comes while the dialogs change does not press the button again.
        if (step == 0 && modal->objectName() == QLatin1String("frmAppLinkList")) {
            step = 1;
            // Clicked from a fresh timer: the entry dialog's loop runs outside this slot.
            QTimer::singleShot(0, modal->findChild<QPushButton*>(QStringLiteral("cmdAdd")), &QPushButton::click);
        } else if (step == 1 && modal->objectName() == QLatin1String("frmAppLinkEdit")) {
            step = 2;
            modal->findChild<QLineEdit*>(QStringLiteral("txtFileExt"))->setText(QStringLiteral("JWW"));
            modal->findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->setText(QStringLiteral("JW_CAD"));
            modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        } else if (step == 2 && modal->objectName() == QLatin1String("frmAppLinkList")) {
            step = 3;
            modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }
    });
    user.start();
    run(QStringLiteral("TOOL_SOFTINFO"));
    user.stop();
    EXPECT_EQ(step, 3);
    sql::Database db;
    // Read from the database file over a separate connection, which shows that OK stored the row
    // and did not merely display it.
    db.open(SoftInfoDatabasePath(), sql::Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SoftwareName FROM tSoftwareInfo WHERE FileExt = 'JWW'")).toString(),
              QStringLiteral("JW_CAD"));
}

// Puts a small script named xdg-email at the front of PATH, which writes down its arguments
// instead of sending mail. The arguments are then read back and checked for the subject, the
// attached drawing and the recipient.
TEST_F(MainWindowOutputs, MailOfTheSelectedDrawingGoesToTheMailProgram)
{
    openProject();
    const QString bin = dir.path() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    const QString record = dir.path() + QStringLiteral("/args");
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile f(bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each argument is followed by a NUL, the one character an argument can never hold, so
        // spaces and line breaks inside the subject or body cannot split it.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n").arg(record).toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // The folder goes in front so that the lookup meets this script before an installed xdg-email,
    // while the rest of PATH stays usable.
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    ASSERT_TRUE(window->SelectTreeNode(QStringLiteral("drawings")));
    DocumentList* list = window->DocumentView();
    // The tree click is processed from a short timer.
    ASSERT_TRUE(obtest::waitFor([&] { return list->topLevelItemCount() >= 1; }));
    list->topLevelItem(0)->setSelected(true);
    run(QStringLiteral("FILE_SENDMAIL"));
    // Restored before the assertions below, so a failure among them cannot leave the changed PATH
    // to later tests.
    qputenv("PATH", oldPath);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The NUL after the last argument would give an empty part at the end; SkipEmptyParts drops
    // it, so back() is the recipient.
    const QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0), Qt::SkipEmptyParts);
    ASSERT_GE(args.size(), 6);
    EXPECT_EQ(args[1], QStringLiteral("発注図情報を送ります"));
    EXPECT_TRUE(args.contains(project + QStringLiteral("/DRAWINGS/a.p21")));
    EXPECT_EQ(args.back(), QStringLiteral("tanto@example.jp"));
}

namespace {

// Gives the key of the current row only when that row is also selected, and an empty string
// otherwise. Used as a wait condition, it therefore holds out until the window has really selected
// the hit.
QString currentRowKey(frmMain& w)
{
    QTreeWidgetItem* row = w.DocumentView()->currentItem();
    return row && row->isSelected() ? ItemKey(row) : QString();
}

} // namespace

// Rows 1 and 3 contain the search word and row 2 does not. The first search stops at docmeet1, the
// second passes over row 2 to docmeet3, and the third comes round to the start and reports the end
// of the pass.
TEST_F(MainWindowOutputs, SearchStepsThroughTheHitsAndEndsThePass)
{
    addRows(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, vno) VALUES"
                           " (1, '1', '護岸の協議', 1), (2, '2', '橋の協議', 2), (3, '3', '護岸の報告', 3)"));
    openProject();
    ASSERT_TRUE(window->SelectTreeNode(QStringLiteral("root")));
    obtest::waitFor([&] { return window->SelectedNodeKey() == QStringLiteral("root"); });
    run(QStringLiteral("DATA_SEARCH"));
    frmSearch* dialog = window->SearchDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    dialog->TargetOption(0)->click();
    dialog->TextBox()->lineEdit()->insert(QStringLiteral("護岸"));
    dialog->SearchNextButton()->click();
    obtest::waitFor([&] { return currentRowKey(*window) == QStringLiteral("docmeet1"); });
    EXPECT_EQ(currentRowKey(*window), QStringLiteral("docmeet1"));
    dialog->SearchNextButton()->click();
    obtest::waitFor([&] { return currentRowKey(*window) == QStringLiteral("docmeet3"); });
    EXPECT_EQ(currentRowKey(*window), QStringLiteral("docmeet3"));
    // Neither hit may raise a message; one that did is reported with its text, and the count of
    // one after the next search would fail too.
    for (const Prompt& p : prompts->shown)
        ADD_FAILURE() << p.text.toStdString();
    // Back at the first hit: the pass has ended.
    run(QStringLiteral("DATA_SEARCHNEXT"));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("検索が終了しました。"));
    // Nothing to find.
    dialog->TextBox()->lineEdit()->selectAll();
    // With everything selected, insert replaces the old word; without the selection the new text
    // would be joined to it.
    dialog->TextBox()->lineEdit()->insert(QStringLiteral("存在しない"));
    dialog->SearchNextButton()->click();
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[1].text, QStringLiteral("検索する文字列が見つかりませんでした。"));
    dialog->CloseButton()->click();
    EXPECT_FALSE(dialog->isVisible());
}

// Searches twice: with the drawing's file in place the command only gives a message, and with the
// file removed it opens a list. A double click on the list's row must then bring the main window
// to that drawing.
TEST_F(MainWindowOutputs, BrokenLinkListJumpsToTheDocument)
{
    openProject();
    run(QStringLiteral("DATA_LINKSEARCH"));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("リンク切れのファイルは見つかりませんでした。"));
    prompts->shown.clear();
    // A drawing whose file is gone.
    QFile::remove(project + QStringLiteral("/DRAWINGS/a.p21"));
    // Another folder is selected first, so that ending up at the drawings can only come from the
    // jump.
    ASSERT_TRUE(window->SelectTreeNode(QStringLiteral("meet")));
    obtest::waitFor([&] { return window->SelectedNodeKey() == QStringLiteral("meet"); });
    run(QStringLiteral("DATA_LINKSEARCH"));
    frmSearchLinklostC* list = window->BrokenLinkList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->List()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = list->List()->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("発注図"));
    EXPECT_EQ(row->text(3), QStringLiteral("a.p21"));
    list->List()->setCurrentItem(row);
    const QRect r = list->List()->visualItemRect(row);
    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
    // the tree widget around it.
    QTest::mouseClick(list->List()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->List()->viewport(), Qt::LeftButton, {}, r.center());
    obtest::waitFor([&] { return currentRowKey(*window) == QStringLiteral("docdrws1"); });
    EXPECT_EQ(ItemKey(window->FolderTree()->currentItem()), QStringLiteral("drawings"));
    EXPECT_EQ(currentRowKey(*window), QStringLiteral("docdrws1"));
    for (const Prompt& p : prompts->shown)
        ADD_FAILURE() << p.text.toStdString();
}

TEST_F(MainWindowOutputs, SubmittedFileListAfterAnExport)
{
    openProject();
    auto chooser = std::make_shared<ScriptedChooserService>();
    SetChooserService(chooser);
    run(QStringLiteral("TOOL_EXPFILELIST"));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("提出データが作成されていないため、提出ファイル一覧を出力できません。"));
    // The refusal has to come before the save dialog, so the chooser was never asked.
    EXPECT_TRUE(chooser->requests.empty());

    QFile log(project + QStringLiteral("/xmlFileList.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("1\r\n1,1,/m/DRAWINGS/a.p21,/p/DRAWINGS/a.p21\r\n");
    log.close();
    const QString target = dir.path() + QStringLiteral("/一覧.xlsx");
    chooser->Answer(target);
    run(QStringLiteral("TOOL_EXPFILELIST"));
    ASSERT_EQ(chooser->requests.size(), 1u);
    // The dialog proposes a name inside the project folder, but the workbook must go to the path
    // the user chose, which is checked next.
    EXPECT_EQ(chooser->requests[0].startPath, project + QStringLiteral("/提出ファイル一覧.xlsx"));
    EXPECT_EQ(chooser->requests[0].prompt, QStringLiteral("名前を付けて提出ファイル一覧の保存"));
    EXPECT_TRUE(QFileInfo(target).isFile());
    ASSERT_EQ(shell->openedPaths.size(), 1u);
    EXPECT_EQ(shell->openedPaths[0], target);
    // Cancelled: nothing written.
    run(QStringLiteral("TOOL_EXPFILELIST"));
    // The one queued answer was used by the run before, so the chooser had none for this one. The
    // count stays at one because no further workbook is opened.
    EXPECT_EQ(shell->openedPaths.size(), 1u);
    SetChooserService(nullptr);
}
