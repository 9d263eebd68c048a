// A run's pictures are moved, and its folder removed, only through the run
// folder and its sub-folders opened without following a link: a link
// planted at a dead run's PHOTO, PIC or databases, or swapped in for a
// live run's folder while it goes, never carries a file from outside into
// the project, never has one removed and never has an outside database
// opened. The project's own PHOTO or PIC that is a link takes no copy from
// either add, told once.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "sql/Sqlite.h"
#include "staging/DataIdentity.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedProject.h"
#include "staging/StagingFolders.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ob::test {
namespace {

QString ForeignText(const QString& path)
{
    return QStringLiteral("'%1' は読み込みが作るフォルダやファイルではないため、そのまま残しました。").arg(path);
}

QString NotAFolder(const QString& path)
{
    return QStringLiteral("'%1' はフォルダではなくリンクなどのため、写真のファイルをそこへ移しませんでした。").arg(path);
}

class RunFolderLinks : public PhotoImportTest {
protected:
    void SetUp() override
    {
        PhotoImportTest::SetUp();
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
        project = root.path() + QStringLiteral("/project");
        outside = root.path() + QStringLiteral("/outside");
    }
    void TearDown() override
    {
        import::SetMarkWrittenSeam({});
        qputenv("XDG_DATA_HOME", savedData);
        PhotoImportTest::TearDown();
    }

    void Reset()
    {
        for (const char* folder : {"/project", "/outside", "/away", "/data", "/new"}) {
            const QString path = root.path() + QLatin1String(folder);
            if (QFileInfo(path).isSymLink())
                QFile::remove(path);
            QDir(path).removeRecursively();
        }
    }

    // The user's own folder outside the project: pictures under the names
    // a run notes, a database, and some other files.
    void MakeOutside()
    {
        for (const char* name : {"P0000001.JPG", "P0000002.JPG", "P0000003.JPG", "IMG1.JPG", "notes.txt"})
            WriteFile(outside + QStringLiteral("/photodir/") + QLatin1String(name), QByteArray("outside ") + name);
        for (const char* name : {"PHOTO/PIC/P0000001.JPG", "PHOTO/PIC/P0000002.JPG", "index.dt", "photo.dt", ".~moves"})
            WriteFile(outside + QStringLiteral("/runlike/") + QLatin1String(name), QByteArray("outside ") + name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(outside + QStringLiteral("/fifo")).constData(), 0600), 0);
    }

    QString project, outside;
    QByteArray savedData;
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
        EXPECT_EQ(findings, QStringList{ForeignText(staging + QLatin1Char('/') + QLatin1String(c.at))});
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
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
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
    const QString gxd = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
    const QString fresh = root.path() + QStringLiteral("/new");
    const struct {
        const char* name;
        QString save; // where the run folder stands
        std::function<bool(QStringList&)> run;
        QStringList pictures; // what the save folder's PHOTO/PIC holds afterwards
    } cases[] = {
        {"photo program, add", project,
         [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log); },
         {QStringLiteral("P0000001.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")}},
        {"photo program, replace", project,
         [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Replace, log); },
         {QStringLiteral("P0000001.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")}},
        {"photo import, add", project,
         [&](QStringList& log) {
             auto x = PhotoDriver(photoimport::kReadAdd, project);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             return ok;
         },
         {QStringLiteral("P0000001.JPG=deliv 1"), QStringLiteral("P0000002.JPG=deliv 2")}},
        {"photo import, replace", project,
         [&](QStringList& log) {
             auto x = PhotoDriver(photoimport::kReadReplace, project);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             return ok;
         },
         {QStringLiteral("P0000001.JPG=deliv 1"), QStringLiteral("P0000002.JPG=deliv 2")}},
        {"deliverable import", fresh,
         [&](QStringList& log) {
             const QString medium = root.path() + QStringLiteral("/cd");
             Write(medium + QStringLiteral("/INDEX_C.XML"),
                   Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
             Write(medium + QStringLiteral("/MEET/MEET.XML"),
                   Xml(QStringLiteral("meetdata"), QStringLiteral("03"),
                       QStringLiteral("<打合せ簿情報><打合せ簿名称>m</打合せ簿名称><オリジナルファイル情報><打合せ簿オリジナルファイル名>1.doc"
                                      "</打合せ簿オリジナルファイル名></オリジナルファイル情報></打合せ簿情報>")));
             WriteBytes(medium + QStringLiteral("/MEET/ORG/1.doc"), "meeting");
             question->answers.clear();
             for (int i = 0; i < 5; ++i)
                 question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
             auto x = Driver(medium, fresh);
             const bool ok = x->ImportXML();
             log = QStringList{Report(*x)};
             return ok;
         },
         {}},
        {"photo import, new project", fresh,
         [&](QStringList& log) {
             auto x = PhotoDriver(photoimport::kReadNew, fresh);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             return ok;
         },
         {QStringLiteral("P0000001.JPG=deliv 1"), QStringLiteral("P0000002.JPG=deliv 2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeProject(project);
        MakeOutside();
        WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
        WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
        WriteSource(QStringLiteral("PIC/IMG2.JPG"), "deliv 2");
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
        QStringList pictures;
        for (const QString& entry : ExactTree(c.save + QStringLiteral("/PHOTO/PIC")))
            pictures << entry;
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_TRUE(QFileInfo(c.save + QStringLiteral("/index.dt")).isFile());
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
         [&](QStringList& log) {
             auto x = PhotoDriver(photoimport::kReadAdd, project);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             return ok;
         }},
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
