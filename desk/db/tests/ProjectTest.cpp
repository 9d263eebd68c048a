// Opening and closing projects, folder getters, guideline normalisation and the
// idle state before a hand-over.
#include <QFile>
#include <QProcess>

#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

#include "BoundedChild.h"
#include "DbTestUtil.h"
#include "HotJournals.h"
#include "ProjectLock.h"
#include "master/MasterDatabase.h"
#include "mdlDBAccess.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/StagedProject.h"

namespace ob::test {
namespace {

using namespace ob::mdlDBAccess;

void StoreGuideline(const QString& folder, const GuidelineSettings& g)
{
    Exec(folder + QStringLiteral("/index.dt"), QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
    Exec(folder + QStringLiteral("/index.dt"),
         QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?1, '')"),
         {g.toBytes()});
}

GuidelineSettings StoredGuideline(const QString& folder)
{
    return GuidelineSettings::fromBytes(
        Scalar(folder + QStringLiteral("/index.dt"), QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = 2"))
            .toByteArray());
}

class ProjectTest : public DbTest {
protected:
    // Opens the project in a child the test waits for a bounded time: whether
    // it opened, then each prompt shown, a line each.
    std::optional<QByteArray> OpenInChild(const QString& folder)
    {
        return RunInBoundedChild([&] {
            const bool opened = OpenProject(folder);
            QByteArray out = opened ? "opened" : "refused";
            for (const Prompt& p : prompts->shown)
                out += '\n' + p.text.toUtf8();
            return out;
        });
    }
};

TEST_F(ProjectTest, TrailingSeparatorsOpenTheSameProject)
{
    const QString folder = MakeTemplateProject(QStringLiteral("p"));
    for (const QString& given : {folder, folder + QStringLiteral("/"), folder + QStringLiteral("///")}) {
        ASSERT_TRUE(OpenProject(given)) << given.toStdString();
        EXPECT_EQ(ProjectFolder(), folder);
        EXPECT_EQ(ProjectDatabasePath(), folder + QStringLiteral("/index.dt"));
        EXPECT_EQ(MeetOrgFolder(), folder + QStringLiteral("/MEET/ORG"));
        EXPECT_NE(ProjectDatabase(), nullptr);
    }
}

// While the main program has a project open, no other program replaces its
// databases as whole files; once it closes, one may.
TEST_F(ProjectTest, AnOpenProjectIsHeldAgainstAnotherProgramsReplacement)
{
    const QString folder = MakeTemplateProject(QStringLiteral("p"));
    auto replaceInChild = [&] {
        return RunInBoundedChild([&] { return QByteArray(ProjectHold::Exclusive(folder).IsHeld() ? "replaced" : "refused"); });
    };
    ASSERT_TRUE(OpenProject(folder));
    EXPECT_EQ(replaceInChild(), QByteArray("refused"));
    CloseProject();
    EXPECT_EQ(replaceInChild(), QByteArray("replaced"));
}

// A photo import that died in the project's folder is finished when the
// main program opens the project: the pictures its committed rows name are
// moved in, and a swap it stopped in the middle ends with whole photo data.
TEST_F(ProjectTest, OpeningFinishesWhatADeadImportLeft)
{
    const QString folder = MakeTemplateProject(QStringLiteral("p"));
    // No process has this number: the run that owned the folder is gone.
    const QString dead = folder + QStringLiteral("/.~tmimp-999999999");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Its rows committed (the photo database carries the noted token) ...
    Exec(folder + QStringLiteral("/index.dt"), QStringLiteral("PRAGMA user_version = 12"));
    write(dead + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "added photo");
    ASSERT_TRUE(import::NotePendingMoves(dead, import::CommitToken{12, QStringLiteral("/index.dt"), {}},
                                         {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"), QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
    // ... and a second dead run stopped its swap once the old photo data
    // stepped aside, before the new moved in; it waited for no commit.
    const QString swap = folder + QStringLiteral("/.~tmimp-999999998");
    write(swap + QStringLiteral("/photo.dt"), "new photo data");
    write(swap + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "new photo");
    write(swap + QLatin1Char('/') + photoimport::kSwapMark, "aside\t.~tmold-999999998\nindex\t0\nundo\n");
    write(folder + QStringLiteral("/.~tmold-999999998/photo.dt"), "old photo data");

    ASSERT_TRUE(OpenProject(folder));
    QFile picture(folder + QStringLiteral("/PHOTO/PIC/P0000002.JPG"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), QByteArray("added photo"));
    QFile photo(folder + QStringLiteral("/photo.dt"));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    EXPECT_EQ(photo.readAll(), QByteArray("old photo data"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".~*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(ProjectTest, FolderWithoutIndexLeavesNoProjectOpen)
{
    const QString good = MakeTemplateProject(QStringLiteral("good"));
    const QString empty = tmp.path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    for (bool openFirst : {false, true}) {
        if (openFirst) {
            ASSERT_TRUE(OpenProject(good));
        }
        EXPECT_FALSE(OpenProject(empty));
        EXPECT_EQ(ProjectDatabase(), nullptr);
        EXPECT_TRUE(ProjectFolder().isEmpty());
        EXPECT_TRUE(DrawingsFolder().isEmpty());
        EXPECT_TRUE(PhotoDatabasePath().isEmpty());
        EXPECT_EQ(StandardTypeIndexC(), 0);
        EXPECT_FALSE(OpenProject(tmp.path() + QStringLiteral("/missing")));
    }
    EXPECT_TRUE(prompts->shown.empty()); // the caller reports it
}

TEST_F(ProjectTest, NotADatabaseIsShownAndLeavesNoProject)
{
    const QString folder = tmp.path() + QStringLiteral("/junk");
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/index.dt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(OpenProject(folder));
    EXPECT_EQ(ProjectDatabase(), nullptr);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.contains(QStringLiteral("データベース")));
}

// A project received as an archive or copied with cp -a may carry a FIFO
// where the engine looks for a database's journal, log or log index: the
// opening (which clears a dead run's folder first) would wait for ever on
// the window's thread. The project is refused with the file's name, and
// nothing of it, its dead run's folder included, is opened or changed. Each
// opening runs in a child the test waits for a bounded time.
TEST_F(ProjectTest, AFifoBesideAProjectDatabaseRefusesTheProjectWithItsName)
{
    for (const char* database : {"index.dt", "photo.dt"}) {
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            SCOPED_TRACE(std::string(database) + suffix);
            const QString folder = MakeTemplateProject(QStringLiteral("p-") + QLatin1String(database) + QLatin1String(suffix));
            ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), folder + QStringLiteral("/photo.dt")));
            const QString dead = folder + QStringLiteral("/.~tmimp-999999999");
            QDir().mkpath(dead + QStringLiteral("/PHOTO/PIC"));
            {
                QFile note(dead + QStringLiteral("/.~moves"));
                ASSERT_TRUE(note.open(QIODevice::WriteOnly));
                note.write("#commit\t1\t/photo.dt\tid-7\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
            }
            const QString fifo = folder + QLatin1Char('/') + QLatin1String(database) + QLatin1String(suffix);
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

            const std::optional<QByteArray> told = OpenInChild(folder);
            if (!told) {
                ADD_FAILURE() << "the opening waited on the FIFO";
                continue;
            }
            EXPECT_EQ(QString::fromUtf8(*told),
                      QStringLiteral("refused\n'%1' は通常のファイルではないため、工事を開けませんでした。").arg(fifo));
            EXPECT_TRUE(QFileInfo::exists(dead + QStringLiteral("/.~moves")));
            EXPECT_EQ(QFileInfo(folder + QStringLiteral("/photo.dt")).size(), QFileInfo(AppPath() + QStringLiteral("/photo.tpl")).size());
        }
    }
}

// A commit over the project's two databases killed at its commit point
// leaves index.dt a hot journal: the opening rolls it back whole. A folder
// received from elsewhere may carry such a journal naming a file of the
// user's as its super-journal, which the engine would read and then remove
// at the opening: the project is refused naming the journal, with no advice
// to remove it, and the user's file is left byte for byte.
TEST_F(ProjectTest, AHotJournalRollsBackAtTheOpeningUnlessItNamesAFileElsewhere)
{
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "names a file elsewhere" : "the engine's own");
        const QString folder = MakeTemplateProject(elsewhere ? QStringLiteral("p-elsewhere") : QStringLiteral("p-own"));
        ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), folder + QStringLiteral("/photo.dt")));
        QFile(folder + QStringLiteral("/photo.dt")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Exec(folder + QStringLiteral("/index.dt"), QStringLiteral("DELETE FROM tKOJI"));
        Exec(folder + QStringLiteral("/index.dt"), QStringLiteral("INSERT INTO tKOJI (ID, KojiName) VALUES (1, 'before')"));
        const QString users = tmp.path() + QStringLiteral("/users.txt");
        {
            QFile f(users);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("the user's own file\n");
        }
        ASSERT_TRUE(KillAtCommitPoint(folder + QStringLiteral("/index.dt"), folder + QStringLiteral("/photo.dt"),
                                      "UPDATE main.tKOJI SET KojiName = 'after'; CREATE TABLE b.x (v INTEGER)"));
        const QString journal = folder + QStringLiteral("/index.dt-journal");
        if (elsewhere) {
            ASSERT_TRUE(NameSuperJournalIn(journal, QFile::encodeName(users)));
        }

        const std::optional<QByteArray> told = OpenInChild(folder);
        ASSERT_TRUE(told) << "the opening waited";
        QFile f(users);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the user's own file\n"));
        if (elsewhere) {
            EXPECT_EQ(QString::fromUtf8(*told).section(QLatin1Char('\n'), 0, 0), QStringLiteral("refused"));
            EXPECT_TRUE(QString::fromUtf8(*told).contains(
                QStringLiteral("'%1' がデータベースのファイルではない '%2' を指しているため、データベースを開けませんでした。")
                    .arg(journal, users)))
                << told->toStdString();
            EXPECT_FALSE(QString::fromUtf8(*told).contains(QStringLiteral("取り除"))) << told->toStdString();
            EXPECT_TRUE(QFileInfo::exists(journal));
        } else {
            EXPECT_EQ(*told, QByteArray("opened"));
            EXPECT_EQ(Scalar(folder + QStringLiteral("/index.dt"), QStringLiteral("SELECT KojiName FROM tKOJI")).toString(),
                      QStringLiteral("before"));
            EXPECT_FALSE(QFileInfo::exists(journal));
        }
    }
}

// The same commit killed at its commit point, the project then copied with
// cp -a (the project folder, or the folder above it) and opened in the
// copy: both databases of the copy roll back whole, and the original's
// files stay as the kill left them.
TEST_F(ProjectTest, AProjectCopiedAfterAKilledCommitOpensWholeInTheCopy)
{
    for (const bool parent : {false, true}) {
        SCOPED_TRACE(parent ? "its parent copied" : "the project copied");
        const QString base = tmp.path() + (parent ? QStringLiteral("/parent-copied") : QStringLiteral("/project-copied"));
        const QString folder = base + QStringLiteral("/made/p");
        QDir().mkpath(base + QStringLiteral("/made"));
        QDir().rename(MakeTemplateProject(parent ? QStringLiteral("m1") : QStringLiteral("m2")), folder);
        ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), folder + QStringLiteral("/photo.dt")));
        QFile(folder + QStringLiteral("/photo.dt")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Exec(folder + QStringLiteral("/index.dt"), QStringLiteral("DELETE FROM tKOJI"));
        Exec(folder + QStringLiteral("/index.dt"), QStringLiteral("INSERT INTO tKOJI (ID, KojiName) VALUES (1, 'before')"));
        ASSERT_TRUE(KillAtCommitPoint(folder + QStringLiteral("/index.dt"), folder + QStringLiteral("/photo.dt"),
                                      "UPDATE main.tKOJI SET KojiName = 'after'; CREATE TABLE b.x (v INTEGER)"));
        const QStringList left = QDir(folder).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files);
        ASSERT_EQ(left.size(), 3);
        const QString copy = parent ? base + QStringLiteral("/copy/p") : base + QStringLiteral("/copy");
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), parent ? base + QStringLiteral("/made") : folder,
                                                           base + QStringLiteral("/copy")}),
                  0);

        const std::optional<QByteArray> told = OpenInChild(copy);
        ASSERT_TRUE(told) << "the opening waited";
        EXPECT_EQ(*told, QByteArray("opened"));
        EXPECT_EQ(Scalar(copy + QStringLiteral("/index.dt"), QStringLiteral("SELECT KojiName FROM tKOJI")).toString(),
                  QStringLiteral("before"));
        EXPECT_EQ(Scalar(copy + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'x'")).toInt(),
                  0);
        EXPECT_EQ(QDir(copy).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files), QStringList());
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files), left);
    }
}

TEST_F(ProjectTest, TheEngineKeepsTheMasterDatabaseOpenUntilReset)
{
    ASSERT_NE(MasterDatabase(), nullptr);
    EXPECT_TRUE(MasterDatabaseReadOnly());
    ResetDatabaseState();
    EXPECT_EQ(MasterDatabase(), nullptr);
}

TEST_F(ProjectTest, PhotoDatabasePathNeedsOnlyTheFolder)
{
    const QString folder = MakeTemplateProject(QStringLiteral("p"));
    ASSERT_TRUE(OpenProject(folder));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/photo.dt")));
    EXPECT_EQ(PhotoDatabasePath(), folder + QStringLiteral("/photo.dt"));
    EXPECT_EQ(PhotoFigFolder(), folder + QStringLiteral("/PHOTO/FIG"));
}

struct NormaliseCase {
    GuidelineSettings stored;
    GuidelineSettings opened;
};

TEST_F(ProjectTest, OldGuidelineCodesAreNormalisedAndWrittenAtClose)
{
    // IndexC, IndexD, Photo, Drawing, DrawingS, DrawingF, Survey, Boring
    const NormaliseCase cases[] = {
        {{3, 0, 5, 0, 0, 5, 0, 0}, {5, 0, 5, 0, 5, 5, 0, 0}},
        {{1, 0, 4, 0, 0, 1, 0, 0}, {1, 0, 2, 0, 2, 2, 0, 0}},
        {{7, 0, 3, 0, 5, 5, 0, 0}, {7, 0, 5, 0, 5, 5, 0, 0}},
        {{2, 7, 1, 9, 1, 0, 8, 6}, {2, 7, 2, 9, 3, 3, 8, 6}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {5, 0, 5, 0, 5, 5, 0, 0}},
        {{6, 0, 2, 0, 3, 6, 0, 0}, {6, 0, 2, 0, 3, 6, 0, 0}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString folder = MakeTemplateProject(QStringLiteral("n%1").arg(n++));
        StoreGuideline(folder, c.stored);
        ASSERT_TRUE(OpenProject(folder));
        EXPECT_EQ(GetGuidelineSettings(), c.opened) << n;
        EXPECT_EQ(StandardTypeIndexC(), c.opened.IndexC);
        EXPECT_EQ(StandardTypeDrawingS(), c.opened.DrawingS);
        EXPECT_EQ(StandardTypeDrawingF(), c.opened.DrawingF);
        EXPECT_EQ(StandardTypePhoto(), c.opened.Photo);
        EXPECT_EQ(StoredGuideline(folder), c.stored) << "only in memory while open";
        CloseProject();
        EXPECT_EQ(StoredGuideline(folder), c.opened) << n;
        EXPECT_EQ(Scalar(folder + QStringLiteral("/index.dt"),
                         QStringLiteral("SELECT COUNT(*) FROM tSYSOPTION WHERE DataType = 2")).toInt(), 1);
        EXPECT_EQ(StandardTypeIndexC(), 0);
    }
}

TEST_F(ProjectTest, ClosingAnUnchangedProjectWritesNothing)
{
    const QString folder = MakeTemplateProject(QStringLiteral("p"));
    StoreGuideline(folder, {6, 0, 5, 0, 5, 6, 0, 0});
    ChangeWatcher watch(folder + QStringLiteral("/index.dt"));
    ASSERT_TRUE(OpenProject(folder));
    CloseProject();
    EXPECT_FALSE(watch.changed());
}

TEST_F(ProjectTest, CloseCommitsEveryOpenLevel)
{
    const QString folder = MakeTemplateProject(QStringLiteral("p"));
    ASSERT_TRUE(OpenProject(folder));
    ASSERT_TRUE(BeginTrans());
    ProjectDatabase()->exec(QStringLiteral("INSERT INTO tPLAN (planid, planname) VALUES (1, 'a')"));
    ASSERT_TRUE(BeginTrans());
    ProjectDatabase()->exec(QStringLiteral("INSERT INTO tPLAN (planid, planname) VALUES (2, 'b')"));
    EXPECT_EQ(TransactionDepth(), 2);
    CloseProject();
    EXPECT_EQ(TransactionDepth(), 0);
    EXPECT_EQ(Scalar(folder + QStringLiteral("/index.dt"), QStringLiteral("SELECT COUNT(*) FROM tPLAN")).toInt(), 2);
}

TEST_F(ProjectTest, ReadOnlyIndexOpensReadOnly)
{
    const QString folder = MakeProject(QStringLiteral("ro"), {ProjectSchema::IndexOlderText()});
    const QString file = folder + QStringLiteral("/index.dt");
    const QStringList before = LayoutOf(file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(OpenProject(folder));
    EXPECT_TRUE(ProjectIsReadOnly());
    EXPECT_EQ(LayoutDiff(before, LayoutOf(file)), "") << "the upgrade changes nothing";
    EXPECT_THROW(DeleteRows(tcPLAN), RuntimeErrorException);
    CloseProject();
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(ProjectTest, IdleConnectionLetsAnotherConnectionWrite)
{
    const QString folder = MakeTemplateProject(QStringLiteral("p"));
    ASSERT_TRUE(OpenProject(folder));
    EXPECT_TRUE(ProjectIsIdle());

    // A level with a write and a statement left reading: the project holds locks.
    ASSERT_TRUE(BeginTrans());
    ProjectDatabase()->exec(QStringLiteral("INSERT INTO tPLAN (planid, planname) VALUES (1, 'mine')"));
    auto reading = OpenTable(tcPLAN);
    ASSERT_TRUE(reading && reading->step());
    EXPECT_FALSE(ProjectIsIdle());

    sql::Database other;
    other.open(folder + QStringLiteral("/index.dt"));
    sqlite3_busy_timeout(other.handle(), 0);
    EXPECT_THROW(other.exec(QStringLiteral("INSERT INTO tPLAN (planid, planname) VALUES (2, 'theirs')")), sql::SqlError);

    EXPECT_TRUE(EnsureProjectIdle());
    EXPECT_TRUE(ProjectIsIdle());
    EXPECT_EQ(TransactionDepth(), 0);
    other.exec(QStringLiteral("INSERT INTO tPLAN (planid, planname) VALUES (2, 'theirs')"));

    // The project reads the other connection's row afterwards, and its own row was kept.
    EXPECT_EQ(CountRows(*ProjectDatabase(), QStringLiteral("tPLAN")), 2);
}

} // namespace
} // namespace ob::test
