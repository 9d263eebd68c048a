// The data check from the main window, with the real components: the user
// opens a project, presses the check tool, watches the busy window and gets
// either the result or the reason the check stopped.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <sqlite3.h>

#include "ComponentFactory.h"
#include "IProjectDatabase.h"
#include "ProjectBackup.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmCheckBusy.h"
#include "frmMain.h"
#include "frmSelectStandardC.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"

namespace {

// A project made from the installed templates, with its guideline codes and a
// construction row.
QString makeRealProject(const QString& parent, int indexC)
{
    return obtest::makeTemplateProject(parent, indexC,
                                       {"DRAWINGS/SPEC", "MEET/ORG", "PLAN/ORG", "DRAWINGF", "PHOTO/PIC", "PHOTO/DRA",
                                        "PHOTO/FIG", "OTHRS/ORG", "FACILITY/ORG"});
}

using obtest::spin;

struct DataCheckCommand : ::testing::Test {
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
        spin(20);
        window->OpenProjectFolder(makeRealProject(dir.path(), 6));
        ASSERT_EQ(window->ProjectOpen(), 1);
        spin(20);
    }
    void TearDown() override
    {
        window->close();
        window.reset();
        ob::SetPromptService(nullptr);
    }
    void run(const QString& key)
    {
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const ob::Prompt& p : prompts->shown)
            t << p.text;
        return t;
    }
    // While the check runs: what the busy window shows, once.
    // Runs fn on the guideline selection as soon as it shows (bounded).
    static void whenSelectStandard(std::function<void(ob::frmSelectStandardC*)> fn, bool* seen = nullptr)
    {
        obtest::whenModalMatching(
            "frmSelectStandardC", [](QWidget* w) { return qobject_cast<ob::frmSelectStandardC*>(w) != nullptr; },
            [fn](QWidget* w) { fn(qobject_cast<ob::frmSelectStandardC*>(w)); }, seen);
    }
    void whileBusy(std::function<void(ob::frmCheckBusy&)> action,
                   std::function<bool(ob::frmCheckBusy&)> when = [](ob::frmCheckBusy&) { return true; })
    {
        auto* timer = new QTimer(window.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, window.get(), [this, timer, action, when] {
            auto* busy = window->findChild<ob::frmCheckBusy*>();
            if (busy && when(*busy)) {
                timer->stop();
                timer->deleteLater();
                action(*busy);
            }
        });
        timer->start();
    }
};

const QString kNoProblem = QStringLiteral("チェックした項目に問題点は見つかりませんでした。\r\n"
                                          "提出データチェックの設定に従ってデータのチェックを完了しました。");

} // namespace

TEST_F(DataCheckCommand, RunsFromTheToolWithTheBusyWindowAndEnablesTheResultList)
{
    QString status1, status2;
    bool mainDisabled = false, cancelLive = false;
    whileBusy([&](ob::frmCheckBusy& busy) {
        status1 = busy.Status1()->text();
        status2 = busy.Status2()->text();
        mainDisabled = !window->isEnabled();
        cancelLive = busy.CancelButton()->isEnabled() && busy.isVisible();
        const QString png = QString::fromLocal8Bit(qgetenv("OB_SCREENSHOT_DIR"));
        if (!png.isEmpty())
            busy.grab().save(png + "/frmCheckBusy.png");
    }, [](ob::frmCheckBusy& busy) { return busy.Status2()->text().contains("打合せ簿管理ファイルの内容"); });
    run("TOOL_DATACHK");
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(cancelLive); // the one control that answers while the window is disabled
    EXPECT_FALSE(status1.isEmpty());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->findChild<ob::frmCheckBusy*>(), nullptr);
    // The drawing codes the check reads were written first.
    EXPECT_EQ(ob::ReadSetting("Common", "DrawingSVersion", 0).toInt(), 5);

    // An empty project lacks its record files: findings, so the list tool is live
    // and no no-problem box shows.
    EXPECT_FALSE(texts().contains(kNoProblem)) << texts().join("\n---\n").toStdString();
    EXPECT_TRUE(window->Tool("TOOL_CHKLIST")->isEnabled());
    // The project is still usable.
    EXPECT_EQ(window->ProjectOpen(), 1);
    EXPECT_TRUE(window->Database().IsOpen());
}

TEST_F(DataCheckCommand, ACancelledCheckShowsNoNoProblemBox)
{
    whileBusy([&](ob::frmCheckBusy& busy) {
        prompts->Answer(ob::vbYes);
        busy.CancelButton()->click();
    });
    run("TOOL_DATACHK");
    EXPECT_TRUE(texts().contains("現在データチェックを実行中です。データチェックを中断しますか?"))
        << texts().join("\n---\n").toStdString();
    EXPECT_TRUE(texts().last().contains("ユーザーにより中断されました。"));
    EXPECT_FALSE(texts().contains(kNoProblem));
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(DataCheckCommand, TheResultListBeforeAnyCheckAsksWhetherToStartOne)
{
    prompts->Answer(ob::vbNo);
    window->Tool("TOOL_CHKLIST")->setEnabled(true);
    window->Tool("TOOL_CHKLIST")->setChecked(true);
    run("TOOL_CHKLIST");
    EXPECT_EQ(texts(), QStringList{"まだデータチェックが行なわれていません。データチェックを開始しますか?"});
    EXPECT_FALSE(window->Tool("TOOL_CHKLIST")->isChecked());
}

// A change of the editions the registers follow drops the results of the last check.
TEST_F(DataCheckCommand, AGuidelineChangeDropsTheCheckResults)
{
    run("TOOL_DATACHK");
    ASSERT_TRUE(window->Tool("TOOL_CHKLIST")->isEnabled());
    bool seen = false;
    whenSelectStandard([](ob::frmSelectStandardC* d) {
        auto* index = d->findChild<QComboBox*>("cboIndex");
        index->setCurrentIndex(index->findData(7));
        d->findChild<QPushButton*>("cmdOK")->click();
    }, &seen);
    run("DATA_STANDARD");
    ASSERT_TRUE(seen);
    EXPECT_NE(ob::FindNode(window->FolderTree(), "facility"), nullptr);
    prompts->shown.clear();
    prompts->Answer(ob::vbNo);
    window->Tool("TOOL_CHKLIST")->setChecked(true);
    run("TOOL_CHKLIST");
    EXPECT_TRUE(texts().contains("まだデータチェックが行なわれていません。データチェックを開始しますか?"))
        << texts().join("\n---\n").toStdString();
}

// The check has the project: a backup that falls due meanwhile waits for
// the tick after it, while the clock goes on.
TEST_F(DataCheckCommand, ADueBackupTickDuringTheCheckWaits)
{
    auto backup = std::make_shared<ob::ProjectBackup>();
    ob::RegisterInProcessClass("obbackup.Backup", [backup] { return backup; });
    ob::WriteSetting("Options", "BackupFolder", dir.filePath("backups"));
    ob::WriteSetting("Options", "BackupAuto", 1);
    ob::WriteSetting("Options", "BackupInterval", 1);
    window->StartBackupTimer();
    bool timerRan = false;
    bool openDuring = false;
    whileBusy([&](ob::frmCheckBusy&) {
        timerRan = window->BackupTimer().isActive();
        window->BackupTick(); // as the timer would, had it been running
        openDuring = window->Database().IsOpen();
    });
    run("TOOL_DATACHK");
    EXPECT_TRUE(timerRan) << "the clock runs through the check";
    EXPECT_TRUE(openDuring);
    EXPECT_TRUE(backup->LastBackupFolder().isEmpty()) << "no backup inside the check";
    EXPECT_TRUE(window->BackupTimer().isActive()) << "the timer goes on after the check";
    window->BackupTick();
    EXPECT_FALSE(backup->LastBackupFolder().isEmpty());
    ob::WriteSetting("Options", "BackupAuto", 0);
    ob::UnregisterInProcessClass("obbackup.Backup");
}

// A project that refuses the write keeps its editions: the error is shown,
// the dialog stays for a cancel, and the tree is not rebuilt.
TEST_F(DataCheckCommand, AGuidelineChangeThatCannotBeSavedChangesNothing)
{
    const auto before = window->Database().GuidelineCodes();
    ASSERT_EQ(ob::FindNode(window->FolderTree(), "facility"), nullptr);
    QTreeWidgetItem* rootBefore = ob::FindNode(window->FolderTree(), "root");
    bool stayed = false;
    whenSelectStandard([&](ob::frmSelectStandardC* d) {
        auto* index = d->findChild<QComboBox*>("cboIndex");
        index->setCurrentIndex(index->findData(7));
        ob::mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("PRAGMA query_only = ON"));
        d->findChild<QPushButton*>("cmdOK")->click();
        ob::mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("PRAGMA query_only = OFF"));
        stayed = d->isVisible();
        d->findChild<QPushButton*>("cmdCancel")->click();
    });
    run("DATA_STANDARD");
    EXPECT_TRUE(stayed);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_FALSE(prompts->shown.front().text.isEmpty());
    EXPECT_EQ(window->Database().GuidelineCodes(), before);
    EXPECT_EQ(ob::mdlDBAccess::GetGuidelineSettings().IndexC, 6);
    EXPECT_EQ(ob::FindNode(window->FolderTree(), "facility"), nullptr);
    EXPECT_EQ(ob::FindNode(window->FolderTree(), "root"), rootBefore) << "the tree was not rebuilt";
}

TEST(CheckBusyWindowTest, ProgressRoundsHalvesToEvenAndCancelAnswersOnce)
{
    QWidget owner;
    ob::frmCheckBusy busy(&owner);
    struct Row {
        float in;
        int bar;
    };
    const Row rows[] = {{0, 0}, {12.5f, 12}, {13.5f, 14}, {70, 70}, {100, 70}, {-1, 70}};
    for (const Row& r : rows) {
        bool cancel = false;
        busy.UpdateProgress(r.in, cancel);
        EXPECT_EQ(busy.ProgressBar()->value(), r.bar) << r.in;
        EXPECT_FALSE(cancel);
    }
    bool cancel = false;
    busy.UpdateStatus("提出データをチェックしています...", " ", cancel);
    busy.UpdateStatus("", "工事管理ファイルの内容をチェックしています...", cancel);
    EXPECT_EQ(busy.Status1()->text(), "提出データをチェックしています...");
    EXPECT_EQ(busy.Status2()->text(), "工事管理ファイルの内容をチェックしています...");
    busy.CancelButton()->click();
    busy.UpdateStatus("", "", cancel);
    EXPECT_TRUE(cancel);
    cancel = false;
    busy.UpdateProgress(80, cancel);
    EXPECT_FALSE(cancel);
}
