// A backup into a folder on a FUSE disk (bindfs), which keeps an open file
// that is unlinked as a hidden name: the backup, and the next one that
// clears what runs left there, leave nothing but the dated copies.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FuseFolder.h"
#include "ProjectBackup.h"

using namespace ob;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QStringList entriesOf(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    out.sort();
    return out;
}

} // namespace

TEST(BackupOnFuse, TwoBackupsLeaveNothingButTheirCopies)
{
    QTemporaryDir dir;
    test::FuseFolder fuse(dir.path());
    if (!fuse.Mounted())
        GTEST_SKIP() << fuse.Why().toStdString();
    const QString project = dir.filePath("工事A");
    writeFile(project + "/index.dt", "index");
    writeFile(project + "/PHOTO/PIC/P0000001.JPG", "jpg");
    const QString bak = dir.filePath("bak");
    ASSERT_TRUE(QDir().mkpath(bak));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ProjectBackup backup;
        ASSERT_EQ(backup.RunBackup(project, bak, 1, nullptr), 0) << backup.LastFailure().toStdString();
        EXPECT_EQ(backup.LastFailure(), QString());
        const QStringList left = entriesOf(bak);
        EXPECT_EQ(left.size(), run) << left.join(' ').toStdString();
        for (const QString& name : left)
            EXPECT_TRUE(name.startsWith(QStringLiteral("工事A_"))) << name.toStdString();
        EXPECT_EQ(entriesOf(backup.LastBackupFolder()), (QStringList{"PHOTO", "index.dt"}));
        // The second backup gets a name of its own.
        if (run == 1)
            ::sleep(1);
    }
    // Nor on the disk below the FUSE one.
    fuse.Unmount();
    for (const QString& name : entriesOf(bak))
        EXPECT_TRUE(name.startsWith(QStringLiteral("工事A_"))) << name.toStdString();
}
