// The import and management-information commands with scripted components
// registered in process, and their missing-component paths.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "ChooserService.h"
#include "ComponentFactory.h"
#include "SubmittedFileList.h"
#include <QFile>
#include "IMgmtInfo.h"
#include "IPhotoImport.h"
#include "IProjectDatabase.h"
#include "IXMLImport.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlDBAccess.h"
#include "mdlRecent.h"
#include "sql/Sqlite.h"

using namespace ob;

namespace {

using obtest::spin;

// Stands in for the import wizard: StartWizard returns at once and only counts, and ThisFile hands
// back whatever path the test put in result. The test keeps its own shared_ptr, so it can read the
// count after the command has finished.
struct ScriptedImport : IXMLImport {
    QString result;
    int wizards = 0;
    void StartWizard(QObject*) override { ++wizards; }
    QString ThisFile() const override { return result; }
};

struct ScriptedPhotoImport : IPhotoImport {
    // Starts at -1 because the two photo commands set 1 and 0; a command that never called
    // SetReadType would leave a value matching neither.
    qint16 readType = -1;
    QString project;
    QString result;
    void SetReadType(qint16 t) override { readType = t; }
    void SetCurrentEditOBFile(const QString& p) override { project = p; }
    void StartWizard(QObject*) override {}
    QString ThisFile() const override { return result; }
};

// Renames the construction while the project database is closed.
struct ScriptedInfo : IMgmtInfo {
    QString file;
    // Show overwrites this with the position it receives. The tool is expected to pass 0, so -1
    // means Show never ran.
    int position = -1;
    bool mainConnectionClosed = false;
    QString rename;
    void SetDataFile(const QString& p) override { file = p; }
    void Show(QObject*, qint32 cursorPos) override
    {
        position = cursorPos;
        // Has to be sampled here, while the editor is up: by the time the command returns, the
        // window is expected to have its database open again.
        mainConnectionClosed = mdlDBAccess::ProjectDatabase() == nullptr;
        if (rename.isEmpty())
            return;
        // A connection of its own on the path from SetDataFile, which must therefore have been
        // called before Show. It goes out of scope with Show, so the new name is committed and the
        // file released before the window reopens the project.
        sql::Database db;
        db.open(file);
        db.exec(QStringLiteral("UPDATE tKOJI SET KojiName = ?1"), {rename});
    }
};

struct ComponentCommands : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    // Declared before window, so the folder outlives it and is removed only after the project in
    // it has been closed.
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::unique_ptr<frmMain> window;

    void SetUp() override
    {
        SetPromptService(prompts);
        mdlDBAccess::InitDatabaseEngine(false);
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->show();
        spin(5);
    }
    void TearDown() override
    {
        // The project and the window go first, while the scripted prompts still take any message
        // they raise. The loop then names all three classes whichever of them the test registered,
        // so no scripted component reaches the next test.
        window->CloseCurrentProject();
        window.reset();
        for (const char* id : {"obxmltools.XMLImport", "obxmltools.PhotoImport", "obmgmtinfo.Info"})
            UnregisterInProcessClass(QString::fromLatin1(id));
        SetPromptService(nullptr);
    }
    // Makes a project folder whose tKOJI holds exactly one row, named 旧名称, and returns it closed,
    // so that the test opens it through the window. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    QString project(const QString& name)
    {
        const QString folder = dir.filePath(name);
        EXPECT_TRUE(mdlDBAccess::CreateProjectFolders(folder));
        EXPECT_TRUE(mdlDBAccess::OpenProject(folder));
        // Clears whatever rows the new project came with, so the single row inserted next is the
        // one ScriptedInfo's UPDATE, which has no WHERE, renames.
        mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("DELETE FROM tKOJI"));
        mdlDBAccess::ProjectDatabase()->exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiName) VALUES (1, ?1)"),
                                             {QStringLiteral("旧名称")});
        mdlDBAccess::CloseProject();
        return folder;
    }
};

} // namespace

TEST_F(ComponentCommands, ImportsOpenTheResultWhenAskedTo)
{
    // A component that cannot be made: the wizard's own line.
    RegisterInProcessClass("obxmltools.XMLImport", [] { return std::shared_ptr<IComponent>(); });
    window->Tool("FILE_XMLIMPORT")->trigger();
    spin(2);
    // An assertion that ends the test, since back() on an empty list is undefined.
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_TRUE(prompts->shown.back().text.startsWith(QStringLiteral("提出データ読み込みウィザードを開始できませんでした。")));

    const QString made = project("imported");
    auto xml = std::make_shared<ScriptedImport>();
    // The trailing slash is deliberate: the window must still report the folder without it, as the
    // ProjectFolder check below expects.
    xml->result = made + "/";
    RegisterInProcessClass("obxmltools.XMLImport", [xml] { return xml; });
    // The wizard runs in both passes with the same result; only this setting differs, so it alone
    // decides whether the project opens.
    WriteSetting("Import", "OpenFile", false);
    window->Tool("FILE_XMLIMPORT")->trigger();
    spin(2);
    EXPECT_EQ(xml->wizards, 1);
    EXPECT_EQ(window->ProjectOpen(), 0);
    WriteSetting("Import", "OpenFile", true);
    window->Tool("FILE_XMLIMPORT")->trigger();
    spin(2);
    EXPECT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(window->Database().ProjectFolder(), made);

    auto photo = std::make_shared<ScriptedPhotoImport>();
    // The XML import above left its project open, which is where the expected index.dt path comes
    // from. Both photo commands get this same object, so the second must overwrite the 1 left by
    // the first with 0.
    RegisterInProcessClass("obxmltools.PhotoImport", [photo] { return photo; });
    window->Tool("FILE_GXIMPORT")->trigger();
    spin(2);
    EXPECT_EQ(photo->readType, 1);
    EXPECT_EQ(photo->project, made + "/index.dt");
    window->Tool("FILE_PHOTOXMLIMPORT")->trigger();
    spin(2);
    EXPECT_EQ(photo->readType, 0);
}

TEST_F(ComponentCommands, ManagementInformationRenamesTheRoot)
{
    const QString folder = project("info");
    window->OpenProjectFolder(folder);
    spin(5);
    // A component that cannot be made: silent.
    RegisterInProcessClass("obmgmtinfo.Info", [] { return std::shared_ptr<IComponent>(); });
    // A count rather than a text, because the failed creation must add no prompt at all.
    const size_t shown = prompts->shown.size();
    window->Tool("SHOW_KOJIINFO")->trigger();
    spin(2);
    EXPECT_EQ(prompts->shown.size(), shown);

    auto info = std::make_shared<ScriptedInfo>();
    info->rename = QStringLiteral("新名称");
    RegisterInProcessClass("obmgmtinfo.Info", [info] { return info; });
    window->Tool("SHOW_KOJIINFO")->trigger();
    spin(2);
    EXPECT_TRUE(info->mainConnectionClosed);
    EXPECT_EQ(info->position, 0);
    EXPECT_EQ(info->file, folder + "/index.dt");
    EXPECT_TRUE(window->Database().IsOpen());
    // The title and the tree root must both show the name written while the database was closed,
    // so both were refreshed after the reopen.
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - 新名称")));
    EXPECT_EQ(FindNode(window->FolderTree(), "root")->text(0), QStringLiteral("新名称"));
    // A finding of the index file opens the editor at its position.
    info->rename.clear();
    // The position arrives as text and reaches Show as the number 12. With rename cleared, Show
    // records it and returns without touching the file.
    window->JumpToDocument("index", "12");
    EXPECT_EQ(info->position, 12);
}

TEST_F(ComponentCommands, OutsideEditorsThatDoNotShipAndTheSubmittedFileList)
{
    const QString folder = project("outputs");
    window->OpenProjectFolder(folder);
    spin(5);
    // Gives an empty string when nothing was shown, so a comparison fails instead of reading past
    // an empty list. Consecutive checks expect different texts, so an earlier message cannot
    // satisfy a later one.
    auto last = [this] { return prompts->shown.empty() ? QString() : prompts->shown.back().text; };
    window->Tool("TOOL_LABELPRINT")->trigger();
    spin(1);
    EXPECT_EQ(last(), QStringLiteral("CD ラベル作成機能がインストールされていません。"));
    EXPECT_TRUE(window->isEnabled());
    window->Tool("TOOL_CANDIDATE")->trigger();
    spin(1);
    EXPECT_EQ(last(), QStringLiteral("マスター編集の開始に失敗しました。"));
    window->Tool("MASTER_TEMPLATE")->trigger();
    spin(1);
    EXPECT_TRUE(last().startsWith(QStringLiteral("コンポーネントを作成できません。")));

    // The list waits for its spreadsheet writer (the program installs one at start).
    EXPECT_TRUE(window->HasSubmittedFileListWriter());
    // An empty function takes the writer away, and the tool's enabled state follows at once, with
    // no event loop turn between.
    window->SetSubmittedFileListWriter({});
    EXPECT_FALSE(window->Tool("TOOL_EXPFILELIST")->isEnabled());
    QString written;
    // Holds written by reference while the window keeps the writer until TearDown, so nothing may
    // export after the test body ends.
    window->SetSubmittedFileListWriter([&written](const QString& path, const std::array<int, 8>&) {
        written = path;
        return true;
    });
    EXPECT_TRUE(window->Tool("TOOL_EXPFILELIST")->isEnabled());
    window->ExportSubmittedFileList();
    EXPECT_EQ(last(), QStringLiteral("提出データが作成されていないため、提出ファイル一覧を出力できません。"));
    // An empty log is enough to lift the refusal above: the export looks for submitted data
    // through this file, and the second call gets as far as the chooser.
    QFile log(folder + "/xmlFileList.log");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    EXPECT_EQ(ProposedSubmittedListName(folder), folder + QStringLiteral("/提出ファイル一覧.xlsx"));
    // Occupies the plain name, so the next proposal is 提出ファイル一覧1.xlsx, which the chooser must also
    // be given as its start path.
    QFile taken(folder + QStringLiteral("/提出ファイル一覧.xlsx"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    EXPECT_EQ(ProposedSubmittedListName(folder), folder + QStringLiteral("/提出ファイル一覧1.xlsx"));
    auto chooser = std::make_shared<ScriptedChooserService>();
    SetChooserService(chooser);
    chooser->Answer(folder + "/list.xlsx");
    window->ExportSubmittedFileList();
    // Reset before the ASSERT below, which would leave the function on failure; TearDown does not
    // reset the chooser.
    SetChooserService(nullptr);
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].startPath, folder + QStringLiteral("/提出ファイル一覧1.xlsx"));
    // The writer gets the path the user chose, not the proposed one.
    EXPECT_EQ(written, folder + "/list.xlsx");
}

TEST_F(ComponentCommands, AFailedReopenAfterTheEditorLeavesNoProjectShown)
{
    const QString folder = project("lost");
    window->OpenProjectFolder(folder);
    spin(5);
    // Deletes the index file while the editor has it, so the window's reopen after Show has
    // nothing to open.
    struct Remover : IMgmtInfo {
        QString file;
        void SetDataFile(const QString& p) override { file = p; }
        void Show(QObject*, qint32) override { QFile::remove(file); }
    };
    auto info = std::make_shared<Remover>();
    RegisterInProcessClass("obmgmtinfo.Info", [info] { return info; });
    window->Tool("SHOW_KOJIINFO")->trigger();
    spin(2);
    // After the failed reopen the window must not keep half a project: the open state and the tree
    // are both cleared, and the window takes input again.
    EXPECT_EQ(window->ProjectOpen(), 0);
    EXPECT_EQ(window->FolderTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("ファイルの読み込みに失敗しました。"));
}
