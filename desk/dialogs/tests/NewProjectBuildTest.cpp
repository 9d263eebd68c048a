// A new project built beside its name and moved there whole: a creation
// killed on the way leaves nothing at the name, its build folder goes at the
// next creation, and a name taken by then is told and left as it is.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "NewProjectLogic.h"
#include "NewProjectSample.h"
#include "NewProjectSteps.h"
#include "PromptService.h"
#include "sql/Sqlite.h"
#include "ChildEnd.h"

using namespace ob;

namespace {

struct BuildFixture : ::testing::Test {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    QTemporaryDir dir;
    void SetUp() override { SetPromptService(prompts); }
    void TearDown() override
    {
        // The seam outlives a test unless it is cleared, and the callbacks set below capture
        // locals of the test body by reference, so one left in place could be called after those
        // locals are gone.
        SetNewProjectSeam({});
        SetPromptService(nullptr);
    }
    NewProjectRequest request(const QString& folder) { return test::SampleNewProject(dir.path(), folder); }
    // Every entry of the location, hidden ones too.
    QStringList entries() const
    {
        // Hidden is needed because build folders start with a dot, and System because Qt lists
        // dangling links only with it. Sorting by name lets tests compare the whole list.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }
    bool standsAt(const QString& name) const
    {
        // exists() follows a link and is false for a dangling one, so isSymLink() is asked as
        // well: a name held by a broken link still counts as standing.
        const QFileInfo info(dir.path() + "/" + name);
        return info.exists() || info.isSymLink();
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QString kojiName(const QString& folder)
{
    sql::Database db;
    db.open(folder + "/index.dt", sql::Database::Mode::ReadOnly);
    return db.scalar("SELECT KojiName FROM tKOJI").toString();
}

} // namespace

TEST_F(BuildFixture, AKilledCreationLeavesNothingAtTheNameUntilTheMove)
{
    struct Row {
        NewProjectStep step;
        const char* seam;
        bool whole; // the project stands at its name
    };
    // One row for each point at which the creation is cut off. Up to and including Renaming
    // nothing may stand at the name; from Renamed on the whole project must.
    const Row rows[] = {
        {NewProjectStep::IndexCopied, "index.dt copied", false},
        {NewProjectStep::PhotoCopied, "photo.dt copied", false},
        {NewProjectStep::Committed, "records committed", false},
        {NewProjectStep::Renaming, "lock gone, before the move", false},
        {NewProjectStep::Renamed, "moved", true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seam);
        const QString name = QStringLiteral("k%1").arg(++n);
        // Killed at the seam (exit 0); a creation that goes past it, or hangs,
        // gives nothing back.
        const std::optional<QByteArray> killed = test::RunInBoundedChild([&] {
            // Copied out so that the callback holds its own value and does not depend on the loop
            // variable.
            const NewProjectStep at = row.step;
            SetNewProjectSeam([at](NewProjectStep step) {
                // Ending the process inside the callback means CreateNewProject never gets back to
                // its caller, so the text returned below is seen only when the step was not
                // reached.
                if (step == at)
                    ob::test::EndChild(0);
            });
            CreateNewProject(request(name), "新しい工事データの作成");
            return QByteArray("went past its seam");
        });
        // An optional that holds an empty array is the one good outcome. An empty optional and the
        // text from a creation that ran past its seam both fail here, before the folder is looked
        // at.
        ASSERT_EQ(killed, std::optional<QByteArray>(QByteArray()));

        if (row.whole) {
            const QString folder = dir.path() + "/" + name;
            EXPECT_EQ(kojiName(folder), QStringLiteral("電気通信設備工事"));
            EXPECT_TRUE(QFileInfo(folder + "/photo.dt").isFile());
            EXPECT_TRUE(QFileInfo(folder + "/FACILITY/ORG").isDir());
            // The lock belongs to the time of building and must not travel with the finished
            // project.
            EXPECT_FALSE(QFileInfo::exists(folder + "/.~tmnew.lock"));
        } else {
            EXPECT_FALSE(standsAt(name));
            // Exactly one, not one more per row: the creation at the end of each round has cleared
            // the folder left by the round before.
            EXPECT_EQ(entries().filter(QRegularExpression("^\\.~tmnew-")).size(), 1) << entries().join(' ').toStdString();
        }

        // The next creation clears what the dead run left, and only that.
        const QString next = name + "-next";
        ASSERT_EQ(CreateNewProject(request(next), "新しい工事データの作成"), CreateProjectResult::Created);
        EXPECT_EQ(kojiName(dir.path() + "/" + next), QStringLiteral("電気通信設備工事"));
        EXPECT_EQ(entries().filter(QRegularExpression("^\\.~tmnew-")), QStringList()) << entries().join(' ').toStdString();
        // Clearing up must not touch a finished project, so k5 is still there, and must not bring
        // a half-built one to its name, so k1 to k4 stay absent.
        EXPECT_EQ(standsAt(name), row.whole);
    }
    // Only k5 was cut off after its move, so it is the only killed name in the list. No build
    // folder is left beside the projects.
    EXPECT_EQ(entries(), (QStringList{"k1-next", "k2-next", "k3-next", "k4-next", "k5", "k5-next"}));
}

// A live run's build folder stays: its lock is held.
TEST_F(BuildFixture, TheBuildFolderOfALiveRunStays)
{
    // Two pipes keep the processes in step: the child writes to ready once it has reached its
    // commit, then blocks on hold until the parent closes its end.
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]); // else the child holds the pipe open itself
        // Plain copies of the two descriptors, because a lambda cannot capture array elements by
        // name.
        const int r = ready[1], h = hold[0];
        SetNewProjectSeam([r, h](NewProjectStep step) {
            if (step != NewProjectStep::Committed)
                return;
            char c = 1;
            (void)!::write(r, &c, 1);
            (void)!::read(h, &c, 1); // until the parent has made its project
            ob::test::EndChild(0);
        });
        CreateNewProject(request("live"), "新しい工事データの作成");
        // Reached only if the callback never ended the child. The exit code 1 then fails the
        // status check at the end of the test.
        ob::test::EndChild(1);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    // The wait has a limit, so a child that hangs before its commit cannot block the test in
    // read(). It is killed and reaped before the test gives up.
    if (!test::ReadableWithin(ready[0])) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        FAIL() << "the live run never reached its commit";
    }
    // If the child ended without writing, read() would return 0 for end of file, since the parent
    // has already closed its own write end.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(CreateNewProject(request("other"), "新しい工事データの作成"), CreateProjectResult::Created);
    // The one folder left is that of the live run; the project "other" has been moved out of its
    // own by now.
    EXPECT_EQ(entries().filter(QRegularExpression("^\\.~tmnew-")).size(), 1) << entries().join(' ').toStdString();
    ::close(hold[1]);
    // Closing the last write end just before this gives the child end of file, so it leaves its
    // read and exits with 0. Waiting before that close would wait for a child that is still
    // blocked.
    const std::optional<int> ended = test::WaitForChild(child);
    ::close(ready[0]);
    ASSERT_TRUE(ended) << "the live run did not end";
    const int status = *ended;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Something at the chosen name, there before the creation begins or put
// there just before the move: the creation fails with the sentence for a
// name in use, and what stands there stays as it was.
TEST_F(BuildFixture, ANameTakenIsToldAndLeftAsItIs)
{
    enum class Thing { FolderWithAFile, DanglingLink, LinkToAFolder, File };
    struct Row {
        Thing thing;
        bool atTheMove; // else before the creation
        const char* what;
    };
    const Row rows[] = {
        {Thing::FolderWithAFile, false, "a folder, before"},
        {Thing::FolderWithAFile, true, "a folder, at the move"},
        {Thing::DanglingLink, false, "a dangling link, before"},
        {Thing::DanglingLink, true, "a dangling link, at the move"},
        {Thing::LinkToAFolder, true, "a link to a folder, at the move"},
        {Thing::File, true, "a file, at the move"},
    };
    // Link targets lie outside the location, so whatever reaches them can only have gone through
    // the link.
    QTemporaryDir elsewhere;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QStringLiteral("t%1").arg(++n);
        const QString path = dir.path() + "/" + name;
        const QString target = elsewhere.path() + "/" + name;
        // Puts the row's thing at the name, either at once or from inside the creation. It
        // captures by reference, which holds because the seam is cleared before the round ends.
        auto make = [&] {
            switch (row.thing) {
            case Thing::FolderWithAFile: {
                QDir().mkdir(path);
                QFile f(path + "/theirs.txt");
                f.open(QIODevice::WriteOnly);
                f.write("theirs");
                break;
            }
            case Thing::DanglingLink:
                // The target is never made, so the link dangles. The check after the creation also
                // makes sure that nothing was made through it.
                QFile::link(target, path);
                break;
            case Thing::LinkToAFolder:
                // The target is a real, empty folder. A move that followed the link would leave
                // something in it, which the check for an empty listing would show.
                QDir().mkdir(target);
                QFile::link(target, path);
                break;
            case Thing::File: {
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write("theirs");
                break;
            }
            }
        };
        if (row.atTheMove)
            SetNewProjectSeam([&](NewProjectStep step) {
                // Renaming comes right before the move, so the name was still free when the
                // creation began and only the move itself can run into what is put there.
                if (step == NewProjectStep::Renaming)
                    make();
            });
        else
            make();
        // Prompts of earlier rows are dropped, so the last one shown belongs to this creation.
        prompts->shown.clear();
        EXPECT_EQ(CreateNewProject(request(name), "新しい工事データの作成"), CreateProjectResult::Failed);
        SetNewProjectSeam({});
        ASSERT_FALSE(prompts->shown.empty());
        EXPECT_EQ(prompts->shown.back().text,
                  QStringLiteral("フォルダ名 '%1' は既に使用されています。別のフォルダ名に変更してください。").arg(name));
        EXPECT_EQ(prompts->shown.back().title, QStringLiteral("新しい工事データの作成"));
        switch (row.thing) {
        case Thing::FolderWithAFile:
            EXPECT_EQ(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"theirs.txt"});
            EXPECT_EQ(readAll(path + "/theirs.txt"), "theirs");
            break;
        case Thing::DanglingLink:
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
            EXPECT_FALSE(QFileInfo::exists(target));
            break;
        case Thing::LinkToAFolder:
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
            EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
            break;
        case Thing::File:
            EXPECT_EQ(readAll(path), "theirs");
            break;
        }
        EXPECT_EQ(entries().filter(QRegularExpression("^\\.~tmnew-")), QStringList()) << entries().join(' ').toStdString();
    }
}

namespace {

// Every entry below folder with what it is: files with their bytes, links
// with their target.
QStringList treeOf(const QString& folder)
{
    QStringList out;
    // Subdirectories without FollowSymlinks: the walk goes down real folders but does not enter
    // links, so a link appears as one entry and cannot lead the walk elsewhere.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // The extra 1 drops the slash: below "/t/a", the path "/t/a/theirs/PIC" becomes
        // "theirs/PIC".
        const QString relative = path.mid(folder.size() + 1);
        // The link test comes first because isDir() follows links and would report a link to a
        // folder as a folder. A file holding "theirs" ends in "=746865697273", so a changed byte
        // changes the line.
        out << (info.isSymLink() ? relative + "->" + info.symLinkTarget()
                : info.isDir()   ? relative + "/"
                                 : relative + "=" + QString::fromLatin1(readAll(path).toHex()));
    }
    // QDirIterator promises no order, so two listings can be compared only once sorted.
    out.sort();
    return out;
}

} // namespace

// Something swapped in for part of the project while it is built (its PHOTO
// or PHOTO/PIC for a link, index.dt for a second name of another project's
// database, the project's folder itself for a link): the creation is
// refused and said to have failed, nothing takes the name, and nothing
// outside the build folder is written.
TEST_F(BuildFixture, APartSwappedInTheBuildFolderIsRefusedAndNothingOutsideIsWritten)
{
    enum class Swap { LinkToFolder, HardLinkToFile };
    struct Row {
        NewProjectStep step;
        const char* entry; // below the build folder's project
        Swap swap;
        const char* what;
    };
    const Row rows[] = {
        {NewProjectStep::IndexCopied, "PHOTO", Swap::LinkToFolder, "PHOTO a link, index.dt copied"},
        {NewProjectStep::Committed, "PHOTO/PIC", Swap::LinkToFolder, "PHOTO/PIC a link, records committed"},
        {NewProjectStep::PhotoCopied, "index.dt", Swap::HardLinkToFile, "index.dt another's, photo.dt copied"},
        {NewProjectStep::IndexCopied, "", Swap::LinkToFolder, "the project folder a link, index.dt copied"},
    };
    QTemporaryDir elsewhere;
    // The PIC folder inside lets a link standing in for PHOTO lead on to a real PIC with a picture
    // in it.
    QDir().mkpath(elsewhere.path() + "/theirs/PIC");
    {
        QFile f(elsewhere.path() + "/theirs/PIC/P0000001.JPG");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    }
    {
        sql::Database db;
        db.open(elsewhere.path() + "/other.dt", sql::Database::Mode::Create);
        // The tables have the names and columns of the project's own, so a record written through
        // the second name could land here and would change the file's bytes.
        db.exec("CREATE TABLE tKOJI (KojiNendo, KojiBegin, KojiEnd, KojiName)");
        db.exec("CREATE TABLE tSYSOPTION (ID, DataType, DataSource, Comments)");
    }
    // Takes the parts that are swapped out, each under the number of its row, so that their place
    // in the build folder is free for the link.
    QTemporaryDir away;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QStringLiteral("s%1").arg(++n);
        const QStringList before = treeOf(elsewhere.path());
        bool swapped = false;
        SetNewProjectSeam([&](NewProjectStep step) {
            // The swap is done once per creation, even if the step is reported again.
            if (swapped || step != row.step)
                return;
            const QStringList builds = entries().filter(QRegularExpression("^\\.~tmnew-"));
            // Without exactly one build folder there is no telling where to swap. The flag then
            // stays false and the test fails on it below.
            if (builds.size() != 1)
                return;
            const QString project = dir.path() + "/" + builds.first() + "/project";
            // An empty entry stands for the project folder itself; "PHOTO/PIC" gives
            // ".../project/PHOTO/PIC".
            const QString entry = QLatin1String(row.entry).isEmpty() ? project : project + "/" + row.entry;
            const QString moved = away.path() + QStringLiteral("/%1").arg(n);
            // The entry is removed first because link() does not replace an existing name. A hard
            // link also needs both names on one file system.
            if (row.swap == Swap::HardLinkToFile)
                swapped = QFile::remove(entry)
                    && ::link(QFile::encodeName(elsewhere.path() + "/other.dt").constData(), QFile::encodeName(entry).constData()) == 0;
            else
                swapped = QDir().rename(entry, moved)
                    && QFile::link(elsewhere.path() + (QLatin1String(row.entry).isEmpty() ? "" : "/theirs"), entry);
        });
        prompts->shown.clear();
        EXPECT_EQ(CreateNewProject(request(name), "新しい工事データの作成"), CreateProjectResult::Failed);
        SetNewProjectSeam({});
        // Without this, a creation that failed for some other reason, with nothing swapped, would
        // pass as a refusal.
        EXPECT_TRUE(swapped);
        const QString told = prompts->shown.empty() ? QString() : prompts->shown.back().text;
        // Only the start is compared, so further text may follow the fixed sentence.
        EXPECT_TRUE(told.startsWith(kCreateFailedMessage)) << told.toStdString();
        EXPECT_FALSE(standsAt(name));
        EXPECT_EQ(treeOf(elsewhere.path()), before);
        EXPECT_EQ(entries().filter(QRegularExpression("^\\.~tmnew-")), QStringList()) << entries().join(' ').toStdString();
    }
    // A creation left alone still goes through.
    EXPECT_EQ(CreateNewProject(request("whole"), "新しい工事データの作成"), CreateProjectResult::Created);
    EXPECT_EQ(kojiName(dir.path() + "/whole"), QStringLiteral("電気通信設備工事"));
}
