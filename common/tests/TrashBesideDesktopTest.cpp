// GIO first: its headers name fields "signals", which Qt's headers define.
#include <gio/gio.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <iostream>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "Trash.h"

using namespace ob;

namespace {

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QByteArray ReadFile(const QString& path)
{
    // A file that cannot be opened reads as empty, so callers look for contents that are not
    // empty; otherwise a missing file would count as a match.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray PathLine(const QString& info)
{
    // Percent-encoding is undone, so expected values can be written as plain paths. A missing info
    // file reads as empty and ends in "(no entry)" as well.
    for (const QByteArray& line : ReadFile(info).split('\n'))
        if (line.startsWith("Path="))
            return QUrl::fromPercentEncoding(line.mid(5)).toUtf8();
    return "(no entry)";
}

// Where the file holding contents landed below root, as "<trash>/files/<name>
// <Path of its entry>"; "(kept)" when it is still at path.
QByteArray Landed(const QString& root, const QString& path, const QByteArray& contents)
{
    if (ReadFile(path) == contents)
        return "(kept)";
    // Hidden is needed to enter folders such as .Trash-1000. Links are not followed, so a file
    // reached through home/Projects is found once, under its place on the volume.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString found = it.next();
        const QFileInfo where(found);
        // The folder's name has to match too, so that a copy lying elsewhere below root does not
        // pass for a trashed one.
        if (where.dir().dirName() != QLatin1String("files") || ReadFile(found) != contents)
            continue;
        // Two levels up from the file: volume/.Trash-1000/files/a.txt belongs to
        // volume/.Trash-1000, whose info folder holds a.txt.trashinfo.
        const QString trash = QFileInfo(where.path()).path();
        return QDir(root).relativeFilePath(found).toUtf8() + ' '
            + PathLine(trash + QStringLiteral("/info/") + where.fileName() + QStringLiteral(".trashinfo"));
    }
    return "(lost)";
}

// A child with mounts of its own, a home on the test's volume, and another
// volume at root/volume (a ramfs: the desktop's trash refuses a tmpfs as a
// system mount), in which ours and the desktop's trash are each given a
// file of the same shape; what each did comes back.
std::optional<QByteArray> BesideTheDesktop(const QString& root, const std::function<QByteArray()>& arrange,
                                           const QString& ours, const QString& theirs)
{
    // The environment and the mounts changed here belong to the child and end with it, so the rows
    // do not affect each other or the test process.
    return test::RunInBoundedChild([&]() -> QByteArray {
        const QByteArray volume = QFile::encodeName(root + QStringLiteral("/volume"));
        QDir().mkpath(root + QStringLiteral("/volume"));
        QDir().mkpath(root + QStringLiteral("/home/data"));
        // The new mount namespace is made private before the ramfs is mounted; with shared
        // propagation the mount could reach the namespace outside. Without the rights for any of
        // the three calls, the row is skipped.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("ramfs", volume.constData(), "ramfs", 0, nullptr) != 0)
            return "skip: no ramfs";
        // Set before the first call into either trash, because GLib works out its data folder once
        // and keeps it. The local VFS keeps GIO from handing the work to a desktop service.
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home/data")));
        qputenv("GIO_USE_VFS", "local");
        // Runs after the mount, as anything put into volume earlier would be hidden beneath the
        // ramfs.
        if (const QByteArray skip = arrange(); !skip.isEmpty())
            return skip;
        WriteFile(ours, "ours");
        WriteFile(theirs, "theirs");
        // The first path is the file to move, the second the place to record; here they are the
        // same. SendToTrash returns 0 on success.
        QByteArray out = SendToTrash(ours, ours) == 0 ? "ours: " : "ours refused: ";
        out += Landed(root, ours, "ours") + '\n';
        GFile* file = g_file_new_for_path(QFile::encodeName(theirs).constData());
        GError* error = nullptr;
        out += g_file_trash(file, nullptr, &error) ? "desktop: " : "desktop refused: ";
        // GIO sets the error only when the call fails, and the caller owns it. A refusal is part
        // of the expected output, so it is noted rather than treated as a failed test.
        if (error)
            g_error_free(error);
        g_object_unref(file);
        out += Landed(root, theirs, "theirs") + '\n';
        return out;
    });
}

} // namespace

// Ours puts an entry where the desktop's own trash puts it, recording the
// same place, and refuses what it refuses: each row is one shape of volume.
TEST(TrashBesideDesktopTest, AnEntryGoesWhereTheDesktopPutsIt)
{
    // The user number is part of the expected places: .Trash-1000 for a trash of the user's own,
    // .Trash/1000 inside a shared one.
    const QString uid = QString::number(::getuid());
    struct Row {
        const char* name;
        std::function<QByteArray(const QString& root)> arrange;
        const char* ours;   // below root
        const char* theirs; // below root
        // Two lines, ours and then the desktop's, each giving the place below root and the path
        // recorded in the entry.
        QByteArray said;
    };
    const Row rows[] = {
        {"a project reached through a link onto another volume",
         [](const QString& root) {
             // The files are named through the link in home but lie on the volume, so both must
             // use the volume's trash and record Projects/p/a.txt, relative to its top, rather
             // than the path through home.
             QDir().mkpath(root + QStringLiteral("/volume/Projects/p"));
             return QFile::link(root + QStringLiteral("/volume/Projects"), root + QStringLiteral("/home/Projects"))
                 ? QByteArray()
                 : QByteArray("skip: no link");
         },
         "home/Projects/p/a.txt", "home/Projects/p/b.txt",
         "ours: volume/.Trash-" + uid.toUtf8() + "/files/a.txt Projects/p/a.txt\n"
             "desktop: volume/.Trash-" + uid.toUtf8() + "/files/b.txt Projects/p/b.txt\n"},
        {"a shared trash whose folder for us another user owns",
         [&](const QString& root) -> QByteArray {
             // The shared folder itself is in order, with its sticky bit set, but the subfolder
             // for this user belongs to the next user number. Both sides must pass it by and fall
             // back to .Trash- with the user number.
             const QString shared = root + QStringLiteral("/volume/.Trash");
             QDir().mkpath(shared + u'/' + uid);
             if (::chmod(QFile::encodeName(shared).constData(), 01777) != 0
                 || ::chown(QFile::encodeName(shared + u'/' + uid).constData(), ::getuid() + 1, ::getgid()) != 0)
                 return "skip: cannot give a folder to another user";
             return {};
         },
         "volume/work/a.txt", "volume/work/b.txt",
         "ours: volume/.Trash-" + uid.toUtf8() + "/files/a.txt work/a.txt\n"
             "desktop: volume/.Trash-" + uid.toUtf8() + "/files/b.txt work/b.txt\n"},
        {"a shared trash with a folder of our own",
         [&](const QString& root) -> QByteArray {
             // The subfolder for the user is not made here; the expected places show that the
             // trash creates it. The mode is set by chmod because mkpath does not set the sticky
             // bit.
             const QString shared = root + QStringLiteral("/volume/.Trash");
             QDir().mkpath(shared);
             return ::chmod(QFile::encodeName(shared).constData(), 01777) == 0 ? QByteArray() : QByteArray("skip: no chmod");
         },
         "volume/work/a.txt", "volume/work/b.txt",
         "ours: volume/.Trash/" + uid.toUtf8() + "/files/a.txt work/a.txt\n"
             "desktop: volume/.Trash/" + uid.toUtf8() + "/files/b.txt work/b.txt\n"},
        {"a volume's trash another user owns",
         [&](const QString& root) -> QByteArray {
             // With no shared .Trash and the volume's own trash in other hands, nowhere is left to
             // put the entry. Both must refuse and leave the file where it was.
             const QString own = root + QStringLiteral("/volume/.Trash-") + uid;
             QDir().mkpath(own + QStringLiteral("/info"));
             QDir().mkpath(own + QStringLiteral("/files"));
             if (::chown(QFile::encodeName(own).constData(), ::getuid() + 1, ::getgid()) != 0)
                 return "skip: cannot give a folder to another user";
             return {};
         },
         "volume/work/a.txt", "volume/work/b.txt", "ours refused: (kept)\ndesktop refused: (kept)\n"},
        {"1,001 entries of one name",
         [&](const QString& root) {
             // Only entries are written, without files. They still hold their names, so the next
             // free one has to be found past all of them.
             const QString info = root + QStringLiteral("/volume/.Trash-") + uid + QStringLiteral("/info/");
             // As 1,000 earlier entries of each name left the trash, each
             // program naming them its own way.
             WriteFile(info + QStringLiteral("a.txt.trashinfo"), "[Trash Info]\nPath=work/a.txt\n");
             WriteFile(info + QStringLiteral("b.txt.trashinfo"), "[Trash Info]\nPath=work/b.txt\n");
             // The plain name is the first entry and the numbers 2 to 1000 are the other 999, so
             // the next is 1001: a (1001).txt for ours, b.1001.txt for the desktop.
             for (int n = 2; n <= 1000; ++n) {
                 WriteFile(info + QStringLiteral("a (%1).txt.trashinfo").arg(n), "[Trash Info]\nPath=work/a.txt\n");
                 WriteFile(info + QStringLiteral("b.%1.txt.trashinfo").arg(n), "[Trash Info]\nPath=work/b.txt\n");
             }
             return QByteArray();
         },
         "volume/work/a.txt", "volume/work/b.txt",
         "ours: volume/.Trash-" + uid.toUtf8() + "/files/a (1001).txt work/a.txt\n"
             "desktop: volume/.Trash-" + uid.toUtf8() + "/files/b.1001.txt work/b.txt\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        // The real path: the expected places are the volume's own.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const std::optional<QByteArray> said =
            BesideTheDesktop(root, [&] { return row.arrange(root); }, root + u'/' + QLatin1String(row.ours),
                             root + u'/' + QLatin1String(row.theirs));
        // No value means the child never answered, which here stands for a trash call that hung.
        ASSERT_TRUE(said.has_value()) << "the trash held its caller";
        if (said->startsWith("skip: ")) {
            std::cout << row.name << ": " << said->toStdString() << '\n';
            // Passes over this row alone; GTEST_SKIP would return from the test and drop the rows
            // after it.
            continue;
        }
        EXPECT_EQ(said->toStdString(), row.said.toStdString());
    }
}

// A move to the trash killed at any step leaves the entry where it was with
// nothing of it in the trash, or in the trash with its entry; the next move
// into that trash puts a half-done one right.
TEST(TrashBesideDesktopTest, AMoveKilledOnTheWayLeavesNoEntryWithoutItsFile)
{
    struct Row {
        // The step at which the first move is killed.
        TrashStep step;
        bool folder;
        QStringList files; // what the trash holds afterwards
        QStringList info;
        // Whether a is still at its old place after both moves.
        bool kept;
    };
    const QStringList both = {QStringLiteral("a"), QStringLiteral("b")};
    const QStringList bothInfo = {QStringLiteral("a.trashinfo"), QStringLiteral("b.trashinfo")};
    const QStringList onlyB = {QStringLiteral("b")};
    const QStringList onlyBInfo = {QStringLiteral("b.trashinfo")};
    // Before the move itself, at Noted and EntryTaken, a stays in place and the next move must
    // clear what was noted of it, leaving b alone. At Moved, a is already in the trash and must
    // have its entry beside b's. Each step is tried with a file and with a folder.
    const Row rows[] = {
        {TrashStep::Noted, false, onlyB, onlyBInfo, true},   {TrashStep::Noted, true, onlyB, onlyBInfo, true},
        {TrashStep::EntryTaken, false, onlyB, onlyBInfo, true}, {TrashStep::EntryTaken, true, onlyB, onlyBInfo, true},
        {TrashStep::Moved, false, both, bothInfo, false},     {TrashStep::Moved, true, both, bothInfo, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.step) << (row.folder ? " folder" : " file"));
        QTemporaryDir dir;
        const QString a = dir.path() + QStringLiteral("/work/a"), b = dir.path() + QStringLiteral("/work/b");
        if (row.folder)
            WriteFile(a + QStringLiteral("/inside.txt"), "a");
        else
            WriteFile(a, "a");
        WriteFile(b, "b");
        // The trash lies in the same temporary folder as the work files, at data/Trash, so no
        // volume trash comes into play.
        const QByteArray data = QFile::encodeName(dir.path() + QStringLiteral("/data"));
        // The answer is not looked at, since a killed child has none to give. SIGKILL cannot be
        // caught, so no cleanup runs, as in a real abrupt end. The seam is set in this child only
        // and does not touch the next one.
        test::RunInBoundedChild([&]() -> QByteArray {
            qputenv("XDG_DATA_HOME", data);
            SetTrashSeam([&](TrashStep step) {
                if (step == row.step)
                    ::raise(SIGKILL);
            });
            return QByteArray::number(SendToTrash(a, a));
        });
        // A new process without the seam moves b into the same trash; this is the move that has to
        // put the half-done one right.
        const std::optional<QByteArray> next = test::RunInBoundedChild([&]() -> QByteArray {
            qputenv("XDG_DATA_HOME", data);
            return QByteArray::number(SendToTrash(b, b));
        });
        EXPECT_EQ(next, QByteArray("0"));
        const QString trash = dir.path() + QStringLiteral("/data/Trash");
        // Hidden names are listed too, so a leftover note starting with a dot would be seen. The
        // list is sorted by name, giving "a b" when both are there.
        const auto listed = [&](const char* folder) {
            return QDir(trash + u'/' + QLatin1String(folder))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .join(u' ')
                .toStdString();
        };
        EXPECT_EQ(listed("files"), row.files.join(u' ').toStdString());
        EXPECT_EQ(listed("info"), row.info.join(u' ').toStdString());
        EXPECT_EQ(QFileInfo::exists(a), row.kept);
        if (!row.kept) {
            // The entry in the home trash records the full path, unlike the volume trashes above,
            // whose paths start at the volume's top.
            EXPECT_EQ(PathLine(trash + QStringLiteral("/info/a.trashinfo")), QFile::encodeName(a));
        }
    }
}
