/*
 * Runs RefreshFileDates against a scratch index database and real files whose write times are set
 * by hand, then reads the Date column back. The steps build on one another: the first call fills
 * in a date, the second must find nothing to write, and the third must notice a file time changed
 * in between. The last call passes a table name that carries a second SQL statement and looks for
 * the table it would drop.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "project/ProjectSchema.h"
#include "sql/Sqlite.h"
#include "basFileTime.h"
#include "mdlRefreshFileDates.h"

using namespace ob;

TEST(RefreshFileDates, TakesTheLastWriteTimeOfFilesThatExist)
{
    QTemporaryDir dir;
    const QString org = dir.path() + QStringLiteral("/MEET/ORG");
    QDir().mkpath(org);
    {
        // The inner block closes the file, and so flushes the write, before SetFileTimes runs; a
        // later flush would move the write time on again.
        QFile f(org + QStringLiteral("/議事録.doc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    ASSERT_TRUE(SetFileTimes(org + QStringLiteral("/議事録.doc"), {}, when, when));
    {
        // A file outside the folder that a stored name would reach.
        QFile f(dir.path() + QStringLiteral("/outside.doc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    sql::Database db;
    db.open(dir.path() + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
    db.exec(QStringLiteral("PRAGMA synchronous = OFF")); // a scratch database
    db.execScript(QString::fromUtf8(ProjectSchema::IndexText()));
    // Rows 1 to 3 belong to meetid 1 and row 4 to meetid 2. Rows 1 and 4 name the same existing
    // file.
    const char* names[] = {"議事録.doc", "missing.doc", "../outside.doc", "議事録.doc"};
    for (int i = 0; i < 4; ++i)
        db.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, Date, vno) VALUES (?, ?, ?, 'old', ?)"),
                {i + 1, i < 3 ? 1 : 2, QString::fromUtf8(names[i]), i + 1});

    RefreshFileDates(db, QStringLiteral("tMEET_ORGFILES"), QStringLiteral("meetid = ?"), {1}, org);
    QStringList dates;
    sql::Statement st = db.prepare(QStringLiteral("SELECT Date FROM tMEET_ORGFILES ORDER BY id"));
    while (st.step())
        dates << st.text(0);
    // Row 2 has no file, row 3 leads out of the folder, and row 4 falls outside the meetid filter
    // although its file exists.
    EXPECT_EQ(dates, (QStringList{"2024-05-06 07:08:09", "old", "old", "old"}));

    // A second run finds every date right and writes nothing.
    const qint64 before = db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    RefreshFileDates(db, QStringLiteral("tMEET_ORGFILES"), QStringLiteral("meetid = ?"), {1}, org);
    // total_changes() counts the rows this connection has inserted, updated or deleted, so even an
    // update storing the same text would raise it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), before);
    // A date changed behind its back is put right again.
    const QDateTime later(QDate(2025, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(SetFileTimes(org + QStringLiteral("/議事録.doc"), {}, later, later));
    RefreshFileDates(db, QStringLiteral("tMEET_ORGFILES"), QStringLiteral("meetid = ?"), {1}, org);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Date FROM tMEET_ORGFILES WHERE id = 1")).toString(),
              QStringLiteral("2025-01-02 03:04:05"));

    // A table outside the fixed set is not touched.
    RefreshFileDates(db, QStringLiteral("tMEET_ORGFILES; DROP TABLE tMEET"), QString(), {}, org);
    EXPECT_TRUE(db.tableExists(QStringLiteral("tMEET")));
}
