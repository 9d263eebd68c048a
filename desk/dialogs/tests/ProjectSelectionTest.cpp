/*
 * Checks the choice and removal of projects against real folders and small index.dt databases in
 * temporary directories. A helper writes the databases, the listing and summary functions read
 * them back, and deletion is judged by what is left on disk and by how many entries the trash
 * gains. Questions and messages go to a scripted prompt service, so an answer has to be queued
 * before the call that asks for it. The trash is shared by the tests, which is why they compare
 * counts taken before and after.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include "FailingListing.h"
#include "ProjectSelection.h"
#include "PromptService.h"
#include "sql/Sqlite.h"
#include "basRegCtrl2.h"

using namespace ob;

namespace {

// index.dt with the tables the start page reads; tSYSINFO holds a row unless told otherwise.
QString makeIndex(const QString& folder, const QString& kojiName, bool withKoji = true, bool withSysInfo = true,
                  const QString& begin = QStringLiteral("20240401"))
{
    QDir().mkpath(folder);
    sql::Database db;
    db.open(folder + "/index.dt", sql::Database::Mode::Create);
    db.execScript("CREATE TABLE tSYSINFO (id INTEGER);"
                  "CREATE TABLE tKOJI (KojiName TEXT, KojiRosen TEXT, KojiBegin TEXT, KojiEnd TEXT);");
    // The tables are created even when their rows are left out, so a caller tests an empty table
    // and not a missing one.
    if (withSysInfo)
        db.exec("INSERT INTO tSYSINFO VALUES (1)");
    if (withKoji)
        db.exec("INSERT INTO tKOJI VALUES (?1, ?2, ?3, ?4)",
                {kojiName, QStringLiteral("一級河川"), begin, QStringLiteral("20250331")});
    // The folder comes back without a trailing slash; callers add "/index.dt" or "/" as the tested
    // function needs.
    return folder;
}

// Gives each test a temporary folder and its own prompt service. A new fixture object is built per
// test, so queued answers and recorded prompts cannot pass from one test to the next, and TearDown
// takes the service out again before the object goes.
struct PromptFixture : ::testing::Test {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    QTemporaryDir dir;
    void SetUp() override { SetPromptService(prompts); }
    void TearDown() override { SetPromptService(nullptr); }
};

using ProjectSummaryTest = PromptFixture;
using DeleteProjectTest = PromptFixture;

// Counts the top-level entries of the user's trash, hidden ones included. A folder trashed whole
// adds 1 whatever it holds, while items trashed singly add 1 each. A trash folder that does not
// exist yet counts as 0.
int trashCount()
{
    return int(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files")
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .size());
}

} // namespace

TEST_F(ProjectSummaryTest, ReadsTheConstructionRow)
{
    ProjectSummary s;
    ASSERT_TRUE(ReadProjectSummary(makeIndex(dir.path() + "/a", QStringLiteral("橋梁工事")) + "/index.dt", s));
    EXPECT_EQ(s.name, QStringLiteral("橋梁工事"));
    EXPECT_EQ(s.rosen, QStringLiteral("一級河川"));
    // Dates are stored as eight digits, so "20240401" is split into 2024, 04 and 01 for display.
    EXPECT_EQ(FormatKojiDate(s.begin), QStringLiteral("2024年04月01日"));
    EXPECT_EQ(FormatKojiDate(s.end), QStringLiteral("2025年03月31日"));
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(ProjectSummaryTest, WhatIsListedAndWhatIsNot)
{
    // Six folders are made and two are listed. An index without a tKOJI row still counts as a
    // project, under the substitute name, while an empty tSYSINFO, an unreadable index, a missing
    // index and a hidden folder each keep a folder out.
    makeIndex(dir.path() + "/1 empty koji", QString(), false);
    makeIndex(dir.path() + "/2 empty sysinfo", QStringLiteral("x"), true, false);
    QDir().mkpath(dir.path() + "/3 not a database");
    QFile junk(dir.path() + "/3 not a database/index.dt");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no database at all, only text that fills a page of bytes....................");
    junk.close();
    QDir().mkpath(dir.path() + "/4 no index");
    makeIndex(dir.path() + "/5 good", QStringLiteral("道路工事"), true, true, QString());
    makeIndex(dir.path() + "/.hidden", QStringLiteral("隠し"));

    // The doubled slash at the end has to be normalised away, as the tag checked below has single
    // slashes and exactly one at its end.
    const std::vector<ProjectRow> rows = ProjectsInLocation(NormaliseLocation(dir.path() + "//"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, kNoKojiName);
    EXPECT_EQ(rows[0].folderName, QStringLiteral("1 empty koji"));
    EXPECT_EQ(rows[0].tag, dir.path() + "/1 empty koji/");
    EXPECT_EQ(rows[1].name, QStringLiteral("道路工事"));
    // The file that is no database is reported once, then left out.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);

    ProjectSummary s;
    ASSERT_TRUE(ReadProjectSummary(dir.path() + "/5 good/index.dt", s));
    EXPECT_EQ(FormatKojiDate(s.begin), QString()); // an empty start date shows nothing
}

TEST_F(ProjectSummaryTest, MostRecentProjectIsPreferred)
{
    makeIndex(dir.path() + "/a", "A");
    makeIndex(dir.path() + "/b", "B");
    const std::vector<ProjectRow> rows = ProjectsInLocation(dir.path());
    WriteSetting("Recentc", "File1", QString());
    // With no recent project the first row is preferred. Once File1 names folder b, its row 1 is
    // chosen, and with no rows at all the answer is -1.
    EXPECT_EQ(PreferredProjectRow(rows), 0);
    WriteSetting("Recentc", "File1", dir.path() + "/b/");
    EXPECT_EQ(PreferredProjectRow(rows), 1);
    ASSERT_EQ(RecentProjects().size(), 1u);
    EXPECT_EQ(RecentProjects()[0].name, QStringLiteral("B"));
    WriteSetting("Recentc", "File1", QString());
    EXPECT_EQ(PreferredProjectRow({}), -1);
}

TEST(ProjectItems, OnlyProjectItems)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    EXPECT_TRUE(HasOnlyProjectItems(f)); // empty
    for (const char* sub : {"DRAWINGS", "MEET", "PHOTO", "Style"})
        QDir(f).mkdir(QString::fromLatin1(sub));
    for (const char* file : {"index.dt", "photo.dt", "工事納品書.xlsx"}) {
        QFile x(f + "/" + QString::fromUtf8(file));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(HasOnlyProjectItems(f));
    // What the program itself writes beside the parts is the project's own;
    // a name that merely resembles one is the user's.
    const struct {
        const char* name;
        bool folder;
        // The expected answer once the entry lies in the folder. Case does not matter, as
        // XMLFILELIST.LOG shows, and the -journal, -wal and -shm names are the side files SQLite
        // keeps next to a database.
        bool own;
    } entries[] = {
        {"xmlFileList.log", false, true},
        {"XMLFILELIST.LOG", false, true},
        {"PhotoRen.log", false, true},
        {"index.dt-journal", false, true},
        {"photo.dt-wal", false, true},
        {"photo.dt-shm", false, true},
        {"index.dt-mj1A2B3C9DE", false, true},
        {".~tmimp-4711-1a2b", true, true},
        {".~tmold-4711-1a2b", true, true},
        {".obproject.lock", false, true},
        {".obproject.gate", false, true},
        {"xmlFileList.log.txt", false, false},
        {"index.dt-mj-notes.txt", false, false},
        {"メモ.txt", false, false},
        {".~tmimp-notes", true, false},
    };
    // Each entry is added alone to a folder that otherwise passes and is removed again, so the
    // result depends on that one name. An entry left behind would falsify the cases after it.
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        const QString path = f + "/" + QString::fromUtf8(e.name);
        if (e.folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else {
            QFile x(path);
            ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(HasOnlyProjectItems(f), e.own);
        ASSERT_TRUE(e.folder ? QDir(path).removeRecursively() : QFile::remove(path));
    }
    QFile note(f + "/メモ.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    EXPECT_FALSE(HasOnlyProjectItems(f));
    const QStringList items = ExistingProjectItems(f);
    // The items come back as full paths, databases first although the folders were created before
    // them, and the user's note is left out.
    EXPECT_EQ(items, (QStringList{f + "/index.dt", f + "/photo.dt", f + "/DRAWINGS", f + "/MEET", f + "/PHOTO",
                                  f + "/Style", f + "/工事納品書.xlsx"}));
    // The note has to go first, or it alone would make the next check false and the hidden file
    // would prove nothing.
    QFile::remove(f + "/メモ.txt");
    QFile hidden(f + "/.directory");
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    EXPECT_FALSE(HasOnlyProjectItems(f)); // hidden entries count
}

TEST_F(DeleteProjectTest, WholeFolderOrItemsOnly)
{
    const QString whole = makeIndex(dir.path() + "/whole", "W");
    const QString kept = makeIndex(dir.path() + "/kept", "K");
    QFile note(kept + "/メモ.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    // The trash may hold entries from earlier runs, so only the difference to this count means
    // anything.
    const int before = trashCount();

    // Answering No returns false and leaves the folder where it is. No is also the default button,
    // so a hasty confirmation deletes nothing.
    prompts->Answer(vbNo);
    EXPECT_FALSE(DeleteProject("W", whole + "/", dir.path(), QString(), "工事の選択"));
    EXPECT_TRUE(QDir(whole).exists());
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("'W' を削除してもよろしいですか?\r\n(削除された工事データは 'ごみ箱' へ移動されます)"));
    EXPECT_EQ(prompts->shown[0].defaultResult(), vbNo);
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("工事の削除"));

    prompts->Answer(vbYes);
    EXPECT_TRUE(DeleteProject("W", whole + "/", dir.path(), QString(), "工事の選択"));
    EXPECT_FALSE(QFileInfo::exists(whole));
    EXPECT_EQ(trashCount(), before + 1);

    // The note makes this folder more than a project, so only index.dt leaves it. Without its
    // index the folder is no longer listed, although it still exists.
    prompts->Answer(vbYes);
    EXPECT_TRUE(DeleteProject("K", kept + "/", dir.path(), QString(), "工事の選択"));
    EXPECT_TRUE(QFileInfo::exists(kept + "/メモ.txt"));
    EXPECT_FALSE(QFileInfo::exists(kept + "/index.dt"));
    EXPECT_TRUE(ProjectsInLocation(dir.path()).empty());
}

// A project that was exported, opened and imported into holds, beside its
// parts, the files the program wrote there: it goes to the trash whole, as
// one item, and no folder of it stays behind.
TEST_F(DeleteProjectTest, AProjectTheProgramWroteBesideGoesWhole)
{
    const QString exported = makeIndex(dir.path() + "/exported", "E");
    for (const char* sub : {"DRAWINGS", "MEET", "PLAN", "DRAWINGF", "PHOTO", "OTHRS", "FACILITY", "Style",
                            ".~tmimp-4711-1a2b"})
        ASSERT_TRUE(QDir(exported).mkdir(QString::fromLatin1(sub)));
    for (const char* file : {"photo.dt", "xmlFileList.log", "PhotoRen.log", "index.dt-journal"}) {
        QFile x(exported + "/" + QString::fromLatin1(file));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    }
    const int before = trashCount();
    prompts->Answer(vbYes);
    EXPECT_TRUE(DeleteProject("E", exported + "/", dir.path(), QString(), "工事の選択"));
    EXPECT_FALSE(QFileInfo::exists(exported));
    // The nine sub-folders, four files and index.dt make 14 items, yet the trash grows by 1
    // because the folder is moved as a whole.
    EXPECT_EQ(trashCount(), before + 1);
    // The confirmation is the only prompt; no message about a folder left behind follows it.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(ProjectsInLocation(dir.path()).empty());
}

TEST_F(DeleteProjectTest, RefusalsAndGuards)
{
    const QString open = makeIndex(dir.path() + "/open", "O");
    prompts->Answer(vbYes);
    // The fourth argument is the open project's folder. It has no trailing slash while the project
    // path has one, and the two must still be taken as the same folder. The refusal carries the
    // caller's title, not that of the delete question.
    EXPECT_FALSE(DeleteProject("O", open + "/", dir.path(), open, "工事の選択"));
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("開いている工事を削除することはできません。"));
    EXPECT_EQ(prompts->shown.back().title, QStringLiteral("工事の選択"));
    EXPECT_TRUE(QFileInfo::exists(open + "/index.dt"));

    prompts->Answer(vbYes);
    EXPECT_FALSE(DeleteProject("G", dir.path() + "/gone/", dir.path(), QString(), "工事の選択"));
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("削除するフォルダが見つかりません。"));

    // The location itself holding only project items keeps the folder.
    QTemporaryDir location;
    // The project lies directly in the location, so moving its folder whole would take the
    // location away. Only the items go, even though nothing else is in it.
    makeIndex(location.path(), "L");
    prompts->Answer(vbYes);
    EXPECT_TRUE(DeleteProject("L", location.path() + "/", location.path(), QString(), "工事の選択"));
    EXPECT_TRUE(QDir(location.path()).exists());
    EXPECT_FALSE(QFileInfo::exists(location.path() + "/index.dt"));

    // A project folder that is a link goes as the link; its target stays whole.
    const QString target = makeIndex(dir.path() + "/target", "T");
    // With nothing but project files the target would itself qualify for removal as a whole, so
    // its files surviving shows that the link was not followed.
    QFile log(target + "/xmlFileList.log");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    ASSERT_TRUE(QFile::link(target, dir.path() + "/link"));
    prompts->Answer(vbYes);
    // The path ends in a slash, and path lookup follows a link written that way, so this is the
    // form that could reach the target.
    EXPECT_TRUE(DeleteProject("T", dir.path() + "/link/", dir.path(), QString(), "工事の選択"));
    // isSymLink looks at the link itself, whereas exists() would report on the folder it points
    // to.
    EXPECT_FALSE(QFileInfo(dir.path() + "/link").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + "/index.dt"));
    EXPECT_TRUE(QFileInfo::exists(target + "/xmlFileList.log"));
}

// A folder whose entries could not be read, at its opening or part-way, is
// not an empty one: the location lists no project and says why, and a
// project folder is never sent to the trash whole -- only its own items go,
// and the user is told why the folder stays.
TEST_F(DeleteProjectTest, AFolderThatCannotBeListedIsToldAndNeverTrashedWhole)
{
    const struct {
        const char* what;
        ListingStep step;
        // Which call of the step fails, counted from 1: the first opening, or the second read,
        // when one name has already been delivered.
        int nth;
        int error;
        // The sentence the user should see for this error code; it is placed inside both messages
        // below.
        const char* why;
    } failures[] = {
        {"not opened", ListingStep::Open, 1, EACCES, "アクセスが拒否されました。"},
        {"broken off after one name", ListingStep::Read, 2, EIO, "読み書き中に入出力エラーが発生しました。"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        QTemporaryDir location;
        const QString project = makeIndex(location.path() + "/工事", "P");
        QDir().mkpath(project + "/PHOTO");
        prompts->shown.clear();
        {
            // The failure is bound to this object's lifetime and to one folder, so the block keeps
            // it away from the checks and the set-up that follow.
            const test::FailingListing failing(f.step, location.path(), f.nth, f.error);
            EXPECT_TRUE(ProjectsInLocation(location.path()).empty());
        }
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, "フォルダ '" + location.path() + "' の中を読めませんでした。"
                                              + QString::fromUtf8(f.why) + "工事の一覧を表示できません。");
        EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);

        const int before = trashCount();
        prompts->shown.clear();
        prompts->Answer(vbYes);
        {
            const test::FailingListing failing(f.step, project, f.nth, f.error);
            EXPECT_TRUE(DeleteProject("P", project + "/", location.path(), QString(), "工事の選択"));
            // Proves that the listing really failed. Without this check the case could pass on a
            // deletion that never met the error.
            EXPECT_TRUE(failing.Fired());
        }
        EXPECT_TRUE(QDir(project).exists());
        EXPECT_FALSE(QFileInfo::exists(project + "/index.dt"));
        EXPECT_FALSE(QFileInfo::exists(project + "/PHOTO"));
        // index.dt and PHOTO are moved singly, which makes two trash entries where a whole folder
        // would make one.
        EXPECT_EQ(trashCount(), before + 2);
        ASSERT_EQ(prompts->shown.size(), 2u);
        EXPECT_EQ(prompts->shown[1].text, "フォルダ '" + project + "' の中を読めませんでした。" + QString::fromUtf8(f.why)
                                              + "工事のファイルだけを 'ごみ箱' へ移動し、フォルダは残しました。");
    }
}
