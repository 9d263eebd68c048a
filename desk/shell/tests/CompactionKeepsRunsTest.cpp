// The main program's optimise (a compacted copy renamed over the database)
// leaves the data a run committed into the same data: copies an add kept
// for it still move in at the next opening.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DatabaseCompaction.h"
#include "sql/Sqlite.h"
#include "staging/DataIdentity.h"
#include "staging/StagedProject.h"
#include "staging/StagingFolders.h"

using namespace ob;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void MakeData(const QString& path, const char* value)
{
    QDir().mkpath(QFileInfo(path).path());
    sql::Database db;
    db.open(path, sql::Database::Mode::Create);
    db.exec(QStringLiteral("CREATE TABLE t (v TEXT)"));
    db.exec(QStringLiteral("INSERT INTO t VALUES (?1)"), {QString::fromLatin1(value)});
}

} // namespace

TEST(CompactionKeepsRuns, AnOptimisedDatabaseIsStillTheDataARunCommittedInto)
{
    for (const bool compacted : {false, true}) {
        SCOPED_TRACE(compacted ? "optimised" : "as it was");
        QTemporaryDir dir;
        // A trash of the test's own, should anything go there.
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
        const QString project = dir.path() + QStringLiteral("/project");
        const QString photoDt = project + QStringLiteral("/photo.dt");
        const QString indexDt = project + QStringLiteral("/index.dt");
        MakeData(photoDt, "photos");
        MakeData(indexDt, "index");
        Write(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");

        // An add committed into photo.dt whose copy still waits, its run dead.
        const QString kept = project + QStringLiteral("/.~tmimp-999999998");
        Write(kept + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "kept copy");
        {
            sql::Database db;
            db.open(photoDt);
            import::EnsureDataIdentity(db, QStringLiteral("main"));
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const import::CommitToken token = import::WriteCommitToken(db, QStringLiteral("main"), photoDt, QStringLiteral("/photo.dt"));
            ASSERT_TRUE(import::NotePendingMoves(kept, token, {{QStringLiteral("/PHOTO/PIC/P0000002.JPG"),
                                                               QStringLiteral("/PHOTO/PIC/P0000002.JPG")}}));
            db.exec(QStringLiteral("COMMIT"));
        }
        if (compacted) {
            ASSERT_TRUE(CompactDatabaseFile(photoDt).ok);
            ASSERT_TRUE(CompactDatabaseFile(indexDt).ok);
        }
        // The next opening.
        const QStringList findings = ClearStaleStagingFolders(project);
        EXPECT_EQ(findings, QStringList());
        EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("kept copy"));
        EXPECT_FALSE(QFileInfo::exists(kept));
        qputenv("XDG_DATA_HOME", savedData);
    }
}
