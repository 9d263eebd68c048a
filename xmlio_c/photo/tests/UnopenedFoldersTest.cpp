// A folder of a run that cannot be opened, that is gone or that is a link
// is never taken for one that holds nothing: whichever step meets it (the
// adds' moves after their commit, the clearing of a kept folder, a
// replace's swap, a new project's move, the removal of a run folder, the
// voids a commit writes) stops, keeps the run folder and its note, and
// tells the user, and the next opening of the project finishes what waits.
// The same for the process out of file descriptors at each of those steps,
// and for a project on a read-only disk.
#include "PhotoProgramImport.h"
#include "RunFolderTestSupport.h"
#include "sql/Sqlite.h"
#include "staging/DataIdentity.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunTargets.h"
#include "staging/StagedProject.h"
#include "staging/StagingFolders.h"
#include "ChildEnd.h"
#include "ShortBusyWait.h"

#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ob::test {
namespace {

QString KeptText(const QString& staging)
{
    return QStringLiteral("読み込んだ写真のファイルを写真フォルダへ移せませんでした。作業フォルダ '%1' に残っています。").arg(staging);
}

QString GoneText(const QString& path)
{
    return QStringLiteral("'%1' がなくなっているため、写真データの行が指すファイルを写真フォルダへ移せませんでした。").arg(path);
}

QString OutOfDescriptorsText(const QString& path)
{
    return QStringLiteral("'%1' を開けませんでした。同時に開いているファイルが多すぎます。").arg(path);
}

QString LeftText(const QString& staging)
{
    return QStringLiteral("作業フォルダ '%1' を削除できませんでした。そのまま残っています。").arg(staging);
}

class UnopenedFolders : public RunFolderTest {
protected:
    void SetUp() override
    {
        RunFolderTest::SetUp();
        gxd = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
        WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
        WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
        WriteSource(QStringLiteral("PIC/IMG2.JPG"), "deliv 2");
    }
    void TearDown() override
    {
        owner.onStatus = {};
        photoOwner.onStatus = {};
        RunFolderTest::TearDown();
    }

    void Reset()
    {
        RemoveRowFolders();
        MakeProject(project);
        WriteFile(outside + QStringLiteral("/PIC/P0000001.JPG"), "outside 1");
        WriteFile(outside + QStringLiteral("/P0000002.JPG"), "outside 2");
    }

    // The two adds, each with the photos it brings.
    struct Add {
        const char* name;
        std::function<bool(QStringList&)> run;
        QStringList pictures; // PHOTO/PIC of the project once its copies are in
    };
    std::vector<Add> Adds()
    {
        return {
            {"photo program's add",
             [this](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log, owner); },
             {QStringLiteral("P0000001.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")}},
            {"photo import's add",
             [this](QStringList& log) { return RunPhotoImport(photoimport::kReadAdd, project, log); },
             {QStringLiteral("P0000001.JPG=deliv 1"), QStringLiteral("P0000002.JPG=deliv 2")}},
        };
    }

    // The run folder the last run left in the project, if any.
    QString RunFolder() const
    {
        const QStringList names = QDir(project).entryList({QStringLiteral(".~tmimp-*")}, QDir::Dirs | QDir::Hidden);
        return names.size() == 1 ? project + QLatin1Char('/') + names.first() : QString();
    }
    QStringList Pictures() const { return ExactTree(project + QStringLiteral("/PHOTO/PIC")); }
    QStringList PhotoRows() const
    {
        return Column(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID"));
    }

    // Acts once at the status whose second line is text, of either owner.
    void AtStatus(const QString& text, const std::function<void()>& act)
    {
        auto once = [text, act, done = std::make_shared<bool>(false)](const QString& shown) {
            if (!*done && shown == text) {
                *done = true;
                act();
            }
        };
        owner.onStatus = once;
        photoOwner.onStatus = once;
    }

    QString gxd;
};

// The run's PHOTO or PHOTO/PIC swapped for a link or renamed away once the
// add has noted its copies, so after its commit: neither add reports
// success, the run folder keeps its note, nothing outside moves in; the
// folder put back, the next opening finishes the moves.
TEST_F(UnopenedFolders, AnAddWhoseRunPhotoIsGoneAfterItsNoteKeepsItsFolderUntilTheNextOpening)
{
    for (const Add& add : Adds()) {
        for (const char* at : {"PHOTO", "PHOTO/PIC"}) {
            for (const bool link : {true, false}) {
                SCOPED_TRACE(std::string(add.name) + ", " + at + (link ? ", swapped for a link" : ", renamed away"));
                Reset();
                QString staging;
                import::SetMarkWrittenSeam([&](const QString& folder, const QString& name) {
                    if (!staging.isEmpty() || name != import::kPendingMoves || !folder.startsWith(project + QStringLiteral("/.~tmimp-")))
                        return;
                    staging = folder;
                    const QString path = folder + QLatin1Char('/') + QLatin1String(at);
                    ASSERT_TRUE(QDir().rename(path, away));
                    if (link) {
                        ASSERT_TRUE(QFile::link(outside, path));
                    }
                });
                const QStringList before = ExactTree(outside);
                QStringList log;
                EXPECT_FALSE(add.run(log));
                import::SetMarkWrittenSeam({});
                ASSERT_FALSE(staging.isEmpty());
                const QString path = staging + QLatin1Char('/') + QLatin1String(at);
                EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("移せませんでした|そのまま残しました"))),
                          (QStringList{link ? ForeignEntryText(path) : GoneText(path), KeptText(staging)}))
                    << log.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(ExactTree(outside), before);
                // Each add took its copies' names in the project before its
                // commit: they hold the copies already.
                EXPECT_EQ(Pictures(), add.pictures);
                EXPECT_EQ(PhotoRows(), (QStringList{QStringLiteral("P0000001.JPG"), QStringLiteral("P0000002.JPG")}));
                EXPECT_EQ(RunFolder(), staging);
                EXPECT_TRUE(QFileInfo(staging + QStringLiteral("/.~moves")).isFile());

                // The user puts the folder back; the next opening moves the copies in.
                if (link) {
                    ASSERT_TRUE(QFile::remove(path));
                }
                ASSERT_TRUE(QDir().rename(away, path));
                EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
                EXPECT_EQ(Pictures(), add.pictures);
                EXPECT_EQ(RunFolder(), QString());
                EXPECT_EQ(ExactTree(outside), before);
            }
        }
    }
}

// The process out of file descriptors at a step of a run, from a status it
// shows or a step it begins: what the rows committed stays where it waits,
// the user is told why, and the next opening, with descriptors again,
// finishes it. A new project's move out of them while it merges one folder
// into the save folder's own moves nothing in that is not whole.
TEST_F(UnopenedFolders, OutOfDescriptorsAtEachStepLosesNothingAndTheNextOpeningFinishes)
{
    const QString moving = QStringLiteral("写真のファイルを写真フォルダへ移しています...");
    std::optional<OutOfDescriptors> starved;
    auto atStep = [&](import::RunStep at) {
        import::SetRunStepSeam([&starved, at](import::RunStep step, const QString&) {
            if (step == at && !starved)
                starved.emplace();
        });
    };
    const QString fresh = root.path() + QStringLiteral("/new");
    const QString medium = root.path() + QStringLiteral("/cd");
    WriteOneMeetingMedium(medium);
    const QStringList oldPictures = {QStringLiteral("OLD.JPG=old")};
    const struct {
        const char* name;
        std::function<void()> arrange;           // the starving, at its step
        std::function<bool(QStringList&)> run;
        bool succeeds;
        std::function<QStringList(const QString& staging)> told; // lines of the log that tell the step
        QString opened;                                          // the folder the next opening clears
        std::function<void()> finished;                          // what stands once it did
    } cases[] = {
        {"photo program's add, at its move",
         [&] { AtStatus(moving, [&] { starved.emplace(); }); },
         [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log, owner); }, false,
         [&](const QString& staging) { return QStringList{OutOfDescriptorsText(staging + QStringLiteral("/PHOTO/PIC")), KeptText(staging)}; },
         project, [&] { EXPECT_EQ(Pictures(), (oldPictures + QStringList{QStringLiteral("P0000001.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")})); }},
        {"photo import's add, at its move",
         [&] { AtStatus(moving, [&] { starved.emplace(); }); },
         [&](QStringList& log) { return RunPhotoImport(photoimport::kReadAdd, project, log); },
         false,
         [&](const QString& staging) { return QStringList{OutOfDescriptorsText(staging + QStringLiteral("/PHOTO/PIC")), KeptText(staging)}; },
         project, [&] { EXPECT_EQ(Pictures(), (oldPictures + QStringList{QStringLiteral("P0000001.JPG=deliv 1"), QStringLiteral("P0000002.JPG=deliv 2")})); }},
        {"the deliverable import, while it merges MEET into the save folder's own",
         [&] {
             WriteFile(fresh + QStringLiteral("/MEET/mine.txt"), "mine");
             question->answers.clear();
             for (int i = 0; i < 5; ++i)
                 question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
             // Out of them for that one folder only, as a leak elsewhere
             // that ends.
             owner.onStatus = [&](const QString& shown) {
                 if (shown == QStringLiteral("'MEET' を保存先フォルダへ移しています..."))
                     starved.emplace();
                 else if (starved && shown.endsWith(QStringLiteral("を保存先フォルダへ移しています...")))
                     starved.reset();
             };
         },
         [&](QStringList& log) {
             auto x = Driver(medium, fresh);
             const bool ok = x->ImportXML();
             log = ImportTest::Findings(*x);
             return ok;
         },
         false,
         [&](const QString& staging) {
             return QStringList{QStringLiteral("'%1/MEET' を保存先フォルダへ移せませんでした。同時に開いているファイルが多すぎます。").arg(staging)};
         },
         fresh,
         [&] {
             EXPECT_TRUE(QFileInfo(fresh + QStringLiteral("/index.dt")).isFile());
             EXPECT_EQ(ReadFile(fresh + QStringLiteral("/MEET/ORG/1.doc")), QByteArray("meeting"));
             EXPECT_EQ(ReadFile(fresh + QStringLiteral("/MEET/mine.txt")), QByteArray("mine"));
         }},
        {"the deliverable import, before its move begins",
         [&] {
             WriteFile(fresh + QStringLiteral("/MEET/mine.txt"), "mine");
             question->answers.clear();
             for (int i = 0; i < 5; ++i)
                 question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
             owner.onStatus = [&](const QString& shown) {
                 if (shown == QStringLiteral("終了処理中です...") && !starved)
                     starved.emplace();
             };
         },
         [&](QStringList& log) {
             auto x = Driver(medium, fresh);
             const bool ok = x->ImportXML();
             log = ImportTest::Findings(*x);
             return ok;
         },
         false,
         [&](const QString& staging) { return QStringList{OutOfDescriptorsText(staging)}; },
         fresh,
         [&] {
             // Nothing had moved: the save folder is as it was.
             EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/index.dt")));
             EXPECT_EQ(ExactTree(fresh), (QStringList{QStringLiteral("MEET/"), QStringLiteral("MEET/mine.txt=mine")}));
         }},
        {"photo program's replace, at its swap",
         [&] { atStep(import::RunStep::Swap); },
         [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Replace, log, owner); }, false,
         [&](const QString& staging) {
             return QStringList{OutOfDescriptorsText(staging), QStringLiteral("読み込んだデータを工事フォルダへ移せませんでした。"), LeftText(staging)};
         },
         project, [&] { EXPECT_EQ(Pictures(), oldPictures); }},
        {"photo import's replace, at its swap",
         [&] { atStep(import::RunStep::Swap); },
         [&](QStringList& log) { return RunPhotoImport(photoimport::kReadReplace, project, log); },
         false,
         [&](const QString& staging) {
             return QStringList{OutOfDescriptorsText(staging), QStringLiteral("読み込んだ写真データを入れ替えられませんでした。写真データは元のままです。"),
                                LeftText(staging)};
         },
         project, [&] { EXPECT_EQ(Pictures(), oldPictures); }},
        {"photo program's add, at the removal of its folder",
         [&] { atStep(import::RunStep::Removal); },
         [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log, owner); }, true,
         [&](const QString& staging) { return QStringList{LeftText(staging)}; }, project,
         [&] { EXPECT_EQ(Pictures(), (oldPictures + QStringList{QStringLiteral("P0000001.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        QDir(fresh).removeRecursively();
        WriteFile(project + QStringLiteral("/PHOTO/PIC/OLD.JPG"), "old");
        c.arrange();
        QStringList log;
        const bool ok = c.run(log);
        starved.reset();
        import::SetRunStepSeam({});
        owner.onStatus = {};
        photoOwner.onStatus = {};
        EXPECT_EQ(ok, c.succeeds) << log.join(QLatin1Char('\n')).toStdString();
        const QStringList left = QDir(c.opened).entryList({QStringLiteral(".~tmimp-*")}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(left.size(), 1) << log.join(QLatin1Char('\n')).toStdString();
        const QString staging = c.opened + QLatin1Char('/') + left.first();
        for (const QString& line : c.told(staging))
            EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << log.join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(ClearStaleStagingFolders(c.opened), QStringList());
        EXPECT_EQ(QDir(c.opened).entryList({QStringLiteral(".~tmimp-*")}, QDir::Dirs | QDir::Hidden), QStringList());
        c.finished();
    }
}

// A kept add's folder the clearing cannot list or open (out of descriptors
// at the project's opening) is neither finished nor removed, and said; the
// next opening moves its copies in.
TEST_F(UnopenedFolders, AClearingOutOfDescriptorsKeepsTheKeptFolderAndSaysSo)
{
    for (const Add& add : Adds()) {
        SCOPED_TRACE(add.name);
        Reset();
        QStringList log;
        {
            const PicFolderBlockedAfterTheNote blocked(project);
            ASSERT_FALSE(add.run(log));
        }
        const QString staging = RunFolder();
        ASSERT_FALSE(staging.isEmpty());
        QFile::remove(project + QStringLiteral("/PHOTO/PIC"));
        QDir().mkpath(project + QStringLiteral("/PHOTO/PIC"));
        QStringList findings;
        {
            const OutOfDescriptors starved;
            findings = ClearStaleStagingFolders(project);
        }
        EXPECT_EQ(findings, QStringList{OutOfDescriptorsText(project)});
        EXPECT_TRUE(QFileInfo(staging + QStringLiteral("/.~moves")).isFile());
        EXPECT_EQ(Pictures(), QStringList());

        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
        EXPECT_EQ(Pictures(), add.pictures);
        EXPECT_EQ(RunFolder(), QString());
    }
}

// A commit's token is written only once every run folder whose mark waits
// for that very token has its void: a project folder that cannot be listed
// then (out of descriptors) may hold such a mark, so the commit gets no
// token and says why; with descriptors again it voids the dead run's note.
TEST_F(UnopenedFolders, ACommitThatCannotListItsRunFoldersGetsNoToken)
{
    Reset();
    const QString photoDt = project + QStringLiteral("/photo.dt");
    const QString dead = project + QStringLiteral("/.~tmimp-999999999");
    QByteArray data;
    {
        sql::Database db;
        db.open(photoDt);
        import::EnsureDataIdentity(db, QStringLiteral("main"));
        data = import::DataIdentity(db, QStringLiteral("main"));
    }
    // A run that died before its commit noted token 1, the one the next
    // commit writes.
    WriteFile(dead + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "dead copy");
    WriteFile(dead + QStringLiteral("/.~moves"), "#commit\t1\t/photo.dt\t" + data + "\n/PHOTO/PIC/P0000002.JPG\t/PHOTO/PIC/P0000002.JPG\n");
    for (const bool starved : {true, false}) {
        SCOPED_TRACE(starved ? "out of descriptors" : "with descriptors");
        sql::Database db;
        db.open(photoDt);
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        db.exec(QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, Namae) VALUES (9, 'x')"));
        QString why;
        import::CommitToken token;
        {
            std::optional<OutOfDescriptors> none;
            if (starved)
                none.emplace();
            token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"), &why);
        }
        db.exec(QStringLiteral("ROLLBACK"));
        if (starved) {
            EXPECT_EQ(token.token, 0);
            EXPECT_EQ(why, OutOfDescriptorsText(project));
            EXPECT_FALSE(QFileInfo::exists(dead + QStringLiteral("/.~void")));
        } else {
            EXPECT_EQ(token.token, 1) << why.toStdString();
            EXPECT_EQ(ReadFile(dead + QStringLiteral("/.~void")), "1\t/photo.dt\t" + data + '\n');
        }
    }
}

// A dead add's folder whose note is committed, with the PHOTO or PHOTO/PIC
// its copies wait in gone: the rows name pictures that are not in the
// project, so the folder stays with a sentence instead of going, and the
// folder put back finishes at the next opening. A folder gone after its
// copies moved in (a run killed while it removed its folder) goes.
TEST_F(UnopenedFolders, AKeptFolderWhoseNotedPhotoIsGoneIsToldAndKept)
{
    const QString staging = project + QStringLiteral("/.~tmimp-999999999");
    const struct {
        const char* name;
        const char* gone;   // below staging
        bool movedIn;       // the copy stands in the project already
        bool told;
    } cases[] = {
        {"PHOTO gone", "PHOTO", false, true},
        {"PHOTO/PIC gone", "PHOTO/PIC", false, true},
        {"PHOTO gone after the copy moved in", "PHOTO", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const QString photoDt = project + QStringLiteral("/photo.dt");
        {
            sql::Database db;
            db.open(photoDt);
            import::EnsureDataIdentity(db, QStringLiteral("main"));
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
            ASSERT_NE(token.token, 0);
            WriteFile(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "copy");
            ASSERT_TRUE(import::NotePendingMoves(staging, token, {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"),
                                                                  QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
            db.exec(QStringLiteral("COMMIT"));
        }
        const QString gone = staging + QLatin1Char('/') + QLatin1String(c.gone);
        if (c.movedIn) {
            ASSERT_TRUE(QFile::rename(staging + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")));
        }
        ASSERT_TRUE(QDir().rename(gone, away));

        const QStringList findings = ClearStaleStagingFolders(project);
        if (!c.told) {
            EXPECT_EQ(findings, QStringList());
            EXPECT_FALSE(QFileInfo::exists(staging));
            EXPECT_EQ(Pictures(), QStringList{QStringLiteral("P0000002.JPG=copy")});
            continue;
        }
        EXPECT_EQ(findings, QStringList{GoneText(gone)});
        EXPECT_TRUE(QFileInfo(staging + QStringLiteral("/.~moves")).isFile());
        EXPECT_EQ(ClearStaleStagingFolders(project), findings); // told at each opening while it waits
        ASSERT_TRUE(QDir().rename(away, gone));
        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
        EXPECT_EQ(Pictures(), QStringList{QStringLiteral("P0000002.JPG=copy")});
        EXPECT_FALSE(QFileInfo::exists(staging));
    }
}

// A project on a read-only disk with two kept adds' folders: its opening
// moves and removes nothing, and says so once. The disk is a read-only
// bind mount of the project, in a child with a mount namespace of its own.
TEST_F(UnopenedFolders, AProjectOnAReadOnlyDiskTellsItsKeptFoldersOnce)
{
    Reset();
    const QString photoDt = project + QStringLiteral("/photo.dt");
    const QStringList folders = {project + QStringLiteral("/.~tmimp-999999998"), project + QStringLiteral("/.~tmimp-999999999")};
    for (int i = 0; i < 2; ++i) {
        sql::Database db;
        db.open(photoDt);
        import::EnsureDataIdentity(db, QStringLiteral("main"));
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
        ASSERT_NE(token.token, 0);
        const QString name = QStringLiteral("P000000%1.JPG").arg(i + 1);
        WriteFile(folders.at(i) + QStringLiteral("/PHOTO/PIC/") + name, "copy");
        ASSERT_TRUE(import::NotePendingMoves(folders.at(i), token, {{QStringLiteral("/PHOTO/PIC/") + name, QStringLiteral("/PHOTO/PIC/") + name}}));
        db.exec(QStringLiteral("COMMIT"));
    }
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const QByteArray native = QFile::encodeName(project);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        auto say = [&](const QByteArray& text) {
            (void)!::write(pipe[1], text.constData(), size_t(text.size()));
            ob::test::EndChild(0);
        };
        if (::unshare(CLONE_NEWNS) != 0) {
            // Not allowed to make one: as a user of a namespace of one's own.
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                say("skip: no mount namespace");
            WriteFile(QStringLiteral("/proc/self/setgroups"), "deny");
            WriteFile(QStringLiteral("/proc/self/uid_map"), "0 " + QByteArray::number(uid) + " 1");
            WriteFile(QStringLiteral("/proc/self/gid_map"), "0 " + QByteArray::number(gid) + " 1");
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            say("skip: no read-only bind mount");
        say(ClearStaleStagingFolders(project).join(QLatin1Char('\n')).toUtf8());
    }
    ::close(pipe[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, int(n));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    if (said.startsWith("skip: "))
        GTEST_SKIP() << said.toStdString();
    EXPECT_EQ(QString::fromUtf8(said),
              QStringLiteral("フォルダ '%1' は読み取り専用のため、読み込みが残した作業フォルダ 2 個を片付けられませんでした。"
                             "書き込めるようにして開き直すと、残っている写真やデータを移します。")
                  .arg(project));
    EXPECT_TRUE(QFileInfo(folders.at(0) + QStringLiteral("/.~moves")).isFile());
    EXPECT_TRUE(QFileInfo(folders.at(1) + QStringLiteral("/.~moves")).isFile());

    // Writable again, the opening moves both copies in.
    EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
    EXPECT_EQ(Pictures(), (QStringList{QStringLiteral("P0000001.JPG=copy"), QStringLiteral("P0000002.JPG=copy")}));
}

// Another program holds a writer's lock on the project's photo.dt: both
// replaces stop with the sentence an add gives, and the project is as it
// was, since that program's commit would land in the data sent to the trash.
// Data without an identity meets the lock at the replace's first write (its
// identity), data with one at the swap.
TEST_F(UnopenedFolders, BothReplacesStopWhileAnotherProgramWritesThePhotoData)
{
    // Another program holds a lock through the whole run: the run's wait
    // for it can only end in the refusal, so it is kept short.
    const ob::test::ShortBusyWait shortWait;
    const QString inUse = QStringLiteral("プロジェクトは他のプログラムが使用中のため、写真の読み込みを中止しました。");
    const struct {
        const char* name;
        std::function<bool(QStringList&, QString&)> replace; // the log, and the failure the run reports
    } cases[] = {
        {"photo program's replace",
         [&](QStringList& log, QString& failure) {
             const bool ok = RunProgramInto(project, gxd, photo::PhotoImportOption::Replace, log, owner);
             failure = log.isEmpty() ? QString() : log.last();
             return ok;
         }},
        {"photo import's replace",
         [&](QStringList& log, QString& failure) {
             auto x = PhotoDriver(photoimport::kReadReplace, project);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             failure = x->Result().FailureText;
             return ok;
         }},
    };
    for (const auto& c : cases) {
        for (const bool identified : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (identified ? ", data with an identity" : ", data without one"));
            Reset();
            WriteFile(project + QStringLiteral("/PHOTO/PIC/OLD.JPG"), "old");
            if (identified) {
                sql::Database data;
                data.open(project + QStringLiteral("/photo.dt"));
                import::EnsureDataIdentity(data, QStringLiteral("main"));
            }
            const ProjectState before = State(project);
            QStringList log;
            QString failure;
            {
                sql::Database other;
                other.open(project + QStringLiteral("/photo.dt"));
                other.exec(QStringLiteral("BEGIN IMMEDIATE"));
                EXPECT_FALSE(c.replace(log, failure));
                other.exec(QStringLiteral("ROLLBACK"));
            }
            EXPECT_EQ(log, QStringList{inUse});
            EXPECT_EQ(failure, inUse);
            EXPECT_TRUE(before == State(project)) << Describe(before, State(project)).toStdString();
            EXPECT_EQ(RunFolder(), QString());
        }
    }
}

// The staged PHOTO of a replace renamed away or swapped for a link once its
// swap is marked: the swap never takes the project's old PHOTO for the new
// one in place, so the project keeps its old photo data whole.
TEST_F(UnopenedFolders, AReplaceWhoseStagedPhotoIsGoneAtItsSwapKeepsTheOldData)
{
    const struct {
        const char* name;
        std::function<bool(QStringList&)> replace;
    } cases[] = {
        {"photo program's replace",
         [&](QStringList& log) { return RunProgramInto(project, gxd, photo::PhotoImportOption::Replace, log, owner); }},
        {"photo import's replace",
         [&](QStringList& log) { return RunPhotoImport(photoimport::kReadReplace, project, log); }},
    };
    for (const auto& c : cases) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (link ? ", swapped for a link" : ", renamed away"));
            Reset();
            WriteFile(project + QStringLiteral("/PHOTO/PIC/OLD.JPG"), "old");
            const ProjectState before = State(project);
            bool done = false;
            import::SetMarkWrittenSeam([&](const QString& folder, const QString& name) {
                if (done || name != import::kSwapMark || !folder.startsWith(project + QStringLiteral("/.~tmimp-")))
                    return;
                done = true;
                ASSERT_TRUE(QDir().rename(folder + QStringLiteral("/PHOTO"), away));
                if (link) {
                    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/PHOTO")));
                }
            });
            QStringList log;
            EXPECT_FALSE(c.replace(log)) << log.join(QLatin1Char('\n')).toStdString();
            import::SetMarkWrittenSeam({});
            EXPECT_TRUE(done);
            EXPECT_TRUE(before == State(project)) << Describe(before, State(project)).toStdString();
            EXPECT_EQ(Pictures(), QStringList{QStringLiteral("OLD.JPG=old")});
            EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
            EXPECT_TRUE(before == State(project)) << Describe(before, State(project)).toStdString();
        }
    }
}

// A copy whose place in the project is taken after the add chose its name
// (another program wrote a file there, over the file the add took the name
// with where it takes one): the add that moves it and the clearing that
// finishes a kept folder say it the same one way.
TEST_F(UnopenedFolders, ACopyThatCannotMoveInIsToldOneWayWhoeverMovesIt)
{
    const QString taken = project + QStringLiteral("/PHOTO/PIC/P0000001.JPG");
    for (const Add& add : Adds()) {
        SCOPED_TRACE(add.name);
        Reset();
        bool written = false;
        import::SetMarkWrittenSeam([&](const QString& folder, const QString& name) {
            if (written || name != import::kPendingMoves || !folder.startsWith(project + QStringLiteral("/.~tmimp-")))
                return;
            written = true;
            QFile::remove(taken);
            WriteFile(taken, "another program's");
        });
        QStringList log;
        EXPECT_FALSE(add.run(log));
        import::SetMarkWrittenSeam({});
        const QString staging = RunFolder();
        ASSERT_FALSE(staging.isEmpty());
        const QString sentence = QStringLiteral("ファイル '%1/PHOTO/PIC/P0000001.JPG' を '%2' へ移せませんでした。同じ名前のファイルまたはフォルダがあります。")
                                     .arg(staging, taken);
        EXPECT_EQ(log.filter(QStringLiteral("移せませんでした")), (QStringList{sentence, KeptText(staging)}));
        // The next opening finds the place still taken and says it alike.
        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList{sentence});
        EXPECT_EQ(ReadFile(taken), QByteArray("another program's"));
        EXPECT_EQ(Pictures().size(), 2);
    }
}

// The photo program's add whose picture copy cannot be written, because
// the run's PHOTO was taken away at the first copy or something no run makes
// stands where its PIC goes: the copy's sentence gives the reason of what
// failed, not a missing source (the source stands), and the add commits no
// row that would name a copy it does not hold. The run writes into the PHOTO
// it made and holds: once that is gone, whatever stands under its name now,
// the copy's folder is not found, and the run says its folder was moved.
TEST_F(UnopenedFolders, APictureCopyWhoseTargetCannotBeWrittenSaysWhyAndCommitsNothing)
{
    const QString source = root.path() + QStringLiteral("/gx/PHOTO/PIC/P0000001.JPG");
    enum class Planted { PhotoLink, PhotoFile, PicLink, PicFile };
    const struct {
        const char* name;
        Planted planted;
        QString reason;
        bool displaced; // the run's PHOTO went away
    } cases[] = {
        {"PHOTO a link to nothing", Planted::PhotoLink, QStringLiteral("コピー先のフォルダが見つかりません。"), true},
        {"PHOTO a file", Planted::PhotoFile, QStringLiteral("コピー先のフォルダが見つかりません。"), true},
        // The kernel refuses a link opened as a folder without following it
        // as no folder.
        {"PIC a link to nothing", Planted::PicLink, QStringLiteral("フォルダがあるべき所にフォルダ以外のものがあります。"), false},
        {"PIC a file", Planted::PicFile, QStringLiteral("フォルダがあるべき所にフォルダ以外のものがあります。"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        QString photo;
        AtStatus(QStringLiteral("'P0000001.JPG' をコピーしています"), [&] {
            photo = RunFolder() + QStringLiteral("/PHOTO");
            switch (c.planted) {
            case Planted::PhotoLink:
            case Planted::PhotoFile:
                ASSERT_TRUE(QDir(photo).removeRecursively());
                if (c.planted == Planted::PhotoFile)
                    WriteFile(photo, "in the way");
                else
                    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/none"), photo));
                break;
            case Planted::PicLink:
                ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/none"), photo + QStringLiteral("/PIC")));
                break;
            case Planted::PicFile:
                WriteFile(photo + QStringLiteral("/PIC"), "in the way");
                break;
            }
        });
        QStringList log;
        EXPECT_FALSE(RunProgramInto(project, gxd, photo::PhotoImportOption::Add, log, owner));
        EXPECT_TRUE(log.contains(QStringLiteral("ファイル '%1' のコピーに失敗しました。").arg(source) + c.reason))
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("作業フォルダの '%1' が読み込みの途中で移されたため、読み込みを中止しました。").arg(photo)),
                  c.displaced)
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(PhotoRows(), QStringList());
        EXPECT_EQ(Pictures(), QStringList());
    }
}

// The photo import's add makes its PHOTO folders below its run folder at
// its first copy: something no run makes standing where one of them goes
// leaves the copy's folder unmade, and the copy's question and finding give
// that reason, as the photo program's add gives it, not a name that could
// not be had.
TEST_F(UnopenedFolders, APhotoImportCopyWhoseFolderCannotBeMadeSaysWhy)
{
    const struct {
        const char* name;
        const char* planted; // below the run folder
        bool link;           // a link to nothing, else a file
    } cases[] = {
        {"PHOTO a file", "PHOTO", false},
        {"PHOTO a link to nothing", "PHOTO", true},
        {"PIC a file", "PHOTO/PIC", false},
        {"PIC a link to nothing", "PHOTO/PIC", true},
    };
    const QString reason = QStringLiteral("フォルダがあるべき所にフォルダ以外のものがあります。");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        dialogs->confirmsShown.clear();
        dialogs->confirmAnswers = {0}; // ignore all
        AtStatus(QStringLiteral("写真属性情報ファイルの内容を読み込んでいます..."), [&] {
            const QString at = RunFolder() + QLatin1Char('/') + QLatin1String(c.planted);
            QDir().mkpath(QFileInfo(at).path());
            if (c.link) {
                ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/none"), at));
            } else {
                WriteFile(at, "in the way");
            }
        });
        QStringList log;
        RunPhotoImport(photoimport::kReadAdd, project, log);
        const QStringList failed = {QStringLiteral("ファイル '%1/PIC/IMG1.JPG' のコピーに失敗しました。").arg(deliverable) + reason,
                                    QStringLiteral("ファイル '%1/PIC/IMG2.JPG' のコピーに失敗しました。").arg(deliverable) + reason};
        EXPECT_EQ(dialogs->confirmsShown, std::vector<QString>{failed.first()});
        EXPECT_EQ(log.filter(QStringLiteral("のコピーに失敗しました。")), failed) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Pictures(), QStringList());
    }
}

} // namespace
// The look a run takes at its folders before its commit opens none of them:
// a process out of descriptors there is not told that its folders were
// moved, while a folder renamed away, a link put in its place or a whole
// PHOTO made anew is told, with the descriptors or without.
TEST_F(UnopenedFolders, ARunsLookAtItsFoldersBeforeItsCommitOpensNone)
{
    const QString run = root.path() + QStringLiteral("/.~tmimp-look");
    ASSERT_TRUE(QDir().mkpath(run));
    import::RunTargets targets(run);
    ASSERT_TRUE(targets.Folder(run + QStringLiteral("/PHOTO/PIC")));
    ASSERT_TRUE(targets.Folder(run + QStringLiteral("/PHOTO/DRA")));
    const auto look = [&](bool starve) {
        std::optional<OutOfDescriptors> starved;
        if (starve)
            starved.emplace();
        return targets.Displaced();
    };
    const QString dra = run + QStringLiteral("/PHOTO/DRA");
    const QString away = run + QStringLiteral("/DRA-away");
    for (const bool starve : {false, true}) {
        SCOPED_TRACE(starve ? "out of descriptors" : "with descriptors");
        EXPECT_EQ(look(starve), QString());
        ASSERT_TRUE(QDir().rename(dra, away));
        EXPECT_EQ(look(starve), dra);
        ASSERT_EQ(::symlink(QFile::encodeName(away).constData(), QFile::encodeName(dra).constData()), 0);
        EXPECT_EQ(look(starve), dra);
        ASSERT_EQ(::unlink(QFile::encodeName(dra).constData()), 0);
        ASSERT_TRUE(QDir().rename(away, dra));
        EXPECT_EQ(look(starve), QString());
    }
    ASSERT_TRUE(QDir().rename(run + QStringLiteral("/PHOTO"), run + QStringLiteral("/PHOTO-away")));
    ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/PHOTO/PIC")));
    ASSERT_TRUE(QDir().mkpath(dra));
    EXPECT_EQ(look(true), run + QStringLiteral("/PHOTO"));
    EXPECT_EQ(look(false), run + QStringLiteral("/PHOTO"));
}

} // namespace ob::test
