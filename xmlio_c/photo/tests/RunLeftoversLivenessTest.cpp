// What a run leaves is live exactly while its run holds its lock: a run of
// another process, even one whose process id the finisher cannot see (a pid
// namespace of its own, as another computer on a shared disk), keeps its
// folder or file through every finisher; a run killed at any step leaves
// what the next finisher clears.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <utility>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "FuseFolder.h"
#include "PidNamespace.h"
#include "mdlRunLeftovers.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"
#include "staging/RunLock.h"
#include "staging/StagingFolders.h"
#include "ChildEnd.h"

using namespace ob;

namespace {

// Every entry below folder with its content, hidden ones too.
QStringList Tree(const QString& folder, const QString& shown = QString())
{
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = shown + info.fileName();
        if (info.isDir() && !info.isSymLink()) {
            out << name + u'/';
            out << Tree(info.filePath(), name + u'/');
        } else {
            QFile f(info.filePath());
            out << name + u'=' + (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("?"));
        }
    }
    return out;
}

void Step(int fd)
{
    const char c = 's';
    (void)!::write(fd, &c, 1);
}

void WriteAt(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// One kind of what a run leaves: the run, which makes it in root and says
// each step on fd (steps in all), and the finisher that clears root of
// what dead runs of that kind left.
struct Kind {
    const char* what;
    int steps;
    std::function<void(const QString& root, int fd)> run;
    std::function<void(const QString& root)> finish;
    const char* leftover; // the names of what it leaves, as a pattern
};

const Kind kKinds[] = {
    {"an import's run folder", 4,
     [](const QString& root, int fd) {
         const QString staging = root + u'/' + RunFolderName(kStagingPrefix, NewRunId());
         if (!import::MakeRunFolder(staging))
             ob::test::EndChild(3);
         Step(fd);
         QDir().mkpath(staging + QStringLiteral("/PHOTO/PIC"));
         Step(fd);
         WriteAt(staging + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "jpg");
         Step(fd);
         WriteAt(staging + QStringLiteral("/photo.dt"), "data");
         Step(fd);
     },
     [](const QString& root) { ClearStaleStagingFolders(root); }, "^\\.~tmimp-"},
    {"an export's folder of temporary files", 3,
     [](const QString& root, int fd) {
         // Never destroyed: the run ends by its kill.
         auto* temp = new RunTempFolder(root);
         if (!temp->isValid())
             ob::test::EndChild(3);
         Step(fd);
         WriteAt(temp->path() + QStringLiteral("/index1.xml"), "<x/>");
         Step(fd);
         WriteAt(temp->path() + QStringLiteral("/index2.xml"), "<y/>");
         Step(fd);
     },
     [](const QString& root) { ClearStaleRunFolders(root); }, "^~tmxml-"},
    {"an export's partial copy", 3,
     [](const QString& root, int fd) {
         const QByteArray path = QFile::encodeName(root + u'/' + NewPartialCopyName());
         const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
         auto* lock = new import::RunLock(import::RunLock::OnFile(out));
         if (!lock->IsHeld())
             ob::test::EndChild(3);
         Step(fd);
         (void)!::write(out, "part", 4);
         Step(fd);
         (void)!::write(out, "ial", 3);
         Step(fd);
     },
     [](const QString& root) { ClearStaleCopies(root); }, "^\\.~tmcp-"},
    {"a backup's work folder", 3,
     [](const QString& root, int fd) {
         const QString work = root + u'/' + RunFolderName(QStringLiteral(".backup-"), NewRunId());
         QDir().mkdir(work);
         auto* lock = new import::RunLock(import::RunLock::Take(import::FolderHandle::Open(work)));
         if (!lock->IsHeld())
             ob::test::EndChild(3);
         Step(fd);
         WriteAt(work + QStringLiteral("/index.dt"), "index");
         Step(fd);
         WriteAt(work + QStringLiteral("/photo.dt"), "photo");
         Step(fd);
     },
     [](const QString& root) { ClearDeadRunFolders(root, QStringLiteral(".backup-")); }, "^\\.backup-"},
};

// A run of kind in a child of its own; its id and the end of the pipe
// that says its steps. Killed at the latest when the test is done with it.
struct Runner {
    pid_t pid = -1;
    int steps = -1;
    Runner() = default;
    Runner(pid_t p, int s) : pid(p), steps(s) {}
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    Runner(Runner&& other) noexcept : pid(std::exchange(other.pid, -1)), steps(std::exchange(other.steps, -1)) {}
    ~Runner()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (steps >= 0)
            ::close(steps);
    }
};

Runner StartRun(const Kind& kind, const QString& root)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (child == 0) {
        ::close(fds[0]);
        kind.run(root, fds[1]);
        // Done, and holding what it made until it is killed.
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    return Runner(child, fds[0]);
}

// Reads n steps of the runner; false when they did not come in time.
bool StepsCame(const Runner& runner, int n)
{
    for (int i = 0; i < n; ++i) {
        char c = 0;
        if (!test::ReadableWithin(runner.steps) || ::read(runner.steps, &c, 1) != 1)
            return false;
    }
    return true;
}

void Kill(Runner& runner)
{
    Runner gone = std::move(runner);
}

// The entries of a tree that stand in its top folder.
QStringList TopOf(const QStringList& tree)
{
    QStringList top;
    for (const QString& entry : tree) {
        const QString name = entry.section(u'=', 0, 0);
        if (!name.chopped(name.endsWith(u'/') ? 1 : 0).contains(u'/'))
            top << name;
    }
    return top;
}

} // namespace

TEST(RunLeftoversLiveness, ALiveRunKeepsWhatItLeavesThroughEveryFinisher)
{
    const bool namespaces = test::PidNamespacesWork();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        QTemporaryDir root;
        Runner runner = StartRun(kind, root.path());
        ASSERT_GT(runner.pid, 0);
        if (!StepsCame(runner, kind.steps)) {
            Kill(runner);
            FAIL() << "the run never reached its last step";
        }
        const QStringList before = Tree(root.path());
        const QStringList top = TopOf(before);
        ASSERT_EQ(top.size(), 1) << before.join(' ').toStdString();
        ASSERT_TRUE(top.first().contains(QRegularExpression(QString::fromLatin1(kind.leftover))))
            << top.first().toStdString();

        // A finisher of this computer, and one that sees no process of it.
        kind.finish(root.path());
        EXPECT_EQ(Tree(root.path()), before);
        if (namespaces) {
            EXPECT_EQ(test::RunInOwnPidNamespace([&] {
                          kind.finish(root.path());
                          return 0;
                      }),
                      std::optional<int>(0));
            EXPECT_EQ(Tree(root.path()), before);
        }

        // Once the run is over, the next finisher clears it.
        Kill(runner);
        kind.finish(root.path());
        EXPECT_EQ(Tree(root.path()), QStringList());
    }
}

TEST(RunLeftoversLiveness, ARunKilledAtAnyStepLeavesWhatTheNextFinisherClears)
{
    for (const Kind& kind : kKinds) {
        for (int round = 0; round < 8; ++round) {
            // Killed after a random number of its steps, none to all.
            const int at = int(QRandomGenerator::global()->bounded(kind.steps + 1));
            SCOPED_TRACE(std::string(kind.what) + ", killed after step " + std::to_string(at));
            QTemporaryDir root;
            Runner runner = StartRun(kind, root.path());
            ASSERT_GT(runner.pid, 0);
            const bool came = StepsCame(runner, at);
            Kill(runner);
            ASSERT_TRUE(came);
            kind.finish(root.path());
            EXPECT_EQ(Tree(root.path()), QStringList());
        }
    }
}

// The same on a FUSE disk (bindfs), which keeps an open file that is
// unlinked as a hidden name: every finisher leaves nothing of a killed run,
// on the FUSE disk nor on the disk below it.
TEST(RunLeftoversLiveness, ARunKilledOnAFuseDiskLeavesWhatTheNextFinisherClearsWhole)
{
    for (const Kind& kind : kKinds) {
        for (int round = 0; round < 3; ++round) {
            const int at = int(QRandomGenerator::global()->bounded(kind.steps + 1));
            SCOPED_TRACE(std::string(kind.what) + ", killed after step " + std::to_string(at));
            QTemporaryDir root;
            test::FuseFolder fuse(root.path());
            if (!fuse.Mounted())
                GTEST_SKIP() << fuse.Why().toStdString();
            Runner runner = StartRun(kind, root.path());
            ASSERT_GT(runner.pid, 0);
            const bool came = StepsCame(runner, at);
            Kill(runner);
            ASSERT_TRUE(came);
            kind.finish(root.path());
            EXPECT_EQ(Tree(root.path()), QStringList());
            fuse.Unmount();
            EXPECT_EQ(Tree(root.path()), QStringList());
        }
    }
}

// A folder without its lock file (a run killed between making its folder
// and its lock, or an older version's) is the first finisher's: the run
// that would lock it now gives it up, no other process can take it
// meanwhile, and a finisher that leaves the folder takes its lock file
// away again. A run's own lock stays with its folder when it ends.
TEST(RunLeftoversLiveness, AFolderWithoutItsLockIsTheFinishersAndItsRunGivesItUp)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/.~tmimp-1-ab");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/PHOTO")));
    WriteAt(folder + QStringLiteral("/photo.dt"), "data");
    const QStringList before = Tree(root.path());
    // Whether a process of its own can take the folder's lock now.
    const auto takenElsewhere = [&] {
        return test::RunInBoundedChild([&]() -> QByteArray {
            return import::RunLock::TakeOver(import::FolderHandle::Open(folder)).IsHeld() ? "taken" : "left";
        });
    };

    import::RunLock finisher = import::RunLock::TakeOver(import::FolderHandle::Open(folder));
    ASSERT_TRUE(finisher.IsHeld());
    const import::RunLock late = import::RunLock::Take(import::FolderHandle::Open(folder));
    EXPECT_FALSE(late.IsHeld());
    EXPECT_EQ(late.Error(), EEXIST);
    EXPECT_EQ(takenElsewhere(), std::optional<QByteArray>("left"));
    finisher.Release();
    EXPECT_EQ(Tree(root.path()), before);

    import::RunLock run = import::RunLock::Take(import::FolderHandle::Open(folder));
    ASSERT_TRUE(run.IsHeld());
    EXPECT_EQ(takenElsewhere(), std::optional<QByteArray>("left"));
    run.Release();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/.~run.lock")).isFile());
    EXPECT_EQ(takenElsewhere(), std::optional<QByteArray>("taken"));
}
