// What a register's copy leaves when it is killed: nothing, once the next
// add in that folder has run. The copy is an unnamed file that takes its
// name only when whole; where the file system makes none, a named temporary
// that its writer holds locked for its whole life, and that the next add
// removes once the lock can be taken (the writer is dead). A live writer's
// temporary stays; nothing is judged by a process id.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "LackingFileSystem.h"
#include "basShell.h"
#include "ChildEnd.h"

namespace ob {
namespace {

constexpr int kTrials = 40;

void Write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The names below folder that begin as a copy's temporary does.
QStringList Temporaries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".obcopy-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

struct Path {
    const char* what;
    bool unnamedFiles;
};
const Path kPaths[] = {{"unnamed files", true}, {"named temporaries", false}};

// Killed at random points in a loop of adds, on either path: once the next
// add has run, no temporary is left, and every file the adds made is whole.
TEST(CopyLeftoversTest, AnAddKilledAnywhereLeavesNoTemporaryAfterTheNextAdd)
{
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.what);
        const test::LackingFileSystem fs({false, false, !path.unnamedFiles});
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("MEET/ORG"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString src = dir.filePath(QStringLiteral("source.pdf"));
        const QByteArray bytes(2 << 20, 'p');
        Write(src, bytes);
        int killedWithOne = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const QString target = folder + QStringLiteral("/added.pdf");
                for (;;) {
                    CopyFileNew(src, target);
                    ::unlink(QFile::encodeName(target).constData());
                }
            }
            ::usleep(useconds_t(QRandomGenerator::global()->bounded(1000, 40000)));
            ::kill(child, SIGKILL);
            ASSERT_TRUE(test::WaitForChild(child).has_value());
            if (!Temporaries(folder).isEmpty())
                ++killedWithOne;
            // What stands under the name is whole, never part of a copy.
            QFile added(folder + QStringLiteral("/added.pdf"));
            if (added.open(QIODevice::ReadOnly)) {
                EXPECT_EQ(added.readAll().size(), bytes.size());
            }
        }
        int error = -1;
        EXPECT_TRUE(CopyFileNew(src, folder + QStringLiteral("/next.pdf"), &error));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(Temporaries(folder), QStringList());
        // The unnamed file never has a name to leave.
        if (path.unnamedFiles) {
            EXPECT_EQ(killedWithOne, 0);
        }
    }
}

// A temporary whose writer lives (another process holds its lock) stays
// through an add, and goes with the first add after the writer has died;
// a link or a folder of such a name is no copy's and stays.
TEST(CopyLeftoversTest, ALiveWritersTemporaryStaysAndADeadOnesGoes)
{
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.what);
        const test::LackingFileSystem fs({false, false, !path.unnamedFiles});
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("DRAWINGS/SPEC"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString src = dir.filePath(QStringLiteral("source.pdf"));
        Write(src, "spec");
        Write(folder + QStringLiteral("/.obcopy-dead00"), "half");
        ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(folder + QStringLiteral("/.obcopy-link00")).constData()), 0);
        ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/.obcopy-dir000")));
        const QString live = folder + QStringLiteral("/.obcopy-live00");
        Write(live, "being written");

        int ready[2], done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(done[1]);
            ::close(ready[0]);
            const int fd = ::open(QFile::encodeName(live).constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ob::test::EndChild(1);
            char c = 'r';
            if (::write(ready[1], &c, 1) != 1)
                ob::test::EndChild(1);
            (void)!::read(done[0], &c, 1); // until the test lets it end
            ob::test::EndChild(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        ASSERT_TRUE(test::ReadableWithin(ready[0]));
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);

        EXPECT_TRUE(CopyFileNew(src, folder + QStringLiteral("/a.pdf")));
        EXPECT_EQ(Temporaries(folder), (QStringList{".obcopy-dir000", ".obcopy-link00", ".obcopy-live00"}));

        ::close(done[1]);
        ::close(ready[0]);
        const std::optional<int> ended = test::WaitForChild(writer);
        ASSERT_TRUE(ended.has_value());
        EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << *ended;
        EXPECT_TRUE(CopyFileNew(src, folder + QStringLiteral("/b.pdf")));
        EXPECT_EQ(Temporaries(folder), (QStringList{".obcopy-dir000", ".obcopy-link00"}));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"a.pdf", "b.pdf"}));
    }
}

} // namespace
} // namespace ob
