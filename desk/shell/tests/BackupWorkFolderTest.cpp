// A backup killed part-way leaves its work folder behind; the next backup
// removes it, and only it: a live run's folder and anything else stay.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include "BoundedChild.h"
#include "ProjectBackup.h"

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
            _exit(0);
    }
};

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
    // run (this process's), and names that are no work folder's: a file
    // under a dead run's name, names not of a pid.
    writeFile(bak + "/.backup-" + deadPid + "/index.dt", "half");
    const QString live = ".backup-" + QString::number(::getpid()) + "-16fd2706";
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
    EXPECT_EQ(filesUnder(bak + "/" + live), QStringList{"index.dt=growing"});
    EXPECT_EQ(filesUnder(bak + "/.backup-notes"), QStringList{"keep.txt=mine"});
}
