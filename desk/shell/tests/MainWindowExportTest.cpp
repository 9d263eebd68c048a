// 提出データの作成 from the running main window: the XML component's wizard
// driven through its real widgets, page by page, to a finished deliverable.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTableWidget>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "ChooserService.h"
#include "Cp932.h"
#include "PromptService.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"
#include "basMSComctlLib.h"
#include "DesktopShell.h"
#include "IProjectDatabase.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlAppDataFolder.h"
#include "mdlDBAccess.h"
#include "xml/XmlDtdValidator.h"

#include "WizardUser.h"
#include "FullProject.h"

namespace {

using namespace ob;
using obtest::press;
using obtest::WizardUser;
using obtest::makeFullProject;

// Drives the main window's export command to the end of its wizard and checks what is left on disk
// and on screen. A test opens a project or leaves none open, starts a timer-driven user, then
// calls run, which returns only after the modal dialogs have closed; a user started later would
// never get to act. Two tests first change the construction information in its editor and then
// look for the new values in the exported index. The scripted prompts are shared state: answers
// are queued before the question comes up, and the questions asked are read afterwards.
struct MainWindowExport : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::unique_ptr<frmMain> window;

    void SetUp() override
    {
        // As the program's start does: the master database is open before the
        // first window, whatever ran before this test.
        mdlDBAccess::InitDatabaseEngine(false);
        // Set before the window is built, so that a question raised while it is built or shown
        // already reaches the script.
        SetPromptService(prompts);
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->show();
    }
    void TearDown() override
    {
        // The window goes first and the prompt service last, so a question asked while closing
        // still finds the script instead of a real message box.
        window->close();
        window.reset();
        SetPromptService(nullptr);
    }
    void run(const QString& key)
    {
        // The second call is given no key, so it depends on the first having passed the key on.
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    // Runs the export wizard into a fresh folder and answers the text of the
    // INDEX_C.XML it wrote, after validating it against its DTD.
    QString exportedIndexText()
    {
        const QString save = dir.path() + QStringLiteral("/提出データ");
        QDir().mkpath(save);
        WizardUser user;
        user.saveFolder = save;
        user.start();
        run(QStringLiteral("FILE_XMLEXPORT"));
        // EXPECT, not ASSERT, here and below: an ASSERT returns without a value, which does not
        // compile in a function that returns a string.
        EXPECT_EQ(user.finishText, QStringLiteral("提出データの作成は正常に終了しました。"));
        const QString file = save + QStringLiteral("/INDEX_C.XML");
        const auto v = xml::ValidateFileAgainstDtd(file, AppPath() + QStringLiteral("/define/KKC/INDE_C03.DTD"));
        EXPECT_TRUE(v.valid) << v.errors.join(QLatin1Char('\n')).toStdString();
        QFile index(file);
        EXPECT_TRUE(index.open(QIODevice::ReadOnly));
        // The file is written in CP932; decoded here, its text can be compared with ordinary
        // QString literals.
        return Cp932::decode(index.readAll());
    }
};

} // namespace

TEST_F(MainWindowExport, MenuCommandExportsTheOpenProjectThroughTheWizard)
{
    const QString project = makeFullProject(dir.path());
    window->OpenProjectFolder(project);
    ASSERT_EQ(window->ProjectOpen(), 1);
    // Selects a node before the export, so that the check at the end can tell whether the
    // selection survived the project being read again.
    ASSERT_TRUE(window->SelectTreeNode(QStringLiteral("meet")));
    const QString save = dir.path() + QStringLiteral("/提出データ");
    QDir().mkpath(save);
    const QString log = UserDataFile(QStringLiteral("ExportLog.log"));
    // A log left by an earlier run could satisfy the check on its content, so this run starts
    // without one.
    QFile::remove(log);

    // The finish page opens the folder written (作成先を開く).
    auto shell = std::make_shared<RecordingDesktopShell>();
    shell->answer = true;
    SetDesktopShell(shell);
    WizardUser user;
    user.saveFolder = save;
    user.start();
    run(QStringLiteral("FILE_XMLEXPORT"));
    // Taken out before the checks: a failing ASSERT leaves the test at once and would otherwise
    // leave the recorder installed for later tests.
    SetDesktopShell(nullptr);

    EXPECT_EQ(shell->openedPaths, std::vector<QString>{save});
    EXPECT_EQ(user.stuckAt, 0);
    // The whole list is compared, so a skipped, repeated or additional page fails. Page 7 is not
    // expected among the pages seen.
    EXPECT_EQ(user.pagesSeen, (QList<int>{1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(user.finishText, QStringLiteral("提出データの作成は正常に終了しました。"));
    QStringList texts;
    for (const Prompt& p : prompts->shown)
        texts << p.text;
    // No answer was queued, because a complete project should export without a question. The texts
    // are joined so that a failure shows what was asked.
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('\n')).toStdString();

    const std::pair<const char*, const char*> files[] = {
        {"INDEX_EC.XML", "IND_EC03.DTD"},         {"DRAWINGS/DRAWINGS.XML", "DRAW_E03.DTD"},
        {"DRAWINGF/DRAWINGF.XML", "DRAW_E03.DTD"}, {"MEET/MEET.XML", "MEET03.DTD"},
        {"PLAN/PLAN.XML", "PLAN03.DTD"},           {"OTHRS/OTHRS.XML", "OTHRS03.DTD"},
        {"FACILITY/FACILITY.XML", "FCL03.DTD"},    {"PHOTO/PHOTO.XML", "PHOTO03.DTD"},
    };
    // EXPECT lets the loop go on after an invalid file, so one run reports the state of all eight.
    // Both drawing files are checked against the same DTD.
    for (const auto& [file, dtd] : files) {
        const auto v = xml::ValidateFileAgainstDtd(save + QLatin1Char('/') + QString::fromLatin1(file),
                                                   AppPath() + QStringLiteral("/define/KKC/") + QString::fromLatin1(dtd));
        EXPECT_TRUE(v.valid) << file << ": " << v.errors.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(QFileInfo(save + QStringLiteral("/MEET/ORG/M0001_01.DOC")).isFile());
    EXPECT_TRUE(QFileInfo(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")).isFile());
    // This list belongs in the project folder, not in the deliverable.
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/xmlFileList.log")).isFile());
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Cp932::decode(logFile.readAll()).contains(save));

    // The main window reads the project again: the same project, the node
    // that was selected, and the names the export stored.
    EXPECT_EQ(window->ProjectOpen(), 1);
    EXPECT_TRUE(window->DBWatchEnabled());
    EXPECT_EQ(window->windowTitle(), Title() + QStringLiteral(" - 道路改良工事"));
    ASSERT_NE(window->FolderTree()->currentItem(), nullptr);
    EXPECT_EQ(ItemKey(window->FolderTree()->currentItem()), QStringLiteral("meet"));
    auto rows = mdlDBAccess::OpenTable(tcMEET_ORGFILES, QStringLiteral("OutputFileName"));
    // Stops on a missing table or an empty result before text(0) is read from the row.
    ASSERT_TRUE(rows && rows->step());
    EXPECT_EQ(rows->text(0), QStringLiteral("M0001_01.DOC"));
}

TEST_F(MainWindowExport, WithoutAProjectTheWizardAsksForOne)
{
    WizardUser user;
    QStringList seen;
    user.onPage = [&](QWidget* w, int page) {
        if (page != 2)
            return;
        // Two words are added per visit to page 2, so the comparison below also proves that the
        // page was reached, and only once.
        seen << (w->findChild<QAbstractButton*>(QStringLiteral("optKoji0"))->isEnabled() ? "open" : "no open")
             << (w->findChild<QAbstractButton*>(QStringLiteral("cmdNext"))->isEnabled() ? "next" : "no next");
        // The user gives up: closing asks, and yes closes.
        prompts->Answer(vbYes);
        // The answer has to be queued before this press, since the question comes up as part of
        // handling it.
        press(w, "cmdCancel");
    };
    user.start();
    run(QStringLiteral("FILE_XMLEXPORT"));
    EXPECT_EQ(seen, (QStringList{"no open", "no next"}));
    // ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("提出データ作成ウィザードは完了していません。\r\n作成を中止しますか？"));
    EXPECT_EQ(window->ProjectOpen(), 0);
}

TEST_F(MainWindowExport, EditedConstructionInformationReachesTheIndexFile)
{
    const QString project = makeFullProject(dir.path(), 6, 5);
    window->OpenProjectFolder(project);
    ASSERT_EQ(window->ProjectOpen(), 1);
    // The user edits the construction information in its editor first.
    bool edited = false;
    QTimer editor;
    editor.setInterval(5);
    // The editor is modal and run does not return while it is open, so the edits are made from
    // timer ticks delivered by the dialog's own event loop.
    QObject::connect(&editor, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->windowTitle() != QStringLiteral("工事情報") || edited)
            return;
        // Set before the first edit, so a tick arriving during one of the clicks below cannot
        // start the edits again.
        edited = true;
        w->findChild<QLineEdit*>(QStringLiteral("txtKojiName"))->setText(QStringLiteral("県道改良工事"));
        w->findChild<QLineEdit*>(QStringLiteral("txtKojiNo"))->setText(QStringLiteral("12345678"));
        w->findChild<QComboBox*>(QStringLiteral("cboCompName"))->setEditText(QStringLiteral("山田建設株式会社"));
        w->findChild<QLineEdit*>(QStringLiteral("txtOrderL"))->setText(QStringLiteral("国土交通省"));
        // A route with a river code, a bank code and a station range.
        w->findChild<QAbstractButton*>(QStringLiteral("cmdAddRosen"))->click();
        w->findChild<QComboBox*>(QStringLiteral("cboKojiRosen"))->setEditText(QStringLiteral("利根川"));
        w->findChild<QTableWidget*>(QStringLiteral("vfaKasenCode"))->item(0, 1)->setText(QStringLiteral("8503040001"));
        w->findChild<QTableWidget*>(QStringLiteral("vfaLRCode"))->item(0, 1)->setText(QStringLiteral("01"));
        // The export splits this value at the plus sign: 0012 is expected in 起点側測点-n and 005 in
        // 起点側測点-m, both with their leading zeros.
        w->findChild<QTableWidget*>(QStringLiteral("vfaPlaceSokuten"))->item(1, 1)->setText(QStringLiteral("0012+005"));
        w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    });
    editor.start();
    run(QStringLiteral("SHOW_KOJIINFO"));
    editor.stop();
    ASSERT_TRUE(edited);
    // The new name must show in the title as soon as the editor is closed, before any export.
    EXPECT_EQ(window->windowTitle(), Title() + QStringLiteral(" - 県道改良工事"));

    const QString text = exportedIndexText();
    for (const char* value : {"<工事名称>県道改良工事</工事名称>", "<工事番号>12345678</工事番号>",
                              "<請負者名>山田建設株式会社</請負者名>", "<発注者-大分類>国土交通省</発注者-大分類>",
                              "<対象水系路線名>利根川</対象水系路線名>", "<対象河川コード>8503040001</対象河川コード>",
                              "<左右岸上下線コード>01</左右岸上下線コード>", "<起点側測点-n>0012</起点側測点-n>",
                              "<起点側測点-m>005</起点側測点-m>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
}

// A CORINS file taken into the editor (Ctrl+K, &CORINS...) reaches the index
// file once the editor's OK has stored it.
TEST_F(MainWindowExport, CorinsFileTakenIntoTheEditorReachesTheIndexFile)
{
    const QString project = makeFullProject(dir.path(), 6, 5);
    window->OpenProjectFolder(project);
    ASSERT_EQ(window->ProjectOpen(), 1);
    const QString cfd = dir.path() + QStringLiteral("/KOJI.CFD");
    {
        // Sixty empty fields, of which five are filled; the indexes count from 0, so fields[2] is
        // the third value of the record.
        QStringList fields(60);
        fields[2] = QStringLiteral("取り込まない名称");
        fields[5] = QStringLiteral("12345678");
        fields[17] = QStringLiteral("東京建設株式会社");
        fields[57] = QStringLiteral("20040401");
        fields[58] = QStringLiteral("20050331");
        // The file object lives only in this block, so the data is flushed and the file closed
        // before the editor reads it.
        QFile f(cfd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp932::encode(QStringLiteral("CORINS,KOJI,5.0.0\r\n\r\n") + fields.join(QLatin1Char(','))
                              + QStringLiteral(",\r\n")));
    }
    auto chooser = std::make_shared<ScriptedChooserService>();
    // The path is queued in advance and stands in for the user's choice in the file dialog.
    chooser->Answer(cfd);
    SetChooserService(chooser);
    QString nameBefore;
    bool importClicked = false;
    bool confirmed = false;
    bool edited = false;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // While the confirmation is open it is the active modal widget, so ticks land here and not
        // in the editor branch below.
        if (w->windowTitle() == QStringLiteral("読み込み確認") && !confirmed) {
            confirmed = true;
            w->findChild<QAbstractButton*>(QStringLiteral("chkTitle_1"))->click(); // untick 工事名称
            w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        } else if (w->windowTitle() == QStringLiteral("工事情報") && !edited) {
            if (!importClicked) {
                importClicked = true;
                // Noted before the import, to be compared with the field once the confirmation is
                // done.
                nameBefore = w->findChild<QLineEdit*>(QStringLiteral("txtKojiName"))->text();
                // Clicked outside this tick, so that the tick can answer the dialog.
                QTimer::singleShot(0, w->findChild<QAbstractButton*>(QStringLiteral("cmdReadFileC")),
                                   &QAbstractButton::click);
                return;
            }
            // The import was clicked but not yet confirmed: later ticks wait here, so OK cannot
            // store the editor too early.
            if (!confirmed)
                return;
            edited = true;
            // The name was unticked, so the old one must remain, while the ticked order code,
            // fields[5], must have arrived.
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtKojiName"))->text(), nameBefore);
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtOrderCode"))->text(), QStringLiteral("12345678"));
            w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        }
    });
    user.start();
    run(QStringLiteral("SHOW_KOJIINFO"));
    user.stop();
    SetChooserService(nullptr);
    ASSERT_TRUE(confirmed);
    ASSERT_TRUE(edited);

    const QString text = exportedIndexText();
    // The dates change form on the way: 20040401 in the CORINS record becomes 2004-04-01 in the
    // index.
    for (const char* value : {"<工期開始日>2004-04-01</工期開始日>", "<工期終了日>2005-03-31</工期終了日>",
                              "<請負者名>東京建設株式会社</請負者名>", "<発注者コード>12345678</発注者コード>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
    // The unticked name must not reach the index in any element, so the whole text is searched.
    EXPECT_FALSE(text.contains(QStringLiteral("取り込まない名称")));
}
