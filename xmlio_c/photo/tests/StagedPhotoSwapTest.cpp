// The closing swap of a replace: the project shows its old photo data or the
// new, never a mix, and a commit that fails after the renames puts the old back.
#include "PhotoProgramTestSupport.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/StagedProject.h"
#include "staging/StagingFolders.h"
#include "sql/Sqlite.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

#include <sqlite3.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "staging/DataIdentity.h"
#include "staging/RunFolderHandle.h"
#include "ProjectLock.h"
#include "ChildEnd.h"
#include "ShortBusyWait.h"

#include <poll.h>

namespace ob::test {
namespace {

// What a swap's mark notes of an entry: its device and inode.
QByteArray Identity(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

TEST(StagedPhotoSwap, TheCommitAfterTheRenamesDecidesWhichPhotoDataStays)
{
    struct Case {
        bool commits;
        QByteArray photoDt;   // the project's photo.dt afterwards
        const char* picture;  // the file the project's PHOTO/PIC holds afterwards
        const char* gone;     // and the one it no longer holds
    };
    const Case cases[] = {
        {true, "new", "B.JPG", "A.JPG"},
        {false, "old", "A.JPG", "B.JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commits ? "commit succeeds" : "commit fails");
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/project");
        const QString staging = project + QStringLiteral("/.~tmimp-1");
        WriteFile(project + QStringLiteral("/photo.dt"), "old");
        WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
        WriteFile(staging + QStringLiteral("/photo.dt"), "new");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");

        int asked = 0;
        const photoimport::PhotoSwapOutcome out =
            photoimport::SwapInStagedPhotoData(staging, project, false, [&] {
                ++asked;
                // The commit runs while the new data stands in the project.
                EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), QByteArray("new"));
                return c.commits;
            });

        EXPECT_EQ(asked, 1);
        EXPECT_EQ(out.swapped, c.commits);
        EXPECT_FALSE(out.keepStaging);
        EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), c.photoDt);
        EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/") + QLatin1String(c.picture)));
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/") + QLatin1String(c.gone)));
        // No aside folder is left behind either way.
        EXPECT_TRUE(QDir(project).entryList({QStringLiteral(".~tmold-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
        if (!c.commits) {
            // The new data waits in the staging folder as before the swap.
            EXPECT_EQ(ReadFile(staging + QStringLiteral("/photo.dt")), QByteArray("new"));
            EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral("/PHOTO/PIC/B.JPG")));
        }
    }
}


// Another program that has the project open (its hold on the project) keeps
// the photo data from being renamed away under its connection: nothing is
// swapped and the run is told the project is in use. This process's own
// hold (the main program with the project open) is no other program; once
// the other has ended, the swap goes.
TEST(StagedPhotoSwap, AnotherProgramWithTheProjectOpenKeepsThePhotoDataInPlace)
{
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-1");
    WriteFile(project + QStringLiteral("/photo.dt"), "old");
    WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
    WriteFile(staging + QStringLiteral("/photo.dt"), "new");
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");
    const ProjectHold own = ProjectHold::Shared(project);
    ASSERT_TRUE(own.IsHeld());

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::close(report[0]);
        const ProjectHold hold = ProjectHold::Shared(project);
        const char held = hold.IsHeld() ? 'y' : 'n';
        (void)!::write(report[1], &held, 1);
        for (;;)
            ::pause();
    }
    ::close(report[1]);
    pollfd p{report[0], POLLIN, 0};
    char held = 0;
    ASSERT_EQ(::poll(&p, 1, 20000), 1);
    ASSERT_EQ(::read(report[0], &held, 1), 1);
    ::close(report[0]);
    ASSERT_EQ(held, 'y');

    const photoimport::PhotoSwapOutcome refused = photoimport::SwapInStagedPhotoData(staging, project, false);
    EXPECT_TRUE(refused.inUse);
    EXPECT_FALSE(refused.swapped);
    EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), QByteArray("old"));
    EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/A.JPG")));
    EXPECT_EQ(ReadFile(staging + QStringLiteral("/photo.dt")), QByteArray("new"));
    EXPECT_EQ(photoimport::ProjectInUseText(),
              QStringLiteral("プロジェクトは他のプログラムが使用中のため、写真の読み込みを中止しました。"));

    ::kill(other, SIGKILL);
    ASSERT_EQ(::waitpid(other, nullptr, 0), other);
    const photoimport::PhotoSwapOutcome swapped = photoimport::SwapInStagedPhotoData(staging, project, false);
    EXPECT_TRUE(swapped.swapped);
    EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), QByteArray("new"));
}

// A swap that died after its mark, at each of its renames: the dead run's
// folder is finished into the new photo data when the commit that the swap
// waited for carries the token, or when it waited for none, and is put back
// to the old photo data otherwise; alike for a mark that notes what stood
// where and one of an older version that does not.
TEST(StagedPhotoSwap, ADeadSwapIsFinishedOrPutBackByItsCommit)
{
    for (const bool noted : {true, false}) {
        SCOPED_TRACE(noted ? "mark notes the entries" : "mark of an older version");
        // The renames of a swap in their order; a dead run made the first done.
        const QStringList renames = {QStringLiteral("photo.dt aside"), QStringLiteral("photo.dt in"),
                                     QStringLiteral("PHOTO aside"), QStringLiteral("PHOTO in")};
        struct Commit {
            const char* name;
            int carried;          // the token index.dt carries (0: none)
            bool tokenNoted;      // the swap waited for a commit
            bool newData;         // expected: the new data stands
        };
        const Commit commits[] = {
            {"committed", 77, true, true},
            {"not committed", 0, true, false},
            {"nothing to wait for", 0, false, true},
        };
        for (const Commit& c : commits) {
            for (int done = 0; done <= int(renames.size()); ++done) {
                if (c.carried != 0 && done < int(renames.size()))
                    continue; // a commit comes only after every rename
                SCOPED_TRACE(QStringLiteral("%1, %2 renames done").arg(QLatin1String(c.name)).arg(done).toStdString());
                QTemporaryDir dir;
                const QString project = dir.path() + QStringLiteral("/project");
                const QString staging = project + QStringLiteral("/.~tmimp-999999999");
                const QString aside = project + QStringLiteral("/.~tmold-999999999");
                WriteFile(project + QStringLiteral("/photo.dt"), "old");
                WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
                WriteFile(staging + QStringLiteral("/photo.dt"), "new");
                WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");
                {
                    sql::Database index;
                    index.open(project + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
                    index.exec(QStringLiteral("PRAGMA user_version = %1").arg(c.carried));
                }
                QByteArray mark = "aside\t.~tmold-999999999\nindex\t0\n";
                if (c.tokenNoted)
                    mark += "#commit\t77\t/index.dt\n";
                for (const QString& name : {QStringLiteral("photo.dt"), QStringLiteral("PHOTO")})
                    if (noted)
                        mark += "new\t" + name.toUtf8() + '\t' + Identity(staging + QLatin1Char('/') + name) + "\nold\t"
                            + name.toUtf8() + '\t' + Identity(project + QLatin1Char('/') + name) + '\n';
                WriteFile(staging + QLatin1Char('/') + photoimport::kSwapMark, mark);
                QDir().mkdir(aside);
                const std::pair<QString, QString> moves[] = {
                    {project + QStringLiteral("/photo.dt"), aside + QStringLiteral("/photo.dt")},
                    {staging + QStringLiteral("/photo.dt"), project + QStringLiteral("/photo.dt")},
                    {project + QStringLiteral("/PHOTO"), aside + QStringLiteral("/PHOTO")},
                    {staging + QStringLiteral("/PHOTO"), project + QStringLiteral("/PHOTO")},
                };
                for (int i = 0; i < done; ++i)
                    ASSERT_TRUE(QDir().rename(moves[i].first, moves[i].second));
                QStringList findings;

                EXPECT_TRUE(photoimport::FinishDeadSwap(staging, project, findings));
                EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), c.newData ? QByteArray("new") : QByteArray("old"));
                EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")),
                          QStringList{c.newData ? QStringLiteral("PIC/B.JPG") : QStringLiteral("PIC/A.JPG")});
                EXPECT_FALSE(QFileInfo::exists(aside));
            }
        }
    }
}

// A dead swap whose commit happened but whose renames cannot be finished
// yet stays committed though a later commit writes a token of its own.
TEST(StagedPhotoSwap, ACommittedDeadSwapStaysCommittedPastALaterCommit)
{
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString aside = project + QStringLiteral("/.~tmold-999999999");
    WriteFile(project + QStringLiteral("/photo.dt"), "old");
    WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
    WriteFile(staging + QStringLiteral("/photo.dt"), "new");
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");
    auto carry = [&project](int token) {
        sql::Database index;
        index.open(project + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
        index.exec(QStringLiteral("PRAGMA user_version = %1").arg(token));
    };
    carry(77);
    QStringList findings;
    WriteFile(staging + QLatin1Char('/') + photoimport::kSwapMark, "aside\t.~tmold-999999999\nindex\t0\n#commit\t77\t/index.dt\n");
    // Something in the aside folder stands where the old PHOTO must go.
    WriteFile(aside + QStringLiteral("/PHOTO/in the way"), "x");
    EXPECT_FALSE(photoimport::FinishDeadSwap(staging, project, findings));

    carry(78);
    QFile::remove(aside + QStringLiteral("/PHOTO/in the way"));
    QDir().rmdir(aside + QStringLiteral("/PHOTO"));
    EXPECT_TRUE(photoimport::FinishDeadSwap(staging, project, findings));
    EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), QByteArray("new"));
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/B.JPG")});
}

// The mark is read back as any file: the undoing of a damaged or foreign
// one acts only on an aside folder of the project named as a swap names
// it, moves only what a swap moves and deletes nothing.
TEST(StagedPhotoSwap, AForeignMarkMovesNothingTheSwapDidNotMoveAndDeletesNothing)
{
    const struct {
        const char* name;
        QByteArray mark;
        // The project's photo.dt stepped aside, and what else stands there.
        std::function<void(const QString& project, const QString& outside)> arrange;
        bool finished;
        QStringList kept; // below the temporary folder, with their bytes
    } cases[] = {
        {"aside a link out of the project", "aside\t.~tmold-999999999\nindex\t0\nundo\n",
         [](const QString& project, const QString& outside) {
             WriteFile(outside + QStringLiteral("/keep.txt"), "mine");
             WriteFile(project + QStringLiteral("/photo.dt"), "old");
             ASSERT_TRUE(QFile::link(outside, project + QStringLiteral("/.~tmold-999999999")));
         },
         false, {QStringLiteral("outside/keep.txt=mine"), QStringLiteral("project/photo.dt=old")}},
        {"aside holding more than the swap put there", "aside\t.~tmold-999999999\nindex\t0\nundo\n",
         [](const QString& project, const QString&) {
             WriteFile(project + QStringLiteral("/.~tmold-999999999/photo.dt"), "old");
             WriteFile(project + QStringLiteral("/.~tmold-999999999/notes.txt"), "mine");
         },
         true, {QStringLiteral("project/.~tmold-999999999/notes.txt=mine"), QStringLiteral("project/photo.dt=old")}},
        {"aside not named as a swap names it", "aside\t.~tmold-notes\nindex\t0\nundo\n",
         [](const QString& project, const QString&) {
             WriteFile(project + QStringLiteral("/.~tmold-notes/keep.txt"), "mine");
             WriteFile(project + QStringLiteral("/photo.dt"), "old");
         },
         false, {QStringLiteral("project/.~tmold-notes/keep.txt=mine"), QStringLiteral("project/photo.dt=old")}},
        {"the new data missing from the staging folder", "aside\t.~tmold-999999999\nindex\t1\nundo\n",
         [](const QString& project, const QString&) {
             WriteFile(project + QStringLiteral("/index.dt"), "index");
             WriteFile(project + QStringLiteral("/photo.dt"), "old");
             WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
         },
         true, {QStringLiteral("project/PHOTO/PIC/A.JPG=a"), QStringLiteral("project/index.dt=index"),
                QStringLiteral("project/photo.dt=old")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/project");
        const QString staging = project + QStringLiteral("/.~tmimp-999999999");
        QDir().mkpath(staging);
        c.arrange(project, dir.path() + QStringLiteral("/outside"));
        if (c.mark.contains("index\t0"))
            WriteFile(staging + QStringLiteral("/photo.dt"), "new");
        WriteFile(staging + QLatin1Char('/') + photoimport::kSwapMark, c.mark);

        QStringList findings;
        EXPECT_EQ(import::FinishStagedMoves(staging, project, findings), c.finished);
        for (const QString& entry : c.kept)
            EXPECT_EQ(ReadFile(dir.path() + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0)),
                      entry.section(QLatin1Char('='), 1).toUtf8())
                << entry.toStdString();
    }
}

// A rename moves whatever stands at the name by the time it runs: a link
// raced in for the staged PHOTO, for its PIC or for the staged photo.dt
// after the swap's last look, whether while the entry itself is renamed or
// while the project's own PHOTO steps aside, goes back out of the project
// (or never goes in), the old photo data is put back and the user is told
// of the link.
TEST(StagedPhotoSwap, ALinkRacedInAfterTheLastLookIsNeverRenamedIn)
{
    struct Case {
        const char* raced;     // what of the staging folder turns into a link
        bool inProject;        // raced while the project's entry of that name steps aside
        const char* seamName;  // the entry whose rename lets it race
    };
    const Case cases[] = {
        {"PHOTO", false, "PHOTO"},
        {"PHOTO/PIC", false, "PHOTO"},
        {"PHOTO", true, "PHOTO"},
        {"photo.dt", false, "photo.dt"},
        {"photo.dt", true, "photo.dt"},
    };
    for (const Case& c : cases) {
        const QString raced = QLatin1String(c.raced);
        SCOPED_TRACE(raced.toStdString() + (c.inProject ? " while the project's steps aside" : ""));
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/project");
        const QString staging = project + QStringLiteral("/.~tmimp-1");
        const QString outside = dir.path() + QStringLiteral("/outside");
        WriteFile(outside + QStringLiteral("/X.JPG"), "outside");
        WriteFile(dir.path() + QStringLiteral("/outside.dt"), "outside data");
        WriteFile(project + QStringLiteral("/photo.dt"), "old");
        WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
        WriteFile(staging + QStringLiteral("/photo.dt"), "new");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");
        const QString target = raced == QLatin1String("photo.dt") ? dir.path() + QStringLiteral("/outside.dt") : outside;
        bool racedIn = false;
        import::SetHeldRenameSeam([&](const QString& folder, const QString& name) {
            if (racedIn || folder != (c.inProject ? project : staging) || name != QLatin1String(c.seamName))
                return;
            racedIn = QDir().rename(staging + QLatin1Char('/') + raced, dir.path() + QStringLiteral("/moved"))
                && QFile::link(target, staging + QLatin1Char('/') + raced);
        });
        const photoimport::PhotoSwapOutcome out = photoimport::SwapInStagedPhotoData(staging, project, false);
        import::SetHeldRenameSeam(nullptr);

        EXPECT_TRUE(racedIn);
        EXPECT_FALSE(out.swapped);
        EXPECT_EQ(out.findings, QStringList{import::ForeignEntryText(staging + QLatin1Char('/') + raced)});
        EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), QByteArray("old"));
        EXPECT_FALSE(QFileInfo(project + QStringLiteral("/photo.dt")).isSymLink());
        EXPECT_FALSE(QFileInfo(project + QStringLiteral("/PHOTO")).isSymLink());
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/A.JPG")});
        EXPECT_TRUE(QFileInfo(staging + QLatin1Char('/') + raced).isSymLink());
        EXPECT_EQ(ReadFile(dir.path() + QStringLiteral("/outside.dt")), QByteArray("outside data"));
    }
}

// A run of this process is over once it no longer claims its staging
// folder: till then it holds the folder's lock and a clearing passes over
// it, afterwards it finishes it as it does a dead process's.
TEST(StagedPhotoSwap, AStagingFolderOfThisProcessIsFinishedOnceItsRunIsOver)
{
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/project");
    QDir().mkpath(project);
    {
        sql::Database photo;
        photo.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::Create);
        photo.exec(QStringLiteral("PRAGMA user_version = 41"));
    }
    const StagingRun run;
    const QString staging = run.FolderIn(project);
    EXPECT_TRUE(QFileInfo(staging).fileName().startsWith(QStringLiteral(".~tmimp-%1-").arg(QCoreApplication::applicationPid())));
    EXPECT_NE(StagingRun().FolderIn(project), staging);
    std::optional<StagingRun::Claim> claim(run.Claimed());
    ASSERT_TRUE(import::MakeRunFolder(staging));
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
    ASSERT_TRUE(import::NotePendingMoves(staging, {41, QStringLiteral("/photo.dt"), {}},
                                         {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"), QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
    {
        const auto ended = std::move(claim);
        ClearStaleStagingFolders(project);
        EXPECT_EQ(ReadFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
    }
    ClearStaleStagingFolders(project);
    EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
    EXPECT_FALSE(QFileInfo::exists(staging));
}

// The moves a dead add noted are made only when its database carries the
// token noted with them; a rolled-back run's copies go with its folder.
TEST(StagedPhotoSwap, NotedMovesFollowTheCommitOfTheirRows)
{
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "rolled back");
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/project");
        const QString staging = project + QStringLiteral("/.~tmimp-999999999");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
        const import::CommitToken token{41, QStringLiteral("/photo.dt"), {}};
        {
            sql::Database photo;
            photo.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::Create);
            photo.exec(QStringLiteral("PRAGMA user_version = %1").arg(committed ? 41 : 40));
        }
        ASSERT_TRUE(import::NotePendingMoves(staging, token, {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"),
                                                              QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
        QStringList findings;
        EXPECT_TRUE(import::FinishStagedMoves(staging, project, findings));
        EXPECT_EQ(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), committed);
    }
}


// Every file below folder with its bytes ("PHOTO/PIC/A.JPG=a"), links as
// "->" and their target.
QStringList Contents(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        if (it.fileInfo().isSymLink())
            out << relative + QStringLiteral("->") + it.fileInfo().symLinkTarget().section(QLatin1Char('/'), -1);
        else if (it.fileInfo().isFile())
            out << relative + QLatin1Char('=') + QString::fromUtf8(ReadFile(path));
    }
    out.sort();
    return out;
}

class ForeignMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedData); }

    QTemporaryDir dir;
    QByteArray savedData;
};

// Marks and notes a run of ours never writes, or that no longer fit what
// stands: no clearing removes anything that was the project's (what an
// undo takes out goes to the trash), a mark that does not name a whole
// swap consistent with what stands is left alone and reported, no link is
// moved in and no note's target leaves the photo folders.
TEST_F(ForeignMarks, NoClearingLosesTheProjectsData)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString aside = project + QStringLiteral("/.~tmold-999999999");
    const QString outside = dir.path() + QStringLiteral("/outside");
    auto id = [](const QString& path) { return Identity(path).toStdString(); };
    const struct {
        const char* name;
        // Makes what stands and returns the mark's or note's file name and text.
        std::function<std::pair<QString, QByteArray>()> arrange;
        bool finished;
        QStringList project; // what the project holds afterwards
        QStringList trash;   // and what went to the trash
        bool reported;
    } cases[] = {
        {"the project's own data noted as new beside a swap's aside folder",
         [&] {
             WriteFile(project + QStringLiteral("/photo.dt"), "own");
             WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "own a");
             WriteFile(aside + QStringLiteral("/photo.dt"), "aside");
             QDir().mkpath(staging);
             return std::pair{photoimport::kSwapMark,
                              QByteArray::fromStdString("aside\t.~tmold-999999999\nindex\t0\nnew\tPHOTO\t" + id(project + QStringLiteral("/PHOTO"))
                                         + "\nnew\tphoto.dt\t" + id(project + QStringLiteral("/photo.dt")) + "\nold\tPHOTO\t-\nold\tphoto.dt\t"
                                         + id(aside + QStringLiteral("/photo.dt")) + "\nundo\n")};
         },
         true, {QStringLiteral("photo.dt=aside")}, {QStringLiteral("PHOTO/PIC/A.JPG=own a"), QStringLiteral("photo.dt=own")}, false},
        {"a mark of the previous format beside another run's aside folder",
         [&] {
             WriteFile(project + QStringLiteral("/photo.dt"), "own");
             WriteFile(project + QStringLiteral("/.~tmold-999999998/photo.dt"), "other run's");
             QDir().mkpath(staging);
             return std::pair{photoimport::kSwapMark, QByteArray("aside\t.~tmold-999999998\nindex\t0\nundo\n")};
         },
         false, {QStringLiteral(".~tmold-999999998/photo.dt=other run's"), QStringLiteral("photo.dt=own")}, {}, true},
        {"records out of order, the last one cut",
         [&] {
             WriteFile(project + QStringLiteral("/photo.dt"), "old");
             WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "old a");
             WriteFile(staging + QStringLiteral("/photo.dt"), "new");
             WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "new b");
             return std::pair{photoimport::kSwapMark,
                              QByteArray::fromStdString("old\tphoto.dt\t" + id(project + QStringLiteral("/photo.dt")) + "\nnew\tphoto.dt\t"
                                         + id(staging + QStringLiteral("/photo.dt")) + "\nnew\tPHOTO\t" + id(staging + QStringLiteral("/PHOTO"))
                                         + "\naside\t.~tmold-999999999\nindex\t0\n")};
         },
         false, {QStringLiteral("PHOTO/PIC/A.JPG=old a"), QStringLiteral("photo.dt=old")}, {}, true},
        {"a staged PHOTO that is a link out",
         [&] {
             WriteFile(project + QStringLiteral("/photo.dt"), "old");
             WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "old a");
             WriteFile(staging + QStringLiteral("/photo.dt"), "new");
             WriteFile(outside + QStringLiteral("/PIC/X.JPG"), "outside");
             EXPECT_TRUE(QFile::link(outside, staging + QStringLiteral("/PHOTO")));
             return std::pair{photoimport::kSwapMark,
                              QByteArray::fromStdString("aside\t.~tmold-999999999\nindex\t0\nnew\tPHOTO\t" + id(staging + QStringLiteral("/PHOTO"))
                                         + "\nnew\tphoto.dt\t" + id(staging + QStringLiteral("/photo.dt")) + "\nold\tPHOTO\t"
                                         + id(project + QStringLiteral("/PHOTO")) + "\nold\tphoto.dt\t"
                                         + id(project + QStringLiteral("/photo.dt")) + "\n")};
         },
         false, {QStringLiteral("PHOTO/PIC/A.JPG=old a"), QStringLiteral("photo.dt=old")}, {}, true},
        {"an aside PHOTO that is a link, undone by a mark of an older version",
         [&] {
             WriteFile(project + QStringLiteral("/photo.dt"), "new");
             WriteFile(project + QStringLiteral("/PHOTO/PIC/B.JPG"), "new b");
             WriteFile(aside + QStringLiteral("/photo.dt"), "old");
             WriteFile(outside + QStringLiteral("/PIC/X.JPG"), "outside");
             EXPECT_TRUE(QFile::link(outside, aside + QStringLiteral("/PHOTO")));
             QDir().mkpath(staging);
             return std::pair{photoimport::kSwapMark, QByteArray("aside\t.~tmold-999999999\nindex\t0\nundo\n")};
         },
         false,
         {QStringLiteral(".~tmold-999999999/PHOTO->outside"), QStringLiteral(".~tmold-999999999/photo.dt=old"),
          QStringLiteral("PHOTO/PIC/B.JPG=new b"), QStringLiteral("photo.dt=new")},
         {}, true},
        {"a committed note whose target leaves the photo folders",
         [&] {
             WriteFile(project + QStringLiteral("/photo.dt"), "old");
             WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
             return std::pair{QStringLiteral(".~moves"), QByteArray("#committed\n/PHOTO/PIC/P0000002.JPG\t/home/user/P0000002.JPG\n")};
         },
         false, {QStringLiteral("photo.dt=old")}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project).removeRecursively();
        QDir(outside).removeRecursively();
        QDir(dir.path() + QStringLiteral("/data")).removeRecursively();
        const auto [mark, text] = c.arrange();
        WriteFile(staging + QLatin1Char('/') + mark, text);

        QStringList findings;
        EXPECT_EQ(import::FinishStagedMoves(staging, project, findings), c.finished);
        // What the staging folder holds afterwards is the clearing's.
        const QStringList left = Contents(project).filter(QRegularExpression(QStringLiteral("^(?!\\.~tmimp-999999999/)")));
        EXPECT_EQ(left, c.project);
        EXPECT_EQ(Contents(dir.path() + QStringLiteral("/data/Trash/files")), c.trash);
        EXPECT_EQ(!findings.isEmpty(), c.reported) << findings.join(QLatin1Char('\n')).toStdString();
    }
}

// A note's commit stays committed though a later commit into the same
// database writes a token of its own; it is told by the data it was
// committed into, which a new file of the same data (our optimise, a copy)
// still is and a replace's data, with an identity of its own, is not.
using StagedMoves = ForeignMarks;

// The old data a replace sends to the trash is recorded at its place in the
// project, where a restore puts it back, not at the hidden folder it was set
// aside in on the way.
TEST_F(StagedMoves, ReplacedDataInTheTrashNamesItsPlaceInTheProject)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-1");
    WriteFile(project + QStringLiteral("/photo.dt"), "old");
    WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
    WriteFile(staging + QStringLiteral("/photo.dt"), "new");
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");
    const photoimport::PhotoSwapOutcome out = photoimport::SwapInStagedPhotoData(staging, project, false, [] { return true; });
    ASSERT_TRUE(out.swapped);
    const QString info = dir.path() + QStringLiteral("/data/Trash/info/");
    QStringList places;
    for (const QString& entry : {QStringLiteral("PHOTO.trashinfo"), QStringLiteral("photo.dt.trashinfo")})
        for (const QByteArray& line : ReadFile(info + entry).split('\n'))
            if (line.startsWith("Path="))
                places << QUrl::fromPercentEncoding(line.mid(5));
    EXPECT_EQ(places, (QStringList{project + QStringLiteral("/PHOTO"), project + QStringLiteral("/photo.dt")}));
    EXPECT_EQ(Contents(dir.path() + QStringLiteral("/data/Trash/files")),
              (QStringList{QStringLiteral("PHOTO/PIC/A.JPG=a"), QStringLiteral("photo.dt=old")}));
}

TEST_F(StagedMoves, ANoteFollowsTheDatabaseItsCommitWentInto)
{
    const struct {
        const char* name;
        int laterCommits;    // commits into the same file after the note's
        bool newFile;        // the file then swapped for a copy of it
        bool otherData;      // that copy given an identity of its own, as a replace does
        bool moved;
    } cases[] = {
        {"no later commit", 0, false, false, true},
        {"two later commits", 2, false, false, true},
        {"the same data in a new file", 0, true, false, true},
        {"the database replaced", 0, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = dir.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        const QString staging = project + QStringLiteral("/.~tmimp-999999999");
        const QString photoDt = project + QStringLiteral("/photo.dt");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
        auto commit = [&photoDt] {
            sql::Database db;
            db.open(photoDt, sql::Database::Mode::Create);
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
            db.exec(QStringLiteral("COMMIT"));
            return token;
        };
        const import::CommitToken token = commit();
        ASSERT_NE(token.token, 0);
        ASSERT_TRUE(import::NotePendingMoves(staging, token, {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"),
                                                              QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
        for (int i = 0; i < c.laterCommits; ++i)
            commit();
        if (c.newFile) {
            ASSERT_TRUE(QFile::copy(photoDt, photoDt + QStringLiteral(".new")));
            if (c.otherData) {
                sql::Database db;
                db.open(photoDt + QStringLiteral(".new"));
                import::RenewDataIdentity(db, QStringLiteral("main"), photoDt);
            }
            QFile::remove(photoDt);
            ASSERT_TRUE(QFile::rename(photoDt + QStringLiteral(".new"), photoDt));
        }
        QStringList findings;
        import::FinishStagedMoves(staging, project, findings);
        EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), c.moved ? QByteArray("copy") : QByteArray());
    }
}

} // namespace
} // namespace ob::test

namespace ob::test {
namespace {

// Tokens only grow, so the token of a run that died before its commit is
// the one the next commit writes: its copies must not then read as
// committed, however many commits follow, while a kept run whose commit did
// happen still finishes. Only the void tells the dead run's copies from
// committed ones, so they go to the trash with a sentence.
TEST_F(StagedMoves, ACommitThatRolledBackStaysUndonePastLaterCommits)
{
    for (const int later : {1, 3}) {
        SCOPED_TRACE(later);
        const QString project = dir.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        const QString kept = project + QStringLiteral("/.~tmimp-999999998");
        const QString dead = project + QStringLiteral("/.~tmimp-999999999");
        const QString photoDt = project + QStringLiteral("/photo.dt");
        WriteFile(kept + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "committed");
        WriteFile(dead + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "rolled back");
        auto run = [&photoDt](const QString& staging, const QString& name, bool commits) {
            sql::Database db;
            db.open(photoDt, sql::Database::Mode::Create);
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
            if (!staging.isEmpty()) {
                EXPECT_TRUE(import::NotePendingMoves(staging, token, {{name, name}}));
            }
            if (commits)
                db.exec(QStringLiteral("COMMIT"));
            // else the connection closes with the transaction open: rolled back
            return token.token;
        };
        EXPECT_EQ(run(kept, QStringLiteral("/PHOTO/PIC/P0000001.JPG"), true), 1);
        EXPECT_EQ(run(dead, QStringLiteral("/PHOTO/PIC/P0000002.JPG"), false), 2);
        // The next commit writes the dead run's token again.
        EXPECT_EQ(run(QString(), QString(), true), 2);
        for (int i = 1; i < later; ++i)
            run(QString(), QString(), true);

        QStringList findings;
        EXPECT_TRUE(import::FinishStagedMoves(kept, project, findings));
        EXPECT_TRUE(import::FinishStagedMoves(dead, project, findings));
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/P0000001.JPG")});
        EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("committed"));
        EXPECT_EQ(findings, QStringList{QStringLiteral("作業フォルダ '%1' は取り消された読み込みのものと記録されているため、ごみ箱に移しました。").arg(dead)});
    }
}

// The same for a replace that died between its renames and its commit: the
// later commit into index.dt does not turn its swap into a committed one.
TEST_F(StagedMoves, ASwapWhoseCommitRolledBackIsPutBackPastALaterCommit)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString indexDt = project + QStringLiteral("/index.dt");
    WriteFile(project + QStringLiteral("/photo.dt"), "old");
    WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "old a");
    WriteFile(staging + QStringLiteral("/photo.dt"), "new");
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "new b");
    auto id = [](const QString& path) { return Identity(path); };
    {
        sql::Database index;
        index.open(indexDt, sql::Database::Mode::Create);
        index.exec(QStringLiteral("BEGIN IMMEDIATE"));
        const import::CommitToken token = import::WriteCommitToken(index, QStringLiteral("main"), indexDt, QStringLiteral("/index.dt"));
        ASSERT_EQ(token.token, 1);
        WriteFile(staging + QLatin1Char('/') + photoimport::kSwapMark,
                  "aside\t.~tmold-999999999\nindex\t0\n#commit\t1\t/index.dt\t" + id(indexDt) + "\nnew\tPHOTO\t"
                      + id(staging + QStringLiteral("/PHOTO")) + "\nnew\tphoto.dt\t" + id(staging + QStringLiteral("/photo.dt"))
                      + "\nold\tPHOTO\t" + id(project + QStringLiteral("/PHOTO")) + "\nold\tphoto.dt\t"
                      + id(project + QStringLiteral("/photo.dt")) + "\n");
    } // died before its commit
    {
        sql::Database index;
        index.open(indexDt, sql::Database::Mode::ReadWrite);
        index.exec(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_EQ(import::WriteCommitToken(index, QStringLiteral("main"), indexDt, QStringLiteral("/index.dt")).token, 1);
        index.exec(QStringLiteral("COMMIT"));
    }
    QStringList findings;
    EXPECT_TRUE(photoimport::FinishDeadSwap(staging, project, findings));
    EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), QByteArray("old"));
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/A.JPG")});
}

// A committed note of an older version that still waits at the clearing a
// photo run makes before it replaces the data is tied to that data: after
// the replace, even one killed before its own clearing, its copies never
// land in the new data's free names.
TEST_F(StagedMoves, AnOlderCommittedNoteIsTiedToTheDataItWaitsFor)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString photoDt = project + QStringLiteral("/photo.dt");
    WriteFile(photoDt, "old data");
    WriteFile(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "in the way");
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "kept copy");
    WriteFile(staging + QStringLiteral("/.~moves"), "#committed\n/PHOTO/PIC/P0000001.JPG\t/PHOTO/PIC/P0000001.JPG\n");
    QStringList findings;
    // The clearing before the replace: the place is taken, the copy waits,
    // and the user is told so as a run's own move tells it.
    EXPECT_FALSE(import::FinishStagedMoves(staging, project, findings));
    EXPECT_EQ(findings, QStringList{QStringLiteral("ファイル '%1/PHOTO/PIC/P0000001.JPG' を '%2/PHOTO/PIC/P0000001.JPG' へ移せませんでした。"
                                                   "同じ名前のファイルまたはフォルダがあります。")
                                        .arg(staging, project)});
    findings.clear();
    EXPECT_TRUE(ReadFile(staging + QStringLiteral("/.~moves")).startsWith("#committed\t/photo.dt\t"));

    // The replace swaps in new data whose P0000001.JPG is missing, and is
    // killed before its own clearing.
    QDir(project + QStringLiteral("/PHOTO")).removeRecursively();
    QDir().mkpath(project + QStringLiteral("/PHOTO/PIC"));
    WriteFile(photoDt + QStringLiteral(".new"), "new data");
    ASSERT_TRUE(QFile::remove(photoDt));
    ASSERT_TRUE(QFile::rename(photoDt + QStringLiteral(".new"), photoDt));

    EXPECT_TRUE(import::FinishStagedMoves(staging, project, findings));
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList());
    EXPECT_TRUE(Contents(dir.path() + QStringLiteral("/data/Trash/files"))
                    .contains(QStringLiteral(".~tmimp-999999999/PHOTO/PIC/P0000001.JPG=kept copy")));
}

// A database holding one value, to tell the old photo data from the new.
void MakeData(const QString& path, const char* value)
{
    QDir().mkpath(QFileInfo(path).path());
    sql::Database db;
    db.open(path, sql::Database::Mode::Create);
    db.exec(QStringLiteral("CREATE TABLE t (v TEXT)"));
    db.exec(QStringLiteral("INSERT INTO t VALUES (?1)"), {QString::fromLatin1(value)});
}

QString ValueOf(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("-");
    sql::Database db;
    db.open(path, sql::Database::Mode::ReadOnly);
    return db.scalar(QStringLiteral("SELECT v FROM t")).toString();
}

// A project of old photo data (carrying no identity, as one made from the
// template does) and a replace of new data staged in staging, whose
// process is killed at its swap's commit into index.dt: the new photo data
// stands, the old waits aside, and index.dt does not carry the swap's token.
void KillAReplaceAtItsCommit(const QString& project, const QString& staging)
{
    MakeData(project + QStringLiteral("/photo.dt"), "old");
    WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "old a");
    MakeData(project + QStringLiteral("/index.dt"), "index");
    MakeData(staging + QStringLiteral("/photo.dt"), "new");
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "new b");
    {
        // As a replace gives the photo data it built an identity of its own.
        sql::Database staged;
        staged.open(staging + QStringLiteral("/photo.dt"));
        import::RenewDataIdentity(staged, QStringLiteral("main"), project + QStringLiteral("/photo.dt"));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sql::Database index;
        index.open(project + QStringLiteral("/index.dt"));
        import::EnsureDataIdentity(index, QStringLiteral("main"));
        // The process ends as the commit begins.
        sqlite3_commit_hook(index.handle(), [](void*) -> int { ob::test::EndChild(0); }, nullptr);
        index.exec(QStringLiteral("BEGIN IMMEDIATE"));
        photoimport::SwapInCommitting(staging, project, false, index, QStringLiteral("main"));
        ob::test::EndChild(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(ValueOf(project + QStringLiteral("/photo.dt")), QStringLiteral("new"));
}

// Our optimise of index.dt, a copy of the folder and another mount leave
// index.dt the data the swap waited for, so the next opening puts the old
// photo data back.
TEST_F(StagedMoves, AReplaceKilledAtItsCommitIsPutBackThroughAnOptimiseACopyAndAnotherMount)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        const QString project = dir.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        QDir(project + QStringLiteral("-copy")).removeRecursively();
        QDir(dir.path() + QStringLiteral("/data")).removeRecursively();
        const QString staging = project + QStringLiteral("/.~tmimp-999999999-ab");
        KillAReplaceAtItsCommit(project, staging);

        const QString opened = change.apply(project);
        const QStringList findings = ClearStaleStagingFolders(opened);
        import::ShiftDeviceNumbers(0);

        EXPECT_EQ(ValueOf(opened + QStringLiteral("/photo.dt")), QStringLiteral("old"));
        EXPECT_EQ(FilesBelow(opened + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/A.JPG")});
        EXPECT_EQ(Contents(opened).filter(QStringLiteral(".~")), QStringList());
        EXPECT_EQ(findings, QStringList());
    }
}

// A replace killed after its mark, before its first rename, leaves the old
// photo data in place, and the user may optimise it before the next
// opening: the old data is still told as the old (a new file of the same
// data), so the replace is put back rather than left alone. The state is
// the one a real swap's mark was written for: its renames are turned back.
TEST_F(StagedMoves, AReplaceKilledBeforeItsFirstRenameIsPutBackAfterAnOptimiseOfTheOldData)
{
    for (const bool optimised : {false, true}) {
        SCOPED_TRACE(optimised ? "the old photo.dt optimised" : "no change");
        const QString project = dir.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        QDir(dir.path() + QStringLiteral("/data")).removeRecursively();
        const QString staging = project + QStringLiteral("/.~tmimp-999999999-ab");
        KillAReplaceAtItsCommit(project, staging);
        const QStringList asides = QDir(project).entryList({QStringLiteral(".~tmold-*")}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(asides.size(), 1);
        const QString aside = project + QLatin1Char('/') + asides.at(0);
        for (const QString& name : {QStringLiteral("photo.dt"), QStringLiteral("PHOTO")}) {
            ASSERT_TRUE(QDir().rename(project + QLatin1Char('/') + name, staging + QLatin1Char('/') + name));
            ASSERT_TRUE(QDir().rename(aside + QLatin1Char('/') + name, project + QLatin1Char('/') + name));
        }
        ASSERT_TRUE(QDir().rmdir(aside));
        if (optimised)
            Optimise(project + QStringLiteral("/photo.dt"));

        const QStringList findings = ClearStaleStagingFolders(project);

        EXPECT_EQ(ValueOf(project + QStringLiteral("/photo.dt")), QStringLiteral("old"));
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/A.JPG")});
        EXPECT_EQ(Contents(project).filter(QStringLiteral(".~")), QStringList());
        EXPECT_EQ(findings, QStringList());
    }
}

// Marks are outside input: a link where a run writes or reads one is never
// followed. The run writing refuses; a folder whose mark is a link is left
// alone and told, and nothing of the project or outside it changes.
TEST_F(StagedMoves, AMarkThatIsALinkIsNeverFollowed)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString outside = dir.path() + QStringLiteral("/outside");
    const QString moves = QStringLiteral("/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
    const struct {
        const char* name;
        QString mark;        // the mark that is a link to outside/mark.txt
        QByteArray target;   // what outside/mark.txt holds
    } cases[] = {
        {"a swap mark linked out", QStringLiteral(".~swap"), "aside\t.~tmold-999999999\nindex\t0\nundo\n"},
        {"a committed note linked out", QStringLiteral(".~moves"), "#committed\n" + moves.toUtf8()},
        {"a begun move linked out", QStringLiteral(".~move"), ""},
        {"a void linked out beside a note", QStringLiteral(".~void"), "mine\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project).removeRecursively();
        QDir(outside).removeRecursively();
        MakeData(project + QStringLiteral("/photo.dt"), "old");
        WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "old a");
        WriteFile(staging + QStringLiteral("/photo.dt"), "new");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
        WriteFile(outside + QStringLiteral("/mark.txt"), c.target);
        if (c.mark == QStringLiteral(".~void"))
            WriteFile(staging + QStringLiteral("/.~moves"), "#committed\n" + moves.toUtf8());
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/mark.txt"), staging + QLatin1Char('/') + c.mark));
        const QStringList before = Contents(project).filter(QRegularExpression(QStringLiteral("^(?!\\.~tmimp-)")));

        // A run writing its own marks there refuses.
        EXPECT_FALSE(import::WriteMark(staging, c.mark, "written\n"));
        EXPECT_EQ(ReadFile(outside + QStringLiteral("/mark.txt")), c.target);

        QStringList findings;
        EXPECT_FALSE(import::FinishStagedMoves(staging, project, findings));
        EXPECT_EQ(findings, QStringList{QStringLiteral("作業フォルダ '%1' の記録は読み込みが残すものと合わないため、そのまま残しました。").arg(staging)});
        EXPECT_EQ(Contents(project).filter(QRegularExpression(QStringLiteral("^(?!\\.~tmimp-)"))), before);
        EXPECT_EQ(ReadFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
        EXPECT_EQ(ReadFile(outside + QStringLiteral("/mark.txt")), c.target);
    }
}

// A kept add whose photo data another program holds while the clearing
// reads it (the photo program in a long write): which data its commit went
// into cannot be told then, so its copies wait where they are, neither
// trashed nor moved, and the next clearing moves them in. Both the note a
// run writes and an older committed note tied since.
TEST_F(StagedMoves, AKeptAddWaitsWhileItsDataCannotBeRead)
{
    // Another program holds a lock through the whole run: the run's wait
    // for it can only end in the refusal, so it is kept short.
    const ob::test::ShortBusyWait shortWait;
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString photoDt = project + QStringLiteral("/photo.dt");
    const QList<QPair<QString, QString>> moves = {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"), QStringLiteral("/PHOTO/PIC/P0000002.JPG")}};
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "an older committed note tied to the data" : "a note waiting for its token");
        QDir(project).removeRecursively();
        QDir(dir.path() + QStringLiteral("/data")).removeRecursively();
        MakeData(photoDt, "data");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
        {
            sql::Database db;
            db.open(photoDt);
            import::EnsureDataIdentity(db, QStringLiteral("main"));
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
            ASSERT_NE(token.token, 0);
            if (older)
                WriteFile(staging + QStringLiteral("/.~moves"), "#committed\t/photo.dt\t" + token.data + "\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
            else
                ASSERT_TRUE(import::NotePendingMoves(staging, token, moves));
            db.exec(QStringLiteral("COMMIT"));
        }
        QStringList findings;
        {
            sql::Database other;
            other.open(photoDt);
            other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            findings = ClearStaleStagingFolders(project);
            other.exec(QStringLiteral("ROLLBACK"));
        }
        EXPECT_EQ(findings, QStringList());
        EXPECT_EQ(ReadFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
        EXPECT_EQ(Contents(dir.path() + QStringLiteral("/data/Trash/files")), QStringList());

        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
        EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
        EXPECT_FALSE(QFileInfo::exists(staging));
    }
}

// A run folder copied in from elsewhere may hold a FIFO where a run leaves
// a mark or a file: nothing of it is opened so as to wait for a writer.
// Each clearing runs in a child the test waits for a bounded time; the
// FIFO never reaches the project.
TEST_F(StagedMoves, AFifoInARunFolderNeverHoldsTheClearing)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QByteArray note = "#committed\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n";
    const struct {
        const char* name;
        QString fifo;       // below staging
        QString beside;     // a regular mark beside it, with note as its text
        bool placeTaken;    // the copy's place is taken, so the note is written again
    } cases[] = {
        {"a swap mark", QStringLiteral(".~swap"), {}, false},
        {"a note", QStringLiteral(".~moves"), {}, false},
        {"a begun move", QStringLiteral(".~move"), {}, false},
        {"a void beside a note", QStringLiteral(".~void"), QStringLiteral(".~moves"), false},
        {"a note's part name beside a note written again", QStringLiteral(".~moves.~new"), QStringLiteral(".~moves"), true},
        {"index.dt under a begun move", QStringLiteral("index.dt"), QStringLiteral(".~move"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project).removeRecursively();
        MakeData(project + QStringLiteral("/photo.dt"), "old");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
        if (c.placeTaken)
            WriteFile(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "own");
        if (!c.beside.isEmpty())
            WriteFile(staging + QLatin1Char('/') + c.beside, c.beside == QStringLiteral(".~move") ? QByteArray() : note);
        ASSERT_EQ(::mkfifo(QFile::encodeName(staging + QLatin1Char('/') + c.fifo).constData(), 0600), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ClearStaleStagingFolders(project);
            ob::test::EndChild(0);
        }
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 400 && ended == 0; ++i) {
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0)
                ::usleep(50 * 1000);
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        EXPECT_EQ(ended, child) << "the clearing waited on the FIFO";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(ValueOf(project + QStringLiteral("/photo.dt")), QStringLiteral("old"));
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/index.dt")));
        EXPECT_NE(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
    }
}

// A run folder planted in the project, named after a live process so that
// no clearing takes it, whose void is a link: the next add's commit goes
// on and writes nothing through it.
TEST_F(StagedMoves, ACommitWritesNoVoidThroughALink)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString planted = project + QStringLiteral("/.~tmimp-1-ab");
    const QString victim = dir.path() + QStringLiteral("/outside/mine.txt");
    const QString photoDt = project + QStringLiteral("/photo.dt");
    MakeData(photoDt, "data");
    WriteFile(victim, "mine");
    // Its note waits for the token the next commit writes, tied to the data
    // as a mark of either version is.
    for (const QByteArray& tie : {Identity(photoDt), QByteArray()}) {
        SCOPED_TRACE(tie.isEmpty() ? "tied to the data's identity" : "tied to the file");
        QByteArray data = tie;
        if (data.isEmpty()) {
            sql::Database db;
            db.open(photoDt);
            import::EnsureDataIdentity(db, QStringLiteral("main"));
            data = import::DataIdentity(db, QStringLiteral("main"));
        }
        QDir(planted).removeRecursively();
        QDir().mkpath(planted);
        WriteFile(planted + QStringLiteral("/.~moves"), "#commit\t999\t/photo.dt\t" + data + "\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
        ASSERT_TRUE(QFile::link(victim, planted + QStringLiteral("/.~void")));

        sql::Database db;
        db.open(photoDt);
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        QString why;
        EXPECT_NE(import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"), &why).token, 0) << why.toStdString();
        db.exec(QStringLiteral("COMMIT"));
        EXPECT_EQ(ReadFile(victim), QByteArray("mine"));
        EXPECT_TRUE(QFileInfo(planted + QStringLiteral("/.~void")).isSymLink());
    }
}

// A dead run's folder whose note waits for the token the next commit
// writes, with something no run writes under another mark's name: the
// folder is left alone and told while that stands, and the user may take it
// out. The commit still voids the note, so that the dead run's copies never
// then finish as the later commit's.
TEST_F(StagedMoves, ANoteBesideAForeignMarkIsStillVoided)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString photoDt = project + QStringLiteral("/photo.dt");
    const QString outside = dir.path() + QStringLiteral("/outside/mark.txt");
    const struct {
        const char* name;
        QString mark;
        bool fifo; // else a link to outside
    } cases[] = {
        {"a FIFO where a swap mark stands", QStringLiteral(".~swap"), true},
        {"a link where a begun move stands", QStringLiteral(".~move"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project).removeRecursively();
        QDir(dir.path() + QStringLiteral("/data")).removeRecursively();
        MakeData(photoDt, "data");
        WriteFile(outside, "mine");
        QByteArray data;
        {
            sql::Database db;
            db.open(photoDt);
            import::EnsureDataIdentity(db, QStringLiteral("main"));
            data = import::DataIdentity(db, QStringLiteral("main"));
        }
        // The dead run noted token 1, the one the next commit writes.
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "dead copy");
        WriteFile(staging + QStringLiteral("/.~moves"), "#commit\t1\t/photo.dt\t" + data + "\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
        const QString foreign = staging + QLatin1Char('/') + c.mark;
        if (c.fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(foreign).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(outside, foreign));
        {
            sql::Database db;
            db.open(photoDt);
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            QString why;
            ASSERT_EQ(import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"), &why).token, 1)
                << why.toStdString();
            db.exec(QStringLiteral("COMMIT"));
        }
        ASSERT_TRUE(QFile::remove(foreign));

        const QStringList findings = ClearStaleStagingFolders(project);
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")));
        EXPECT_EQ(findings, QStringList{QStringLiteral("作業フォルダ '%1' は取り消された読み込みのものと記録されているため、ごみ箱に移しました。").arg(staging)});
        EXPECT_EQ(ReadFile(outside), QByteArray("mine"));
    }
}

// A void that names the commit of a folder whose data carries that
// commit: only the void says the copies are not committed ones, so they
// go to the trash with a sentence, never away.
TEST_F(StagedMoves, AVoidNeverRemovesCopiesTheDataMayName)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString photoDt = project + QStringLiteral("/photo.dt");
    MakeData(photoDt, "data");
    WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
    import::CommitToken token;
    {
        sql::Database db;
        db.open(photoDt);
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
        ASSERT_TRUE(import::NotePendingMoves(staging, token, {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"),
                                                              QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
        db.exec(QStringLiteral("COMMIT"));
    }
    WriteFile(staging + QStringLiteral("/.~void"), QByteArray::number(token.token) + "\t/photo.dt\t" + token.data + '\n');

    const QStringList findings = ClearStaleStagingFolders(project);
    EXPECT_EQ(findings, QStringList{QStringLiteral("作業フォルダ '%1' は取り消された読み込みのものと記録されているため、ごみ箱に移しました。").arg(staging)});
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_TRUE(Contents(dir.path() + QStringLiteral("/data/Trash/files")).contains(QStringLiteral(".~tmimp-999999999/PHOTO/PIC/P0000002.JPG=copy")));
}

// A kept add's photo data rebuilt by a tool that copies its tables into a
// new file (.clone, .dump into a new database): the rows are there, but
// the header carries neither the identity nor the token. Whether the data
// is the one committed into can no longer be told: the copies go to the
// trash, and the sentence says what is known, where a replace's data
// (an identity of its own) keeps the sentence of the data swapped out.
TEST_F(StagedMoves, AKeptAddWhoseDataLostItsIdentityIsToldSo)
{
    const QString project = dir.path() + QStringLiteral("/project");
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString photoDt = project + QStringLiteral("/photo.dt");
    const struct {
        const char* name;
        const char* header; // what the data's header is set to afterwards
        QString sentence;
    } cases[] = {
        {"rebuilt without its header", "PRAGMA application_id = 0; PRAGMA user_version = 0;",
         QStringLiteral("作業フォルダ '%1' の写真は、読み込んだときの写真データの識別情報が今の写真データにないため、ごみ箱に移しました。"
                        "写真データにはこれらの写真を指す行が残っていることがあります。写真はごみ箱にあり、元に戻せます。")
             .arg(staging)},
        {"replaced by other data", "PRAGMA application_id = 12345;",
         QStringLiteral("作業フォルダ '%1' は入れ替える前の写真データのものであるため、ごみ箱に移しました。").arg(staging)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project).removeRecursively();
        QDir(dir.path() + QStringLiteral("/data")).removeRecursively();
        MakeData(photoDt, "data");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
        {
            sql::Database db;
            db.open(photoDt);
            import::EnsureDataIdentity(db, QStringLiteral("main"));
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
            ASSERT_NE(token.token, 0);
            ASSERT_TRUE(import::NotePendingMoves(staging, token, {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"),
                                                                  QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
            db.exec(QStringLiteral("COMMIT"));
            db.execScript(QString::fromLatin1(c.header));
        }
        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList{c.sentence});
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")));
        EXPECT_TRUE(Contents(dir.path() + QStringLiteral("/data/Trash/files")).contains(QStringLiteral(".~tmimp-999999999/PHOTO/PIC/P0000002.JPG=copy")));
    }
}

} // namespace
} // namespace ob::test
