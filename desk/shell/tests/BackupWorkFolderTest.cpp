// A backup killed part-way leaves its work folder behind; the next backup
// removes it, and only it: a live run's folder and anything else stay.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

#include "BoundedChild.h"
#include "PidNamespace.h"
#include "ProjectBackup.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"
#include "ChildEnd.h"

using namespace ob;

namespace {

QStringList filesUnder(const QString& folder)
{
    QStringList out;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        out << QDir(folder).relativeFilePath(path) + "=" + (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "?");
    }
    out.sort();
    return out;
}

QStringList entriesOf(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    out.sort();
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Dies at the second file: what the automatic backup leaves when the program
// is killed in the middle of a copy.
struct DyingProgress : IBackupProgress {
    int calls = 0;
    void Progress(int, const QString&, bool&) override
    {
        if (++calls == 2)
            ob::test::EndChild(0);
    }
};

// Calls what at the given call of the progress.
struct SteppedProgress : IBackupProgress {
    int at = 0;
    std::function<void()> what;
    int calls = 0;
    void Progress(int, const QString&, bool&) override
    {
        if (++calls == at)
            what();
    }
};

// The project every test below backs up: 27 files, so that a backup with
// one missing is told from a whole one.
QStringList makeProject(const QString& project)
{
    QStringList expected;
    for (int i = 1; i <= 27; ++i) {
        const QString relative = i == 1 ? QStringLiteral("index.dt")
                               : i <= 10 ? QStringLiteral("MEET/ORG/m%1.pdf").arg(i)
                                         : QStringLiteral("PHOTO/PIC/P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        const QByteArray bytes = "file " + QByteArray::number(i);
        writeFile(project + "/" + relative, bytes);
        expected << relative + "=" + QString::fromLatin1(bytes);
    }
    expected.sort();
    return expected;
}

// The work folders in bak, by name.
QStringList workFoldersIn(const QString& bak) { return entriesOf(bak).filter(QRegularExpression("^\\.backup-")); }

} // namespace

TEST(BackupWorkFolders, ADeadRunsFolderGoesWithTheNextBackupAndALiveOneStays)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("工事A");
    writeFile(project + "/index.dt", "index");
    writeFile(project + "/MEET/ORG/a.pdf", "pdf");
    writeFile(project + "/PHOTO/PIC/P0000001.JPG", "jpg");
    const QString bak = dir.filePath("bak");
    ASSERT_TRUE(QDir().mkpath(bak));

    // Killed at its second file (exit 0); a run that goes past it, or hangs,
    // gives nothing back.
    const std::optional<QByteArray> killed = test::RunInBoundedChild([&] {
        writeFile(dir.filePath("child.pid"), QByteArray::number(::getpid()));
        ProjectBackup dying([](QObject*) { return std::make_unique<DyingProgress>(); });
        QObject owner;
        dying.RunBackup(project, bak, 2, &owner);
        return QByteArray("the progress never came");
    });
    ASSERT_EQ(killed, std::optional<QByteArray>(QByteArray()));
    const QStringList left = entriesOf(bak);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString(); // its work folder alone
    const QString dead = left[0];
    QFile pidFile(dir.filePath("child.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const QString deadPid = QString::fromLatin1(pidFile.readAll());
    ASSERT_TRUE(dead.startsWith(".backup-" + deadPid + "-")) << dead.toStdString();
    ASSERT_FALSE(filesUnder(bak + "/" + dead).isEmpty());

    // One of an earlier dead run in the form without a random part, a live
    // run (this process's, holding its lock), and names that are no work
    // folder's: a file under a dead run's name, names not of a pid.
    writeFile(bak + "/.backup-" + deadPid + "/index.dt", "half");
    const QString live = ".backup-" + QString::number(::getpid()) + "-16fd2706";
    ASSERT_TRUE(QDir().mkpath(bak + "/" + live));
    const import::RunLock liveLock = import::RunLock::Take(import::FolderHandle::Open(bak + "/" + live));
    ASSERT_TRUE(liveLock.IsHeld());
    writeFile(bak + "/" + live + "/index.dt", "growing");
    writeFile(bak + "/.backup-notes/keep.txt", "mine");
    writeFile(bak + "/.backup-6ba7b810-9dad-11d1-80b4-00c04fd430c8/keep.txt", "mine");
    writeFile(bak + "/.backup-" + deadPid + "-1", "a file");

    ProjectBackup backup;
    ASSERT_EQ(backup.RunBackup(project, bak, 1, nullptr), 0) << backup.LastFailure().toStdString();

    const QString made = QFileInfo(backup.LastBackupFolder()).fileName();
    EXPECT_TRUE(made.startsWith(QStringLiteral("工事A_"))) << made.toStdString();
    QStringList expected{live, ".backup-6ba7b810-9dad-11d1-80b4-00c04fd430c8", ".backup-" + deadPid + "-1",
                         ".backup-notes", made};
    expected.sort();
    EXPECT_EQ(entriesOf(bak), expected);
    EXPECT_EQ(filesUnder(bak + "/" + made),
              (QStringList{"MEET/ORG/a.pdf=pdf", "PHOTO/PIC/P0000001.JPG=jpg", "index.dt=index"}));
    EXPECT_EQ(filesUnder(bak + "/" + live), (QStringList{".~run.lock=", "index.dt=growing"}));
    EXPECT_EQ(filesUnder(bak + "/.backup-notes"), QStringList{"keep.txt=mine"});
}

// Two computers back up one project into one shared folder: the second
// starts while the first copies, as a process of its own pid namespace. The
// first's work folder is a live run's to it, and both backups are whole.
TEST(BackupWorkFolders, TwoBackupsIntoOneFolderWhileTheFirstRunsAreBothWhole)
{
    if (!test::PidNamespacesWork())
        GTEST_SKIP() << "no pid namespace can be made here";
    QTemporaryDir dir;
    const QString project = dir.filePath("工事A");
    const QStringList expected = makeProject(project);
    const QString bak = dir.filePath("bak");
    ASSERT_TRUE(QDir().mkpath(bak));

    std::optional<int> second;
    ProjectBackup first([&](QObject*) {
        auto progress = std::make_unique<SteppedProgress>();
        progress->at = 5;
        progress->what = [&] {
            ASSERT_EQ(workFoldersIn(bak).size(), 1);
            second = test::RunInOwnPidNamespace([&] {
                ProjectBackup other;
                return other.RunBackup(project, bak, 1, nullptr) == 0 ? 0 : 1;
            });
        };
        return progress;
    });
    QObject owner;
    ASSERT_EQ(first.RunBackup(project, bak, 2, &owner), 0) << first.LastFailure().toStdString();
    ASSERT_EQ(second, std::optional<int>(0)) << "the second backup failed";

    const QStringList made = entriesOf(bak);
    ASSERT_EQ(made.size(), 2) << made.join(' ').toStdString();
    for (const QString& name : made) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith(QStringLiteral("工事A_")));
        EXPECT_EQ(filesUnder(bak + "/" + name), expected);
    }
}

// A work folder removed, or removed and made anew, under a running backup:
// what the run copied is gone, so the run fails with a sentence that names
// the folder, and no dated folder stands.
TEST(BackupWorkFolders, AWorkFolderThatWentAwayFailsTheBackupNamingIt)
{
    for (const bool remade : {false, true}) {
        SCOPED_TRACE(remade ? "removed and made anew" : "removed");
        QTemporaryDir dir;
        const QString project = dir.filePath("工事A");
        makeProject(project);
        const QString bak = dir.filePath("bak");
        ASSERT_TRUE(QDir().mkpath(bak));
        QString work;
        ProjectBackup backup([&](QObject*) {
            auto progress = std::make_unique<SteppedProgress>();
            progress->at = 3;
            progress->what = [&] {
                const QStringList found = workFoldersIn(bak);
                ASSERT_EQ(found.size(), 1);
                work = bak + "/" + found.first();
                ASSERT_TRUE(QDir(work).removeRecursively());
                if (remade)
                    writeFile(work + "/copy/index.dt", "someone else's");
            };
            return progress;
        });
        QObject owner;
        EXPECT_EQ(backup.RunBackup(project, bak, 2, &owner), 1);
        ASSERT_FALSE(work.isEmpty());
        EXPECT_EQ(backup.LastFailure(), QStringLiteral("バックアップの作業フォルダ '%1' が削除されたか別のフォルダに置き換えられたため、"
                                                       "バックアップを完了できませんでした。")
                                            .arg(work));
        EXPECT_EQ(entriesOf(bak), remade ? QStringList{QFileInfo(work).fileName()} : QStringList());
        if (remade) {
            EXPECT_EQ(filesUnder(work), QStringList{"copy/index.dt=someone else's"});
        }
    }
}

// Backups killed at random files, one after another: each leaves its work
// folder, and the next backup removes it and is whole itself.
TEST(BackupWorkFolders, BackupsKilledAtRandomFilesLeaveNothingTheNextDoesNotClear)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("工事A");
    const QStringList expected = makeProject(project);
    const QString bak = dir.filePath("bak");
    ASSERT_TRUE(QDir().mkpath(bak));
    for (int round = 0; round < 4; ++round) {
        const int at = 1 + int(QRandomGenerator::global()->bounded(27));
        SCOPED_TRACE("killed at file " + std::to_string(at));
        const std::optional<QByteArray> killed = test::RunInBoundedChild([&] {
            ProjectBackup dying([at](QObject*) {
                auto progress = std::make_unique<SteppedProgress>();
                progress->at = at;
                progress->what = [] { ob::test::EndChild(0); };
                return progress;
            });
            QObject owner;
            dying.RunBackup(project, bak, 2, &owner);
            return QByteArray("the progress never came");
        });
        ASSERT_EQ(killed, std::optional<QByteArray>(QByteArray()));
        ASSERT_EQ(workFoldersIn(bak).size(), 1);

        ProjectBackup next;
        ASSERT_EQ(next.RunBackup(project, bak, 1, nullptr), 0) << next.LastFailure().toStdString();
        EXPECT_EQ(workFoldersIn(bak), QStringList());
        EXPECT_EQ(filesUnder(next.LastBackupFolder()), expected);
        ASSERT_TRUE(QDir(next.LastBackupFolder()).removeRecursively());
        EXPECT_EQ(entriesOf(bak), QStringList());
    }
}
