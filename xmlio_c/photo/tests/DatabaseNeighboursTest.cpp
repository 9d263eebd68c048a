// A FIFO (or a link) where the engine looks for a database's journal, log
// or log index, beside a dead run folder's database or the project's own:
// no clearing and no import opens that database. A dead run's folder is
// left as it is and told; an import into the project stops and says why.
// Every try runs in a child the test waits for a bounded time, so that an
// open held by the FIFO fails the test instead of hanging it.
#include "BoundedChild.h"
#include "HotJournals.h"
#include "PhotoProgramImport.h"
#include "RunFolderTestSupport.h"
#include "staging/StagedProject.h"
#include "staging/StagingFolders.h"

#include <sys/stat.h>

namespace ob::test {
namespace {

constexpr const char* kDatabases[] = {"photo.dt", "index.dt"};
constexpr const char* kNeighbours[] = {"-journal", "-wal", "-shm"};

bool IsFifo(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class DatabaseNeighbours : public PhotoImportTest {
protected:
    void SetUp() override
    {
        PhotoImportTest::SetUp();
        project = root.path() + QStringLiteral("/project");
    }
    QString project;
};

// A dead add's folder beside the project, its copy's rows committed into
// the photo data it noted, with its own database and a FIFO beside that.
TEST_F(DatabaseNeighbours, AFifoBesideADeadRunFoldersDatabaseLeavesTheFolderAloneAndTold)
{
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    for (const char* database : kDatabases) {
        for (const char* suffix : kNeighbours) {
            SCOPED_TRACE(std::string(database) + suffix);
            QDir(project).removeRecursively();
            MakeProject(project);
            QDir().mkpath(staging);
            ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), staging + QLatin1Char('/') + QLatin1String(database)));
            WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
            WriteFile(staging + QStringLiteral("/.~moves"),
                      QByteArray("#commit\t1\t/") + database + "\tid-7\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
            const QString fifo = staging + QLatin1Char('/') + QLatin1String(database) + QLatin1String(suffix);
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

            const std::optional<QByteArray> told =
                RunInBoundedChild([&] { return ClearStaleStagingFolders(project).join(QLatin1Char('\n')).toUtf8(); });
            if (!told) {
                ADD_FAILURE() << "the clearing waited on the FIFO";
                continue;
            }
            EXPECT_EQ(QString::fromUtf8(*told), ForeignEntryText(fifo));
            EXPECT_TRUE(IsFifo(fifo));
            EXPECT_EQ(ReadFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
            EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")));
        }
    }
}

// A dead add's folder whose databases a commit killed at its commit point
// left hot journals naming the super-journal beside them: with a FIFO put at
// that super-journal, or the journal made to name a file elsewhere (the
// user's, or a FIFO), the folder is left alone and the file is told where
// it stands, in the run folder by the folder's name; nothing elsewhere is
// touched.
TEST_F(DatabaseNeighbours, ADeadRunFoldersSuperJournalIsToldWhereItStands)
{
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const QString users = root.path() + QStringLiteral("/users.txt");
    enum class Plant { FifoBeside, UsersFileElsewhere, FifoElsewhere };
    for (const Plant plant : {Plant::FifoBeside, Plant::UsersFileElsewhere, Plant::FifoElsewhere}) {
        SCOPED_TRACE(int(plant));
        QDir(project).removeRecursively();
        QFile::remove(users);
        MakeProject(project);
        QDir().mkpath(staging);
        for (const char* database : kDatabases)
            ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), staging + QLatin1Char('/') + QLatin1String(database)));
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
        WriteFile(staging + QStringLiteral("/.~moves"),
                  "#commit\t1\t/photo.dt\tid-7\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
        ASSERT_TRUE(KillAtCommitPoint(staging + QStringLiteral("/photo.dt"), staging + QStringLiteral("/index.dt"),
                                      "CREATE TABLE main.x (v INTEGER); CREATE TABLE b.x (v INTEGER)"));
        const QStringList supers = QDir(staging).entryList({QStringLiteral("photo.dt-mj*")}, QDir::Files);
        ASSERT_EQ(supers.size(), 1);
        const QString super = staging + QLatin1Char('/') + supers.first();
        const QString journal = staging + QStringLiteral("/photo.dt-journal");
        QString told;
        if (plant == Plant::FifoBeside) {
            ASSERT_TRUE(QFile::remove(super));
            ASSERT_EQ(::mkfifo(QFile::encodeName(super).constData(), 0600), 0);
            told = super;
        } else {
            if (plant == Plant::UsersFileElsewhere)
                WriteFile(users, "the user's own file");
            else
                ASSERT_EQ(::mkfifo(QFile::encodeName(users).constData(), 0600), 0);
            ASSERT_TRUE(NameSuperJournalIn(journal, QFile::encodeName(users)));
            told = journal;
        }

        const std::optional<QByteArray> result =
            RunInBoundedChild([&] { return ClearStaleStagingFolders(project).join(QLatin1Char('\n')).toUtf8(); });
        ASSERT_TRUE(result) << "the clearing waited";
        EXPECT_EQ(QString::fromUtf8(*result), ForeignEntryText(told));
        EXPECT_EQ(ReadFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("copy"));
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")));
        if (plant == Plant::UsersFileElsewhere) {
            EXPECT_EQ(ReadFile(users), QByteArray("the user's own file"));
        } else {
            EXPECT_TRUE(IsFifo(plant == Plant::FifoBeside ? super : users));
        }
    }
}

// The project's own photo.dt or index.dt with a FIFO beside it: each
// import that writes the project (or a save folder holding such a FIFO)
// stops before it opens either database, says which file, and leaves the
// project as it was, its dead run folder too.
TEST_F(DatabaseNeighbours, AFifoBesideTheProjectsOwnDatabaseStopsEveryImportWithItsName)
{
    const QString gxd = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
    const QString medium = root.path() + QStringLiteral("/cd");
    Write(medium + QStringLiteral("/INDEX_C.XML"),
          Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
    const struct {
        const char* name;
        std::function<bool(QStringList&)> run;
    } imports[] = {
        {"photo program, add", [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log); }},
        {"photo program, replace",
         [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Replace, log); }},
        {"photo import, add",
         [&](QStringList& log) { return RunPhotoImport(photoimport::kReadAdd, project, log); }},
        {"photo import, replace",
         [&](QStringList& log) { return RunPhotoImport(photoimport::kReadReplace, project, log); }},
        {"deliverable import into the folder",
         [&](QStringList& log) {
             auto x = Driver(medium, project);
             const bool ok = x->ImportXML();
             log = ImportTest::Findings(*x);
             return ok;
         }},
    };
    const QString dead = project + QStringLiteral("/.~tmimp-999999999");
    for (const auto& import : imports) {
        for (const char* database : kDatabases) {
            for (const char* suffix : kNeighbours) {
                SCOPED_TRACE(std::string(import.name) + ", " + database + suffix);
                QDir(project).removeRecursively();
                MakeProject(project);
                WriteFile(dead + QStringLiteral("/PHOTO/PIC/P0000009.JPG"), "kept");
                WriteFile(dead + QStringLiteral("/.~moves"), "#commit\t1\t/photo.dt\tid-7\n/PHOTO/PIC/P0000009.JPG\t/PHOTO/PIC/P0000009.JPG\n");
                const ProjectState before = State(project, true);
                const QString fifo = project + QLatin1Char('/') + QLatin1String(database) + QLatin1String(suffix);
                ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

                const std::optional<QByteArray> told = RunInBoundedChild([&] {
                    QStringList log;
                    const bool ok = import.run(log);
                    return QByteArray(ok ? "ok\n" : "failed\n") + log.join(QLatin1Char('\n')).toUtf8();
                });
                if (!told) {
                    ADD_FAILURE() << "the import waited on the FIFO";
                    continue;
                }
                const QStringList lines = QString::fromUtf8(*told).split(QLatin1Char('\n'));
                EXPECT_EQ(lines.value(0), QStringLiteral("failed"));
                EXPECT_EQ(lines.mid(1).filter(QStringLiteral("'%1' は通常のファイルではないため、読み込みを中止しました。").arg(fifo)).size(), 1)
                    << told->toStdString();
                EXPECT_TRUE(IsFifo(fifo));
                // Read with the FIFO gone, as the user would once told.
                QFile::remove(fifo);
                EXPECT_EQ(State(project, true), before) << Describe(before, State(project, true)).toStdString();
            }
        }
    }
    // A commit over the project's databases killed at its commit point, its
    // hot journals made to name a file of the user's elsewhere as their
    // super-journal: each import stops as it opens the project's database,
    // names the journal, and the user's file is left byte for byte.
    const QString users = root.path() + QStringLiteral("/users.txt");
    for (const auto& import : imports) {
        SCOPED_TRACE(std::string(import.name) + ", a hot journal naming a file elsewhere");
        QDir(project).removeRecursively();
        MakeProject(project);
        WriteFile(users, "the user's own file");
        ASSERT_TRUE(KillAtCommitPoint(project + QStringLiteral("/index.dt"), project + QStringLiteral("/photo.dt"),
                                      "CREATE TABLE main.x (v INTEGER); CREATE TABLE b.x (v INTEGER)"));
        for (const char* database : kDatabases)
            ASSERT_TRUE(NameSuperJournalIn(project + QLatin1Char('/') + QLatin1String(database) + QLatin1String("-journal"),
                                           QFile::encodeName(users)));
        const std::optional<QByteArray> told = RunInBoundedChild([&] {
            QStringList log;
            const bool ok = import.run(log);
            return QByteArray(ok ? "ok\n" : "failed\n") + log.join(QLatin1Char('\n')).toUtf8();
        });
        ASSERT_TRUE(told) << "the import waited";
        const QStringList lines = QString::fromUtf8(*told).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.value(0), QStringLiteral("failed"));
        // The deliverable import of this medium stops at its missing meeting
        // file before it opens a database.
        const int named = std::string(import.name).starts_with("deliverable") ? 0 : 1;
        EXPECT_EQ(lines.mid(1).filter(QStringLiteral("がデータベースのファイルではない '%1' を指しているため、データベースを開けませんでした。").arg(users)).size(), named)
            << told->toStdString();
        EXPECT_EQ(ReadFile(users), QByteArray("the user's own file"));
    }
}

// The clearing removes the engine's super-journals no journal names any
// more from the project folder, by the engine's own naming of them: a file
// of the user's that only carries part of that name stays.
TEST_F(DatabaseNeighbours, TheClearingRemovesOnlyTheEnginesOwnSuperJournals)
{
    const struct {
        const char* name;
        bool removed;
    } rows[] = {
        {"index.dt-mj0123459AB", true},
        {"photo.dt-mjABCDEF9F0", true},
        {"index.dt-mj-notes.txt", false},
        {"index.dt-mj0123458AB", false},
        {"notes.dt-mj0123459AB", false},
        {"index.dt-mj0123459ab", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(project).removeRecursively();
        MakeProject(project);
        const QString file = project + QLatin1Char('/') + QLatin1String(row.name);
        WriteFile(file, "the user's own notes");

        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
        EXPECT_EQ(QFileInfo::exists(file), !row.removed);
        if (!row.removed) {
            EXPECT_EQ(ReadFile(file), QByteArray("the user's own notes"));
        }
    }
}

} // namespace
} // namespace ob::test
