// The one rename that never replaces, on every file system: with the
// kernel's flag, through an exclusive hard link where the flag is refused,
// and through a look where there are no hard links either (a folder never
// has one). Each gives the entry renamed, or EEXIST with what stood there
// untouched.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LackingFileSystem.h"
#include "NoReplace.h"

namespace ob {
namespace {

void Write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// What stands at path, no link followed: "file:<bytes>", "folder:<its one
// file's bytes>", "link:<target>" or "none".
QByteArray What(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "none";
    if (S_ISLNK(st.st_mode)) {
        char target[256] = {};
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
        return "link:" + QByteArray(target, n > 0 ? int(n) : 0);
    }
    if (S_ISDIR(st.st_mode))
        return "folder:" + Read(path + QStringLiteral("/inside"));
    return "file:" + Read(path) + (st.st_nlink == 1 ? "" : " (links " + QByteArray::number(quint64(st.st_nlink)) + ")");
}

TEST(NoReplaceTest, RenamesOrRefusesOnEveryFileSystem)
{
    enum class Kind { File, Folder, Link };
    enum class There { Free, File, DanglingLink, EmptyFolder };
    struct Row {
        Kind kind;
        There there;
        int result;
        const char* from; // what stands at the old name afterwards
        const char* to;   // and at the new one
    };
    const Row rows[] = {
        {Kind::File, There::Free, 0, "none", "file:mine"},
        {Kind::File, There::File, EEXIST, "file:mine", "file:theirs"},
        {Kind::File, There::DanglingLink, EEXIST, "file:mine", "link:nowhere"},
        {Kind::File, There::EmptyFolder, EEXIST, "file:mine", "folder:(none)"},
        {Kind::Folder, There::Free, 0, "none", "folder:mine"},
        {Kind::Folder, There::File, EEXIST, "folder:mine", "file:theirs"},
        {Kind::Folder, There::EmptyFolder, EEXIST, "folder:mine", "folder:(none)"},
        {Kind::Link, There::Free, 0, "none", "link:elsewhere"},
        {Kind::Link, There::File, EEXIST, "link:elsewhere", "file:theirs"},
    };
    for (const test::Lacking& lacking : test::kLackingFileSystems) {
        const test::LackingFileSystem fs(lacking.lacks);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "lacking " << lacking.what << ", kind " << int(row.kind) << ", there "
                                            << int(row.there));
            QTemporaryDir dir;
            const QString a = dir.filePath(QStringLiteral("a/name")), b = dir.filePath(QStringLiteral("b/name"));
            QDir().mkpath(dir.filePath(QStringLiteral("a")));
            QDir().mkpath(dir.filePath(QStringLiteral("b")));
            switch (row.kind) {
            case Kind::File: Write(a, "mine"); break;
            case Kind::Folder:
                QDir().mkpath(a);
                Write(a + QStringLiteral("/inside"), "mine");
                break;
            case Kind::Link: ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(a).constData()), 0); break;
            }
            switch (row.there) {
            case There::Free: break;
            case There::File: Write(b, "theirs"); break;
            case There::DanglingLink: ASSERT_EQ(::symlink("nowhere", QFile::encodeName(b).constData()), 0); break;
            case There::EmptyFolder: QDir().mkpath(b); break;
            }
            const int from = ::open(QFile::encodeName(dir.filePath(QStringLiteral("a"))).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            const int to = ::open(QFile::encodeName(dir.filePath(QStringLiteral("b"))).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            EXPECT_EQ(RenameNoReplace(from, "name", to, "name"), row.result);
            ::close(from);
            ::close(to);
            EXPECT_EQ(What(a), QByteArray(row.from));
            EXPECT_EQ(What(b), QByteArray(row.to));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a/elsewhere"))));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b/nowhere"))));
        }
    }
}

// Paths work as names of AT_FDCWD, and a name missing is told as missing.
TEST(NoReplaceTest, PathsAndAMissingEntry)
{
    for (const test::Lacking& lacking : test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        const test::LackingFileSystem fs(lacking.lacks);
        QTemporaryDir dir;
        Write(dir.filePath(QStringLiteral("x")), "x");
        EXPECT_EQ(RenameNoReplace(AT_FDCWD, QFile::encodeName(dir.filePath(QStringLiteral("x"))), AT_FDCWD,
                                  QFile::encodeName(dir.filePath(QStringLiteral("y")))),
                  0);
        EXPECT_EQ(What(dir.filePath(QStringLiteral("y"))), QByteArray("file:x"));
        EXPECT_EQ(RenameNoReplace(AT_FDCWD, QFile::encodeName(dir.filePath(QStringLiteral("x"))), AT_FDCWD,
                                  QFile::encodeName(dir.filePath(QStringLiteral("z")))),
                  ENOENT);
        EXPECT_EQ(What(dir.filePath(QStringLiteral("z"))), QByteArray("none"));
    }
}

// An unnamed file takes its name only while nothing stands there, and is
// refused where the file system is made to make none.
TEST(NoReplaceTest, AnUnnamedFileTakesOnlyAFreeName)
{
    QTemporaryDir dir;
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    Write(dir.filePath(QStringLiteral("taken")), "theirs");
    const int fd = OpenUnnamedIn(folder, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "mine", 4), 4);
    EXPECT_EQ(LinkUnnamed(fd, folder, "taken"), EEXIST);
    EXPECT_EQ(LinkUnnamed(fd, folder, "free"), 0);
    ::close(fd);
    EXPECT_EQ(What(dir.filePath(QStringLiteral("taken"))), QByteArray("file:theirs"));
    EXPECT_EQ(What(dir.filePath(QStringLiteral("free"))), QByteArray("file:mine"));
    {
        const test::LackingFileSystem fs({false, false, true});
        errno = 0;
        EXPECT_EQ(OpenUnnamedIn(folder, 0644), -1);
        EXPECT_EQ(errno, EOPNOTSUPP);
    }
    ::close(folder);
}

} // namespace
} // namespace ob
