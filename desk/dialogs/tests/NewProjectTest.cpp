/*
 * Tests the pieces behind the new project dialog and the creation as a whole. The first tests
 * cover the folder name that follows the construction name, its length limit and its validity,
 * mostly on plain strings. The fixture tests then create real projects in a temporary folder and
 * read back the database, the settings and the prompts. Where a test swaps the installation path,
 * the cached application data must be reset after the setting is written, and TearDown puts the
 * path back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "NewProjectLogic.h"
#include "NewProjectSample.h"
#include "PromptService.h"
#include "sql/Sqlite.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"

using namespace ob;

TEST(MirrorFolderName, FollowsUntilEditedAndResumesWhenEqual)
{
    const QString loc = QStringLiteral("/home/user/工事データ");
    QString name, folder;
    // Plays the user typing in the name box. MirrorFolderName is given the previous name and the
    // current folder, so name is updated only after the call; done earlier, the old name would be
    // lost to the comparison.
    auto type = [&](const QString& text) {
        const FolderMirror m = MirrorFolderName(loc, name, folder, text);
        if (m.follows)
            folder = m.folder;
        name = text;
    };
    // Name and folder are both empty here, which counts as equal, so the folder follows from the
    // first character.
    type("道");
    EXPECT_EQ(folder, QStringLiteral("道"));
    type("道路");
    EXPECT_EQ(folder, QStringLiteral("道路"));
    // The folder now differs from the name "道路", so typing on leaves it alone until the two are
    // equal again.
    folder = QStringLiteral("road"); // the user edits the folder box
    type("道路改良");
    EXPECT_EQ(folder, QStringLiteral("road"));
    folder = QStringLiteral("道路改良"); // made equal again
    type("道路改良工事");
    EXPECT_EQ(folder, QStringLiteral("道路改良工事"));
}

TEST(MirrorFolderName, CutAtAWholeCharacter)
{
    // A location of 193 bytes leaves 7 bytes: three full-width characters.
    const QString loc = QStringLiteral("/") + QString(192, QLatin1Char('x'));
    EXPECT_EQ(FolderNameLimit(loc), 7);
    const FolderMirror m = MirrorFolderName(loc, QString(), QString(), QStringLiteral("道路改良工事"));
    ASSERT_TRUE(m.follows);
    // Three characters take 6 of the 7 bytes; the fourth would end at 8, so it is dropped whole
    // and one byte stays unused.
    EXPECT_EQ(m.folder, QStringLiteral("道路改"));
    // "a" takes one byte and "あ" two, so 3 bytes hold both. With 2 bytes the cut would fall inside
    // "あ", which is left out.
    EXPECT_EQ(CutToCp932Bytes(QStringLiteral("aあb"), 3), QStringLiteral("aあ"));
    EXPECT_EQ(CutToCp932Bytes(QStringLiteral("aあb"), 2), QStringLiteral("a"));
    // A location that is already too long gives 0, not a negative limit.
    EXPECT_EQ(FolderNameLimit(QString(300, QLatin1Char('x'))), 0);
}

TEST(NewProjectFolderName, OnlyASingleUsableName)
{
    EXPECT_TRUE(IsUsableFolderName(QStringLiteral("道路改良工事")));
    EXPECT_FALSE(IsUsableFolderName(QStringLiteral("a/b")));
    EXPECT_FALSE(IsUsableFolderName(QStringLiteral("..")));
    EXPECT_FALSE(IsUsableFolderName(QStringLiteral(".")));
    EXPECT_FALSE(IsUsableFolderName(QString()));
    EXPECT_TRUE(IsUsableFolderName(QString(85, QChar(0x9053)))); // 255 bytes in UTF-8
    // Each of these characters takes 3 bytes, so 86 of them make 258, past the 255 that still pass
    // above.
    EXPECT_FALSE(IsUsableFolderName(QString(86, QChar(0x9053))));
    EXPECT_EQ(UnusableFolderMessage("a/b"),
              QStringLiteral("フォルダ名 'a/b' は使用できません。別のフォルダ名に変更してください。"));
}

TEST(NewProjectFolderName, ALinkCountsAsTaken)
{
    QTemporaryDir dir;
    QDir().mkdir(dir.path() + "/folder");
    QFile f(dir.path() + "/file");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::link(dir.path() + "/nowhere", dir.path() + "/dangling"));
    ASSERT_TRUE(QFile::link(dir.path() + "/folder", dir.path() + "/linked"));
    const struct {
        const char* name;
        bool taken;
    } rows[] = {{"folder", true}, {"file", true}, {"dangling", true}, {"linked", true}, {"free", false}};
    for (const auto& row : rows)
        EXPECT_EQ(FolderNameTaken(dir.path(), QString::fromLatin1(row.name)), row.taken) << row.name;
}

namespace {

struct CreateFixture : ::testing::Test {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    QTemporaryDir dir;
    QString savedPath;
    void SetUp() override
    {
        SetPromptService(prompts);
        // Kept for TearDown, and also the place from which a test takes the real photo template.
        savedPath = AppPath();
    }
    void TearDown() override
    {
        WriteSetting("Common", "Path", savedPath);
        // Has to follow the write, so that later tests do not go on with the path of this one.
        ResetAppCommonCache();
        SetPromptService(nullptr);
    }
    NewProjectRequest request(const QString& folder) { return test::SampleNewProject(dir.path(), folder); }
    // An installation whose index.tpl is what the test puts there.
    void useInstallation(const QString& app)
    {
        WriteSetting("Common", "Path", app);
        ResetAppCommonCache();
    }
};

} // namespace

TEST_F(CreateFixture, WritesTheConstructionRowAndTheGuidelineRecord)
{
    ASSERT_EQ(CreateNewProject(request("p"), "新しい工事データの作成"), CreateProjectResult::Created);
    EXPECT_TRUE(prompts->shown.empty());
    const QString folder = dir.path() + "/p";
    for (const char* sub : {"DRAWINGS/SPEC", "MEET/ORG", "PHOTO/FIG", "FACILITY/ORG"})
        EXPECT_TRUE(QDir(folder + "/" + sub).exists()) << sub;
    sql::Database db;
    db.open(folder + "/index.dt", sql::Database::Mode::ReadOnly);
    sql::Statement koji = db.prepare("SELECT KojiNendo, KojiBegin, KojiEnd, KojiName FROM tKOJI");
    ASSERT_TRUE(koji.step());
    // Year, begin and end all come from the request's day, 2026-12-16; begin and end are the same
    // day in a new project.
    EXPECT_EQ(koji.text(0), "2026");
    EXPECT_EQ(koji.text(1), "20261216");
    EXPECT_EQ(koji.text(2), "20261216");
    EXPECT_EQ(koji.text(3), QStringLiteral("電気通信設備工事"));
    // A second step finds nothing: the template must not bring a construction row of its own.
    EXPECT_FALSE(koji.step());
    sql::Statement opt = db.prepare("SELECT ID, DataType, DataSource, Comments FROM tSYSOPTION WHERE DataType = 2");
    ASSERT_TRUE(opt.step());
    EXPECT_EQ(opt.int32(0), 2);
    const GuidelineSettings g = GuidelineSettings::fromBytes(opt.blob(2));
    EXPECT_EQ(opt.blob(2).size(), 32);
    // The request's codes 7, 6, 6, 5 land by field and not in that order: 7 first, 5 third, the
    // two 6 fifth and sixth. The four codes that the request does not set are 0.
    EXPECT_EQ(g, (GuidelineSettings{7, 0, 5, 0, 6, 6, 0, 0}));
    EXPECT_EQ(opt.text(3), QStringLiteral("適用要領・基準(案)設定"));
    EXPECT_FALSE(opt.step());
    // A creation also stores its codes as the defaults under Common, the same keys that supply the
    // starting entries for a project without codes.
    EXPECT_EQ(ReadSetting("Common", "DefRuleIndexC", "").toString(), "7");
    EXPECT_EQ(ReadSetting("Common", "DefRuleDrawings", "").toString(), "6");
    EXPECT_EQ(ReadSetting("Common", "DefRuleDrawingf", "").toString(), "6");
    EXPECT_EQ(ReadSetting("Common", "DefRulePhoto", "").toString(), "5");
}

TEST_F(CreateFixture, AFailedCreationLeavesNoFolder)
{
    const QString app = dir.path() + "/app";
    QDir().mkpath(app);
    // The photo template is a good copy, so the index template is the only thing wrong with this
    // installation.
    QFile::copy(savedPath + "/photo.tpl", app + "/photo.tpl");

    // A template that is no database.
    QFile bad(app + "/index.tpl");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The bytes can be copied like those of any file, but SQLite finds no database header in them,
    // so the failure comes only when the copy is used.
    bad.write(QByteArray(4096, 'x'));
    bad.close();
    useInstallation(app);
    EXPECT_EQ(CreateNewProject(request("p1"), "新しい工事データの作成"), CreateProjectResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/p1"));
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, kCreateFailedMessage);
    EXPECT_EQ(prompts->shown.back().title, QStringLiteral("新しい工事データの作成"));

    // A template that cannot be read as a file.
    QFile::remove(app + "/index.tpl");
    // A folder in place of the template exists under the right name but cannot be read as a file,
    // so here the copying itself fails.
    QDir().mkpath(app + "/index.tpl");
    // Cleared so that the message checked below cannot be the one left by p1.
    prompts->shown.clear();
    EXPECT_EQ(CreateNewProject(request("p2"), "新しい工事データの作成"), CreateProjectResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/p2"));
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, kCreateFailedMessage);
}
