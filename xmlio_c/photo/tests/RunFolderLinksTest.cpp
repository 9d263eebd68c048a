// A run's pictures are moved, and its folder removed, only through the run
// folder and its sub-folders opened without following a link: a link
// planted at a dead run's PHOTO, PIC or databases, or swapped in for a
// live run's folder while it goes, never carries a file from outside into
// the project, never has one removed and never has an outside database
// opened. The project's own PHOTO or PIC that is a link takes no copy from
// either add, told once.
#include "PhotoProgramImport.h"
#include "RunFolderTestSupport.h"
#include "sql/Sqlite.h"
#include "staging/DataIdentity.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunMarks.h"
#include "staging/RunTargets.h"
#include "staging/StagedProject.h"
#include "staging/StagingFolders.h"
#include "staging/StagingRun.h"
#include "ChildEnd.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ob::test {
namespace {

QString NotAFolder(const QString& path)
{
    return QStringLiteral("'%1' はフォルダではなくリンクなどのため、写真のファイルをそこへ移しませんでした。").arg(path);
}

class RunFolderLinks : public RunFolderTest {
protected:
    void Reset() { RemoveRowFolders(); }

    // The user's own folder outside the project: pictures under the names
    // a run notes, a database, and some other files.
    void MakeOutside()
    {
        for (const char* name : {"P0000001.JPG", "P0000002.JPG", "P0000003.JPG", "IMG1.JPG", "notes.txt"})
            WriteFile(outside + QStringLiteral("/photodir/") + QLatin1String(name), QByteArray("outside ") + name);
        for (const char* name : {"PHOTO/PIC/P0000001.JPG", "PHOTO/PIC/P0000002.JPG", "PHOTO/PIC/IMG1.JPG", "index.dt",
                                 "photo.dt", ".~moves"})
            WriteFile(outside + QStringLiteral("/runlike/") + QLatin1String(name), QByteArray("outside ") + name);
        // Of the shape of a run's PHOTO, with the names its copies take.
        for (const char* name : {"PIC/P0000001.JPG", "PIC/IMG1.JPG", "PIC/IMG2.JPG"})
            WriteFile(outside + QStringLiteral("/photodir-tree/") + QLatin1String(name), QByteArray("outside tree ") + name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(outside + QStringLiteral("/fifo")).constData(), 0600), 0);
    }

    // The user's own files where a run swapped for a link would write, and
    // what each import reads.
    void MakeImportSources()
    {
        MakeProject(project);
        MakeOutside();
        WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
        WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
        WriteSource(QStringLiteral("PIC/IMG2.JPG"), "deliv 2");
    }

    // Each import that writes a run folder: where that folder stands, the
    // run (its log, whether it went through), and what the save folder's
    // PHOTO/PIC holds after a run that went through.
    struct Import {
        const char* name;
        QString save;
        std::function<bool(QStringList&)> run;
        QStringList pictures;
    };
    std::vector<Import> Imports()
    {
        const QString gxd = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
        const QString fresh = root.path() + QStringLiteral("/new");
        auto photoImport = [this](qint32 type, const QString& save) {
            return [this, type, save](QStringList& log) { return RunPhotoImport(type, save, log); };
        };
        const QStringList fromProgram{QStringLiteral("P0000001.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")};
        const QStringList fromDeliverable{QStringLiteral("P0000001.JPG=deliv 1"), QStringLiteral("P0000002.JPG=deliv 2")};
        return {
            {"photo program, add", project,
             [this, gxd](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log); }, fromProgram},
            {"photo program, replace", project,
             [this, gxd](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Replace, log); }, fromProgram},
            {"photo import, add", project, photoImport(photoimport::kReadAdd, project), fromDeliverable},
            {"photo import, replace", project, photoImport(photoimport::kReadReplace, project), fromDeliverable},
            {"deliverable import", fresh,
             [this, fresh](QStringList& log) {
                 const QString medium = root.path() + QStringLiteral("/cd");
                 WriteOneMeetingMedium(medium);
                 question->answers.clear();
                 for (int i = 0; i < 5; ++i)
                     question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
                 auto x = Driver(medium, fresh);
                 const bool ok = x->ImportXML();
                 log = ImportTest::Findings(*x);
                 return ok;
             },
             {}},
            {"photo import, new project", fresh, photoImport(photoimport::kReadNew, fresh), fromDeliverable},
        };
    }

};

// A dead run's folder beside the project's data whose note is committed:
// its PHOTO or PHOTO/PIC is a link. The clearing (the project's opening,
// the next add, the import wizard's check of its save folder) leaves the
// folder alone and tells so; nothing outside moves or goes.
TEST_F(RunFolderLinks, ALinkInADeadRunFolderMovesNothingOutsideIn)
{
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const struct {
        const char* name;
        const char* at;     // below staging
        QString target;     // what the link names
    } cases[] = {
        {"PHOTO, absolute", "PHOTO", outside + QStringLiteral("/photodir-tree")},
        {"PHOTO, relative", "PHOTO", QStringLiteral("../../outside/photodir-tree")},
        {"PHOTO, dangling", "PHOTO", outside + QStringLiteral("/none")},
        {"PHOTO, to a FIFO", "PHOTO", outside + QStringLiteral("/fifo")},
        {"PIC, absolute", "PHOTO/PIC", outside + QStringLiteral("/photodir")},
        {"PIC, relative", "PHOTO/PIC", QStringLiteral("../../../outside/photodir")},
        {"PIC, dangling", "PHOTO/PIC", outside + QStringLiteral("/none")},
        {"PIC, to a FIFO", "PHOTO/PIC", outside + QStringLiteral("/fifo")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeProject(project);
        MakeOutside();
        // PHOTO linked out leads to a tree of the run's own shape.
        WriteFile(outside + QStringLiteral("/photodir-tree/PIC/P0000002.JPG"), "outside tree");
        {
            const QString photoDt = project + QStringLiteral("/photo.dt");
            sql::Database db;
            db.open(photoDt);
            import::EnsureDataIdentity(db, QStringLiteral("main"));
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
            ASSERT_NE(token.token, 0);
            ASSERT_TRUE(QDir().mkpath(staging + QStringLiteral("/PHOTO")));
            ASSERT_TRUE(import::NotePendingMoves(staging, token, {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"),
                                                                  QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
            db.exec(QStringLiteral("COMMIT"));
        }
        if (QLatin1String(c.at) == QLatin1String("PHOTO"))
            QDir(staging + QStringLiteral("/PHOTO")).removeRecursively();
        ASSERT_TRUE(QFile::link(c.target, staging + QLatin1Char('/') + QLatin1String(c.at)));
        const QStringList before = ExactTree(outside);

        const QStringList findings = ClearStaleStagingFolders(project);
        EXPECT_EQ(findings, QStringList{ForeignEntryText(staging + QLatin1Char('/') + QLatin1String(c.at))});
        EXPECT_EQ(ExactTree(outside), before);
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")));
        EXPECT_TRUE(QFileInfo(staging + QLatin1Char('/') + QLatin1String(c.at)).isSymLink());
        // And again at the next clearing: nothing follows the link then either.
        EXPECT_EQ(ClearStaleStagingFolders(project), findings);
        EXPECT_EQ(ExactTree(outside), before);
    }
}

// A link under a run folder's own name is no run's folder: the clearing
// neither takes the outside folder's files in nor removes them.
TEST_F(RunFolderLinks, ARunFolderThatIsALinkIsNoRunsFolder)
{
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative" : "absolute");
        Reset();
        MakeProject(project);
        MakeOutside();
        WriteFile(outside + QStringLiteral("/runlike/.~moves"),
                  "#committed\n/PHOTO/PIC/P0000001.JPG\t/PHOTO/PIC/P0000001.JPG\n");
        const QStringList before = ExactTree(outside);
        ASSERT_TRUE(QFile::link(relative ? QStringLiteral("../outside/runlike") : outside + QStringLiteral("/runlike"),
                                project + QStringLiteral("/.~tmimp-999999999")));
        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
        EXPECT_EQ(ExactTree(outside), before);
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
    }
}

// Clearing a dead run's folder, which no run of this process holds, ends no
// hold on it: it closes no descriptor the process has open. Descriptor 0
// stands for one, on a file of the test's own: the open that took it next
// would lose its file to the next clearing.
TEST_F(RunFolderLinks, ClearingAFolderThisProcessDoesNotHoldClosesNoDescriptor)
{
    const QString own = root.path() + QStringLiteral("/descriptor 0");
    WriteFile(own, "own");
    const int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    const int file = ::open(QFile::encodeName(own).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::dup2(file, 0), 0);
    ::close(file);
    struct stat before {};
    ASSERT_EQ(::fstat(0, &before), 0);
    MakeProject(project);
    const QString dead = project + QStringLiteral("/.~tmimp-999999999");
    WriteFile(dead + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "uncommitted copy");

    EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
    EXPECT_FALSE(QFileInfo::exists(dead));
    struct stat after {};
    const bool open = ::fstat(0, &after) == 0;
    EXPECT_TRUE(open && after.st_dev == before.st_dev && after.st_ino == before.st_ino) << "descriptor 0 was closed";
    if (saved >= 0) {
        ::dup2(saved, 0);
        ::close(saved);
    } else {
        ::close(0);
    }
}

// A dead run folder whose photo.dt or index.dt is a link to a database
// outside, left with a hot journal by a run killed in its transaction: no
// clearing opens it (the engine would roll the journal back into it).
TEST_F(RunFolderLinks, ADeadRunFoldersDatabaseThatIsALinkIsNeverOpened)
{
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const struct {
        const char* name;
        const char* database;
        bool relative;
    } cases[] = {
        {"photo.dt, absolute", "photo.dt", false},
        {"photo.dt, relative", "photo.dt", true},
        {"index.dt, absolute", "index.dt", false},
        {"index.dt, relative", "index.dt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeProject(project, false);
        QFile::remove(project + QStringLiteral("/index.dt"));
        const QString data = outside + QStringLiteral("/data.db");
        QDir().mkpath(outside);
        {
            sql::Database db;
            db.open(data, sql::Database::Mode::Create);
            db.execScript(QStringLiteral("CREATE TABLE t (v BLOB); PRAGMA application_id = 7; PRAGMA user_version = 1;"));
            for (int i = 0; i < 50; ++i)
                db.exec(QStringLiteral("INSERT INTO t VALUES (zeroblob(2000))"));
        }
        // A child writes into it and dies in its transaction: the journal is hot.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sql::Database db;
            db.open(data);
            db.execScript(QStringLiteral("PRAGMA cache_size = 1; BEGIN IMMEDIATE; UPDATE t SET v = zeroblob(3000);"));
            ob::test::EndChild(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_TRUE(QFileInfo(data + QStringLiteral("-journal")).size() > 0);
        const QString database = QLatin1Char('/') + QLatin1String(c.database);
        WriteFile(staging + QStringLiteral("/.~moves"),
                  "#commit\t1\t" + database.toUtf8() + "\tid-7\n" + database.toUtf8() + '\t' + database.toUtf8() + '\n');
        ASSERT_TRUE(QFile::link(c.relative ? QStringLiteral("../../outside/data.db") : data, staging + database));
        const QByteArray file = ReadFile(data);
        const QByteArray journal = ReadFile(data + QStringLiteral("-journal"));

        ClearStaleStagingFolders(project);
        EXPECT_EQ(ReadFile(data), file);
        EXPECT_EQ(ReadFile(data + QStringLiteral("-journal")), journal);
        EXPECT_FALSE(QFileInfo::exists(project + database));
    }
}

// The run folder swapped for a link to an outside folder at the moment its
// first mark is written: each import goes on from the folder it made and
// holds, and nothing outside moves into the project or is removed.
TEST_F(RunFolderLinks, ARunFolderSwappedForALinkWhileARunGoesLeavesTheOutsideAlone)
{
    for (const Import& c : Imports()) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeImportSources();
        const QString runlike = outside + QStringLiteral("/runlike");
        const QString away = root.path() + QStringLiteral("/away");
        bool swapped = false;
        const QString save = c.save;
        import::SetMarkWrittenSeam([&](const QString& folder, const QString&) {
            if (swapped || !folder.startsWith(save + QStringLiteral("/.~tmimp-")))
                return;
            swapped = true;
            ASSERT_TRUE(QDir().rename(folder, away));
            ASSERT_TRUE(QFile::link(runlike, folder));
        });
        const QStringList before = ExactTree(outside);
        QStringList log;
        EXPECT_TRUE(c.run(log)) << log.join(QLatin1Char('\n')).toStdString();
        import::SetMarkWrittenSeam({});
        EXPECT_TRUE(swapped);
        // The link stays where the run folder stood, and the user is told.
        EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("作業フォルダ '.*/\\.~tmimp-[^']+' を削除できませんでした。そのまま残っています。"))).size(), 1)
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ExactTree(outside), before);
        EXPECT_EQ(ExactTree(c.save + QStringLiteral("/PHOTO/PIC")), c.pictures);
        EXPECT_TRUE(QFileInfo(c.save + QStringLiteral("/index.dt")).isFile());
    }
}

// The run folder, its PHOTO or its PHOTO/PIC swapped for a link to the
// user's own folder of the same shape, or renamed away, as the run makes its
// first copy that finds the folder made (a picture, a template, the photo
// data): every later copy and database of the run is made in the folders it
// holds, so nothing is written outside and none of the user's files of the
// same names is replaced. A run whose PHOTO or PIC no longer stands where it
// made it stops before its commit and says so: no row names a picture its
// move would not find.
TEST_F(RunFolderLinks, ARunFolderOrItsPhotoFolderSwappedAtTheFirstCopyWritesNothingOutside)
{
    const struct {
        const char* name;
        const char* below;  // below the run folder
        const char* linkTo; // below outside; none: renamed away only
    } swaps[] = {
        {"run folder, link", "", "runlike"},
        {"run folder, renamed", "", nullptr},
        {"PHOTO, link", "/PHOTO", "photodir-tree"},
        {"PHOTO, renamed", "/PHOTO", nullptr},
        {"PIC, link", "/PHOTO/PIC", "photodir"},
        {"PIC, renamed", "/PHOTO/PIC", nullptr},
    };
    const QString away = root.path() + QStringLiteral("/away");
    for (const Import& c : Imports()) {
        for (const auto& swap : swaps) {
            SCOPED_TRACE(std::string(c.name) + ", " + swap.name);
            Reset();
            MakeImportSources();
            std::mutex lock;
            bool swapped = false;
            QString runFolder;
            const QString save = c.save;
            import::SetRunCopySeam([&](const QString& folder, const QString&) {
                const std::lock_guard hold(lock);
                if (swapped || !folder.startsWith(save + QStringLiteral("/.~tmimp-")))
                    return;
                const QString run = save + QLatin1Char('/') + folder.mid(save.size() + 1).section(QLatin1Char('/'), 0, 0);
                // A copy made before the folder to swap is (an add's copy
                // of the data file): the next one.
                if (!QFileInfo(run + QLatin1String(swap.below)).isDir())
                    return;
                swapped = true;
                runFolder = run;
                const QString at = runFolder + QLatin1String(swap.below);
                if (!QDir().rename(at, away))
                    ADD_FAILURE() << "could not rename " << at.toStdString();
                if (swap.linkTo && !QFile::link(outside + QLatin1Char('/') + QLatin1String(swap.linkTo), at))
                    ADD_FAILURE() << "could not link " << at.toStdString();
            });
            const QStringList outsideBefore = ExactTree(outside);
            const ProjectState projectBefore = State(c.save);
            QStringList log;
            const bool ok = c.run(log);
            import::SetRunCopySeam({});
            const QString told = log.join(QLatin1Char('\n'));
            if (!swapped) {
                ADD_FAILURE() << "no copy was made: " << told.toStdString();
                continue;
            }
            EXPECT_EQ(ExactTree(outside), outsideBefore);
            if (QLatin1String(swap.below).isEmpty()) {
                // The run goes on in the folder it holds, wherever that went.
                EXPECT_TRUE(ok) << told.toStdString();
                EXPECT_EQ(log.filter(import::RunFolderLeftText(runFolder)).size(), 1) << told.toStdString();
                EXPECT_EQ(ExactTree(c.save + QStringLiteral("/PHOTO/PIC")), c.pictures);
                EXPECT_TRUE(QFileInfo(c.save + QStringLiteral("/index.dt")).isFile());
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(log.filter(import::FolderDisplacedText(runFolder + QLatin1String(swap.below))).size(), 1)
                    << told.toStdString();
                EXPECT_EQ(State(c.save), projectBefore) << Describe(projectBefore, State(c.save)).toStdString();
            }
        }
    }
}

// The run's PHOTO or PHOTO/PIC renamed away (no link put in its place) as a
// new project's move or a replace's swap marks its first rename: the folder
// would move in without the pictures its rows name, and the run say it went
// through. Neither moves anything: the run stops, says its folder was moved,
// and the save folder keeps what it held (no new project, the old photo
// data).
TEST_F(RunFolderLinks, APhotoFolderRenamedAwayAtTheMoveOfANewProjectOrASwapMovesNothing)
{
    for (const Import& c : Imports()) {
        const QLatin1String name(c.name);
        if (!name.endsWith(QLatin1String(", replace")) && !name.endsWith(QLatin1String("new project"))
            && name != QLatin1String("deliverable import"))
            continue;
        for (const char* below : {"/PHOTO", "/PHOTO/PIC"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + below);
            Reset();
            MakeImportSources();
            QString runFolder;
            const QString save = c.save;
            import::SetMarkWrittenSeam([&](const QString& folder, const QString& mark) {
                if (!runFolder.isEmpty() || (mark != QLatin1String(".~move") && mark != QLatin1String(".~swap"))
                    || !folder.startsWith(save + QStringLiteral("/.~tmimp-")))
                    return;
                runFolder = folder;
                if (!QDir().rename(folder + QLatin1String(below), away))
                    ADD_FAILURE() << "could not rename " << below;
            });
            const QStringList outsideBefore = ExactTree(outside);
            const ProjectState before = State(c.save);
            QStringList log;
            EXPECT_FALSE(c.run(log));
            import::SetMarkWrittenSeam({});
            ASSERT_FALSE(runFolder.isEmpty());
            EXPECT_EQ(log.filter(import::FolderDisplacedText(runFolder + QLatin1String(below))).size(), 1)
                << log.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(State(c.save), before) << Describe(before, State(c.save)).toStdString();
            EXPECT_EQ(ExactTree(outside), outsideBefore);
        }
    }
}

// A dead replace's folder whose staged PHOTO holds a link (at PIC, or at a
// picture inside it), rolled forward, or whose old PHOTO waiting aside got
// one while it waited, rolled back: the folder that would carry the link in
// is renamed into the project by neither, the swap stays as it was, told,
// and nothing outside is read or changed.
TEST_F(RunFolderLinks, ALinkInsideAPhotoFolderADeadSwapWouldRenameInStaysOutside)
{
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString aside = project + QStringLiteral("/.~tmold-999999999");
    const struct {
        const char* name;
        bool undo;      // the swap was given up: the old data goes back
        QString link;   // what becomes a link, to an outside folder or file
        QString target;
    } cases[] = {
        {"forward, PIC of the staged PHOTO", false, staging + QStringLiteral("/PHOTO/PIC"), outside + QStringLiteral("/photodir")},
        {"forward, a picture of the staged PHOTO", false, staging + QStringLiteral("/PHOTO/PIC/C.JPG"),
         outside + QStringLiteral("/photodir/P0000001.JPG")},
        {"back, PIC of the old PHOTO aside", true, aside + QStringLiteral("/PHOTO/PIC"), outside + QStringLiteral("/photodir")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeOutside();
        WriteFile(project + QStringLiteral("/photo.dt"), "old");
        WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
        WriteFile(staging + QStringLiteral("/photo.dt"), "new");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");
        // A mark of an older version, which notes no entries; it waited for
        // no commit, so only its undo line decides the way.
        WriteFile(staging + QStringLiteral("/.~swap"), QByteArray("aside\t.~tmold-999999999\nindex\t0\n") + (c.undo ? "undo\n" : ""));
        if (c.undo) {
            // Every rename was made: the old data aside, the new in.
            ASSERT_TRUE(QDir().mkdir(aside));
            for (const char* name : {"photo.dt", "PHOTO"}) {
                ASSERT_TRUE(QDir().rename(project + QLatin1Char('/') + QLatin1String(name), aside + QLatin1Char('/') + QLatin1String(name)));
                ASSERT_TRUE(QDir().rename(staging + QLatin1Char('/') + QLatin1String(name), project + QLatin1Char('/') + QLatin1String(name)));
            }
        }
        QDir(c.link).removeRecursively();
        ASSERT_TRUE(QFile::link(c.target, c.link));
        const QStringList outsideBefore = ExactTree(outside);
        const QStringList projectBefore = ExactTree(project);

        const QStringList findings = ClearStaleStagingFolders(project);
        QStringList expected{ForeignEntryText(c.link)};
        if (c.undo)
            expected << QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(aside + QStringLiteral("/PHOTO"), project + QStringLiteral("/PHOTO"));
        EXPECT_EQ(findings, expected);
        EXPECT_EQ(ExactTree(project), projectBefore);
        EXPECT_EQ(ExactTree(outside), outsideBefore);
        // And so at every opening until the user takes the link out.
        EXPECT_EQ(ClearStaleStagingFolders(project), expected);
        EXPECT_EQ(ExactTree(project), projectBefore);
    }
}

// A new project's move into its save folder: a link planted at PIC or at a
// picture inside it before the move, or raced in at PIC as PHOTO moves, is
// never renamed in with the folder that holds it. Planted, nothing moves;
// raced, PHOTO stays with it in the run folder, the begun move waits, and
// each later clearing tells it again.
TEST_F(RunFolderLinks, ALinkInsideAFolderANewProjectWouldRenameInStaysOutside)
{
    const QString fresh = root.path() + QStringLiteral("/new");
    const struct {
        const char* name;
        const char* link;  // below the run folder
        const char* target; // below outside
        bool raced;        // made as PHOTO moves, not before
    } cases[] = {
        {"PIC, planted", "/PHOTO/PIC", "/photodir", false},
        {"a picture, planted", "/PHOTO/PIC/P0000003.JPG", "/photodir/P0000003.JPG", false},
        {"PIC, raced", "/PHOTO/PIC", "/photodir", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeOutside();
        QDir().mkpath(fresh);
        std::optional<StagingRun> run(std::in_place);
        const QString staging = run->FolderIn(fresh);
        std::optional<StagingRun::Claim> claim(run->Claimed());
        ASSERT_TRUE(import::MakeRunFolder(staging));
        WriteFile(staging + QStringLiteral("/index.dt"), "index");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "picture");
        WriteFile(staging + QStringLiteral("/MEET/ORG/1.doc"), "meeting");
        const QString link = staging + QLatin1String(c.link);
        auto plant = [&] {
            if (QFileInfo(link).isDir()) {
                ASSERT_TRUE(QDir().rename(link, root.path() + QStringLiteral("/away")));
            }
            ASSERT_TRUE(QFile::link(outside + QLatin1String(c.target), link));
        };
        if (!c.raced)
            plant();
        const QStringList outsideBefore = ExactTree(outside);

        QStringList failures, inTheWay, foreign;
        EXPECT_FALSE(import::MoveStagedProject(staging, fresh, failures, inTheWay, foreign, [&](const QString& name) {
            if (c.raced && name == QLatin1String("PHOTO"))
                plant();
        }));
        EXPECT_EQ(foreign, QStringList{link});
        EXPECT_EQ(failures, QStringList());
        EXPECT_EQ(inTheWay, QStringList());
        EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/PHOTO")));
        EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/index.dt")));
        EXPECT_EQ(import::StagedMovesPending(staging), c.raced);
        EXPECT_EQ(ExactTree(outside), outsideBefore);
        // The run is over: the clearing leaves what it began alone.
        claim.reset();
        if (c.raced) {
            EXPECT_EQ(ClearStaleStagingFolders(fresh), QStringList{ForeignEntryText(link)});
        }
        EXPECT_EQ(ExactTree(outside), outsideBefore);
        EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/PHOTO")));
    }
}

// The staged PHOTO, index.dt or a category folder swapped for a link to
// the user's own files after the move looked at it, as its rename is about
// to run: nothing is renamed into the new project through it, the move
// fails and says why, and nothing outside is touched. Then the same through
// each import that makes a new project, its PHOTO or index.dt swapped at
// that moment.
TEST_F(RunFolderLinks, AnEntrySwappedForALinkAtItsRenameIntoANewProjectStaysOutside)
{
    const QString fresh = root.path() + QStringLiteral("/new");
    const struct {
        const char* entry;  // below the run folder
        const char* target; // below outside
    } cases[] = {
        {"PHOTO", "/photodir-tree"},
        {"index.dt", "/runlike/index.dt"},
        {"MEET", "/photodir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Reset();
        MakeOutside();
        QDir().mkpath(fresh);
        std::optional<StagingRun> run(std::in_place);
        const QString staging = run->FolderIn(fresh);
        std::optional<StagingRun::Claim> claim(run->Claimed());
        ASSERT_TRUE(import::MakeRunFolder(staging));
        WriteFile(staging + QStringLiteral("/index.dt"), "index");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "picture");
        WriteFile(staging + QStringLiteral("/MEET/ORG/1.doc"), "meeting");
        const QString entry = staging + QLatin1Char('/') + QLatin1String(c.entry);
        bool swapped = false;
        import::SetHeldRenameSeam([&](const QString& folder, const QString& name) {
            if (swapped || folder != staging || name != QLatin1String(c.entry))
                return;
            swapped = QDir().rename(entry, away + QLatin1Char('-') + QLatin1String(c.entry))
                && QFile::link(outside + QLatin1String(c.target), entry);
        });
        const QStringList outsideBefore = ExactTree(outside);
        QStringList failures, inTheWay, foreign;
        EXPECT_FALSE(import::MoveStagedProject(staging, fresh, failures, inTheWay, foreign, {}));
        import::SetHeldRenameSeam(nullptr);
        EXPECT_TRUE(swapped);
        EXPECT_EQ(failures.filter(ForeignEntryText(entry)).size(), 1) << failures.join(u'\n').toStdString();
        const QString placed = fresh + QLatin1Char('/') + QLatin1String(c.entry);
        EXPECT_FALSE(QFileInfo(placed).isSymLink());
        EXPECT_TRUE(QFileInfo(entry).isSymLink()); // put back where it was swapped in
        EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/index.dt")) && QFileInfo(fresh + QStringLiteral("/index.dt")).isSymLink());
        EXPECT_EQ(ExactTree(outside), outsideBefore);
    }

    int moves = 0;
    for (const Import& c : Imports()) {
        const QLatin1String name(c.name);
        if (!name.endsWith(QLatin1String("new project")) && name != QLatin1String("deliverable import"))
            continue;
        for (const char* swappedName : {"PHOTO", "index.dt"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + swappedName);
            Reset();
            MakeImportSources();
            const QString save = c.save;
            QString swappedEntry;
            import::SetHeldRenameSeam([&](const QString& folder, const QString& entryName) {
                // A new project whose PHOTO stands already takes the staged
                // one's PIC in instead.
                const bool photo = QLatin1String(swappedName) == QLatin1String("PHOTO");
                const bool named = entryName == QLatin1String(swappedName) || (photo && entryName == QLatin1String("PIC"));
                if (!swappedEntry.isEmpty() || !named || !folder.startsWith(save + QStringLiteral("/.~tmimp-")))
                    return;
                const QString entry = folder + QLatin1Char('/') + entryName;
                if (!QFileInfo::exists(entry))
                    return;
                const QString target = entryName == QLatin1String("PHOTO") ? QStringLiteral("/photodir-tree")
                                       : entryName == QLatin1String("PIC") ? QStringLiteral("/photodir")
                                                                           : QStringLiteral("/runlike/index.dt");
                if (QDir().rename(entry, away + QStringLiteral("-%1-%2").arg(++moves).arg(entryName))
                    && QFile::link(outside + target, entry))
                    swappedEntry = entry;
            });
            const QStringList outsideBefore = ExactTree(outside);
            QStringList log;
            const bool ok = c.run(log);
            import::SetHeldRenameSeam({});
            ASSERT_FALSE(swappedEntry.isEmpty());
            EXPECT_FALSE(ok);
            EXPECT_EQ(log.filter(ForeignEntryText(swappedEntry)).size(), 1) << log.join(u'\n').toStdString();
            for (const char* placed : {"/PHOTO", "/PHOTO/PIC", "/index.dt"})
                EXPECT_FALSE(QFileInfo(save + QLatin1String(placed)).isSymLink()) << placed;
            EXPECT_EQ(ExactTree(outside), outsideBefore);
        }
    }
}

namespace {

// Device and inode of the entry at path, no link followed; empty when
// nothing stands there.
QByteArray Inode(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

// Puts a second name of the file target at entry, where a run's own file
// stood: the file is then another's, of a regular file's kind.
bool SwapForHardLink(const QString& entry, const QString& target)
{
    return QFile::remove(entry) && ::link(QFile::encodeName(target).constData(), QFile::encodeName(entry).constData()) == 0;
}

} // namespace

// A hard link to another project's database swapped in for a run's staged
// one before the run looks at it (the new project's index.dt, the replace's
// photo.dt), or a file no run makes put beside them: the run refuses the
// link and says so, and so does the next opening's finishing; neither takes
// the other project's file, nor the stranger, into the project.
TEST_F(RunFolderLinks, AHardLinkSwappedForAStagedDatabaseStaysRefusedAtTheNextOpening)
{
    const QString fresh = root.path() + QStringLiteral("/new");
    const struct {
        const char* name;
        bool hardLink;      // the staged index.dt becomes a second name of the other's
        const char* strange; // a file no run makes, put at the top of the run folder
    } cases[] = {
        {"index.dt a hard link", true, nullptr},
        {"a file no run makes", false, "index.dt.real"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeOutside();
        const QString other = outside + QStringLiteral("/runlike/index.dt");
        const QByteArray otherBefore = ReadFile(other);
        QDir().mkpath(fresh);
        std::optional<StagingRun> run(std::in_place);
        const QString staging = run->FolderIn(fresh);
        std::optional<StagingRun::Claim> claim(run->Claimed());
        ASSERT_TRUE(import::MakeRunFolder(staging));
        WriteFile(staging + QStringLiteral("/index.dt"), "index");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "picture");
        const QString entry = staging + QStringLiteral("/index.dt");
        const QString stranger = c.strange ? staging + QLatin1Char('/') + QLatin1String(c.strange) : QString();
        bool swapped = false;
        // At the rename of PHOTO, before index.dt, moved last, is looked at.
        import::SetHeldRenameSeam([&](const QString& folder, const QString& name) {
            if (swapped || folder != staging || name != QLatin1String("PHOTO"))
                return;
            swapped = c.hardLink ? SwapForHardLink(entry, other) : (WriteFile(stranger, "planted"), true);
        });
        QStringList failures, inTheWay, foreign;
        const bool moved = import::MoveStagedProject(staging, fresh, failures, inTheWay, foreign, {});
        import::SetHeldRenameSeam(nullptr);
        ASSERT_TRUE(swapped);
        if (c.hardLink) {
            EXPECT_FALSE(moved);
            EXPECT_EQ(failures.filter(ForeignEntryText(entry)).size(), 1) << failures.join(u'\n').toStdString();
            EXPECT_NE(Inode(fresh + QStringLiteral("/index.dt")), Inode(other));
            EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/index.dt")));
        } else {
            // The run lists its entries once: one put there after that
            // waits in the folder, as it would should the run die here.
            EXPECT_TRUE(moved) << failures.join(u'\n').toStdString();
            if (!QFileInfo::exists(staging + QLatin1Char('/') + import::kMoveBegun)) {
                ASSERT_TRUE(import::WriteMark(staging, import::kMoveBegun, QByteArray()));
            }
        }
        // The run is over; the next opening finishes its folder.
        claim.reset();
        run.reset();
        const QStringList findings = ClearStaleStagingFolders(fresh);
        const QString refused = c.hardLink ? entry : stranger;
        EXPECT_EQ(findings.filter(ForeignEntryText(refused)).size(), 1) << findings.join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(refused));
        if (c.hardLink) {
            EXPECT_NE(Inode(fresh + QStringLiteral("/index.dt")), Inode(other));
            EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/index.dt")));
        } else {
            EXPECT_FALSE(QFileInfo::exists(fresh + QLatin1Char('/') + QLatin1String(c.strange)));
        }
        EXPECT_EQ(ReadFile(other), otherBefore);
        // And at the one after: still refused.
        EXPECT_EQ(ClearStaleStagingFolders(fresh).filter(ForeignEntryText(refused)).size(), 1);
    }

    // The photo program's replace: its staged photo.dt swapped for a second
    // name of another project's, as the project's own steps aside.
    for (const Import& c : Imports()) {
        if (QLatin1String(c.name) != QLatin1String("photo program, replace"))
            continue;
        Reset();
        MakeImportSources();
        const QString other = root.path() + QStringLiteral("/other-photo.dt");
        {
            sql::Database db;
            db.open(other, sql::Database::Mode::Create);
            db.exec(QStringLiteral("CREATE TABLE t (a)"));
        }
        const QByteArray otherBefore = ReadFile(other);
        const QByteArray own = Inode(project + QStringLiteral("/photo.dt"));
        QString entry;
        import::SetHeldRenameSeam([&](const QString& folder, const QString& name) {
            if (!entry.isEmpty() || name != QLatin1String("photo.dt")
                || QFileInfo(folder).canonicalFilePath() != QFileInfo(project).canonicalFilePath())
                return;
            const QStringList runs = QDir(project).entryList({QStringLiteral(".~tmimp-*")}, QDir::Dirs | QDir::Hidden);
            if (runs.size() == 1 && SwapForHardLink(project + QLatin1Char('/') + runs.first() + QStringLiteral("/photo.dt"), other))
                entry = project + QLatin1Char('/') + runs.first() + QStringLiteral("/photo.dt");
        });
        QStringList log;
        const bool ok = c.run(log);
        import::SetHeldRenameSeam({});
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_FALSE(ok);
        EXPECT_EQ(log.filter(ForeignEntryText(entry)).size(), 1) << log.join(u'\n').toStdString();
        // The project's own photo data is back in its place.
        EXPECT_EQ(Inode(project + QStringLiteral("/photo.dt")), own);
        // The next opening takes nothing of it in either.
        const QStringList findings = ClearStaleStagingFolders(project);
        EXPECT_EQ(Inode(project + QStringLiteral("/photo.dt")), own) << findings.join(u'\n').toStdString();
        EXPECT_EQ(ReadFile(other), otherBefore);
    }
}

// A link raced into a live replace's staged PHOTO as it marks its swap: the
// PHOTO is not renamed in, the swap is undone before anything moves, and
// the user is told; the project keeps its own photo data.
TEST_F(RunFolderLinks, ALinkRacedIntoAReplacesPhotoAsItSwapsStaysOutside)
{
    for (const Import& c : Imports()) {
        if (!QLatin1String(c.name).endsWith(QLatin1String(", replace")))
            continue;
        SCOPED_TRACE(c.name);
        Reset();
        MakeImportSources();
        QString link;
        import::SetMarkWrittenSeam([&](const QString& folder, const QString& name) {
            if (!link.isEmpty() || name != QLatin1String(".~swap"))
                return;
            link = folder + QStringLiteral("/PHOTO/PIC/P0000003.JPG");
            if (!QFile::link(outside + QStringLiteral("/photodir/P0000003.JPG"), link))
                ADD_FAILURE() << link.toStdString();
        });
        const QStringList outsideBefore = ExactTree(outside);
        const ProjectState before = State(project);
        QStringList log;
        EXPECT_FALSE(c.run(log));
        import::SetMarkWrittenSeam({});
        ASSERT_FALSE(link.isEmpty());
        EXPECT_EQ(log.filter(ForeignEntryText(link)).size(), 1) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(State(project), before) << Describe(before, State(project)).toStdString();
        EXPECT_EQ(ExactTree(outside), outsideBefore);
    }
}

// The project's own PHOTO or PHOTO/PIC is a link to a folder outside: the
// photo program's add and the photo import's add both find it before their
// commit, so that they commit no row that would name a copy they cannot
// move in; nothing moves through the link, the user is told once, and the
// run's folder goes with its copies.
TEST_F(RunFolderLinks, AProjectPhotoFolderThatIsALinkTakesNoCopyFromEitherAdd)
{
    const QString gxd = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
    const struct {
        const char* name;
        std::function<bool(QStringList&)> add;
    } kinds[] = {
        {"photo program", [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log); }},
        {"photo import",
         [&](QStringList& log) { return RunPhotoImport(photoimport::kReadAdd, project, log); }},
    };
    for (const auto& kind : kinds) {
        for (const char* at : {"PHOTO", "PHOTO/PIC"}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + at);
            Reset();
            MakeProject(project);
            MakeOutside();
            WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
            WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
            WriteSource(QStringLiteral("PIC/IMG2.JPG"), "deliv 2");
            const QString link = project + QLatin1Char('/') + QLatin1String(at);
            QDir(link).removeRecursively();
            ASSERT_TRUE(QFile::link(QLatin1String(at) == QLatin1String("PHOTO") ? outside + QStringLiteral("/photodir-tree")
                                                                                  : outside + QStringLiteral("/photodir"),
                                    link));
            QDir().mkpath(outside + QStringLiteral("/photodir-tree/PIC"));
            const QStringList before = ExactTree(outside);
            QStringList log;
            EXPECT_FALSE(kind.add(log));
            EXPECT_EQ(ExactTree(outside), before);
            EXPECT_EQ(log.filter(QStringLiteral("写真のファイルをそこへ移しませんでした")), QStringList{NotAFolder(link)});
            EXPECT_EQ(log.filter(QStringLiteral("中止しました。")),
                      QStringList{QStringLiteral("写真のファイルを写真フォルダへ移せないため、読み込みを中止しました。")})
                << log.join(QLatin1Char('\n')).toStdString();
            // No row names a picture, and no copy waits.
            EXPECT_EQ(Column(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileName FROM tPicInfo")), QStringList());
            EXPECT_EQ(ExactTree(project).filter(QStringLiteral(".~tmimp-")), QStringList());
        }
    }
}

} // namespace
} // namespace ob::test
