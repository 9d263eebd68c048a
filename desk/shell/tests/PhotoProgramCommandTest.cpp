// The photo program from the main window, with the real launcher library and
// fake installed programs: the user picks a version, the program runs on the
// project's photo data, and the project stays open until it has ended.
#include <gtest/gtest.h>

#include "FakeProgram.h"
#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "IProjectDatabase.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlDBAccess.h"
#include "mdlGX.h"

namespace {

using obtest::spin;

// The fixture owns the window and every folder the fake programs run from. A test drives the
// window through pressPhotoButton() or chooseFromFileMenu() and then reads the scripted prompts,
// in the order shown, to learn what the user was told.
struct PhotoProgramCommand : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    std::shared_ptr<ob::ScriptedPromptService> prompts = std::make_shared<ob::ScriptedPromptService>();
    std::unique_ptr<ob::frmMain> window;
    // Taken when the fixture is constructed, before a test puts its own folder in front, so
    // TearDown can put the exact old value back.
    QByteArray savedPath = qgetenv("PATH");
    QString project;

    void SetUp() override
    {
        ob::SetPromptService(prompts);
        ob::SetGXLauncher(nullptr); // the command makes the real one
        QSettings(ob::SettingsFilePath(), QSettings::IniFormat).remove(QStringLiteral("Common/GXSelectAppExe"));
        ob::mdlDBAccess::InitDatabaseEngine(false);
        window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
        window->show();
        spin(20);
        project = obtest::makeTemplateProject(dir.path(), 6, {"PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG"});
        window->OpenProjectFolder(project);
    }
    // The order matters: the programs are stopped first and the busy state given time to clear,
    // because closing a project is refused while one runs. The window goes before the launcher and
    // the prompt service it works with.
    void TearDown() override
    {
        obtest::StopFakePrograms(dir.path() + "/six");
        obtest::StopFakePrograms(dir.path() + "/bin");
        obtest::WaitFor([] { return !ob::IsGXBusy(); });
        // A test that stops at a failed ASSERT may leave its scripted clock in place; the empty
        // function takes it out for the tests that follow.
        ob::SetGXWaitClock({});
        qputenv("PATH", savedPath);
        ob::SetRegValue(QStringLiteral("SOFTWARE\\Talvern Corporation\\Lumetra\\6.0\\Common"), QStringLiteral("Path"),
                        QString());
        window->close();
        window.reset();
        ob::SetGXLauncher(nullptr);
        ob::SetPromptService(nullptr);
    }
    // The toolbar's button of TOOL_PHOTO, pressed as the user would.
    void pressPhotoButton()
    {
        QToolButton* button = nullptr;
        // An action may have buttons in more than one place, so only a visible one counts; with
        // several visible, the last one found is pressed.
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->defaultAction() == window->Tool("TOOL_PHOTO") && b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr);
        button->click();
        spin(20);
    }
    // Checks that the command is listed in the File menu, then triggers its action directly, so no
    // popup menu has to be opened and closed.
    void chooseFromFileMenu(const QString& key)
    {
        QMenu* file = window->Menu("MENU_FILE");
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->actions().contains(window->Tool(key)));
        window->Tool(key)->trigger();
        spin(20);
    }
};

TEST_F(PhotoProgramCommand, TheChosenVersionRunsOnTheProjectsPhotoDataAndHoldsTheProject)
{
    // 6.0 named by its own settings, 4.0 found on PATH.
    const QString six = dir.path() + "/six";
    const QString gx60 = obtest::WriteFakeProgram(six, "gx60.exe");
    ob::SetRegValue(QStringLiteral("SOFTWARE\\Talvern Corporation\\Lumetra\\6.0\\Common"), QStringLiteral("Path"), six);
    obtest::WriteFakeProgram(dir.path() + "/bin", "gx40.exe");
    qputenv("PATH", (dir.path() + "/bin:").toLocal8Bit() + savedPath);

    QStringList offered;
    // The dialog is modal and runs its own event loop inside the button's click, so the code that
    // answers it must be waiting beforehand. The timer keeps firing in that nested loop and polls
    // every 5 ms.
    auto* watcher = new QTimer;
    watcher->setInterval(5);
    QObject::connect(watcher, &QTimer::timeout, [watcher, &offered] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "frmSelectEditor" || !modal->isVisible())
            return;
        // Stopped before the controls are used, so a later tick cannot answer twice; deletion is
        // deferred because this runs inside the timer's own signal.
        watcher->stop();
        watcher->deleteLater();
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("アプリケーションの選択"));
        auto* list = modal->findChild<QTreeWidget*>("lvwAppList");
        auto* dontAsk = modal->findChild<QCheckBox*>("chkDefault");
        auto* ok = modal->findChild<QPushButton*>("cmdOK");
        // Without its controls the dialog is rejected rather than left open; otherwise the click
        // that opened it would not return.
        if (!list || !dontAsk || !ok) {
            ADD_FAILURE() << "the selection dialog lacks its controls";
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            offered << list->topLevelItem(i)->text(0);
        list->setCurrentItem(list->topLevelItem(0));
        dontAsk->click();
        ok->click();
    });
    watcher->start();

    pressPhotoButton();
    EXPECT_EQ(offered, (QStringList{"Lumetra 6.0", "Lumetra 4.0"}));
    // The program starts on its own time, so its record is polled for before the optional is
    // dereferenced.
    ASSERT_TRUE(obtest::WaitFor([&] { return obtest::ReadRun(six, "gx60.exe").has_value(); }));
    const obtest::FakeRun run = *obtest::ReadRun(six, "gx60.exe");
    EXPECT_EQ(run.arguments, (QStringList{"/CLC", window->Database().PhotoDatabasePath()}));
    // Canonical paths are compared, so two spellings of one file, for instance through a symbolic
    // link, count as equal.
    EXPECT_EQ(QFileInfo(run.arguments.value(1)).canonicalFilePath(), QFileInfo(project + "/photo.dt").canonicalFilePath());
    EXPECT_EQ(ob::ReadSetting("Common", "GXAppExe", QString()).toString(), gx60);
    EXPECT_TRUE(ob::IsGXBusy());

    // A second press while the program runs must end in a message; it is the first prompt of the
    // test, as choosing a version gave none.
    pressPhotoButton();
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("Lumetra は既に起動しています。"));

    // The program runs on until stopped: each look at the clock is the
    // wait's end, so the refusal comes at once.
    ob::SetGXWaitClock([t = qint64(0)]() mutable { return t += ob::kGXWaitMs; });
    chooseFromFileMenu("FILE_CLOSE");
    // The real clock returns before the next close, which has to succeed because the program ended
    // and not because of scripted time.
    ob::SetGXWaitClock({});
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[1].text, QStringLiteral("Lumetra が実行中です。先に Lumetra を終了して下さい。"));
    EXPECT_EQ(window->ProjectOpen(), 1);

    obtest::StopFakePrograms(six);
    ASSERT_TRUE(obtest::WaitFor([&] { return obtest::Ended(six, "gx60.exe"); }));
    chooseFromFileMenu("FILE_CLOSE");
    EXPECT_EQ(window->ProjectOpen(), 0);
    // Still two prompts: the close that succeeds says nothing.
    EXPECT_EQ(prompts->shown.size(), 2u);
    // Version 4.0 was offered in the list but not chosen, so it must have left no record of a run.
    EXPECT_FALSE(obtest::ReadRun(dir.path() + "/bin", "gx40.exe").has_value());
}

// Nothing is written to the settings or to PATH here, so the search comes up empty. The user gets
// one message instead of the selection dialog, and the launcher does not stay busy.
TEST_F(PhotoProgramCommand, NoPhotoProgramInstalledIsSaid)
{
    pressPhotoButton();
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text,
              QStringLiteral("Lumetra が見つかりませんでした。最新の Lumetra をインストールして下さい。"));
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("Lumetra インストールの確認"));
    EXPECT_FALSE(ob::IsGXBusy());
}

} // namespace
