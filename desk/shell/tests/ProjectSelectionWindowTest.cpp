// The project-selection windows reached from the main window, driven through
// their real widgets: the start page, the new-project wizard, the guideline
// selection and the options.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "ChooserService.h"
#include "GuidelineCombos.h"
#include "IProjectDatabase.h"
#include "NewProjectLogic.h"
#include "PromptService.h"
#include "TextCuts.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmCreateNewC.h"
#include "ComponentFactory.h"
#include "frmMain.h"
#include "frmOptionC.h"
#include "frmSelectStandardC.h"
#include "frmSelectTask.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "mdlGX.h"

namespace {

using obtest::spin;

// Runs fn on the next modal dialog of type T as soon as it shows (bounded).
template <class T>
void onModal(std::function<void(T*)> fn, bool* seen = nullptr)
{
    // Only arms the step and returns, so it must be called before the command that opens the
    // dialog: that command blocks until the dialog closes. fn is copied into the step, but locals
    // it captures by reference must live until the step has run. Callers check seen afterwards,
    // since expectations inside a step that never ran would pass unnoticed.
    obtest::whenModalMatching(
        T::staticMetaObject.className(), [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
        [fn](QWidget* w) { fn(qobject_cast<T*>(w)); }, seen);
}

// Sends the four events of a double click straight to the viewport, in the order Qt delivers them:
// press, release, double click, release. No real pointer is involved, so the result does not
// depend on where the mouse is.
void doubleClick(QTreeWidget* list, QTreeWidgetItem* item)
{
    // The item's rectangle is in viewport coordinates, so the row is scrolled into view first;
    // otherwise its centre could lie outside the viewport.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QWidget* vp = list->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The buttons argument is the state after the event, hence no button on a release and the
        // left one on the other events.
        QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
}

// Compares the whole text of column 0 among top-level rows. The first match wins, and a missing
// name gives nullptr, which a test can also use to prove that a row is gone.
QTreeWidgetItem* rowNamed(QTreeWidget* list, const QString& name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

// Finds a widget by object name at any depth below parent. The result is nullptr when the name is
// unknown or the widget is not a T, and callers use it unchecked.
template <class T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Counts what lies in the user's trash, hidden entries included. The trash may hold other things
// already, so only the difference between two calls means anything.
int trashCount()
{
    return int(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files")
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .size());
}

// SetUp() prepares services and settings but makes no window. A test first writes the settings and
// projects it needs, then calls open(), arms its steps with onModal() and sends commands with
// run(). What the user would have been told or asked collects in prompts and chooser.
struct SelectionFixture : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    std::shared_ptr<ob::ScriptedPromptService> prompts = std::make_shared<ob::ScriptedPromptService>();
    std::shared_ptr<ob::ScriptedChooserService> chooser = std::make_shared<ob::ScriptedChooserService>();
    std::unique_ptr<ob::frmMain> window;

    void SetUp() override
    {
        ob::SetPromptService(prompts);
        ob::SetChooserService(chooser);
        // Settings outlive a test, so all nine recent files and folders are emptied; otherwise a
        // project opened by an earlier test would show up in the recent list or preselect a row.
        for (int n = 1; n <= 9; ++n) {
            ob::WriteSetting("Recentc", QStringLiteral("File%1").arg(n), QString());
            ob::WriteSetting("Recentc", QStringLiteral("Folder%1").arg(n), QString());
        }
        // The mode the start page comes up in; the tests read it back as SelectMode() 2, the list
        // of a location.
        ob::WriteSetting("Common", "RecentTask", 2);
        // New projects and an empty start page go to the test's folder, not the installation.
        ob::WriteSetting("Common", "DataPath", dir.path());
        // The editor that follows the wizard has its own path test
        // (ManagementInfoPath); here the component cannot be made.
        ob::RegisterInProcessClass("obmgmtinfo.Info", [] { return std::shared_ptr<ob::IComponent>(); });
    }
    // The setting is written before the window is made, so that it is in place when the window
    // first becomes active. By default the start page stays away at startup, and a test brings it
    // up itself with FILE_OPEN.
    void open(bool firstOpen = false)
    {
        ob::WriteSetting("Options", "ShowFirstOpen", firstOpen ? 1 : 0);
        window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
        window->show();
        spin(30);
    }
    // Runs after failed tests too, so it puts back every setting that would send a later window to
    // this test's folder, which is deleted with the fixture.
    void TearDown() override
    {
        // Tests that open a window several times reset it themselves, so there may be none left to
        // close.
        if (window) {
            window->close();
            window.reset();
        }
        ob::UnregisterInProcessClass("obmgmtinfo.Info");
        ob::SetChooserService(nullptr);
        ob::SetPromptService(nullptr);
        ob::WriteSetting("Options", "ShowFirstOpen", 0);
        ob::WriteSetting("Common", "DataPath", QString());
    }
    // Hands the key to the dispatcher and has it carried out at once. A modal dialog opened by the
    // command is shown and answered inside this call, so its onModal() step must already be armed.
    void run(const QString& key)
    {
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    // A project made as the wizard makes it (in the test's folder unless told).
    QString makeProject(const QString& folder, const QString& name, ob::GuidelineCodes codes = {6, 5, 5, 5},
                        const QString& location = {})
    {
        // The codes stand in the order GuidelineCodes keeps them: the first is the index edition
        // and the last the photo edition, so {6, 5, 5, 5} means index 6 and photo 5.
        ob::NewProjectRequest r;
        r.location = location.isEmpty() ? dir.path() : location;
        r.folder = folder;
        r.name = name;
        r.codes = codes;
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(ob::CreateNewProject(r, "test"), ob::CreateProjectResult::Created);
        return r.location + "/" + folder;
    }
    // Returns a copy of the prompt texts so far, oldest first. A step can keep it as a snapshot
    // while later prompts go on being added.
    QStringList texts() const
    {
        QStringList t;
        for (const ob::Prompt& p : prompts->shown)
            t << p.text;
        return t;
    }
};

} // namespace

TEST_F(SelectionFixture, FirstActivationShowsTheStartPage)
{
    bool seen = false;
    // Armed before open(), since here the page comes from the window's own first activation and
    // not from a command.
    onModal<ob::frmSelectTask>(
        [](ob::frmSelectTask* page) {
            EXPECT_EQ(page->windowTitle(), QStringLiteral("工事の選択"));
            EXPECT_EQ(page->SelectMode(), 2); // RecentTask
            EXPECT_TRUE(page->ProjectList()->isVisible());
            page->CancelButton()->click();
        },
        &seen);
    open(true);
    // The page appears from the event loop, so the test spins for it: at most 500 turns of 10 ms,
    // about 5 seconds, ending as soon as the step has run.
    for (int i = 0; i < 500 && !seen; ++i)
        spin(10);
    EXPECT_TRUE(seen);
    EXPECT_EQ(window->ProjectOpen(), 0);
}

// Walks the wizard from name to finished project, then checks each place that must know of it: the
// title, the tree, the project's database and the recent settings. A second run with the same name
// shows the refusal.
TEST_F(SelectionFixture, NewProjectWizardCreatesAndOpensTheProject)
{
    open();
    const QString name = QStringLiteral("電気通信設備工事");
    bool seen = false;
    onModal<ob::frmCreateNewC>(
        [&](ob::frmCreateNewC* w) {
            w->NameBox()->insert(name);
            EXPECT_EQ(w->FolderBox()->text(), name); // the folder follows the name
            // The answer is queued before the click, because the click asks the chooser at once
            // and takes the folder from it.
            chooser->Answer(dir.path());
            child<QPushButton>(w, "cmdSaveTo")->click();
            EXPECT_EQ(w->SaveToBox()->text(), dir.path() + "/" + name);
            // The same button serves both pages: it leads from page 0 to page 1, where its caption
            // changes, and there it creates the project.
            child<QPushButton>(w, "cmdNext")->click();
            ASSERT_EQ(w->Page(), 1);
            EXPECT_EQ(child<QPushButton>(w, "cmdNext")->text(), QStringLiteral("完了"));
            QComboBox* preset = child<QComboBox>(w, "cboSetting");
            // Choosing a preset sets all four guideline lists together, which Codes() then reads
            // back as {7, 6, 6, 5}.
            preset->setCurrentIndex(preset->findText(QStringLiteral("国土交通省 電気通信設備用")));
            EXPECT_EQ(w->Combos()->Codes(), (ob::GuidelineCodes{7, 6, 6, 5}));
            child<QPushButton>(w, "cmdNext")->click();
        },
        &seen);
    run("FILE_NEW");
    ASSERT_TRUE(seen);
    // Creating a project must ask and warn about nothing; if it does, the texts appear in the
    // failure message.
    EXPECT_TRUE(prompts->shown.empty()) << texts().join("|").toStdString();
    const QString folder = dir.path() + "/" + name;
    ASSERT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(window->windowTitle(), ob::Title() + " - " + name);
    QTreeWidgetItem* root = ob::FindNode(window->FolderTree(), "root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), name);
    // The settings keep the codes in another order than the wizard: from {7, 6, 6, 5} the index 7
    // comes first, the photo code 5 third and the two sixes fifth and sixth. The remaining four
    // fields stay 0.
    EXPECT_EQ(ob::mdlDBAccess::GetGuidelineSettings(), (ob::GuidelineSettings{7, 0, 5, 0, 6, 6, 0, 0}));
    // Two different things are remembered: File1 is the project's own folder, Folder1 the location
    // that holds it.
    EXPECT_EQ(ob::ReadSetting("Recentc", "File1", "").toString(), folder);
    EXPECT_EQ(ob::ReadSetting("Recentc", "Folder1", "").toString(), dir.path());
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].kind, ob::ChooserKind::Folder);
    EXPECT_EQ(chooser->requests[0].prompt, QStringLiteral("データを作成するフォルダを選択してください"));

    // The same folder name again is refused on page 1.
    seen = false;
    onModal<ob::frmCreateNewC>(
        [&](ob::frmCreateNewC* w) {
            // Name and location are the same as before, so the target folder now exists. The check
            // comes with the first press of cmdNext, before any guideline is chosen.
            w->NameBox()->insert(name);
            chooser->Answer(dir.path());
            child<QPushButton>(w, "cmdSaveTo")->click();
            child<QPushButton>(w, "cmdNext")->click();
            EXPECT_EQ(w->Page(), 0);
            // Focus returns to the field to correct. Qt reports focus only in the active window,
            // and a test window may not be activated, so that case is let through.
            EXPECT_TRUE(w->FolderBox()->hasFocus() || !w->isActiveWindow());
            child<QPushButton>(w, "cmdCancel")->click();
        },
        &seen);
    run("FILE_NEW");
    ASSERT_TRUE(seen);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, ob::UsedFolderMessage(name));
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("新しい工事データの作成"));
}

// Two guards are tried in turn: characters that separate paths are dropped while typing, and a
// name such as \"..\", which would lead to the parent of the location, is refused when the user
// goes on.
TEST_F(SelectionFixture, WizardRefusesAFolderNameThatLeavesTheLocation)
{
    open();
    bool seen = false;
    onModal<ob::frmCreateNewC>(
        [&](ob::frmCreateNewC* w) {
            w->NameBox()->insert(QStringLiteral("工事"));
            w->FolderBox()->clear();
            w->FolderBox()->insert(QStringLiteral("a/b:c"));
            // Both the slash and the colon go and the letters close up: \"a/b:c\" becomes \"abc\".
            EXPECT_EQ(w->FolderBox()->text(), QStringLiteral("abc")); // typed file-name characters are dropped
            w->FolderBox()->setText(QStringLiteral(".."));
            child<QPushButton>(w, "cmdNext")->click();
            EXPECT_EQ(w->Page(), 0);
            child<QPushButton>(w, "cmdCancel")->click();
        },
        &seen);
    run("FILE_NEW");
    ASSERT_TRUE(seen);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, ob::UnusableFolderMessage(".."));
    EXPECT_EQ(window->ProjectOpen(), 0);
}

// Creation fails halfway because one of the two templates is not a database. The wizard must stay
// on its second page, say so and leave no half-made folder behind.
TEST_F(SelectionFixture, WizardStaysOnPageTwoWhenTheTemplateIsNoDatabase)
{
    const QString saved = ob::AppPath();
    QTemporaryDir app;
    // The photo template is a real one, so that the index template below is the only thing wrong.
    QFile::copy(saved + "/photo.tpl", app.path() + "/photo.tpl");
    QFile bad(app.path() + "/index.tpl");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 2048 bytes of the letter z: the file exists and can be read and copied, but it cannot be
    // opened as a database.
    bad.write(QByteArray(2048, 'z'));
    bad.close();
    open();
    // Switched only after open(), so the window itself starts with the real installation. The
    // cached values are reset after the write, so that the new path is taken up.
    ob::WriteSetting("Common", "Path", app.path());
    ob::ResetAppCommonCache();
    bool seen = false;
    onModal<ob::frmCreateNewC>(
        [&](ob::frmCreateNewC* w) {
            w->NameBox()->insert(QStringLiteral("失敗する工事"));
            chooser->Answer(dir.path());
            child<QPushButton>(w, "cmdSaveTo")->click();
            child<QPushButton>(w, "cmdNext")->click();
            // The first press passes page 0, the second tries to create the project and fails,
            // which leaves the wizard on page 1.
            child<QPushButton>(w, "cmdNext")->click();
            EXPECT_EQ(w->Page(), 1);
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/失敗する工事")));
            child<QPushButton>(w, "cmdCancel")->click();
        },
        &seen);
    run("FILE_NEW");
    // Put back before the assertions: a failed ASSERT leaves the test at once, and later tests
    // would then look for templates in a folder that is gone.
    ob::WriteSetting("Common", "Path", saved);
    ob::ResetAppCommonCache();
    ASSERT_TRUE(seen);
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, ob::kCreateFailedMessage);
    EXPECT_EQ(window->ProjectOpen(), 0);
}

// Takes two projects in one location through the page's three uses: opening by double click, a
// refused deletion of the open project, and a deletion that goes through. Project b stays open
// across the second visit, which the refusal depends on.
TEST_F(SelectionFixture, StartPageOpensListsAndDeletesProjects)
{
    const QString a = makeProject("a", QStringLiteral("河川工事"));
    const QString b = makeProject("b", QStringLiteral("橋梁工事"));
    ob::WriteSetting("Recentc", "Folder1", dir.path());
    open();

    // Open from the list of the location by a double click.
    bool seen = false;
    onModal<ob::frmSelectTask>(
        [&](ob::frmSelectTask* page) {
            QTreeWidget* list = page->ProjectList();
            // Three rows for two projects: the first row is the entry for a new project.
            ASSERT_EQ(list->topLevelItemCount(), 3);
            EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("< 新規作成 >"));
            QTreeWidgetItem* row = rowNamed(list, QStringLiteral("橋梁工事"));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->text(1), "b");
            list->setCurrentItem(row);
            // Selecting a row is enough to fill the information frame; nothing is opened until the
            // double click.
            EXPECT_EQ(page->InfoLine(0)->text(), QStringLiteral("橋梁工事"));
            doubleClick(list, row);
        },
        &seen);
    run("FILE_OPEN");
    ASSERT_TRUE(seen);
    ASSERT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(window->Database().ProjectFolder(), b);
    EXPECT_EQ(ob::ReadSetting("Recentc", "File1", "").toString(), b);

    // The recent page lists it; deleting the open project is refused; the
    // other project goes to the trash from the location's list.
    const int before = trashCount();
    // The flag is still true from the step before and must be cleared, or the next check would
    // pass without its dialog.
    seen = false;
    onModal<ob::frmSelectTask>(
        [&](ob::frmSelectTask* page) {
            // The mode is one more than the button's index: button 2 gives mode 3, the recent
            // list, and button 1 gives mode 2, the list of the location.
            page->TaskButton(2)->click();
            EXPECT_EQ(page->SelectMode(), 3);
            QTreeWidget* recent = page->RecentList();
            ASSERT_EQ(recent->topLevelItemCount(), 1);
            EXPECT_EQ(recent->topLevelItem(0)->text(0), QStringLiteral("橋梁工事"));
            // The user confirms, yet the row stays: the open project is protected even after a
            // Yes.
            prompts->Answer(ob::vbYes);
            page->DeleteButton()->click();
            EXPECT_EQ(recent->topLevelItemCount(), 1);

            page->TaskButton(1)->click();
            QTreeWidget* list = page->ProjectList();
            EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("橋梁工事")); // the most recent one
            // The list comes up on the open project, so the selection must be moved to the other
            // one before deleting.
            list->setCurrentItem(rowNamed(list, QStringLiteral("河川工事")));
            prompts->Answer(ob::vbYes);
            page->DeleteButton()->click();
            EXPECT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(rowNamed(list, QStringLiteral("河川工事")), nullptr);
            page->CancelButton()->click();
        },
        &seen);
    run("FILE_OPEN");
    ASSERT_TRUE(seen);
    const QStringList t = texts();
    // The first deletion gives two prompts, the question and the refusal; the second gives only
    // its question. The refusal is therefore the one at index 1.
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[1], QStringLiteral("開いている工事を削除することはできません。"));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b + "/index.dt"));
    // One entry more than before: the project folder was moved to the trash as a whole and not
    // erased.
    EXPECT_EQ(trashCount(), before + 1);
    EXPECT_EQ(window->Database().ProjectFolder(), b);
    // The page was left in mode 2, so that is the stored one, although mode 3 was shown in
    // between.
    EXPECT_EQ(ob::ReadSetting("Common", "RecentTask", 0).toInt(), 2);
}

// Names that begin alike are told apart only whole: the name column takes
// what the longest name needs, more than its two fifths.
TEST_F(SelectionFixture, StartPageShowsLongProjectNamesWhole)
{
    // The two names differ only in the number near their end, so a column that cuts them off would
    // show two equal rows.
    const QString prefix = QStringLiteral("一級河川大淀川水系本庄川河川改修工事護岸整備");
    makeProject("a", prefix + QStringLiteral("(その1)"));
    makeProject("b", prefix + QStringLiteral("(その2)"));
    ob::WriteSetting("Recentc", "Folder1", dir.path());
    open();
    bool seen = false;
    onModal<ob::frmSelectTask>(
        [&](ob::frmSelectTask* page) {
            QTreeWidget* list = page->ProjectList();
            ASSERT_EQ(list->topLevelItemCount(), 3);
            // QTreeView makes sizeHintForColumn() protected, while QAbstractItemView has it
            // public; the base pointer makes the call possible.
            const QAbstractItemView* view = list;
            EXPECT_GE(list->columnWidth(0), view->sizeHintForColumn(0));
            EXPECT_GE(list->columnWidth(1), view->sizeHintForColumn(1));
            // Pictures are saved only when the variable names a folder; no expectation depends on
            // them.
            if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                page->grab().save(QString::fromLocal8Bit(shots) + "/frmSelectTask_long_names.png");
            page->close();
        },
        &seen);
    run("FILE_OPEN");
    EXPECT_TRUE(seen);
}

// The information frame below the list shows a long name whole too: on
// further lines where the window has no room for one, the window growing
// within the screen; a name of a hundred characters was cut through its
// glyphs. The list above keeps the folder's name in view beside it.
TEST_F(SelectionFixture, StartPageInformationShowsALongNameWhole)
{
    const QString names[] = {
        QStringLiteral("一級河川大淀川水系本庄川河川改修工事護岸整備その他舗装補修を含む長い工事名称"),
        QStringLiteral("令和８年度一級河川大淀川水系本庄川河川改修工事（第三工区）護岸整備及び付帯する排水構造物設置工事並びに"
                       "市道本庄線舗装補修工事及び本庄橋橋梁補修工事その他関連工事一式（債務負担行為・ゼロ市債）（第２期）"),
    };
    // Keeps the second name at the length the test is about, should somebody edit the text.
    ASSERT_EQ(names[1].size(), 100);
    for (const QString& name : names) {
        SCOPED_TRACE(name.size());
        // Each round gets a location of its own, so its list holds exactly two rows: the
        // new-project entry and the one project.
        QTemporaryDir location;
        ASSERT_TRUE(location.isValid());
        makeProject("project_folder_a", name, {6, 5, 5, 5}, location.path());
        ob::WriteSetting("Recentc", "Folder1", location.path());
        open();
        bool seen = false;
        onModal<ob::frmSelectTask>(
            [&](ob::frmSelectTask* page) {
                auto* label = page->findChild<QLabel*>(QStringLiteral("lblInfo0"));
                ASSERT_NE(label, nullptr);
                // The user picks the project's row.
                QTreeWidget* list = page->ProjectList();
                ASSERT_EQ(list->topLevelItemCount(), 2);
                // Moving to the first row and then to the second makes a change of selection
                // certain, even if the project's row was already the current one.
                list->setCurrentItem(list->topLevelItem(0));
                list->setCurrentItem(list->topLevelItem(1));
                ASSERT_EQ(label->text(), name);
                // The lines the name needs at the label's width, and the room it has.
                auto needed = [&] {
                    // The height of 10000 is only a bound that is never reached; the text wraps at
                    // the label's current width. That width is read on every call, because the
                    // label may still be resized.
                    return label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                                             Qt::TextWordWrap, name);
                };
                // The layout and the window's growth may take several turns of the event loop, so
                // the height is waited for, up to 5 seconds, and not checked once.
                EXPECT_TRUE(obtest::waitFor([&] { return needed().height() <= label->contentsRect().height(); }, 5000))
                    << needed().height() << " high in " << label->contentsRect().height();
                // Word wrap cannot break everywhere, so a piece without a break could be wider
                // than the label even though the height fits.
                EXPECT_LE(needed().width(), label->contentsRect().width());
                auto* frame = page->findChild<QWidget*>(QStringLiteral("fraInfo"));
                ASSERT_NE(frame, nullptr);
                // The label's right edge is mapped into the frame's coordinates: the label may be
                // wide enough for its text and still reach beyond the frame that clips it.
                EXPECT_LE(label->mapTo(frame, QPoint(label->width(), 0)).x(), frame->width());
                // Every text of the page as it is painted, and the window on the screen.
                const QStringList cuts = ob::testing::SettledCutTexts(page, QStringLiteral("工事の選択"));
                EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
                const QRect area = page->screen()->availableGeometry();
                // The frame geometry includes the title bar and borders, so these must fit the
                // usable screen area as well.
                EXPECT_TRUE(area.contains(page->frameGeometry()));
                // The row's folder name stands whole in the list's view; the
                // name's tip holds it whole.
                QTreeWidgetItem* row = list->topLevelItem(1);
                // Only the folder's name has to be in view, not its whole column. If the column
                // began at 300 and the name took 120, the viewport would have to be at least 420
                // wide.
                const int fileNeeds = list->fontMetrics().horizontalAdvance(row->text(1));
                EXPECT_LE(list->columnViewportPosition(1) + fileNeeds, list->viewport()->width())
                    << list->columnViewportPosition(1) << " + " << fileNeeds << " in " << list->viewport()->width();
                EXPECT_EQ(row->toolTip(0), name);
                if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                    page->grab().save(QString::fromLocal8Bit(shots) +
                                      QStringLiteral("/frmSelectTask_long_info_%1.png").arg(name.size()));
                page->close();
            },
            &seen);
        run("FILE_OPEN");
        EXPECT_TRUE(seen);
        // The next round needs a new window that reads the settings afresh. After the last round
        // the pointer is empty, which TearDown() allows for.
        window->close();
        window.reset();
    }
}

TEST_F(SelectionFixture, StartPageInformationShowsTheSelectedRowFromTheStart)
{
    // The list of the location comes up with its project selected; the
    // information frame names it before the user touches anything, whether
    // the recent list (filled after it, behind the page) is empty or not.
    const QString a = makeProject("a", QStringLiteral("河川工事"));
    ob::WriteSetting("Recentc", "Folder1", dir.path());
    // The first round relies on SetUp() having emptied the recent files; the second finds the
    // project stored at the end of the first.
    for (const bool recentEmpty : {true, false}) {
        SCOPED_TRACE(recentEmpty);
        open();
        bool seen = false;
        onModal<ob::frmSelectTask>(
            [&](ob::frmSelectTask* page) {
                EXPECT_EQ(page->SelectMode(), 2);
                QTreeWidget* list = page->ProjectList();
                ASSERT_EQ(list->topLevelItemCount(), 2);
                // Row 0 is the new-project entry, so the only project is row 1 and must be current
                // without any click.
                EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
                EXPECT_EQ(page->InfoLine(0)->text(), QStringLiteral("河川工事"));
                page->close();
            },
            &seen);
        run("FILE_OPEN");
        EXPECT_TRUE(seen);
        window->close();
        window.reset();
        // The second round has a recent project, which was not selected here.
        ob::WriteSetting("Recentc", "File1", a);
    }
}

// Goes through the ways to set the location in one visit: the default, a typed missing folder, a
// typed existing one and the browse button. It leaves by the new-project row, which must lead on
// to the wizard.
TEST_F(SelectionFixture, StartPageLocationTypedOrChosen)
{
    QTemporaryDir other;
    ob::NewProjectRequest r;
    r.location = other.path();
    r.folder = "x";
    r.name = QStringLiteral("別の場所の工事");
    r.codes = {6, 5, 5, 5};
    ASSERT_EQ(ob::CreateNewProject(r, "test"), ob::CreateProjectResult::Created);
    open();
    bool seen = false;
    onModal<ob::frmSelectTask>(
        [&](ob::frmSelectTask* page) {
            page->TaskButton(1)->click();
            QComboBox* box = page->LocationBox();
            EXPECT_EQ(box->currentText(), dir.path() + "/"); // no recent location: the data root
            EXPECT_EQ(page->ProjectList()->topLevelItemCount(), 1); // only "< 新規作成 >"

            // A typed folder that does not exist is refused; Enter stays in the box.
            box->lineEdit()->setText(dir.path() + "/missing");
            // One key event serves both attempts. It is sent to the line edit itself, and the page
            // must remain open after it.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box->lineEdit(), &enter);
            EXPECT_TRUE(page->isVisible());
            // A refused folder leaves the former list standing, still with its single row.
            EXPECT_EQ(page->ProjectList()->topLevelItemCount(), 1);

            // The surplus slashes are there on purpose: the box must show the location with
            // exactly one at its end.
            box->lineEdit()->setText(other.path() + "///");
            QApplication::sendEvent(box->lineEdit(), &enter);
            ASSERT_EQ(page->ProjectList()->topLevelItemCount(), 2);
            EXPECT_EQ(page->ProjectList()->topLevelItem(1)->text(0), QStringLiteral("別の場所の工事"));
            EXPECT_EQ(box->currentText(), other.path() + "/");

            // The folder chosen with the browse button.
            chooser->Answer(dir.path());
            // The test's own folder holds no project, so the list shrinks from two rows to the
            // new-project entry alone.
            page->BrowseButton()->click();
            EXPECT_EQ(page->ProjectList()->topLevelItemCount(), 1);
            page->ProjectList()->setCurrentItem(page->ProjectList()->topLevelItem(0));
            page->OpenButton()->click(); // "< 新規作成 >" asks for a new project
        },
        &seen);
    bool wizard = false;
    // Armed together with the page's step, because a single FILE_OPEN command brings up the page
    // and then the wizard. The steps wait for different dialog types, so neither answers the
    // other's window.
    onModal<ob::frmCreateNewC>([](ob::frmCreateNewC* w) { child<QPushButton>(w, "cmdCancel")->click(); }, &wizard);
    run("FILE_OPEN");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(wizard);
    // Only the missing folder gave a message; the existing one and the chosen one were taken
    // silently.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("フォルダが見つかりません。"));
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("工事の選択"));
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].prompt, QStringLiteral("工事ファイルを保存してある場所を指定して下さい。"));
}

// Keys typed into the location box as a user types them (to the combo, not
// to its line edit): Enter lists the typed folder or says it is missing, and
// never opens the project selected in the list.
TEST_F(SelectionFixture, EnterInTheTypedLocationNeverOpensTheSelectedProject)
{
    makeProject("a", QStringLiteral("河川工事"));
    QTemporaryDir other;
    makeProject("x", QStringLiteral("別の場所の工事"), {6, 5, 5, 5}, other.path());
    ob::WriteSetting("Recentc", "Folder1", dir.path());
    open();
    bool seen = false;
    // Collected inside the step and compared after the dialog has closed, so that a failed
    // expectation cannot leave the page open.
    QStringList afterMissing, afterExisting;
    bool visibleAfterMissing = false;
    onModal<ob::frmSelectTask>(
        [&](ob::frmSelectTask* page) {
            page->TaskButton(1)->click();
            QTreeWidget* list = page->ProjectList();
            QTreeWidgetItem* row = rowNamed(list, QStringLiteral("河川工事"));
            ASSERT_NE(row, nullptr);
            // A project is selected on purpose: if Enter got through to the page, this is the one
            // it would open.
            list->setCurrentItem(row);
            QComboBox* box = page->LocationBox();
            box->setFocus();
            // With the old text selected, the typed characters replace it and are not appended.
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, dir.path() + "/missing");
            QTest::keyClick(box, Qt::Key_Return);
            visibleAfterMissing = page->isVisible();
            // The snapshot is taken before the second entry, so it shows what the missing folder
            // alone caused.
            afterMissing = texts();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, other.path());
            // The keypad's Enter is a different key code from Return; each of them is used once.
            QTest::keyClick(box, Qt::Key_Enter);
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                afterExisting << list->topLevelItem(i)->text(0);
            // The page is left without a choice, so an open project afterwards could only have
            // come from one of the Enter keys.
            static_cast<QDialog*>(page)->reject();
        },
        &seen);
    run("FILE_OPEN");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(visibleAfterMissing);
    EXPECT_EQ(afterMissing, QStringList{QStringLiteral("フォルダが見つかりません。")});
    EXPECT_EQ(afterExisting, (QStringList{QStringLiteral("< 新規作成 >"), QStringLiteral("別の場所の工事")}));
    EXPECT_EQ(window->ProjectOpen(), 0) << "nothing opened";
}

TEST_F(SelectionFixture, StartPageTasksReachTheMainWindowCommands)
{
    // The import component is not installed.
    ob::RegisterInProcessClass("obxmltools.PhotoImport", [] { return std::shared_ptr<ob::IComponent>(); });
    open();
    bool seen = false;
    onModal<ob::frmSelectTask>(
        [&](ob::frmSelectTask* page) {
            // Button 3 leads to mode 4, which offers links and no list, hence no open button.
            page->TaskButton(3)->click();
            EXPECT_EQ(page->SelectMode(), 4);
            EXPECT_FALSE(page->OpenButton()->isVisible());
            EXPECT_TRUE(page->Link(2)->isVisible());
            EXPECT_FALSE(page->Link(3)->isVisible());
            EXPECT_EQ(page->Link(2)->Text(), QStringLiteral("Lumetra データを読み込む"));
            // The link closes the page and the main window then runs the matching command. The
            // factory registered above yields no component, so the command can only report that it
            // could not start.
            page->Link(2)->Click();
        },
        &seen);
    run("FILE_OPEN");
    ASSERT_TRUE(seen);
    // Leaving through a link stores the mode as well: 4 replaces the 2 written by SetUp().
    EXPECT_EQ(ob::ReadSetting("Common", "RecentTask", 0).toInt(), 4);
    // Without the import component, the import command says so.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.startsWith(QStringLiteral("Lumetra データ読み込みウィザードを開始できませんでした。")));
    ob::UnregisterInProcessClass("obxmltools.PhotoImport");
}

// Changes the guideline codes twice and watches the tree. A new photo code must be saved without
// touching the tree, while a new index code must bring in the node that belongs to it.
TEST_F(SelectionFixture, GuidelineChangeRebuildsTheTreeOnlyForRegisterCodes)
{
    const QString p = makeProject("g", QStringLiteral("道路工事"));
    open();
    window->OpenProjectFolder(p);
    ASSERT_EQ(window->ProjectOpen(), 1);
    // The project starts with index code 6, under which the tree has no such node; this makes its
    // later appearance meaningful.
    EXPECT_EQ(ob::FindNode(window->FolderTree(), "facility"), nullptr);

    // The photo edition alone: saved, the tree stays as it is.
    ob::FindNode(window->FolderTree(), "root")->setData(0, Qt::UserRole + 50, "mark");
    bool seen = false;
    onModal<ob::frmSelectStandardC>(
        [&](ob::frmSelectStandardC* d) {
            d->Combos()->SelectCode(ob::kListPhoto, 2);
            // Changing one list by hand takes the preset box back to its first entry.
            EXPECT_EQ(child<QComboBox>(d, "cboSetting")->currentIndex(), 0);
            child<QPushButton>(d, "cmdOK")->click();
        },
        &seen);
    run("DATA_STANDARD");
    ASSERT_TRUE(seen);
    EXPECT_EQ(ob::mdlDBAccess::GetGuidelineSettings().Photo, 2);
    // The mark was set on the tree item itself. A rebuilt tree would have a new root without it,
    // so finding it proves that the old item is still there.
    EXPECT_EQ(ob::FindNode(window->FolderTree(), "root")->data(0, Qt::UserRole + 50).toString(), "mark");

    // Index 6 → 7: the facility node appears.
    seen = false;
    onModal<ob::frmSelectStandardC>(
        [&](ob::frmSelectStandardC* d) {
            // The dialog starts from the saved codes: the photo code 2 from the first visit is
            // there, the other three are as the project was made.
            EXPECT_EQ(d->Combos()->Codes(), (ob::GuidelineCodes{6, 5, 5, 2}));
            QComboBox* index = child<QComboBox>(d, "cboIndex");
            // The entry is looked up by the code stored as its data, so the test depends on
            // neither its caption nor its position.
            index->setCurrentIndex(index->findData(7));
            child<QPushButton>(d, "cmdOK")->click();
        },
        &seen);
    run("DATA_STANDARD");
    ASSERT_TRUE(seen);
    EXPECT_NE(ob::FindNode(window->FolderTree(), "facility"), nullptr);
    EXPECT_EQ(ob::mdlDBAccess::GetGuidelineSettings().IndexC, 7);
    // The chosen index code is also kept outside the project, among the settings.
    EXPECT_EQ(ob::ReadSetting("Common", "DefRuleIndexC", "").toString(), "7");
    EXPECT_TRUE(prompts->shown.empty());
}

// Visits the dialog four times. Only OK may change what is stored: typed values are brought into
// range, an empty field is passed over, and a reset stays in the dialog until confirmed.
TEST_F(SelectionFixture, OptionsStoreWhatOkConfirms)
{
    const QString p = makeProject("o", QStringLiteral("設定工事"));
    // The interval of 20 and the disabled backup are the known start, against which the values 10
    // and 1 stored later can be told apart.
    ob::WriteSetting("Options", "BackupInterval", 20);
    ob::WriteSetting("Options", "BackupAuto", 0);
    open();
    window->OpenProjectFolder(p);

    bool seen = false;
    onModal<ob::frmOptionC>(
        [&](ob::frmOptionC* d) {
            EXPECT_EQ(d->SelectedTabKey(), "Common");
            EXPECT_TRUE(d->Check("chkAutoConvertCurrentOff")->isEnabled());
            EXPECT_TRUE(d->Button("cmdStartBackup")->isEnabled()); // a project is open
            d->Check("chkAutoConvertCurrentOff")->click();
            d->SetSelectedTabKey("Backup");
            EXPECT_FALSE(d->Text("txtBackupInterval")->isEnabled());
            d->Check("chkBackup")->click();
            EXPECT_TRUE(d->Text("txtBackupInterval")->isEnabled());
            // The typed 3 is below what the spin control accepts, so its value becomes 10 while
            // the box goes on showing 3. OK then stores the control's 10 and not the text.
            d->Text("txtBackupInterval")->setText("3");
            EXPECT_EQ(d->Spin("udBackupInterval")->Value(), 10);
            EXPECT_EQ(d->Text("txtBackupInterval")->text(), "3");
            d->Button("cmdOK")->click();
        },
        &seen);
    run("TOOL_OPTION");
    ASSERT_TRUE(seen);
    EXPECT_EQ(ob::ReadSetting("Options", "BackupInterval", "").toString(), "10");
    EXPECT_EQ(ob::ReadSetting("Options", "BackupAuto", "").toString(), "1");
    // This option is read back from the open project's database, unlike the backup values, which
    // are in the settings.
    EXPECT_EQ(ob::mdlDBAccess::GetOptionSettings().ConvertOff, 1);

    // An emptied interval leaves the stored one; a reset followed by Cancel changes nothing.
    seen = false;
    onModal<ob::frmOptionC>(
        [&](ob::frmOptionC* d) {
            d->SetSelectedTabKey("Backup");
            // An empty box holds no number to store, so OK must keep the 10 and not write 0 or an
            // empty value.
            d->Text("txtBackupInterval")->clear();
            d->Button("cmdOK")->click();
        },
        &seen);
    run("TOOL_OPTION");
    ASSERT_TRUE(seen);
    EXPECT_EQ(ob::ReadSetting("Options", "BackupInterval", "").toString(), "10");

    seen = false;
    onModal<ob::frmOptionC>(
        [&](ob::frmOptionC* d) {
            d->SetSelectedTabKey("Backup");
            // The reset asks first, so the Yes is queued before the button is pressed.
            prompts->Answer(ob::vbYes);
            d->Button("cmdReset")->click();
            EXPECT_FALSE(d->Check("chkBackup")->isChecked());
            // The reset shows 20 and an unchecked box in the dialog only. After Cancel the
            // settings still read 10 and 1.
            EXPECT_EQ(d->Text("txtBackupInterval")->text(), "20");
            d->Button("cmdCancel")->click();
        },
        &seen);
    run("TOOL_OPTION");
    ASSERT_TRUE(seen);
    EXPECT_EQ(ob::ReadSetting("Options", "BackupInterval", "").toString(), "10");
    EXPECT_EQ(ob::ReadSetting("Options", "BackupAuto", "").toString(), "1");
    // The question about the reset is the only prompt so far; neither OK gave a message, even with
    // the corrected or the empty interval.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("バックアップの設定を初期値に戻します。\r\nよろしいですか？"));

    // The VirusCheck tab has no reset button.
    seen = false;
    onModal<ob::frmOptionC>(
        [&](ob::frmOptionC* d) {
            d->SetSelectedTabKey("VirusCheck");
            EXPECT_FALSE(d->Button("cmdReset")->isVisible());
            d->Button("cmdCancel")->click();
        },
        &seen);
    run("TOOL_OPTION");
    ASSERT_TRUE(seen);
    // Settings carry over to later tests, so the automatic backup this test switched on is
    // switched off again.
    ob::WriteSetting("Options", "BackupAuto", 0);
}
