// Optimise/repair while another program holds the database and commits:
// every commit it was told went through is in the optimised file, and its
// connection goes on writing.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DatabaseCompaction.h"
#include "sql/Sqlite.h"
#include "ChildEnd.h"
#include "ShortBusyWait.h"

using namespace ob;

namespace {

void MakeDatabase(const QString& path)
{
    sql::Database db;
    db.open(path, sql::Database::Mode::Create);
    db.exec(QStringLiteral("CREATE TABLE filler (a TEXT)"));
    db.exec(QStringLiteral("CREATE TABLE batch (n INTEGER, k INTEGER)"));
    db.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 3000; ++i)
        db.exec(QStringLiteral("INSERT INTO filler VALUES (?1)"), {QString(300, QChar(u'a' + i % 26))});
    db.exec(QStringLiteral("COMMIT"));
    db.exec(QStringLiteral("DELETE FROM filler WHERE rowid % 2 = 0"));
}

// The other program: commits five rows at a time and reports each commit
// (its number) on out, until a byte arrives on stop; -1 when a write failed.
[[noreturn]] void Writer(const QString& path, int out, int stop)
{
    int committed = 0;
    try {
        sql::Database db;
        db.open(path);
        for (;;) {
            pollfd p{stop, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0)
                break;
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (int k = 0; k < 5; ++k)
                db.exec(QStringLiteral("INSERT INTO batch VALUES (?1, ?2)"), {committed + 1, k});
            db.exec(QStringLiteral("COMMIT"));
            ++committed;
            if (::write(out, &committed, sizeof committed) != sizeof committed)
                ob::test::EndChild(2);
            // A program between two commits now and then, as a user's is.
            ::usleep(2000);
        }
    } catch (const sql::SqlError&) {
        const int failed = -1;
        (void)!::write(out, &failed, sizeof failed);
        ob::test::EndChild(1);
    }
    ob::test::EndChild(0);
}

// The writer's latest report, read until it reaches at least, within a bound.
int ReadUntil(int in, int atLeast, int last)
{
    while (last >= 0 && last < atLeast) {
        pollfd p{in, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0)
            return last;
        int n = 0;
        if (::read(in, &n, sizeof n) != sizeof n)
            return last;
        last = n;
    }
    return last;
}

int Drain(int in, int last)
{
    int n = 0;
    while (last >= 0 && ::read(in, &n, sizeof n) == sizeof n)
        last = n;
    return last;
}

} // namespace

TEST(DatabaseCompaction, AnotherProgramCommittingKeepsEveryCommit)
{
    // A writer that died must fail the test, not end it through its pipe.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    ::sigaction(SIGPIPE, &ignore, &saved);
    int optimised = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("index.dt"));
        MakeDatabase(file);
        int reports[2];
        int stops[2];
        ASSERT_EQ(::pipe(reports), 0);
        ASSERT_EQ(::pipe(stops), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            ::close(stops[1]);
            Writer(file, reports[1], stops[0]);
        }
        ::close(reports[1]);
        ::close(stops[0]);
        int last = ReadUntil(reports[0], 3, 0);
        ASSERT_GE(last, 3);
        const CompactResult first = CompactDatabaseFile(file);
        last = ReadUntil(reports[0], last + 3, last);
        const CompactResult second = CompactDatabaseFile(file);
        last = ReadUntil(reports[0], last + 3, last);
        (void)!::write(stops[1], "x", 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        last = Drain(reports[0], last);
        ::close(reports[0]);
        ::close(stops[1]);

        // Done between two commits (or, should the writer keep its
        // transaction past the busy timeout, refused): either way no commit
        // is lost and the writer never failed.
        for (const CompactResult& r : {first, second}) {
            EXPECT_TRUE(r.ok || r.inUse) << r.error.toStdString();
            EXPECT_FALSE(r.checkFailed);
            optimised += r.ok ? 1 : 0;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer's write failed";
        ASSERT_GT(last, 0);
        sql::Database db;
        db.open(file, sql::Database::Mode::ReadOnly);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM batch")).toInt(), 5 * last);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT n) FROM batch")).toInt(), last);
    }
    ::sigaction(SIGPIPE, &saved, nullptr);
    // The rebuild itself ran beside the writer, not only its refusal.
    EXPECT_GT(optimised, 0);
}

TEST(DatabaseCompaction, AnotherProgramsOpenTransactionKeepsTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("index.dt"));
    MakeDatabase(file);
    const qint64 size = QFileInfo(file).size();
    sql::Database other;
    other.open(file);
    other.exec(QStringLiteral("BEGIN"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM filler")).toInt(), 1500);
    // The other's transaction stays open through the optimise: its wait for
    // the lock can only end in the refusal, so it is kept short.
    const CompactResult r = [&] {
        const ob::test::ShortBusyWait shortWait;
        return CompactDatabaseFile(file);
    }();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.inUse) << r.error.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), size);
    other.exec(QStringLiteral("INSERT INTO batch VALUES (1, 1)"));
    other.exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(CompactInUseText(QStringLiteral("/p/index.dt")),
              QStringLiteral("'/p/index.dt' は他のプログラムが使用中のため、データの最適化/修復を行えませんでした。"
                             "データは元のままです。"));
    // Once the other's transaction ended, the optimise goes.
    const CompactResult done = CompactDatabaseFile(file);
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_LT(QFileInfo(file).size(), size);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM batch")).toInt(), 1);
    other.exec(QStringLiteral("INSERT INTO batch VALUES (2, 1)"));
    sql::Database reader;
    reader.open(file, sql::Database::Mode::ReadOnly);
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM batch")).toInt(), 2);
}
