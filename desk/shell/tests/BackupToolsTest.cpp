// The backup component and timer, compaction and the outside tools of the
// main window.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>
#include <initializer_list>
#include <sys/stat.h>

#include "ChooserService.h"
#include "ComponentFactory.h"
#include "DatabaseCompaction.h"
#include "FailingListing.h"
#include "IGXStart.h"
#include "IProjectDatabase.h"
#include "ProjectBackup.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmBackupProgress.h"
#include "frmMain.h"
#include "frmOptionC.h"
#include "mdlDBAccess.h"
#include "mdlGX.h"
#include "sql/Sqlite.h"

using namespace ob;

namespace {

using obtest::spin;

// Paths relative to the folder, sorted because QDirIterator promises no order. Hidden files are
// included so that lock files and leftovers show up in comparisons; folders are not listed, so an
// empty folder goes unnoticed here.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The project folder 工事A in dir, holding the files named (each holding its
// name).
QString makeProject(const QTemporaryDir& dir, std::initializer_list<const char*> files)
{
    const QString project = dir.filePath("工事A");
    for (const char* name : files) {
        const QString path = project + "/" + name;
        // QFile::open does not create parent folders, so a name such as MEET/ORG/a.pdf needs its
        // path made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(name);
    }
    return project;
}

// Counts progress calls and cancels on exactly the call numbered cancelAt. The counter lives
// outside the object because the backup gets its progress object from a factory and owns it; the
// test must still be able to read the count afterwards, so the int has to outlive the backup run.
struct CountingProgress : IBackupProgress {
    int* calls;
    int cancelAt;
    explicit CountingProgress(int* c, int at) : calls(c), cancelAt(at) {}
    void Progress(int, const QString&, bool& cancel) override
    {
        if (++*calls == cancelAt)
            cancel = true;
    }
};

} // namespace

TEST(ProjectBackup, CopiesTheFolderUnderADatedNameAndLeavesNothingOnCancel)
{
    QTemporaryDir dir;
    const QString project = makeProject(dir, {"index.dt", "photo.dt", "MEET/ORG/a.pdf"});
    int calls = 0;
    // The second progress call cancels, so the run is stopped after it has begun, not before its
    // first report.
    ProjectBackup backup([&calls](QObject*) { return std::make_unique<CountingProgress>(&calls, 2); });
    QObject owner;
    // Mode 0 does nothing; a cancel leaves no folder behind.
    EXPECT_EQ(backup.RunBackup(project, dir.filePath("bak"), 0, &owner), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("bak")));
    // A cancelled run returns 1, the same result as a refused one; 0 covers both success and the
    // mode that does nothing.
    EXPECT_EQ(backup.RunBackup(project, dir.filePath("bak"), 1, &owner), 1);
    EXPECT_TRUE(QDir(dir.filePath("bak")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // Without an owner no progress is asked for.
    calls = 0;
    EXPECT_EQ(backup.RunBackup(project, dir.filePath("bak"), 2, nullptr), 0);
    EXPECT_EQ(calls, 0);
    const QString made = backup.LastBackupFolder();
    EXPECT_TRUE(QFileInfo(made).fileName().startsWith(QStringLiteral("工事A_")));
    // Every file of the project but the lock every program holds on it.
    EXPECT_EQ(filesUnder(made), (QStringList{"MEET/ORG/a.pdf", "index.dt", "photo.dt"}));
    EXPECT_EQ(filesUnder(project), (QStringList{".obproject.lock", "MEET/ORG/a.pdf", "index.dt", "photo.dt"}));
    EXPECT_FALSE(backup.Busy());
    // A backup folder inside the project is refused.
    EXPECT_EQ(backup.RunBackup(project, project + "/bak", 1, nullptr), 1);
    EXPECT_FALSE(QFileInfo::exists(project + "/bak"));
    // Taken names get a number.
    const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Making this folder first takes the name that 2026-01-02 03:04:05 would give, so the next
    // free name for the same second ends in -2.
    QDir().mkpath(dir.filePath("bak/工事A_20260102_030405"));
    EXPECT_EQ(QFileInfo(BackupTargetFolder(project, dir.filePath("bak"), t)).fileName(),
              QStringLiteral("工事A_20260102_030405-2"));
}

// Each copy holds its original's bytes and keeps its permissions: a file
// made read-only in the project is read-only in its backup too.
TEST(ProjectBackup, CopiesKeepTheBytesAndThePermissions)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("工事A");
    QByteArray large(200000, '\0');
    // The pattern runs 0, 7, 14 and so on, and repeats only every 251 bytes. That period does not
    // divide a power-of-two buffer size, so a block that is lost, repeated or swapped during
    // copying changes the bytes compared below.
    for (int i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 % 251);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
    const QFileDevice::Permissions script = readOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                            QFileDevice::ExeOwner | QFileDevice::ExeUser;
    struct Case {
        const char* name;
        QByteArray bytes;
        QFileDevice::Permissions permissions;
    };
    const Case cases[] = {
        {"index.dt", "index", {}},
        {"empty.txt", {}, {}},
        {"MEET/ORG/larger than a buffer.pdf", large, {}},
        {"PHOTO/PIC/read only.JPG", "photo", readOnly},
        {"OTHRS/ORG/run.sh", "#!/bin/sh\n", script},
    };
    for (const Case& c : cases) {
        const QString path = project + "/" + c.name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
        f.write(c.bytes);
        f.close();
        // Empty permissions leave the file as it was created. Others are set only after writing
        // and closing, since a file already made read-only could not normally be opened for
        // writing.
        if (c.permissions) {
            ASSERT_TRUE(QFile::setPermissions(path, c.permissions)) << c.name;
        }
    }
    ProjectBackup backup;
    ASSERT_EQ(backup.RunBackup(project, dir.filePath("bak"), 1, nullptr), 0) << backup.LastFailure().toStdString();
    const QString made = backup.LastBackupFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile copy(made + "/" + c.name);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), c.bytes);
        // Compared with what the original reports now, not with the table, so the cases without
        // permissions of their own are checked too, whatever the umask gave them.
        EXPECT_EQ(copy.permissions(), QFile(project + "/" + c.name).permissions());
    }
}

TEST(DatabaseCompaction, EveryFailingStepKeepsTheOriginal)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("index.dt");
    {
        // The block ends the connection's life before the file is measured and compacted; a
        // connection still open could hold the file in use.
        sql::Database db;
        db.open(file, sql::Database::Mode::Create);
        db.exec("CREATE TABLE t (a TEXT)");
        // 200 rows of 500 characters are written and all but the first 10 deleted. SQLite normally
        // keeps the freed pages inside the file, so the compaction has something to give back and
        // the size check further down can see it.
        for (int i = 0; i < 200; ++i)
            db.exec("INSERT INTO t VALUES (?1)", {QString(500, QChar('x'))});
        db.exec("DELETE FROM t WHERE rowid > 10");
    }
    // A mode of the user's own (a folder shared with a group) and the file
    // itself stay: the rebuild is in place.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::WriteGroup | QFileDevice::ReadOther));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    // The callback is asked about a step and returns true to make that step fail. Here the
    // compaction itself fails, which must be reported as a plain failure and not as a file in use,
    // with the size unchanged and no working file left in the folder.
    const CompactResult refused = CompactDatabaseFile(file, [](CompactStep s) { return s == CompactStep::Compact; });
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.inUse);
    EXPECT_EQ(QFileInfo(file).size(), before.st_size);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"index.dt"});

    // A failure in the checking step sets its own flag, so a caller can tell a database that did
    // not pass from one that could not be rebuilt.
    const CompactResult unchecked = CompactDatabaseFile(file, [](CompactStep s) { return s == CompactStep::Check; });
    EXPECT_FALSE(unchecked.ok);
    EXPECT_TRUE(unchecked.checkFailed);

    const CompactResult r = CompactDatabaseFile(file);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_LT(after.st_size, before.st_size);
    // An equal inode number shows that the file was rewritten and not replaced by a new one under
    // the same name. The mask on the next line drops the file-type bits, leaving 0664: read and
    // write for owner and group, read for others.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"index.dt"});
    sql::Database db;
    db.open(file, sql::Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 10);

    // Neither photo.dt nor x.mdb exists in this folder, so these two answers depend on the name
    // alone. Photo.gxd below does exist, but its content is plain text and it must be refused.
    EXPECT_TRUE(RecognisedDatabaseFile(dir.filePath("photo.dt")));
    EXPECT_FALSE(RecognisedDatabaseFile(dir.filePath("x.mdb")));
    QFile notSqlite(dir.filePath("Photo.gxd"));
    ASSERT_TRUE(notSqlite.open(QIODevice::WriteOnly));
    notSqlite.write("not a database");
    notSqlite.close();
    EXPECT_FALSE(RecognisedDatabaseFile(notSqlite.fileName()));
}

namespace {
// Every failure says why, and nothing that looks like a backup stays behind.
TEST(ProjectBackup, AFailedCopySaysWhyAndLeavesNoFolder)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("工事A");
    QDir().mkpath(project + "/MEET");
    QFile f(project + "/index.dt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        const char* name;
        QString backupFolder;
        QString reason;
    };
    const Case cases[] = {
        {"inside the project", project + "/bak", "バックアップ先フォルダが工事フォルダの中にあります"},
        {"inside the project, through ..", dir.filePath("工事A/MEET/../bak2"), "バックアップ先フォルダが工事フォルダの中にあります"},
        {"the project itself", project, "バックアップ先フォルダが工事フォルダの中にあります"},
        {"under a file", dir.filePath("blocker/bak"), "バックアップ先フォルダを作成できません"},
        {"not set", QString(), "バックアップ先フォルダが設定されていません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectBackup backup;
        EXPECT_EQ(backup.RunBackup(project, c.backupFolder, 1, nullptr), 1);
        EXPECT_TRUE(backup.LastFailure().startsWith(c.reason)) << backup.LastFailure().toStdString();
        EXPECT_TRUE(backup.LastBackupFolder().isEmpty());
        // The project must come out of a refused run with only its own file: no half-made target
        // and no lock file.
        EXPECT_EQ(filesUnder(project), QStringList{"index.dt"});
    }
    // A copy that works clears the reason.
    ProjectBackup backup;
    // Fails on purpose first, so that the empty reason after the successful run proves it was
    // cleared and not merely never set.
    EXPECT_EQ(backup.RunBackup(project, project + "/bak", 1, nullptr), 1);
    EXPECT_EQ(backup.RunBackup(project, dir.filePath("ok"), 1, nullptr), 0);
    EXPECT_TRUE(backup.LastFailure().isEmpty());
}

// A project folder whose entries cannot be read, at its opening or part-way,
// fails the backup naming it and why: a backup without its pictures is not
// one, and nothing that looks like a backup stays behind.
TEST(ProjectBackup, AFolderThatCannotBeListedFailsTheBackup)
{
    QTemporaryDir dir;
    const QString project = makeProject(dir, {"index.dt", "PHOTO/PIC/P0000001.JPG", "PHOTO/PIC/P0000002.JPG"});
    // Each row names the listing step to break, which occurrence of it, the error number to report
    // and the folder concerned. The second row lets one read succeed and breaks the next, so the
    // folder has already given an entry when the error comes.
    const struct {
        const char* name;
        ListingStep step;
        int nth;
        int error;
        QString folder;
        QString failure;
    } cases[] = {
        {"PHOTO/PIC not opened", ListingStep::Open, 1, EACCES, project + "/PHOTO/PIC",
         "フォルダ '" + project + "/PHOTO/PIC' の中を読めませんでした。アクセスが拒否されました。"},
        {"PHOTO/PIC broken off after one picture", ListingStep::Read, 2, EIO, project + "/PHOTO/PIC",
         "フォルダ '" + project + "/PHOTO/PIC' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"},
        {"the project folder itself", ListingStep::Open, 1, EIO, project,
         "フォルダ '" + project + "' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array gives 0, 1 and 2, so each case has a target of
        // its own and cannot see another's leftovers. This needs c to be a reference; a copy would
        // not lie inside the array.
        const QString bak = dir.filePath(QString("bak-") + QString::number(&c - cases));
        ProjectBackup backup;
        qint32 result = 0;
        {
            // Lives only for the backup run, so the listing of the target folder below is not made
            // to fail as well. Fired and Where confirm that the run really met the planted error
            // in the intended folder, since a failure for another reason would also return 1.
            const test::FailingListing failing(c.step, c.folder, c.nth, c.error);
            result = backup.RunBackup(project, bak, 1, nullptr);
            EXPECT_TRUE(failing.Fired());
            EXPECT_EQ(failing.Where(), c.folder);
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(backup.LastFailure(), c.failure);
        EXPECT_TRUE(backup.LastBackupFolder().isEmpty());
        EXPECT_EQ(QDir(bak).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// Runs the real main window with scripted prompts and choosers on a temporary project. SetUp
// installs the scripted services before it makes the window, and creates the project folder
// without opening it, so that each test can write its settings first. TearDown closes the project
// and destroys the window before it withdraws the services.
struct ToolsWindow : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedChooserService> chooser = std::make_shared<ScriptedChooserService>();
    std::unique_ptr<frmMain> window;
    QString folder;

    void SetUp() override
    {
        SetPromptService(prompts);
        SetChooserService(chooser);
        mdlDBAccess::InitDatabaseEngine(false);
        WriteSetting("Options", "BackupFolder", dir.filePath("backups"));
        folder = dir.filePath("p");
        ASSERT_TRUE(mdlDBAccess::CreateProjectFolders(folder));
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->show();
        spin(5);
    }
    void TearDown() override
    {
        if (window) {
            window->CloseCurrentProject();
            window.reset();
        }
        // The class registration and the settings outlive the window, so they are undone here;
        // otherwise the next test would start with a backup component or with automatic backups
        // switched on.
        UnregisterInProcessClass("obbackup.Backup");
        WriteSetting("Options", "BackupAuto", 0);
        SetChooserService(nullptr);
        SetPromptService(nullptr);
    }
    // Every prompt text since the start or the last clearing of the list, oldest first, so tests
    // look at the last one or at the count.
    QStringList texts()
    {
        QStringList t;
        for (const Prompt& p : prompts->shown)
            t << p.text;
        return t;
    }
};

} // namespace

TEST_F(ToolsWindow, AutomaticBackupOnTheIntervalsTickAndTheMissingComponent)
{
    WriteSetting("Options", "BackupAuto", 1);
    WriteSetting("Options", "BackupInterval", 3);
    window->OpenProjectFolder(folder);
    EXPECT_TRUE(window->BackupTimer().isActive());
    // The timer fires each minute and the interval is counted in ticks, so an interval of 3 means
    // three ticks. The test calls BackupTick itself and does not wait for the timer.
    EXPECT_EQ(window->BackupTimer().interval(), 60000);
    // No component yet: the warning, every tick.
    window->BackupTick();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("バックアップ作成機能を呼び出せませんでした。")));

    auto backup = std::make_shared<ProjectBackup>();
    // The factory hands out the same object each time, so the test can ask the very component that
    // the window used for its last folder.
    RegisterInProcessClass("obbackup.Backup", [backup] { return backup; });
    window->BackupTick();
    window->BackupTick();
    // The tick without a component did not count: the two ticks since the registration give 2, and
    // the third reaches the interval of 3, makes the backup and sets the count back to 0.
    EXPECT_EQ(window->BackupMinuteCount(), 2);
    EXPECT_TRUE(backup->LastBackupFolder().isEmpty());
    window->BackupTick();
    EXPECT_EQ(window->BackupMinuteCount(), 0);
    ASSERT_FALSE(backup->LastBackupFolder().isEmpty());
    EXPECT_TRUE(QFileInfo(backup->LastBackupFolder() + "/index.dt").isFile());
    EXPECT_TRUE(window->Database().IsOpen()); // reopened
    EXPECT_EQ(window->ProjectOpen(), 1);

    // The options dialog stops the count; closing it starts again from 0.
    window->BackupTick();
    EXPECT_EQ(window->BackupMinuteCount(), 1);
    // Arranged before ShowOptions, because that call does not return until the dialog is closed,
    // and the steps have to run while it is open.
    obtest::whenModalMatching("frmOptionC", [](QWidget* w) { return qobject_cast<frmOptionC*>(w) != nullptr; },
                              [this](QWidget* w) {
        auto* d = qobject_cast<frmOptionC*>(w);
        EXPECT_FALSE(window->BackupTimer().isActive());
        EXPECT_TRUE(d->Button("cmdStartBackup")->isEnabled());
        // Queued before the click, which asks its question at once.
        prompts->Answer(vbYes);
        d->Button("cmdStartBackup")->click(); // a manual backup now
        d->close();
    });
    const QString before = backup->LastBackupFolder();
    window->ShowOptions(QString());
    // Holds even when both backups fall in the same second, since a name already taken gets a
    // number.
    EXPECT_NE(backup->LastBackupFolder(), before);
    EXPECT_EQ(texts().last(), QStringLiteral("今すぐバックアップの作成を開始しますか?"));
    EXPECT_TRUE(window->BackupTimer().isActive());
    EXPECT_EQ(window->BackupMinuteCount(), 0);
}

// A user who runs a command every few hundred milliseconds still gets the
// automatic backups: the clock runs through commands (a minute is 400 ms here).
TEST_F(ToolsWindow, CommandsOneAfterAnotherStillGiveAutomaticBackups)
{
    WriteSetting("Options", "BackupAuto", 1);
    WriteSetting("Options", "BackupInterval", 2);
    auto backup = std::make_shared<ProjectBackup>();
    RegisterInProcessClass("obbackup.Backup", [backup] { return backup; });
    window->OpenProjectFolder(folder);
    ASSERT_TRUE(window->BackupTimer().isActive());
    // With 400 ms ticks and an interval of 2, a backup is due every 800 ms, and two take about
    // 1600 ms. Commands come every 150 ms, so if each one restarted the clock, no tick would ever
    // be reached.
    window->BackupTimer().setInterval(400);
    window->BackupTimer().start();

    int commands = 0;
    QTimer user;
    user.setInterval(150);
    QObject::connect(&user, &QTimer::timeout, [&] {
        ++commands;
        window->Dispatcher().ToolClick(commands % 2 ? "VIEW_EXPAND" : "VIEW_COLLAPSE");
    });
    user.start();
    const QDir backups(dir.filePath("backups"));
    const bool made = obtest::waitFor([&] { return backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() >= 2; });
    user.stop();
    EXPECT_TRUE(made) << commands << " commands, no backup made";
    // Shows that commands really ran during the wait; without them the backups would prove nothing
    // about the clock.
    EXPECT_GE(commands, 6);
    EXPECT_TRUE(window->Database().IsOpen());
    EXPECT_EQ(texts(), QStringList{});
}

namespace {

// The photo program as the launcher sees it: running until told otherwise.
struct RunningPhotoProgram : IGXStart {
    bool Busy() const override { return busy; }
    void SetStartType(int) override {}
    void SetFilePhotoPath(const QString&) override {}
    bool Start() override { return true; }
    bool busy = true;
};

} // namespace

// While the photo program writes the project the backup waits for it, as
// the imports and the export do: the automatic one until the tick after it
// ended, without a word; the manual one is refused with the warning.
TEST_F(ToolsWindow, TheBackupWaitsForThePhotoProgram)
{
    WriteSetting("Options", "BackupAuto", 1);
    WriteSetting("Options", "BackupInterval", 1);
    auto backup = std::make_shared<ProjectBackup>();
    RegisterInProcessClass("obbackup.Backup", [backup] { return backup; });
    window->OpenProjectFolder(folder);
    auto program = std::make_shared<RunningPhotoProgram>();
    SetGXLauncher(program);
    const QDir backups(dir.filePath("backups"));
    const auto made = [&] { return backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };

    // With an interval of 1 each tick is due, so both would have made a backup if the photo
    // program were not busy.
    window->BackupTick();
    window->BackupTick();
    EXPECT_EQ(made(), 0);
    EXPECT_EQ(texts(), QStringList{});
    window->RunBackup(true);
    EXPECT_EQ(made(), 0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Lumetra が実行中です。先に Lumetra を終了して下さい。")});

    program->busy = false;
    window->BackupTick();
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(window->BackupMinuteCount(), 0);
    // The launcher belongs to the process and TearDown does not reset it, so a later test would
    // otherwise find this one.
    SetGXLauncher(nullptr);
}

TEST_F(ToolsWindow, AFailedBackupSaysSoManuallyAndOnceAutomatically)
{
    auto backup = std::make_shared<ProjectBackup>();
    RegisterInProcessClass("obbackup.Backup", [backup] { return backup; });
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window->OpenProjectFolder(folder);
    // One target lies inside the project and the other below a regular file, so the message is
    // checked with two different reasons. After each failure the window must be enabled and the
    // project open again.
    for (const QString& target : {folder + "/bak", dir.filePath("blocker/bak")}) {
        SCOPED_TRACE(target.toStdString());
        prompts->shown.clear();
        WriteSetting("Options", "BackupFolder", target);
        window->RunBackup(true);
        ASSERT_EQ(texts().size(), 1);
        EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("バックアップを作成できませんでした。\r\n")));
        EXPECT_TRUE(texts()[0].contains(backup->LastFailure()));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->Database().IsOpen());
    }

    // Automatic: said once for a reason, the timer keeps counting.
    prompts->shown.clear();
    WriteSetting("Options", "BackupFolder", folder + "/bak");
    WriteSetting("Options", "BackupAuto", 1);
    WriteSetting("Options", "BackupInterval", 1);
    // The project was opened before automatic backup was switched on, so the timer is started
    // explicitly for the new settings.
    window->StartBackupTimer();
    window->BackupTick();
    window->BackupTick();
    // Both ticks were due and both failed for the same reason, yet only the first spoke. The count
    // is 0 afterwards, so a failed attempt starts a new interval just as a successful one does.
    EXPECT_EQ(texts().size(), 1);
    EXPECT_TRUE(window->BackupTimer().isActive());
    EXPECT_EQ(window->BackupMinuteCount(), 0);
    // A working backup in between lets the next failure be told again.
    WriteSetting("Options", "BackupFolder", dir.filePath("backups"));
    window->BackupTick();
    EXPECT_FALSE(backup->LastBackupFolder().isEmpty());
    WriteSetting("Options", "BackupFolder", folder + "/bak");
    window->BackupTick();
    // One message from the first pair of ticks and one from this tick: the reason is the same, but
    // the success in between made it worth telling again.
    EXPECT_EQ(texts().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(folder + "/bak"));
}

TEST_F(ToolsWindow, BackupProgressWindow)
{
    frmBackupProgress w;
    bool cancel = false;
    w.Progress(40, QStringLiteral("MEET/ORG/minutes.pdf"), cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(w.findChild<QProgressBar*>("pbrMain")->value(), 40);
    if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
        w.grab().save(QString::fromLocal8Bit(shots) + "/frmBackupProgress.png");
    // The click alone does not change the caller's variable; the request is handed over by the
    // next Progress call, through its reference argument.
    w.findChild<QPushButton*>("cmdCancel")->click();
    w.Progress(50, QString(), cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(ToolsWindow, CompactionFailureKeepsTheProjectAndReopens)
{
    window->OpenProjectFolder(folder);
    const qint64 size = QFileInfo(folder + "/index.dt").size();
    // Makes the rebuild step fail inside the window's own command. The project must be open again
    // afterwards with index.dt at its former size, and an empty function then removes the failure
    // for the second attempt.
    window->SetCompactFailure([](CompactStep s) { return s == CompactStep::Compact; });
    prompts->Answer(vbYes);
    window->Tool("TOOL_COMPACT")->trigger();
    spin(5);
    EXPECT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(QFileInfo(folder + "/index.dt").size(), size);
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("データの最適化/修復に失敗しました。")));

    window->SetCompactFailure({});
    prompts->Answer(vbYes);
    window->Tool("TOOL_COMPACT")->trigger();
    spin(5);
    EXPECT_EQ(texts().last(), QStringLiteral("データの最適化/修復が完了しました。"));
    EXPECT_EQ(window->ProjectOpen(), 1);

    // Without a project: a chosen "x.mdb" is refused.
    window->CloseCurrentProject();
    QFile mdb(dir.filePath("x.mdb"));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.close();
    chooser->Answer(mdb.fileName());
    window->OptimiseDatabase();
    EXPECT_TRUE(texts().last().endsWith(QStringLiteral("選択されたファイルを認識できませんでした。作業を中断します。")));
}

TEST_F(ToolsWindow, OutsideProgramsSayWhatIsMissing)
{
    window->OpenProjectFolder(folder);
    WriteSetting("Options", "VirusChkCommand", QString());
    // Declines the offer to open the settings; accepting it could bring up a dialog that no step
    // here answers.
    prompts->Answer(vbNo);
    window->StartVirusCheck();
    EXPECT_EQ(texts().last(), QStringLiteral("ウイルスチェックの設定が行なわれていません。\r\n設定を行ないますか?"));
    // Nothing named gone is created, so this is a command that is set but absent, which has a
    // different message from one that was never set.
    WriteSetting("Options", "VirusChkCommand", dir.filePath("gone"));
    prompts->Answer(vbNo);
    window->StartVirusCheck();
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("ウイルスチェックに必要なファイルが見つかりません。")));
    window->StartDiskCheck();
    EXPECT_EQ(texts().last(), QStringLiteral("納品ディスクチェックに必要なファイルが見つかりません。"));
    window->ShowDemoMovie();
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("デモムービーを表示できません。")));
    // The number of prompts is compared, not the last text, because the help command is expected
    // to show none and the last text would stay the same even if a prompt were repeated.
    const int shown = int(prompts->shown.size());
    window->Tool("HELP_CONTENTS")->trigger(); // no help pages: nothing
    spin(2);
    EXPECT_EQ(int(prompts->shown.size()), shown);
}
