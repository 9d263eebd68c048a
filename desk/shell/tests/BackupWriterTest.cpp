// A backup while another program commits into the project (a second
// computer with it open, the photo program): every backup told complete
// holds whole databases, with every commit made before it began.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProjectBackup.h"
#include "sql/Sqlite.h"

using namespace ob;

namespace {

// A database of a few megabytes, so that a copy takes long enough for
// commits to land in the middle of it.
void MakeDatabase(const QString& path, int rows)
{
    sql::Database db;
    db.open(path, sql::Database::Mode::Create);
    db.exec(QStringLiteral("CREATE TABLE filler (k INTEGER PRIMARY KEY, a TEXT)"));
    db.exec(QStringLiteral("CREATE INDEX filler_a ON filler (a)"));
    db.exec(QStringLiteral("CREATE TABLE batch (n INTEGER, k INTEGER)"));
    db.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < rows; ++i)
        db.exec(QStringLiteral("INSERT INTO filler VALUES (?1, ?2)"), {i, QString(600, QChar(u'a' + i % 26))});
    db.exec(QStringLiteral("COMMIT"));
}

// The other program: each commit adds five rows to batch and rewrites rows
// all over the file (new lengths, so pages split and merge); it reports the
// number of each commit on out, until a byte arrives on stop.
[[noreturn]] void Writer(const QString& path, int rows, int out, int stop)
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
            for (int k = 0; k < 20; ++k) {
                const int row = (committed * 7919 + k * 104729) % rows;
                db.exec(QStringLiteral("UPDATE filler SET a = ?1 WHERE k = ?2"),
                        {QString(300 + (committed * 37 + k * 11) % 900, QChar(u'A' + k)), row});
            }
            db.exec(QStringLiteral("COMMIT"));
            ++committed;
            if (::write(out, &committed, sizeof committed) != sizeof committed)
                ::_exit(2);
            ::usleep(3000);
        }
    } catch (const sql::SqlError&) {
        ::_exit(1);
    }
    ::_exit(0);
}

// The writer's latest report so far, without waiting.
int Latest(int in, int last)
{
    int n = 0;
    while (::read(in, &n, sizeof n) == sizeof n)
        last = n;
    return last;
}

// Waits (bounded) until the writer reported at least atLeast commits.
int WaitFor(int in, int atLeast, int last)
{
    for (int i = 0; i < 2000 && last < atLeast; ++i) {
        pollfd p{in, POLLIN, 0};
        ::poll(&p, 1, 10);
        last = Latest(in, last);
    }
    return last;
}

// The engine's verdict on the copy; a copy it cannot open is no database.
QString Check(const QString& path)
{
    try {
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    } catch (const sql::SqlError& e) {
        return e.message();
    }
}

} // namespace

TEST(ProjectBackup, AnotherProgramCommittingLeavesEveryCompleteBackupWhole)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    ::sigaction(SIGPIPE, &ignore, &saved);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("工事A"));
    ASSERT_TRUE(QDir().mkpath(project + "/PHOTO/PIC"));
    const int rows = 6000;
    MakeDatabase(project + "/index.dt", rows);
    MakeDatabase(project + "/photo.dt", 500);
    {
        QFile pic(project + "/PHOTO/PIC/P0000001.JPG");
        ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
        pic.write("jpeg");
    }
    int reports[2];
    int stops[2];
    ASSERT_EQ(::pipe(reports), 0);
    ASSERT_EQ(::pipe(stops), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reports[0]);
        ::close(stops[1]);
        Writer(project + "/index.dt", rows, reports[1], stops[0]);
    }
    ::close(reports[1]);
    ::close(stops[0]);
    ::fcntl(reports[0], F_SETFL, ::fcntl(reports[0], F_GETFL) | O_NONBLOCK);

    int last = WaitFor(reports[0], 3, 0);
    ASSERT_GE(last, 3);
    int complete = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        last = WaitFor(reports[0], last + 2, last);
        const int before = Latest(reports[0], last); // every commit reported is committed
        ProjectBackup backup;
        const qint32 result = backup.RunBackup(project, dir.filePath("bak"), 1, nullptr);
        last = Latest(reports[0], before);
        if (result != 0) {
            // Refused only while the writer kept its lock past the busy
            // timeout, and then said so.
            EXPECT_FALSE(backup.LastFailure().isEmpty());
            continue;
        }
        ++complete;
        const QString made = backup.LastBackupFolder();
        EXPECT_EQ(Check(made + "/index.dt"), QStringLiteral("ok"));
        EXPECT_EQ(Check(made + "/photo.dt"), QStringLiteral("ok"));
        EXPECT_TRUE(QFileInfo::exists(made + "/PHOTO/PIC/P0000001.JPG"));
        // No journal of the project's travels with the copy to roll it back.
        EXPECT_FALSE(QFileInfo::exists(made + "/index.dt-journal"));
        if (Check(made + "/index.dt") != QLatin1String("ok"))
            continue;
        sql::Database copy;
        copy.open(made + "/index.dt", sql::Database::Mode::ReadOnly);
        const int batches = copy.scalar(QStringLiteral("SELECT COUNT(DISTINCT n) FROM batch")).toInt();
        EXPECT_GE(batches, before);
        EXPECT_LE(batches, last);
        // Whole commits only: five rows each.
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM batch")).toInt(), 5 * batches);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM filler")).toInt(), rows);
    }
    (void)!::write(stops[1], "x", 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(reports[0]);
    ::close(stops[1]);
    ::sigaction(SIGPIPE, &saved, nullptr);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer's write failed";
    EXPECT_GT(complete, 0);
}
