// 写真提出データの読み込み and Lumetra データの読み込み from the running main
// window: the XML component's photo import wizard, made by the factory and
// driven through its real widgets, into the open project and a new one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "ProjectLock.h"
#include "ChooserService.h"
#include "IProjectDatabase.h"
#include "basMSComctlLib.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "frmSelectTask.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"

#include "WizardUser.h"
#include "FullProject.h"
#include "ShellTestSupport.h"

namespace {

using namespace ob;
using obtest::press;

// Opens the database for this one statement and closes it on return, so no connection is left
// behind while the window works on the same file. The params fill the placeholders in text.
void exec(const QString& file, const QString& text, const QVariantList& params = {})
{
    sql::Database db;
    db.open(file, sql::Database::Mode::ReadWrite);
    db.exec(text, params);
}

// Returns each row as one string with its cells joined by a bar, so a whole result can be compared
// in one step: a title and a file name come back as 着工前|P0000001.JPG. An empty result gives an
// empty list.
QStringList rows(const QString& file, const QString& query)
{
    sql::Database db;
    db.open(file, sql::Database::Mode::ReadOnly);
    QStringList out;
    sql::Statement st = db.prepare(query);
    while (st.step()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.text(i);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Makes the parent folders first, because QFile creates the file but not the path to it.
void addFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A project below parent made from the templates with one photo (its file and
// a reference drawing) in the folder 工事写真.
QString projectWithPhoto(const QString& parent, const QByteArray& picture)
{
    const QString folder = obtest::makeTemplateProject(
        parent, 6, {"DRAWINGS/SPEC", "MEET/ORG", "PLAN/ORG", "DRAWINGF", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG", "OTHRS/ORG"});
    const QString photo = folder + QStringLiteral("/photo.dt");
    // The three rows hang together by their numbers: the photo points to folder 1 and the
    // reference drawing to photo 1. The file names must match the two files added below.
    exec(photo, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (1, 0, '工事写真', 1, 1)"));
    exec(photo, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1, PicFileTitle)"
                               " VALUES (1, 1, 'P0000001.JPG', 1, 0, '工事写真', '着工前')"));
    exec(photo, QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName, ViewNo) VALUES (1, 1, 'D0000001.JPG', 1)"));
    // The caller chooses the picture's bytes, so a test can later tell this photo's file from an
    // imported one.
    addFile(folder + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), picture);
    addFile(folder + QStringLiteral("/PHOTO/DRA/D0000001.JPG"), "drawing");
    return folder;
}

// Every file below folder with its bytes (databases by their rows).
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    // Keyed by the path relative to folder, so snapshots taken before and after a run can be
    // compared with a plain ==.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        // Two database files can differ byte for byte while they hold the same data, so a database
        // is turned into the text of its tables. Tables are ordered by name and rows by rowid to
        // keep that text stable. Log files are left out, since a run may write one without
        // touching the project's data.
        if (name.endsWith(QLatin1String(".dt"))) {
            QStringList all;
            for (const QString& table : rows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
                all << table << rows(path, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            out.insert(name, all.join(QLatin1Char('\n')).toUtf8());
        } else if (!name.endsWith(QLatin1String(".log")) && !IsProjectLockFileName(name)) {
            // The project lock's file is the programs' own, not the user's data.
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out.insert(name, f.readAll());
        }
    }
    return out;
}

QWidget* photoWizard()
{
    // Gives null unless the import wizard itself is the active, visible modal window; a message
    // box or another dialog on top does not count.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->objectName() == QLatin1String("frmImportPHOTO") ? modal : nullptr;
}

// Plays the user at the photo import wizard: each page's action once, and
// the progress page's action whenever the run lets events through.
class PhotoWizardUser : public obtest::WizardUser {
public:
    // Page 5 is the progress page and is served through duringRun, which is why the lists of pages
    // seen in the tests go from 4 straight to 6.
    PhotoWizardUser() : WizardUser(QStringLiteral("frmImportPHOTO"), 5)
    {
        interval = 0;
        patience = 20000;
    }

protected:
    void step(QWidget* w, int page) override
    {
        // Page 6 is the last one. Its text is copied before the button closes the wizard, because
        // the tests read finishText after the command has returned and the widgets may be gone by
        // then.
        if (page == 6) {
            finishText = w->findChild<QPlainTextEdit*>(QStringLiteral("txtFinish"))->toPlainText();
            press(w, "cmdCancel");
        } else {
            press(w, "cmdNext");
        }
    }
};

// Runs the import commands in a real main window with both messages and file dialogs scripted.
// Answers are queued before they are needed: the chooser hands the wizard its data file, and the
// prompts answer the questions on the way.
struct MainWindowPhotoImport : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    obtest::EveryCheckPointATurn turns; // the user acts in the middle of a copy of a few files
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedChooserService> chooser = std::make_shared<ScriptedChooserService>();
    std::unique_ptr<frmMain> window;

    void SetUp() override
    {
        SetPromptService(prompts);
        SetChooserService(chooser);
        WriteSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), 0);
        WriteSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), true);
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->show();
        obtest::spin(10);
    }
    void TearDown() override
    {
        // The window goes first, while both services are still in place; after that they are
        // removed, so tests of this fixture need not take the chooser out themselves.
        window->close();
        window.reset();
        SetPromptService(nullptr);
        SetChooserService(nullptr);
    }
    // Does not look at whether the tool is enabled. For the wizard commands it returns only after
    // the wizard has closed, so what the user object collected is complete on the next line.
    void run(const QString& key)
    {
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Prompt& p : prompts->shown)
            t << p.text;
        return t;
    }
    // Our own export of a project with one photo; the path of its PHOTO.XML.
    QString exportedPhotoXml()
    {
        // The source project lies in its own folder below dir, apart from the target and the
        // export, so its files cannot be mistaken for imported ones.
        const QString source = obtest::makeFullProject(dir.path() + QStringLiteral("/src"));
        window->OpenProjectFolder(source);
        const QString save = dir.path() + QStringLiteral("/cd");
        QDir().mkpath(save);
        obtest::WizardUser user;
        user.saveFolder = save;
        user.start();
        run(QStringLiteral("FILE_XMLEXPORT"));
        // A value of 0 means that the scripted user did not get stuck on a page of the export
        // wizard.
        EXPECT_EQ(user.stuckAt, 0);
        // The source project is closed and the export's messages are dropped, so the calling test
        // starts with no project open and counts only its own prompts.
        window->CloseCurrentProject();
        prompts->shown.clear();
        return save + QStringLiteral("/PHOTO/PHOTO.XML");
    }
};

} // namespace

// Imports an exported photo into a project that already has one. Both must be there afterwards,
// each with its own file, and the project must be open again. A cancel answered with No on the way
// must not stop the copy.
TEST_F(MainWindowPhotoImport, AddsExportedPhotosToTheOpenProject)
{
    const QString photoXml = exportedPhotoXml();
    ASSERT_TRUE(QFileInfo(photoXml).isFile());
    const QString project = projectWithPhoto(dir.path() + QStringLiteral("/target"), "own picture");
    window->OpenProjectFolder(project);
    ASSERT_EQ(window->ProjectOpen(), 1);

    // Queued before the wizard starts; cmdSelect on page 2 opens the file dialog, which takes this
    // answer.
    chooser->Answer(photoXml);
    PhotoWizardUser user;
    user.onPage = [&](QWidget* w, int page) {
        if (page == 2)
            press(w, "cmdSelect");
        // Replacing, optKoji0, is the preselected choice; optKoji1 adds to the open project. The
        // next test leaves this page alone and so gets the replacement.
        if (page == 3) {
            EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("optKoji0"))->isChecked());
            press(w, "optKoji1");
        }
    };
    // キャンセル during the copy answered いいえ: the run goes on.
    bool asked = false;
    user.duringRun = [&](QWidget* w) {
        // The hook is called again and again during the run. It acts once, and only while the
        // label says that files are being copied, so the cancel falls into the middle of the copy.
        if (asked || w->findChild<QLabel*>(QStringLiteral("lblStatus1"))->text() != QStringLiteral("ファイルをコピーしています..."))
            return;
        asked = true;
        // The answer is queued before the press so that it is ready whenever the question comes
        // up.
        prompts->Answer(vbNo);
        press(w, "cmdCancel");
    };
    user.start();
    run(QStringLiteral("FILE_PHOTOXMLIMPORT"));

    EXPECT_EQ(user.stuckAt, 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(user.pagesSeen, (QList<int>{1, 2, 3, 4, 6}));
    EXPECT_TRUE(user.finishText.startsWith(QStringLiteral("データの読み込みは正常に終了しました。"))) << user.finishText.toStdString();
    // The question about cancelling is the only message allowed; a successful import adds none of
    // its own.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.startsWith(QStringLiteral("ウィザードは完了していません。")));
    // The main window opened the project again and reads the added photo.
    ASSERT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(window->Database().ProjectFolder(), project);
    EXPECT_NE(FindNode(window->FolderTree(), QStringLiteral("photo")), nullptr);
    const QStringList photos = rows(window->Database().PhotoDatabasePath(),
                                    QStringLiteral("SELECT PicFileTitle, PicFileName FROM tPicInfo ORDER BY PicInfoID"));
    // One photo of the project's own and one imported.
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0], QStringLiteral("着工前|P0000001.JPG"));
    EXPECT_NE(photos[1], photos[0]);
    // The part after the bar is the file name: 着工前|P0000001.JPG would give P0000001.JPG. The
    // import picks the new name, so it is read from the row and not assumed.
    QFile added(project + QStringLiteral("/PHOTO/PIC/") + photos[1].section(QLatin1Char('|'), 1));
    ASSERT_TRUE(added.open(QIODevice::ReadOnly));
    // The exported project's picture is 64 times the letter x, while the project's own picture is
    // plain text, so the two checks show that neither file was written over the other.
    EXPECT_EQ(added.readAll(), QByteArray(64, 'x'));
    QFile own(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("own picture"));
}

TEST_F(MainWindowPhotoImport, ReplaceCancelledDuringTheCopyLeavesTheProjectAsItWas)
{
    const QString photoXml = exportedPhotoXml();
    const QString project = projectWithPhoto(dir.path() + QStringLiteral("/target"), "own picture");
    // Taken before the window opens the project; the counterpart is taken after it is closed, so
    // both show the project at rest.
    const auto before = filesBelow(project);
    window->OpenProjectFolder(project);
    ASSERT_EQ(window->ProjectOpen(), 1);

    chooser->Answer(photoXml);
    bool cancelled = false;
    PhotoWizardUser user;
    user.onPage = [&](QWidget* w, int page) {
        if (page == 2)
            press(w, "cmdSelect");
    };
    QStringList seenStatus;
    user.duringRun = [&](QWidget* w) {
        // Every status text is kept only to explain a failure: if the copying text never came up,
        // the message lists what was shown instead.
        seenStatus << w->findChild<QLabel*>(QStringLiteral("lblStatus1"))->text();
        if (cancelled || w->findChild<QLabel*>(QStringLiteral("lblStatus1"))->text() != QStringLiteral("ファイルをコピーしています..."))
            return;
        cancelled = true;
        prompts->Answer(vbYes);
        press(w, "cmdCancel");
        // The wizard stays on the progress page until the run asks.
        EXPECT_EQ(photoWizard(), w);
    };
    user.start();
    run(QStringLiteral("FILE_PHOTOXMLIMPORT"));

    EXPECT_TRUE(cancelled) << seenStatus.join(QLatin1Char('\n')).toStdString();
    // A cancelled run still ends on page 6, where the text names the error and the user's
    // cancellation.
    EXPECT_EQ(user.pagesSeen, (QList<int>{1, 2, 3, 4, 6}));
    ASSERT_FALSE(prompts->shown.empty());
    // Only the last message is compared, so earlier ones would not fail this check.
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\r\n"
                                                         "データの読み込みを中断しますか?"));
    EXPECT_TRUE(user.finishText.startsWith(QStringLiteral("データの読み込み中にエラーが発生しました。")));
    EXPECT_TRUE(user.finishText.contains(QStringLiteral("ユーザーにより写真提出データの読み込みが中断されました。")));
    // The project is still shown, its files and rows as they were.
    ASSERT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(window->Database().ProjectFolder(), project);
    window->CloseCurrentProject();
    const auto after = filesBelow(project);
    // The names are compared first because a failure there prints them; the second check also
    // covers the contents but only says true or false.
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_TRUE(after == before);
}

// Starts with no project open: FILE_OPEN brings up the task page, its link starts the import
// wizard, and the wizard makes the project at target and leaves it open. The data file is the
// photo template filled with one photo.
TEST_F(MainWindowPhotoImport, StartPageTaskMakesANewProjectFromTheDataFile)
{
    // The photo program's data: its file and its photo folder beside it.
    const QString data = dir.path() + QStringLiteral("/gx/Photo.gxd");
    QDir().mkpath(dir.path() + QStringLiteral("/gx"));
    ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    exec(data, QStringLiteral("DELETE FROM tSYSINFO"));
    exec(data, QStringLiteral("INSERT INTO tSYSINFO (id, UseAppName, Major, Minor) VALUES (1, 'Lumetra', 4, 0)"));
    // The start date 20040315 must be shown as 2004年03月15日, and the empty end date as the bare
    // marks 年月日.
    exec(data, QStringLiteral("INSERT INTO tManageInfo (ID, KojiNo, KojiName, KojiBegin, KojiEnd) VALUES (1, '12', '堤防工事', '20040315', '')"));
    exec(data, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (1, 0, '工事写真', 1, 1)"));
    exec(data, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1)"
                              " VALUES (1, 1, 'P0000001.JPG', 1, 0, '工事写真')"));
    addFile(dir.path() + QStringLiteral("/gx/PHOTO/PIC/P0000001.JPG"), "gx picture");
    const QString target = dir.path() + QStringLiteral("/新工事");
    WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), dir.path());

    chooser->Answer(data);
    QStringList values;
    bool onlyNew = false;
    PhotoWizardUser user;
    user.onPage = [&](QWidget* w, int page) {
        if (page == 2) {
            press(w, "cmdSelect");
            // The labels are read straight after the press, so choosing the file has to fill them
            // in before press returns.
            for (int i = 0; i < 4; ++i)
                values << w->findChild<QLabel*>(QStringLiteral("lblInfoValue%1").arg(i))->text();
        }
        if (page == 3) {
            // No project is open: only a new one can be made.
            onlyNew = !w->findChild<QRadioButton*>(QStringLiteral("optKoji0"))->isEnabled()
                && !w->findChild<QRadioButton*>(QStringLiteral("optKoji1"))->isEnabled()
                && w->findChild<QRadioButton*>(QStringLiteral("optKoji2"))->isChecked();
            // The folder does not exist yet, so the wizard asks whether to create it; the answer
            // is queued here, before the step presses Next.
            w->findChild<QLineEdit*>(QStringLiteral("txtSaveTo"))->setText(target);
            prompts->Answer(vbYes); // create the folder
        }
    };
    user.start();
    bool taskSeen = false;
    // Set up before the command, because FILE_OPEN does not return while its dialog is open.
    // taskSeen shows that the dialog came up at all.
    obtest::whenModal(QStringLiteral("工事の選択"), [&](QWidget* w) {
        auto* page = static_cast<frmSelectTask*>(w);
        page->TaskButton(3)->click();
        page->Link(2)->Click();
    }, &taskSeen);
    run(QStringLiteral("FILE_OPEN"));

    EXPECT_TRUE(taskSeen);
    // The one question: the save folder is made.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("'") + target + QStringLiteral("' は存在しません。新しくフォルダを作成しますか？")});
    EXPECT_TRUE(onlyNew);
    // An empty end date shows the photo program's three marks alone.
    EXPECT_EQ(values, (QStringList{"12", "堤防工事", "2004年03月15日", "年月日"}));
    EXPECT_EQ(user.stuckAt, 0);
    EXPECT_TRUE(user.finishText.startsWith(QStringLiteral("データの読み込みは正常に終了しました。"))) << user.finishText.toStdString();
    ASSERT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(window->Database().ProjectFolder(), target);
    EXPECT_EQ(rows(target + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("P0000001.JPG")});
    // The row alone is not enough: the picture beside the data file must have been copied into the
    // new project as well.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/PHOTO/PIC/P0000001.JPG")).isFile());
}
