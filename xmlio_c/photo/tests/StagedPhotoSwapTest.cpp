// The closing swap of a replace: the project shows its old photo data or the
// new, never a mix, and a commit that fails after the renames puts the old back.
#include "PhotoProgramTestSupport.h"
#include "StagedPhotoSwap.h"

#include <QDir>

namespace ob::test {
namespace {

TEST(StagedPhotoSwap, TheCommitAfterTheRenamesDecidesWhichPhotoDataStays)
{
    struct Case {
        bool commits;
        QByteArray photoDt;   // the project's photo.dt afterwards
        const char* picture;  // the file the project's PHOTO/PIC holds afterwards
        const char* gone;     // and the one it no longer holds
    };
    const Case cases[] = {
        {true, "new", "B.JPG", "A.JPG"},
        {false, "old", "A.JPG", "B.JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commits ? "commit succeeds" : "commit fails");
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/project");
        const QString staging = project + QStringLiteral("/.~tmimp-1");
        WriteFile(project + QStringLiteral("/photo.dt"), "old");
        WriteFile(project + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
        WriteFile(staging + QStringLiteral("/photo.dt"), "new");
        WriteFile(staging + QStringLiteral("/PHOTO/PIC/B.JPG"), "b");

        int asked = 0;
        const photoimport::PhotoSwapOutcome out =
            photoimport::SwapInStagedPhotoData(staging, project, false, [&] {
                ++asked;
                // The commit runs while the new data stands in the project.
                EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), QByteArray("new"));
                return c.commits;
            });

        EXPECT_EQ(asked, 1);
        EXPECT_EQ(out.swapped, c.commits);
        EXPECT_FALSE(out.keepStaging);
        EXPECT_EQ(ReadFile(project + QStringLiteral("/photo.dt")), c.photoDt);
        EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/") + QLatin1String(c.picture)));
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/PHOTO/PIC/") + QLatin1String(c.gone)));
        // No aside folder is left behind either way.
        EXPECT_TRUE(QDir(project).entryList({QStringLiteral(".~tmold-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
        if (!c.commits) {
            // The new data waits in the staging folder as before the swap.
            EXPECT_EQ(ReadFile(staging + QStringLiteral("/photo.dt")), QByteArray("new"));
            EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral("/PHOTO/PIC/B.JPG")));
        }
    }
}

} // namespace
} // namespace ob::test
