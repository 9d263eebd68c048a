// The project lock: a replacement of a project's database as a whole file
// goes only while no other program has the project open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <vector>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProjectLock.h"

using namespace ob;

namespace {

// Another program: takes its hold on folder (shared or exclusive), reports
// on a pipe whether it got it, and keeps it until it is killed.
class OtherProgram {
public:
    OtherProgram(const QString& folder, bool exclusive)
    {
        int report[2];
        if (::pipe(report) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            ProjectHold hold = exclusive ? ProjectHold::Exclusive(folder) : ProjectHold::Shared(folder);
            const char held = hold.IsHeld() ? 'y' : 'n';
            (void)!::write(report[1], &held, 1);
            for (;;)
                ::pause();
        }
        ::close(report[1]);
        pollfd p{report[0], POLLIN, 0};
        char held = 0;
        if (::poll(&p, 1, 20000) > 0 && ::read(report[0], &held, 1) == 1)
            held_ = held == 'y';
        ::close(report[0]);
    }
    ~OtherProgram() { End(); }
    bool Held() const { return held_; }
    // Killed: the kernel drops its lock, as at any end of a process.
    void End()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

} // namespace

TEST(ProjectLock, AReplacementGoesOnlyWhileNoOtherProgramHasTheProjectOpen)
{
    QTemporaryDir dir;
    const QString project = dir.path();
    {
        OtherProgram other(project, false);
        ASSERT_TRUE(other.Held());
        const ProjectHold refused = ProjectHold::Exclusive(project);
        EXPECT_FALSE(refused.IsHeld());
        EXPECT_TRUE(refused.InUse());
        // Opening it beside the other program is no replacement.
        const ProjectHold open = ProjectHold::Shared(project);
        EXPECT_TRUE(open.IsHeld());
        other.End();
        // This process's own hold turns exclusive once the other is gone,
        // and while it is exclusive another program cannot take it at all.
        ProjectHold replace = ProjectHold::Exclusive(project);
        EXPECT_TRUE(replace.IsHeld());
        EXPECT_FALSE(OtherProgram(project, true).Held());
        EXPECT_FALSE(ProjectHold::Exclusive(project).IsHeld());
        replace.Release();
        // Back to shared: another program may open it, not replace it.
        EXPECT_TRUE(OtherProgram(project, false).Held());
        EXPECT_FALSE(OtherProgram(project, true).Held());
    }
    // Nothing held in this process any more.
    EXPECT_TRUE(OtherProgram(project, true).Held());
    // The lock file stays, a regular file of the program's own.
    EXPECT_EQ(ProjectLockFileName(), QStringLiteral(".obproject.lock"));
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/.obproject.lock")).isFile());
}

// A link at the lock file's name is never followed: no hold, and the file it
// points to is not made.
TEST(ProjectLock, ALinkAtTheLockNameIsNotFollowed)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral(".obproject.lock"))).constData()),
              0);
    const ProjectHold hold = ProjectHold::Shared(dir.path());
    EXPECT_FALSE(hold.IsHeld());
    EXPECT_EQ(hold.Error(), ELOOP);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Two programs with the project open both try to replace a database, over
// and over at once. Each refused try ends its own shared lock for a moment
// (one process's descriptors exclude each other); had the other one taken
// the exclusive lock in that moment, it would replace the database under
// the first one's connections. Neither ever gets it.
TEST(ProjectLock, ProgramsWithTheProjectOpenNeverReplaceUnderEachOther)
{
    QTemporaryDir dir;
    const QString project = dir.path();
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < 2; ++i) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            ::close(report[0]);
            const ProjectHold open = ProjectHold::Shared(project);
            // Both have the project open before either tries.
            const char ready = 1;
            (void)!::write(report[1], &ready, 1);
            char go = 0;
            (void)!::read(start[0], &go, 1);
            int replaced = open.IsHeld() ? 0 : -1;
            for (int attempt = 0; attempt < 20000 && replaced >= 0; ++attempt)
                replaced += ProjectHold::Exclusive(project).IsHeld() ? 1 : 0;
            (void)!::write(report[1], &replaced, sizeof replaced);
            // The project stays open until both have tried.
            for (;;)
                ::pause();
        }
        ::close(report[1]);
        children.emplace_back(pid, report[0]);
    }
    ::close(start[0]);
    for (const auto& [pid, report] : children) {
        char ready = 0;
        pollfd p{report, POLLIN, 0};
        ASSERT_TRUE(::poll(&p, 1, 120000) > 0 && ::read(report, &ready, 1) == 1);
    }
    ::close(start[1]); // both go
    // Every report is read before either ends: the project stays open in
    // both until both have tried.
    std::vector<int> replaced;
    for (const auto& [pid, report] : children) {
        int count = -2;
        pollfd p{report, POLLIN, 0};
        if (::poll(&p, 1, 120000) <= 0 || ::read(report, &count, sizeof count) != sizeof count)
            count = -2;
        replaced.push_back(count);
    }
    for (const auto& [pid, report] : children) {
        ::close(report);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(replaced, (std::vector<int>{0, 0}));
}
