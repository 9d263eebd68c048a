// The dialogs on their own: the template chooser through LoadData, the
// guideline selection without a project, and a picture of every page when
// OB_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "ChooserService.h"
#include "GuidelineCombos.h"
#include "NewProjectLogic.h"
#include "PromptService.h"
#include "SettingsBlocked.h"
#include "TextCuts.h"
#include "basRegCtrl2.h"
#include "frmCreateNewC.h"
#include "frmOptionC.h"
#include "frmSelectFileTemplate.h"
#include "frmSelectStandardC.h"
#include "frmSelectTask.h"
#include "mdlAppCommon.h"

using namespace ob;

namespace {

// Points the stored application path at an empty temporary folder for as long as the object lives.
// The order matters at both ends: `saved` is initialised before the constructor body overwrites
// the setting, and the destructor body puts it back before the member `app` deletes its folder, so
// the setting is not left naming a folder that is gone. Each write is followed by a cache reset so
// that a path remembered earlier is not used.
struct AppFolder {
    QString saved = AppPath();
    QTemporaryDir app;
    AppFolder()
    {
        WriteSetting("Common", "Path", app.path());
        ResetAppCommonCache();
    }
    ~AppFolder()
    {
        WriteSetting("Common", "Path", saved);
        ResetAppCommonCache();
    }
};

// Does nothing unless the environment variable is set, so callers need no check of their own. The
// widget is left shown afterwards, and an existing picture of the same name is overwritten.
void snap(QWidget* w, const QString& name)
{
    const QByteArray dir = qgetenv("OB_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w->show();
    // Lets pending layout and paint events run first; without this the grab could catch the window
    // before it has settled.
    QApplication::processEvents();
    w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

} // namespace

// Three dialogs in turn look at the same folder: before any style file exists, with one file for
// kind 1, and with kind 2, which must not list that file.
TEST(TemplateChooser, LoadDataFillsTheListOfItsKind)
{
    AppFolder app;
    {
        frmSelectFileTemplate d;
        EXPECT_EQ(d.LoadData(1), 0);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CD ラベル一覧"));
        EXPECT_EQ(d.List()->topLevelItemCount(), 0);
        EXPECT_FALSE(d.CreateButton()->isEnabled());
    }
    QDir().mkpath(app.app.path() + "/Style");
    // The file is created and closed with no content, so the title expected in the list below
    // cannot have been read from it.
    QFile f(app.app.path() + "/Style/KDEFAULT.VKD");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    {
        frmSelectFileTemplate d;
        d.LoadData(1);
        ASSERT_EQ(d.List()->topLevelItemCount(), 1);
        EXPECT_EQ(d.List()->topLevelItem(0)->text(0), QStringLiteral("国土交通省 工事完成図書の電子納品要領(案)"));
        EXPECT_TRUE(d.CreateButton()->isEnabled());
        d.CreateButton()->click();
        // Choosing a template with the button reports through Edit() and FileTemplate(), while
        // Create() stays false. Cancel, tested below, leaves Edit() false and the file name empty.
        EXPECT_TRUE(d.Edit());
        EXPECT_EQ(d.FileTemplate(), app.app.path() + "/Style/KDEFAULT.VKD");
        EXPECT_FALSE(d.Create());
    }
    {
        frmSelectFileTemplate d;
        d.LoadData(2);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("納品書一覧"));
        EXPECT_EQ(d.List()->topLevelItemCount(), 0);
        EXPECT_FALSE(d.CreateButton()->isEnabled());
        d.findChild<QPushButton*>("cmdCancel")->click();
        EXPECT_FALSE(d.Edit());
        EXPECT_TRUE(d.FileTemplate().isEmpty());
    }
}

TEST(GuidelineSelection, WithoutAProjectOnlyTheDefaultsAreWritten)
{
    WriteSetting("Common", "DefRuleIndexC", 5);
    frmSelectStandardC d;
    EXPECT_EQ(d.Combos()->Codes()[kListIndex], 6); // 5 names no entry
    QComboBox* preset = d.findChild<QComboBox*>("cboSetting");
    EXPECT_EQ(preset->currentIndex(), 1); // 6-5-5-5
    preset->setCurrentIndex(0);          // the empty preset goes back to the matching one
    EXPECT_EQ(preset->currentIndex(), 1);
    // With drawings at 6 the four codes match no preset, so the box drops to the empty entry at
    // index 0. Earlier, choosing that entry by hand sprang back to 1 because the codes still
    // matched 6-5-5-5.
    d.Combos()->SelectCode(kListDrawings, 6);
    EXPECT_EQ(preset->currentIndex(), 0);
    d.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_TRUE(d.Edit());
    EXPECT_EQ(ReadSetting("Common", "DefRuleDrawings", "").toString(), "6");
    WriteSetting("Common", "DefRuleDrawings", QString());
    WriteSetting("Common", "DefRuleIndexC", QString());
}

// A link at the folder name, dangling or not, is refused on page 1 as a
// folder that stands is, and the wizard stays there.
TEST(NewProjectWizard, ALinkAtTheFolderNameIsRefusedAsAFolderThatStands)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    // The test keeps its own shared pointer to the service so that it can read the recorded
    // prompts after the wizard has raised them.
    SetPromptService(prompts);
    QTemporaryDir location;
    QDir().mkdir(location.path() + "/folder");
    // QFile::link takes the target first and the link's name second. The target "nowhere" is never
    // created, and Qt's exists() follows links and returns false for such a one, so a plain
    // existence check would not notice this name.
    ASSERT_TRUE(QFile::link(location.path() + "/nowhere", location.path() + "/dangling"));
    ASSERT_TRUE(QFile::link(location.path() + "/folder", location.path() + "/linked"));
    WriteSetting("Common", "DataPath", location.path());
    for (const char* name : {"dangling", "linked", "folder"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the count of one below means one prompt for this name and not
        // a running total.
        prompts->shown.clear();
        frmCreateNewC wizard;
        wizard.NameBox()->insert(QString::fromLatin1(name));
        // Only the name was entered; the folder box has to have followed it, or the click on Next
        // would be testing some other folder.
        ASSERT_EQ(wizard.FolderBox()->text(), QString::fromLatin1(name));
        wizard.findChild<QPushButton*>("cmdNext")->click();
        EXPECT_EQ(wizard.Page(), 0);
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown.back().text,
                  QStringLiteral("フォルダ名 '%1' は既に使用されています。別のフォルダ名に変更してください。")
                      .arg(QString::fromLatin1(name)));
    }
    // The refusal must leave the link itself alone: it still points to the same missing target.
    EXPECT_EQ(QFileInfo(location.path() + "/dangling").symLinkTarget(), location.path() + "/nowhere");
    WriteSetting("Common", "DataPath", QString());
    SetPromptService(nullptr);
}

// Both pages at the wizard's own size and at 1024x768: no text is cut and
// no line ends inside a word.
TEST(NewProjectWizard, NoPageSplitsAWord)
{
    QStringList cuts;
    // A default QSize is -1 by -1 and not valid, so the first round skips the resize and keeps the
    // wizard's own size. Its findings are labelled "at -1, page 1" and "at -1, page 2".
    for (const QSize size : {QSize(), QSize(1024, 768)}) {
        frmCreateNewC wizard;
        if (size.isValid())
            wizard.resize(size);
        wizard.show();
        auto* pages = wizard.findChild<QStackedWidget*>();
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->count(), 2);
        for (int page = 0; page < pages->count(); ++page) {
            // Turns the page directly instead of through Next, so no name or folder has to pass
            // the checks of page 1.
            pages->setCurrentIndex(page);
            const QString where = QStringLiteral("at %1, page %2").arg(size.width()).arg(page + 1);
            cuts << ob::testing::SettledCutTexts(&wizard, where);
            cuts << ob::testing::SettledSplitWords(&wizard, where);
        }
    }
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

TEST(Screenshots, EveryPage)
{
    if (qgetenv("OB_SCREENSHOT_DIR").isEmpty())
        GTEST_SKIP() << "OB_SCREENSHOT_DIR is not set";
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    QTemporaryDir dir;
    WriteSetting("Common", "DataPath", dir.path());
    // Gives the project list two real projects to show. The names are multibyte text, hence
    // fromUtf8 where other tests use fromLatin1.
    for (const char* name : {"道路改良工事", "橋梁補修工事"}) {
        NewProjectRequest r;
        r.location = dir.path();
        r.folder = QString::fromUtf8(name);
        r.name = QString::fromUtf8(name);
        r.codes = {6, 5, 5, 5};
        ASSERT_EQ(CreateNewProject(r, "x"), CreateProjectResult::Created);
    }
    // A recent entry is a pair of values under the same number: Folder1 holds the location and
    // File1 the full path of the project in it.
    WriteSetting("Recentc", "Folder1", dir.path());
    WriteSetting("Recentc", "File1", dir.path() + QStringLiteral("/道路改良工事"));
    {
        frmSelectTask page;
        for (int i = 0; i < 5; ++i) {
            page.TaskButton(i)->click();
            snap(&page, QStringLiteral("start-page-%1").arg(i + 1));
        }
        page.TaskButton(3)->click();
        // No real pointer is over the link, so the hover is staged: the attribute is set by hand
        // and the enter event is delivered straight to the widget. sendEvent returns only after it
        // has been handled, so an event on the stack is enough and the picture shows the hot look.
        page.Link(0)->setAttribute(Qt::WA_UnderMouse);
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(page.Link(0), &e);
        snap(&page, "start-page-4-hover");
    }
    {
        frmCreateNewC wizard;
        wizard.NameBox()->insert(QStringLiteral("道路改良工事その２"));
        snap(&wizard, "new-project-1");
        // The name entered above lets page 1 be left; with an empty or used name the second
        // picture could show the first page again.
        wizard.findChild<QPushButton*>("cmdNext")->click();
        snap(&wizard, "new-project-2");
    }
    {
        frmSelectStandardC d;
        snap(&d, "guidelines");
    }
    {
        frmOptionC d;
        for (const char* key : {"Common", "Backup", "VirusCheck", "Mail"}) {
            d.SetSelectedTabKey(QString::fromLatin1(key));
            snap(&d, QStringLiteral("options-%1").arg(QString::fromLatin1(key)));
        }
    }
    {
        frmSelectFileTemplate d;
        d.LoadData(2);
        snap(&d, "template-chooser");
    }
    WriteSetting("Common", "DataPath", QString());
    SetPromptService(nullptr);
}

// OK that cannot save the settings says so and keeps the dialog open with what
// was typed; the stored values stay the old ones. Once the file can be written
// OK saves and closes.
TEST(OptionsDialog, OKThatCannotSaveSaysSoAndStaysOpen)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    // Known old values are stored before the dialog is built. Both edits below differ from them
    // (oldscan to newscan, 0 to checked), so a partial save would show in either one.
    ASSERT_TRUE(WriteSetting("Options", "VirusChkCommand", "/usr/bin/oldscan"));
    ASSERT_TRUE(WriteSetting("Options", "BackupAuto", 0));
    frmOptionC d;
    d.show();
    d.Text("txtVirusCheckCommand")->setText("/usr/bin/newscan");
    d.findChild<QCheckBox*>("chkBackup")->setChecked(true);
    auto* ok = d.findChild<QPushButton*>("cmdOK");
    ASSERT_NE(ok, nullptr);
    {
        // Saving fails only while this object lives. The end of the block lifts the obstacle,
        // which is why the stored values are read and OK is clicked again after it.
        ob::test::SettingsBlocked blocked;
        ASSERT_TRUE(blocked.blocked());
        ok->click();
        // An ASSERT and not an EXPECT, because the next lines index the first prompt and must not
        // run on an empty list.
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text,
                  QStringLiteral("設定を保存できませんでした。ファイルがあるべき所にフォルダがあります。"));
        EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Edit());
        EXPECT_EQ(d.Text("txtVirusCheckCommand")->text(), "/usr/bin/newscan");
    }
    EXPECT_EQ(ReadSetting("Options", "VirusChkCommand", "").toString(), "/usr/bin/oldscan");
    EXPECT_EQ(ReadSetting("Options", "BackupAuto", "").toString(), "0");
    ok->click();
    // Still the one prompt from the failed attempt: the second OK saved without a message.
    EXPECT_EQ(prompts->shown.size(), 1u);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.Edit());
    EXPECT_EQ(ReadSetting("Options", "VirusChkCommand", "").toString(), "/usr/bin/newscan");
    EXPECT_EQ(ReadSetting("Options", "BackupAuto", "").toString(), "1");
    SetPromptService(nullptr);
}
