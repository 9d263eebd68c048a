// A photo add killed anywhere on its way, and the project then copied by a
// copy that keeps no hard links (cp -r, a file manager): the name a run
// reserved by a hard link to its copy is then a second file of the same
// bytes. Opening the copy finishes the dead run as opening the original
// would: before its commit the pictures it reserved go, after it the rows
// name the pictures in PHOTO/PIC; nothing stays behind, and nothing is told
// at the next opening again.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "BoundedChild.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunMarks.h"
#include "staging/StagingFolders.h"
#include "ChildEnd.h"

#include <QDirIterator>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ob::test {
namespace {

constexpr int kKilled = 7;
constexpr int kRanThrough = 9;

// Copies every file and folder below from into to, each file written anew:
// two names of one file become two files, as cp -r makes them.
void CopyWithoutLinks(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isSymLink())
            continue;
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            WriteFile(target, ReadFile(path));
    }
}

class PhotoAddCopiedAfterKill : public PhotoImportTest {
protected:
    QString FreshProject(const QString& name)
    {
        const QString project = MakeProject(root.path() + QLatin1Char('/') + name);
        WriteFile(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "own photo");
        sql::Database db;
        db.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::ReadWrite);
        db.execScript(QStringLiteral(
            "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
            "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG');"));
        return project;
    }

    // The add of dataFile into project in a child, killed at the stop-th
    // mark it writes or step it begins in its run folder (0: never); its
    // exit status.
    static int KilledAdd(const QString& project, const QString& dataFile, int stop)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            int seen = 0;
            const QString runs = project + QStringLiteral("/.~tmimp-");
            const auto count = [&](const QString& folder) {
                if (folder.startsWith(runs) && ++seen == stop)
                    ob::test::EndChild(kKilled);
            };
            import::SetMarkWrittenSeam([&](const QString& folder, const QString&) { count(folder); });
            import::SetRunStepSeam([&](import::RunStep, const QString& folder) { count(folder); });
            QStringList log;
            RunProgramInto(project, dataFile, photo::PhotoImportOption::Add, log);
            ob::test::EndChild(kRanThrough);
        }
        const std::optional<int> status = child < 0 ? std::nullopt : WaitForChild(child);
        if (!status || !WIFEXITED(*status))
            return -1;
        return WEXITSTATUS(*status);
    }
};

} // namespace

TEST_F(PhotoAddCopiedAfterKill, ACopyWithoutLinksOfAKilledAddOpensWithRowsEqualToFiles)
{
    const QString dataFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
    int killed = 0;
    for (int stop = 1; stop < 100; ++stop) {
        SCOPED_TRACE(stop);
        const QString project = FreshProject(QStringLiteral("project-%1").arg(stop));
        const int status = KilledAdd(project, dataFile, stop);
        ASSERT_TRUE(status == kKilled || status == kRanThrough) << status;
        if (status == kRanThrough)
            break; // every point of the add was met
        ++killed;
        const QString copy = root.path() + QStringLiteral("/copy-%1").arg(stop);
        CopyWithoutLinks(project, copy);

        const QStringList first = ClearStaleStagingFolders(copy);
        const QStringList second = ClearStaleStagingFolders(copy);
        EXPECT_EQ(second, QStringList()) << "told again: " << second.join(u'\n').toStdString() << " after "
                                         << first.join(u'\n').toStdString();
        // Every row names a picture that holds what was added, and every
        // picture is named by a row.
        QStringList named;
        for (const QString& photo : PhotosOf(copy)) {
            const QString file = photo.section(u'=', 0, 0);
            const QString bytes = photo.section(u'=', 1);
            EXPECT_FALSE(bytes.isEmpty()) << "a row names no picture: " << file.toStdString();
            named << QStringLiteral("PIC/") + file;
        }
        named.sort();
        EXPECT_EQ(FilesBelow(copy + QStringLiteral("/PHOTO")), named);
        EXPECT_EQ(ReadFile(copy + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("own photo"));
        QStringList left;
        for (const QString& entry : QDir(copy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (entry.startsWith(QStringLiteral(".~tm")))
                left << entry;
        EXPECT_EQ(left, QStringList());
    }
    EXPECT_GT(killed, 2);
}

} // namespace ob::test
