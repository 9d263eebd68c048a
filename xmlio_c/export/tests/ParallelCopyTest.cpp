#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include "mdlParallelCopy.h"
#include "staging/RunFolderHandle.h"

using namespace ob;

namespace {

QByteArray contentOf(int i) { return QByteArray::number(i).repeated(100 + i); }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Many copies on several workers: each result belongs to its own copy, the
// failures among them included, and every copied file is whole.
TEST(ParallelCopy, ResultsBelongToTheirCopiesInOrder)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("src"));
    QDir().mkpath(dir.filePath("dst"));
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i) {
        if (i % 7 == 3)
            continue; // these sources are missing
        QFile f(dir.filePath(QStringLiteral("src/%1").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contentOf(i));
    }
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        QDir(dir.filePath("dst")).removeRecursively();
        QDir().mkpath(dir.filePath("dst"));
        ParallelCopier copier(workers);
        std::vector<std::uint64_t> tickets;
        for (int i = 0; i < kFiles; ++i)
            tickets.push_back(copier.submit(dir.filePath(QStringLiteral("src/%1").arg(i)),
                                            dir.filePath(QStringLiteral("dst/%1").arg(i))));
        for (int i = 0; i < kFiles; ++i) {
            const CopyResult r = copier.wait(tickets[static_cast<size_t>(i)]);
            const QString target = dir.filePath(QStringLiteral("dst/%1").arg(i));
            if (i % 7 == 3) {
                EXPECT_FALSE(r.ok) << i;
                EXPECT_EQ(r.errnum, ENOENT) << i;
                EXPECT_FALSE(QFile::exists(target)) << i;
            } else {
                EXPECT_TRUE(r.ok) << i;
                EXPECT_EQ(readAll(target), contentOf(i)) << i;
            }
        }
        // Only the copies themselves are left: no temporary names.
        EXPECT_EQ(QDir(dir.filePath("dst")).entryList(QDir::Files | QDir::Hidden).size(), kFiles - (kFiles + 3) / 7);
    }
}

// Each queued copy keeps its own way of meeting what stands under its name,
// however the kinds mix on the workers: a copy by path replaces only when
// asked to (an export never replaces a file), and a copy into a held folder
// (a run's own) never replaces a file nor follows a link standing there; a
// free name is made new either way.
TEST(ParallelCopy, EachCopyMeetsWhatStandsUnderItsNameAsItWasQueued)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("dst"));
    QDir().mkpath(dir.filePath("outside"));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(dir.filePath("src"), "new");
    write(dir.filePath("outside/mine"), "the user's");
    ASSERT_TRUE(QFile::link(dir.filePath("outside/mine"), dir.filePath("dst/link")));
    enum class Way { PathOverwrite, PathKeep, Into };
    const struct {
        const char* name;
        Way way;
        bool standing; // a file "old" stands under the name first
        bool ok;
        QByteArray after;
    } cases[] = {
        {"by path, replacing", Way::PathOverwrite, true, true, "new"},
        {"by path, not replacing", Way::PathKeep, true, false, "old"},
        {"by path, not replacing, free name", Way::PathKeep, false, true, "new"},
        {"into a held folder", Way::Into, true, false, "old"},
        {"into a held folder, free name", Way::Into, false, true, "new"},
    };
    const auto held = std::make_shared<const import::FolderHandle>(import::FolderHandle::Open(dir.filePath("dst")));
    ASSERT_TRUE(held->IsOpen());
    ParallelCopier copier(3);
    std::vector<std::uint64_t> tickets;
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("t%1").arg(n++);
        if (c.standing)
            write(dir.filePath("dst/" + name), "old");
        switch (c.way) {
        case Way::PathOverwrite:
            tickets.push_back(copier.submit(dir.filePath("src"), dir.filePath("dst/" + name)));
            break;
        case Way::PathKeep:
            tickets.push_back(copier.submit(dir.filePath("src"), dir.filePath("dst/" + name), false));
            break;
        case Way::Into:
            tickets.push_back(copier.submitInto(dir.filePath("src"), held, name));
            break;
        }
    }
    const std::uint64_t intoLink = copier.submitInto(dir.filePath("src"), held, QStringLiteral("link"));
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CopyResult r = copier.wait(tickets[static_cast<size_t>(n)]);
        EXPECT_EQ(r.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.errnum, EEXIST);
        }
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("dst/t%1").arg(n++))), c.after);
    }
    const CopyResult r = copier.wait(intoLink);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errnum, EEXIST);
    EXPECT_TRUE(QFileInfo(dir.filePath("dst/link")).isSymLink());
    EXPECT_EQ(readAll(dir.filePath("outside/mine")), QByteArray("the user's"));
}

// A cancel drops the copies no worker took and waits for the running ones;
// what was copied is whole, nothing half-written remains, and the copier can
// be destroyed with results never taken.
TEST(ParallelCopy, CancelLeavesOnlyWholeFiles)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("dst"));
    const QByteArray big(1 << 20, 'b');
    {
        QFile f(dir.filePath("big"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(big);
    }
    std::vector<std::uint64_t> tickets;
    {
        ParallelCopier copier(2);
        for (int i = 0; i < 50; ++i)
            tickets.push_back(copier.submit(dir.filePath("big"), dir.filePath(QStringLiteral("dst/%1").arg(i))));
        EXPECT_TRUE(copier.wait(tickets.front()).ok);
        copier.cancel();
        for (size_t i = 1; i < tickets.size(); ++i) {
            const CopyResult r = copier.wait(tickets[i]);
            const QString target = dir.filePath(QStringLiteral("dst/%1").arg(i));
            EXPECT_EQ(r.ok, QFile::exists(target)) << i;
            if (r.ok) {
                EXPECT_EQ(QFile(target).size(), big.size()) << i;
            }
        }
        copier.submit(dir.filePath("big"), dir.filePath("dst/late"));
    }
    for (const QString& name : QDir(dir.filePath("dst")).entryList(QDir::Files | QDir::Hidden)) {
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
        EXPECT_EQ(QFile(dir.filePath("dst/" + name)).size(), big.size()) << name.toStdString();
    }
}

// Waiting once for a copy well ahead leaves every result before it to be
// taken, each its own.
TEST(ParallelCopy, SettlingAheadKeepsTheResultsBeforeIt)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("dst"));
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; i += 2) {
        QFile f(dir.filePath(QStringLiteral("src%1").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contentOf(i));
    }
    ParallelCopier copier(3);
    std::vector<std::uint64_t> tickets;
    for (int i = 0; i < kFiles; ++i)
        tickets.push_back(copier.submit(dir.filePath(QStringLiteral("src%1").arg(i)),
                                        dir.filePath(QStringLiteral("dst/%1").arg(i))));
    copier.settle(tickets[30]);
    EXPECT_TRUE(copier.done(tickets[30]));
    for (int i = 0; i < kFiles; ++i) {
        const CopyResult r = copier.wait(tickets[static_cast<size_t>(i)]);
        EXPECT_EQ(r.ok, i % 2 == 0) << i;
        if (r.ok)
            EXPECT_EQ(readAll(dir.filePath(QStringLiteral("dst/%1").arg(i))), contentOf(i)) << i;
        else
            EXPECT_EQ(r.errnum, ENOENT) << i;
    }
}

// Copies queued in a batch all run: those past a wake while it lives, the
// rest when it ends, and a result waited for inside it starts those before.
TEST(ParallelCopy, BatchedCopiesAllRun)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("dst"));
    constexpr int kFiles = 70;
    for (int i = 0; i < kFiles; ++i) {
        QFile f(dir.filePath(QStringLiteral("src%1").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contentOf(i));
    }
    ParallelCopier copier(3);
    std::vector<std::uint64_t> tickets;
    {
        ParallelCopier::Batch batch(copier);
        for (int i = 0; i < 5; ++i)
            tickets.push_back(copier.submit(dir.filePath(QStringLiteral("src%1").arg(i)),
                                            dir.filePath(QStringLiteral("dst/%1").arg(i))));
        EXPECT_TRUE(copier.wait(tickets[4]).ok);
        for (int i = 5; i < kFiles; ++i)
            tickets.push_back(copier.submit(dir.filePath(QStringLiteral("src%1").arg(i)),
                                            dir.filePath(QStringLiteral("dst/%1").arg(i))));
    }
    for (int i = 5; i < kFiles; ++i) {
        EXPECT_TRUE(copier.wait(tickets[static_cast<size_t>(i)]).ok) << i;
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("dst/%1").arg(i))), contentOf(i)) << i;
    }
}
