// The construction-information editor reached from the running main window:
// after the new-project wizard, from 表示 > 工事情報 (Ctrl+K), for the older
// editions, and from a finding of the data check; driven through its widgets.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ChooserService.h"
#include "IProjectDatabase.h"
#include "GuiTestInput.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmCreateNewC.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "text/mdlStringConv.h"

namespace {

using obtest::typeText;

using obtest::spin;
using obtest::waitFor;

// Passed to makeTemplateProject by the tests that start from an existing project instead of going
// through the wizard.
const QStringList kFolders = {"DRAWINGS", "MEET", "PLAN", "DRAWINGF", "PHOTO", "OTHRS"};

using obtest::whenModal;

// Gives null when no descendant of type T carries that object name. Callers here use the result
// without testing it, so a widget renamed in a form has to be renamed in these tests too.
template <class T> T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

struct ManagementInfoPath : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    // Keeps what the program asked in shown, which notices() counts and two tests read directly.
    // Nothing clears it, so the counts cover the whole test from SetUp on.
    std::shared_ptr<ob::ScriptedPromptService> prompts = std::make_shared<ob::ScriptedPromptService>();
    std::shared_ptr<ob::ScriptedChooserService> chooser = std::make_shared<ob::ScriptedChooserService>();
    std::unique_ptr<ob::frmMain> window;

    void SetUp() override
    {
        // The scripted services and the settings go in before frmMain is constructed, so anything
        // the window asks or reads while it starts already meets them.
        ob::SetPromptService(prompts);
        ob::SetChooserService(chooser);
        ob::WriteSetting("Options", "ShowFirstOpen", 0);
        ob::WriteSetting("Options", "AutoConvert", 1);
        ob::WriteSetting("Common", "DataPath", dir.path());
        ob::mdlStringConv::CreateStringConverter();
        window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
        window->show();
        window->activateWindow();
        spin(30);
    }
    void TearDown() override
    {
        // The window goes first, while the scripted services are still installed, so a question
        // raised by closing does not reach another service. Only then are the two services taken
        // out.
        window->close();
        window.reset();
        ob::SetChooserService(nullptr);
        ob::SetPromptService(nullptr);
    }
    void run(const QString& key)
    {
        // The key is given to ToolClick alone. DispatchToolKey takes no argument and works on what
        // was handed over before, so the two calls belong together in this order.
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    int notices() const
    {
        int n = 0;
        // The comparison adds 1 for a prompt with the conversion title and 0 for others, so
        // prompts on other matters do not disturb the count.
        for (const ob::Prompt& p : prompts->shown)
            n += p.title == QStringLiteral("文字の自動変換");
        return n;
    }
    QString rootText() { return ob::FindNode(window->FolderTree(), "root")->text(0); }
    // The editor as Ctrl+K (or the 表示 menu's command) opens it; fn runs on
    // it, then the test waits for it to close.
    void editWithCtrlK(std::function<void(QWidget*)> fn, bool shortcut = true)
    {
        bool seen = false;
        // Set up before the command is given: a modal editor can hold the triggering call until it
        // closes, so fn must already be waiting when the editor appears.
        whenModal(QStringLiteral("工事情報"), fn, &seen);
        window->activateWindow();
        // A window shortcut reacts only in the active window, so the key press below would be lost
        // without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QAction* action = window->findChild<QAction*>(QStringLiteral("SHOW_KOJIINFO"));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        if (shortcut) {
            EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
            QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        } else {
            // Reaches the same action without the keyboard, so activation and key handling play no
            // part in this path.
            action->trigger();
        }
        // Gives up after 100 rounds. The assertion that follows leaves only this helper, not the
        // test that called it, so the caller's own checks still run after a failure.
        for (int i = 0; i < 100 && !seen; ++i)
            spin(10);
        ASSERT_TRUE(seen);
        spin(30);
    }
    // A new project through the wizard (電気通信設備用); editorFn runs on the
    // editor that follows it.
    void newProject(const QString& name, std::function<void(QWidget*)> editorFn)
    {
        bool wizardSeen = false;
        whenModal(
            QStringLiteral("新しい工事データの作成"),
            [&](QWidget* w) {
                auto* wizard = qobject_cast<ob::frmCreateNewC*>(w);
                wizard->NameBox()->insert(name);
                // The folder answer must be queued before cmdSaveTo is clicked, because that click
                // is what asks the chooser for it.
                chooser->Answer(dir.path());
                child<QPushButton>(w, "cmdSaveTo")->click();
                child<QPushButton>(w, "cmdNext")->click();
                QComboBox* preset = child<QComboBox>(w, "cboSetting");
                preset->setCurrentIndex(preset->findText(QStringLiteral("国土交通省 電気通信設備用")));
                // The editor follows the wizard.
                whenModal(QStringLiteral("工事情報"), editorFn);
                // This second cmdNext completes the wizard, so the preset has to be chosen and the
                // editor's handler set up before it.
                child<QPushButton>(w, "cmdNext")->click();
            },
            &wizardSeen);
        run("FILE_NEW");
        ASSERT_TRUE(obtest::waitFor([&] { return wizardSeen; }));
    }
};

} // namespace

TEST_F(ManagementInfoPath, NewProjectEditorSavesAndTheWindowShowsTheName)
{
    newProject(QStringLiteral("通信工事"), [&](QWidget* editor) {
        EXPECT_EQ(editor->objectName(), "frmKojiInfoC2");
        auto* name = child<QLineEdit>(editor, "txtKojiName");
        name->setFocus();
        spin(5);
        // The kana are typed half-width, where ﾃﾞ takes two characters. After conversion the name
        // reads デンキ通信工事, with デ as one character and the kanji unchanged.
        typeText(name, QStringLiteral("ﾃﾞﾝｷ通信工事"));
        // Leaving the name box is what sets off the conversion. The wait allows for a notice that
        // comes a little after the focus change, and the exact count then rules out a second one.
        child<QLineEdit>(editor, "txtKojiNo")->setFocus();
        obtest::waitFor([&] { return notices() >= 1; });
        EXPECT_EQ(notices(), 1);
        EXPECT_EQ(name->text(), QStringLiteral("デンキ通信工事"));
        // The page has to be in front before cboCompName is given the focus, since a widget on a
        // hidden page does not take key input.
        child<QTabWidget>(editor, "tabKojiInfo")->setCurrentIndex(4);
        auto* comp = child<QComboBox>(editor, "cboCompName");
        comp->setFocus();
        typeText(comp, QStringLiteral("山田建設"));
        QTest::mouseClick(child<QPushButton>(editor, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(window->windowTitle(), ob::Title() + QStringLiteral(" - デンキ通信工事"));
    EXPECT_EQ(rootText(), QStringLiteral("デンキ通信工事"));

    // Ctrl+K shows what was saved and the contractor among the history entries.
    editWithCtrlK([](QWidget* editor) {
        EXPECT_EQ(child<QLineEdit>(editor, "txtKojiName")->text(), QStringLiteral("デンキ通信工事"));
        auto* comp = child<QComboBox>(editor, "cboCompName");
        EXPECT_EQ(comp->currentText(), QStringLiteral("山田建設"));
        EXPECT_GE(comp->findText(QStringLiteral("山田建設")), 0);
        child<QLineEdit>(editor, "txtKojiName")->setText(QStringLiteral("取り消す名称"));
        child<QPushButton>(editor, "cmdCancel")->click();
    });
    // The close box discards as well.
    editWithCtrlK([](QWidget* editor) {
        child<QLineEdit>(editor, "txtKojiName")->setText(QStringLiteral("閉じる名称"));
        editor->close();
    });
    // Both places are read because the tree could keep the old name while the database had taken
    // one of the two discarded ones, or the other way round.
    EXPECT_EQ(rootText(), QStringLiteral("デンキ通信工事"));
    EXPECT_EQ(window->Database().KojiName(), QStringLiteral("デンキ通信工事"));
}

TEST_F(ManagementInfoPath, RoutesStationsAndBoundaryReachTheProject)
{
    // The first editor is closed untouched, so the route added below is the only one, and the
    // reopened editor must show exactly one route tab.
    newProject(QStringLiteral("河川工事"), [](QWidget* editor) { editor->close(); });
    editWithCtrlK([](QWidget* editor) {
        child<QTabWidget>(editor, "tabKojiInfo")->setCurrentIndex(3);
        spin(5);
        child<QPushButton>(editor, "cmdAddRosen")->click();
        auto* rosen = child<QComboBox>(editor, "cboKojiRosen");
        rosen->setFocus();
        typeText(rosen, QStringLiteral("利根川"));
        auto* stations = child<QTableWidget>(editor, "vfaPlaceSokuten");
        stations->setFocus();
        stations->setCurrentCell(1, 1);
        // The digit typed on the cell opens the pop-up and becomes its first character. With the 2
        // typed next, txtPalam1 holds 12, and txtPalam2 gets 5, which the cell shows padded as
        // 0012+005.
        QTest::keyClick(stations, Qt::Key_1);
        // The pop-up takes the key once its box has the focus; a loaded
        // machine may take a while to get there.
        ASSERT_TRUE(waitFor([] {
            const auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return box && box->objectName() == QStringLiteral("txtPalam1") && box->text() == QStringLiteral("1");
        }));
        // This is the focused text box, not the pop-up window itself. Its siblings txtPalam2 and
        // cmdOK are therefore looked up through parentWidget().
        QWidget* popup = QApplication::focusWidget();
        typeText(popup, QStringLiteral("2"));
        auto* second = popup->parentWidget()->findChild<QLineEdit*>(QStringLiteral("txtPalam2"));
        second->setFocus();
        typeText(second, QStringLiteral("5"));
        child<QPushButton>(popup->parentWidget(), "cmdOK")->click();
        spin(5);
        EXPECT_EQ(stations->item(1, 1)->text(), QStringLiteral("0012+005"));
        child<QTabWidget>(editor, "tabKojiInfo")->setCurrentIndex(2);
        child<QPushButton>(editor, "cmdResetKyokai")->click();
        QTest::mouseClick(child<QPushButton>(editor, "cmdOK"), Qt::LeftButton);
    });
    // Passes when nothing was asked or when the last prompt did not come from the editor, which
    // means OK was taken without an objection. The empty() test comes first because back() needs
    // an element.
    EXPECT_TRUE(prompts->shown.empty() || prompts->shown.back().title != QStringLiteral("工事情報"));
    // Shown again as saved.
    editWithCtrlK([](QWidget* editor) {
        auto* tabs = child<QTabBar>(editor, "tabRosenInfo");
        EXPECT_EQ(tabs->count(), 1);
        EXPECT_EQ(child<QComboBox>(editor, "cboKojiRosen")->currentText(), QStringLiteral("利根川"));
        EXPECT_EQ(child<QTableWidget>(editor, "vfaPlaceSokuten")->item(1, 1)->text(), QStringLiteral("0012+005"));
        EXPECT_EQ(child<QLineEdit>(editor, "txtPlaceDSDo")->text(), QStringLiteral("9999"));
        child<QPushButton>(editor, "cmdCancel")->click();
    });
}

TEST_F(ManagementInfoPath, OlderEditionsOpenTheOlderEditor)
{
    for (int code : {2, 5}) {
        // A separate folder for each round, so the second template project does not land on the
        // first.
        QTemporaryDir parent;
        window->OpenProjectFolder(obtest::makeTemplateProject(parent.path(), code, kFolders));
        ASSERT_EQ(window->ProjectOpen(), 1);
        editWithCtrlK([code](QWidget* editor) {
            EXPECT_EQ(editor->objectName(), "frmKojiInfoC") << code;
            auto* km = child<QLineEdit>(editor, "txtPlaceMSn");
            EXPECT_EQ(km->maxLength(), code == 5 ? 4 : 3);
            QLabel* compCode = nullptr;
            // The label is found by its text together with its buddy, the field its mnemonic leads
            // to, because the text alone need not be unique in the editor.
            for (QLabel* l : editor->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("コード(&K):") && l->buddy()
                    && l->buddy()->objectName() == "cboCompCode")
                    compCode = l;
            ASSERT_NE(compCode, nullptr);
            // Both sides are truth values: for code 5 the label must be dark red, and for code 2
            // it must not be.
            EXPECT_EQ(compCode->palette().color(QPalette::WindowText) == QColor(0x80, 0, 0), code == 5);
            km->setText("12");
            child<QPushButton>(editor, "cmdOK")->click();
        }, false);
        EXPECT_EQ(window->Database().KojiName(), QStringLiteral("河川改修工事"));
        window->CloseCurrentProject();
    }
}

TEST_F(ManagementInfoPath, IndexFindingOpensTheEditorAtTheField)
{
    const QString folder = obtest::makeTemplateProject(dir.path(), 6, kFolders);
    {
        // The inner block ends the life of db, and so its hold on the file, before the window
        // opens the same project.
        ob::sql::Database db;
        db.open(folder + "/index.dt");
        db.exec("UPDATE tKOJI SET KojiName = ''");
    }
    window->OpenProjectFolder(folder);
    ASSERT_EQ(window->ProjectOpen(), 1);
    run("TOOL_DATACHK");
    QWidget* report = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("チェック結果") && w->isVisible())
            report = w;
    ASSERT_NE(report, nullptr);
    auto* tree = report->findChild<QTreeWidget*>();
    // Walk the index groups until a findings row names 工事名称.
    QTableWidget* list = nullptr;
    int row = -1;
    for (QTreeWidgetItemIterator it(tree); *it && row < 0; ++it) {
        if (!(*it)->data(0, Qt::UserRole).toString().startsWith("index"))
            continue;
        tree->setCurrentItem(*it);
        // Making an item current does not emit itemClicked, so the signal is sent by hand to have
        // the report fill its table for this group.
        emit tree->itemClicked(*it, 0);
        for (QTableWidget* t : report->findChildren<QTableWidget*>())
            if (t->isVisible())
                list = t;
        for (int r = 0; list && r < list->rowCount() && row < 0; ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                if (list->item(r, c) && list->item(r, c)->text().contains(QStringLiteral("工事名称")))
                    row = r;
    }
    // row is set only from a cell of list, so passing this check also means list is not null for
    // the double click below.
    ASSERT_GE(row, 0);
    ob::WriteSetting("xmlchk", "UnvisibleMessage", 1);
    bool seen = false;
    whenModal(
        QStringLiteral("工事情報"),
        [](QWidget* editor) {
            spin(20);
            EXPECT_EQ(child<QTabWidget>(editor, "tabKojiInfo")->currentIndex(), 0);
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(editor, "txtKojiName"));
            child<QPushButton>(editor, "cmdCancel")->click();
        },
        &seen);
    // The double click is also emitted by hand, on the row found above. The editor must then come
    // up on the first tab with txtKojiName focused, the field blanked in the database.
    list->setCurrentCell(row, 0);
    emit list->cellDoubleClicked(row, 0);
    for (int i = 0; i < 100 && !seen; ++i)
        spin(10);
    ob::WriteSetting("xmlchk", "UnvisibleMessage", 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(prompts->shown.empty());
}
