// An add on a file system that refuses hard links reserves its photos'
// names by empty files. Killed between that and its commit, it leaves
// none of them once the next opening has finished its folder, and the
// project's own files (an empty one too) as they were; killed after its
// commit, its photos move in whole over the names it reserved.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "BoundedChild.h"
#include "NoReplace.h"
#include "staging/ReservedNames.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunMarks.h"
#include "staging/StagingFolders.h"
#include "ChildEnd.h"

#include <sys/wait.h>
#include <unistd.h>

namespace ob::test {
namespace {

// How the child ends: at the seam, or having run through.
constexpr int kKilled = 7;
constexpr int kRanThrough = 9;

enum class KillAt { PlaceholdersNoted, MovesNoted, Move };

class PhotoPlaceholderKill : public PhotoImportTest {
protected:
    // A project of one photo of its own and an empty file no row names.
    QString FreshProject(const QString& name)
    {
        const QString project = MakeProject(root.path() + QLatin1Char('/') + name);
        WriteFile(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "own photo");
        WriteFile(project + QStringLiteral("/PHOTO/PIC/OWN.JPG"), QByteArray());
        sql::Database db;
        db.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::ReadWrite);
        db.execScript(QStringLiteral(
            "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
            "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG');"));
        return project;
    }

    // The add of dataFile into project in a child where hard links are
    // refused, killed at the step given; its exit status.
    static int KilledAdd(const QString& project, const QString& dataFile, KillAt at)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            FileSystemLacks noHardLinks;
            noHardLinks.hardLinks = true;
            SetFileSystemLacksSeam(noHardLinks);
            const QString runs = project + QStringLiteral("/.~tmimp-");
            import::SetMarkWrittenSeam([&](const QString& folder, const QString& name) {
                if (!folder.startsWith(runs))
                    return;
                if ((at == KillAt::PlaceholdersNoted && name == import::kPlaceholders)
                    || (at == KillAt::MovesNoted && name == import::kPendingMoves))
                    ob::test::EndChild(kKilled);
            });
            import::SetRunStepSeam([&](import::RunStep step, const QString&) {
                if (at == KillAt::Move && step == import::RunStep::Move)
                    ob::test::EndChild(kKilled);
            });
            QStringList log;
            RunProgramInto(project, dataFile, photo::PhotoImportOption::Add, log);
            ob::test::EndChild(kRanThrough);
        }
        // Bounded: a child that hangs fails the test instead of holding it.
        const std::optional<int> status = child < 0 ? std::nullopt : WaitForChild(child);
        if (!status || !WIFEXITED(*status))
            return -1;
        return WEXITSTATUS(*status);
    }

};

} // namespace

TEST_F(PhotoPlaceholderKill, AnAddKilledBeforeItsCommitLeavesNoEmptyFileItReserved)
{
    const struct {
        const char* name;
        KillAt at;
        QStringList leftByTheKill; // PHOTO/PIC right after the kill
        QStringList photos;        // the rows once the opening finished the run
        QStringList files;         // PHOTO/PIC then
    } cases[] = {
        {"the first name noted, its file not made yet", KillAt::PlaceholdersNoted,
         {QStringLiteral("PIC/OWN.JPG"), QStringLiteral("PIC/P0000001.JPG")},
         {QStringLiteral("P0000001.JPG=own photo")},
         {QStringLiteral("PIC/OWN.JPG"), QStringLiteral("PIC/P0000001.JPG")}},
        {"every name reserved, the moves noted", KillAt::MovesNoted,
         {QStringLiteral("PIC/OWN.JPG"), QStringLiteral("PIC/P0000001.JPG"), QStringLiteral("PIC/P0000002.JPG"),
          QStringLiteral("PIC/P0000003.JPG")},
         {QStringLiteral("P0000001.JPG=own photo")},
         {QStringLiteral("PIC/OWN.JPG"), QStringLiteral("PIC/P0000001.JPG")}},
        // Committed: the copies take the names reserved for them.
        {"committed, before its move", KillAt::Move,
         {QStringLiteral("PIC/OWN.JPG"), QStringLiteral("PIC/P0000001.JPG"), QStringLiteral("PIC/P0000002.JPG"),
          QStringLiteral("PIC/P0000003.JPG")},
         {QStringLiteral("P0000001.JPG=own photo"), QStringLiteral("P0000002.JPG=gx 1"), QStringLiteral("P0000003.JPG=gx 2")},
         {QStringLiteral("PIC/OWN.JPG"), QStringLiteral("PIC/P0000001.JPG"), QStringLiteral("PIC/P0000002.JPG"),
          QStringLiteral("PIC/P0000003.JPG")}},
    };
    const QString dataFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = FreshProject(QStringLiteral("project-%1").arg(++n));
        ASSERT_EQ(KilledAdd(project, dataFile, c.at), kKilled);
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), c.leftByTheKill);
        EXPECT_EQ(ClearStaleStagingFolders(project), QStringList());
        EXPECT_EQ(PhotosOf(project), c.photos);
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), c.files);
        EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/OWN.JPG")), QByteArray());
        EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("own photo"));
        EXPECT_EQ(Tree(project).filter(QStringLiteral(".~tm")), QStringList());
    }
}

} // namespace ob::test
