// The export's copies and a run's held renames on file systems that lack
// the rename's no-replace flag, unnamed files or hard links (NFS, FUSE
// mounts, FAT media): a free name takes the file, a taken one keeps what
// stands there, and a held rename still moves back whatever was swapped in
// for what it looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include "LackingFileSystem.h"
#include "mdlFileCopy.h"
#include "staging/RunFolderHandle.h"

namespace ob {
namespace {

void Write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(NoReplaceCopiesTest, TheExportsCopiesTakeOnlyFreeNamesOnEveryFileSystem)
{
    for (const test::Lacking& lacking : test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        const test::LackingFileSystem fs(lacking.lacks);
        QTemporaryDir dir;
        const QString src = dir.filePath(QStringLiteral("src.xml"));
        Write(src, "deliverable");
        const QString out = dir.filePath(QStringLiteral("out"));
        Write(out + QStringLiteral("/taken.xml"), "theirs");

        EXPECT_TRUE(CopyFileSafely(src, out + QStringLiteral("/new.xml"), false).ok);
        const CopyResult taken = CopyFileSafely(src, out + QStringLiteral("/taken.xml"), false);
        EXPECT_FALSE(taken.ok);
        EXPECT_EQ(taken.errnum, EEXIST);
        EXPECT_EQ(Read(out + QStringLiteral("/taken.xml")), QByteArray("theirs"));
        EXPECT_TRUE(CopyFileSafely(src, out + QStringLiteral("/replaced.xml")).ok);
        EXPECT_TRUE(CopyFileSafely(src, out + QStringLiteral("/taken.xml"), true).ok);
        EXPECT_EQ(Read(out + QStringLiteral("/taken.xml")), QByteArray("deliverable"));

        const import::FolderHandle held = import::FolderHandle::Open(out);
        Write(out + QStringLiteral("/mine.xml"), "theirs");
        EXPECT_TRUE(CopyFileInto(src, held, QStringLiteral("into.xml")).ok);
        const CopyResult into = CopyFileInto(src, held, QStringLiteral("mine.xml"));
        EXPECT_FALSE(into.ok);
        EXPECT_EQ(into.errnum, EEXIST);
        EXPECT_EQ(Read(out + QStringLiteral("/mine.xml")), QByteArray("theirs"));
        EXPECT_EQ(Read(out + QStringLiteral("/into.xml")), QByteArray("deliverable"));
        EXPECT_EQ(Names(out), (QStringList{"into.xml", "mine.xml", "new.xml", "replaced.xml", "taken.xml"}));
    }
}

TEST(NoReplaceCopiesTest, HeldRenamesWorkOnEveryFileSystemAndMoveBackWhatWasSwappedIn)
{
    for (const test::Lacking& lacking : test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        const test::LackingFileSystem fs(lacking.lacks);
        QTemporaryDir dir;
        const QString run = dir.filePath(QStringLiteral("project/.~tmimp-1")), project = dir.filePath(QStringLiteral("project"));
        Write(run + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");
        Write(run + QStringLiteral("/photo.dt"), "new");
        Write(run + QStringLiteral("/index.dt"), "index");
        Write(project + QStringLiteral("/taken.dt"), "theirs");
        const import::FolderHandle from = import::FolderHandle::Open(run);
        const import::FolderHandle to = import::FolderHandle::Open(project);
        bool displaced = true;

        // A folder and a file to free names.
        const import::FolderHandle photo = from.Child(QStringLiteral("PHOTO"));
        EXPECT_TRUE(import::RenameHeld(from, QStringLiteral("PHOTO"), photo, to, QStringLiteral("PHOTO"), &displaced));
        EXPECT_FALSE(displaced);
        EXPECT_TRUE(import::RenameHeldFile(from, QStringLiteral("photo.dt"), to, QStringLiteral("photo.dt"), &displaced));
        EXPECT_FALSE(displaced);
        EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/B.JPG")), QByteArray("b"));
        EXPECT_EQ(Read(project + QStringLiteral("/photo.dt")), QByteArray("new"));

        // A taken name: refused, nothing moved.
        errno = 0;
        EXPECT_FALSE(import::RenameHeldFile(from, QStringLiteral("index.dt"), to, QStringLiteral("taken.dt"), &displaced));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_FALSE(displaced);
        EXPECT_EQ(Read(project + QStringLiteral("/taken.dt")), QByteArray("theirs"));
        EXPECT_EQ(Read(run + QStringLiteral("/index.dt")), QByteArray("index"));

        // A file swapped in after the look goes back where it was put.
        import::SetHeldRenameSeam([&](const QString&, const QString& name) {
            if (name == QLatin1String("index.dt")) {
                // The file looked at stays alive elsewhere, so that its inode is not the new one's.
                QFile::rename(run + QStringLiteral("/index.dt"), dir.filePath(QStringLiteral("aside.dt")));
                Write(run + QStringLiteral("/index.dt"), "swapped");
            }
        });
        EXPECT_FALSE(import::RenameHeldFile(from, QStringLiteral("index.dt"), to, QStringLiteral("index.dt"), &displaced));
        import::SetHeldRenameSeam(nullptr);
        EXPECT_TRUE(displaced);
        EXPECT_EQ(Read(run + QStringLiteral("/index.dt")), QByteArray("swapped"));
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/index.dt")));
        EXPECT_EQ(Names(project), (QStringList{".~tmimp-1", "PHOTO", "photo.dt", "taken.dt"}));
        EXPECT_EQ(Names(run), (QStringList{"index.dt"}));
    }
}

} // namespace
} // namespace ob
