// Runs killed at random points of their closing steps (the note of the
// moves, the commit, the renames, the swap): what the next run finds is the
// project as it was or as the run meant it, whole, once it has cleared the
// dead run's folder. Each kill is followed by that clearing and a look at
// every row and file.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "mdlRunLeftovers.h"

#include <QSet>

namespace ob::test {
namespace {

const char* const kProgramAdd = "OB_KILL_PROGRAM_ADD";
const char* const kProgramReplace = "OB_KILL_PROGRAM_REPLACE";
const char* const kPhotoAdd = "OB_KILL_PHOTO_ADD";
const char* const kPhotoReplace = "OB_KILL_PHOTO_REPLACE";
const QString kClosing = QStringLiteral("status 　|終了処理中です...");
constexpr int kTrials = 30;

using AnnouncingOwner = AnnouncingOwnerOf<ImportOwner>;
using AnnouncingPhotoOwner = AnnouncingOwnerOf<PhotoOwner>;

void RunProgramChild(const char* variable, photo::PhotoImportOption option)
{
    const QStringList parts = qEnvironmentVariable(variable).split(QLatin1Char('|'));
    AnnouncingOwner owner;
    photo::PhotoProgramImportRequest r;
    r.dataFile = parts.at(0);
    r.option = option;
    r.currentIndexFile = parts.at(1) + QStringLiteral("/index.dt");
    EXPECT_FALSE(photo::RunPhotoProgramImport(r, owner).failed);
}

} // namespace

// The children's parts: run only when the parent starts them.
TEST(PhotoRunKillChild, ProgramAdd)
{
    if (qEnvironmentVariable(kProgramAdd).isEmpty())
        GTEST_SKIP() << "started by PhotoRunKill only";
    RunProgramChild(kProgramAdd, photo::PhotoImportOption::Add);
}

TEST(PhotoRunKillChild, ProgramReplace)
{
    if (qEnvironmentVariable(kProgramReplace).isEmpty())
        GTEST_SKIP() << "started by PhotoRunKill only";
    RunProgramChild(kProgramReplace, photo::PhotoImportOption::Replace);
}

void RunPhotoChild(const char* variable, qint32 readType)
{
    const QStringList parts = qEnvironmentVariable(variable).split(QLatin1Char('|'));
    AnnouncingPhotoOwner owner;
    photoimport::CImportPHOTOXML x;
    x.Owner = &owner;
    x.ReadType = readType;
    x.ReadKoji = readType == photoimport::kReadReplace;
    x.SetMediaDir(parts.at(0));
    x.SaveFolder = parts.at(1);
    EXPECT_TRUE(x.ImportXML());
}

TEST(PhotoRunKillChild, PhotoAdd)
{
    if (qEnvironmentVariable(kPhotoAdd).isEmpty())
        GTEST_SKIP() << "started by PhotoRunKill only";
    RunPhotoChild(kPhotoAdd, photoimport::kReadAdd);
}

// Takes the construction information over with the photos.
TEST(PhotoRunKillChild, PhotoReplace)
{
    if (qEnvironmentVariable(kPhotoReplace).isEmpty())
        GTEST_SKIP() << "started by PhotoRunKill only";
    RunPhotoChild(kPhotoReplace, photoimport::kReadReplace);
}

namespace {

class PhotoRunKill : public PhotoImportTest {
protected:
    // A project of one photo of its own.
    QString FreshProject()
    {
        const QString project = root.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        MakeProject(project);
        WriteBytes(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "own photo");
        sql::Database db;
        db.open(project + QStringLiteral("/photo.dt"));
        db.execScript(QStringLiteral(
            "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
            "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG');"));
        sql::Database index;
        index.open(project + QStringLiteral("/index.dt"));
        index.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiName) VALUES (1, '元の工事')"));
        return project;
    }

    // The photo program's data file of three photos.
    QString DataFile()
    {
        const QString data = root.path() + QStringLiteral("/gx");
        const QString file = MakeDataFile(data, QStringLiteral(
            "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
            "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES"
            " (1, 1, 1, 'P0000001.JPG'), (2, 1, 2, 'P0000002.JPG'), (3, 1, 3, 'P0000003.JPG');"));
        for (int i = 1; i <= 3; ++i)
            WriteBytes(data + QStringLiteral("/PHOTO/PIC/P000000%1.JPG").arg(i), QStringLiteral("data photo %1").arg(i).toUtf8());
        return file;
    }

    // After the clearing: the project's photos are those it had, or those
    // plus every added one, each row with a file of its own and no file
    // without a row; nothing of the dead run is left. With koji, the
    // construction name ("工事=...") comes last: the one that came with
    // those photos.
    static void ExpectWhole(const QString& project, const QList<QStringList>& allowed, const QByteArray& seen, bool koji)
    {
        QStringList photos;
        for (const QString& row : Rows(project + QStringLiteral("/photo.dt"),
                                       QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID")))
            photos << row + QLatin1Char('=') + QString::fromUtf8(Read(project + QStringLiteral("/PHOTO/PIC/") + row));
        QStringList seenNow = photos;
        if (koji)
            seenNow << QStringLiteral("工事=")
                    + Rows(project + QStringLiteral("/index.dt"), QStringLiteral("SELECT KojiName FROM tKOJI")).join(QLatin1Char(','));
        EXPECT_TRUE(allowed.contains(seenNow)) << seenNow.join(QLatin1Char(' ')).toStdString() << "\n" << seen.toStdString();
        QStringList named;
        for (const QString& photo : std::as_const(photos))
            named << QStringLiteral("PIC/") + photo.section(QLatin1Char('='), 0, 0);
        named.sort();
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), named);
        const QStringList tree = Tree(project);
        for (const QString& entry : tree) {
            EXPECT_FALSE(entry.startsWith(QStringLiteral(".~"))) << entry.toStdString();
            EXPECT_FALSE(entry.contains(QStringLiteral("-mj"))) << entry.toStdString();
            EXPECT_FALSE(entry.endsWith(QStringLiteral("-journal"))) << entry.toStdString();
        }
    }

    // The run killed at random points of its closing, kTrials times, each on a
    // fresh project that the next run's clearing then settles: what is left is
    // one of the allowed photo lists, whole.
    void KillInALoop(RandomKills& kills, const QString& source, const QList<QStringList>& allowed, bool koji = false)
    {
        QByteArray seen;
        ASSERT_TRUE(kills.Measure(source + QLatin1Char('|') + FreshProject(), &seen)) << seen.toStdString();
        for (int trial = 0; trial < kTrials; ++trial) {
            SCOPED_TRACE(QStringLiteral("seed %1, trial %2").arg(kills.Seed()).arg(trial).toStdString());
            const QString project = FreshProject();
            seen.clear();
            ASSERT_TRUE(kills.Kill(source + QLatin1Char('|') + project, &seen)) << seen.toStdString();
            ClearStaleStagingFolders(project);
            ASSERT_TRUE(QFileInfo(project + QStringLiteral("/photo.dt")).isFile())
                << Tree(project).join(QLatin1Char('\n')).toStdString();
            ExpectWhole(project, allowed, seen, koji);
        }
    }
};

} // namespace

TEST_F(PhotoRunKill, PhotoProgramAddKilledAnywhereInItsClosingLeavesItsPhotosWholeOrNone)
{
    const QString data = DataFile();
    RandomKills kills(QStringLiteral("PhotoRunKillChild.ProgramAdd"), kProgramAdd, kClosing, 5801);
    const QList<QStringList> allowed = {
        {QStringLiteral("P0000001.JPG=own photo")},
        {QStringLiteral("P0000001.JPG=own photo"), QStringLiteral("P0000002.JPG=data photo 1"),
         QStringLiteral("P0000003.JPG=data photo 2"), QStringLiteral("P0000004.JPG=data photo 3")}};
    KillInALoop(kills, data, allowed);
}

TEST_F(PhotoRunKill, PhotoImportAddKilledAnywhereInItsClosingLeavesItsPhotosWholeOrNone)
{
    QString body;
    for (int i = 1; i <= 3; ++i) {
        body += Photo02(i, QStringLiteral("IMG%1.JPG").arg(i), QStringLiteral("1"));
        WriteSource(QStringLiteral("PIC/IMG%1.JPG").arg(i), QStringLiteral("picture %1").arg(i).toUtf8());
    }
    WritePhotoXml(body);
    RandomKills kills(QStringLiteral("PhotoRunKillChild.PhotoAdd"), kPhotoAdd, kClosing, 5802);
    const QList<QStringList> allowed = {
        {QStringLiteral("P0000001.JPG=own photo")},
        {QStringLiteral("P0000001.JPG=own photo"), QStringLiteral("P0000002.JPG=picture 1"),
         QStringLiteral("P0000003.JPG=picture 2"), QStringLiteral("P0000004.JPG=picture 3")}};
    KillInALoop(kills, deliverable, allowed);
}

TEST_F(PhotoRunKill, PhotoProgramReplaceKilledAnywhereInItsClosingLeavesOldOrNewPhotoData)
{
    const QString data = DataFile();
    RandomKills kills(QStringLiteral("PhotoRunKillChild.ProgramReplace"), kProgramReplace, kClosing, 5803);
    const QList<QStringList> allowed = {
        {QStringLiteral("P0000001.JPG=own photo")},
        {QStringLiteral("P0000001.JPG=data photo 1"), QStringLiteral("P0000002.JPG=data photo 2"),
         QStringLiteral("P0000003.JPG=data photo 3")}};
    KillInALoop(kills, data, allowed);
}

// Killed anywhere from its last steps, a replace that takes the
// construction information over leaves the old photos with the old
// information or the new photos with the new, never one with the other.
TEST_F(PhotoRunKill, PhotoImportReplaceWithConstructionInfoKilledAnywhereKeepsEachWithItsPhotos)
{
    QString body = Construction02(QStringLiteral("新しい工事"));
    for (int i = 1; i <= 3; ++i) {
        body += Photo02(i, QStringLiteral("IMG%1.JPG").arg(i), QStringLiteral("1"));
        WriteSource(QStringLiteral("PIC/IMG%1.JPG").arg(i), QStringLiteral("picture %1").arg(i).toUtf8());
    }
    WritePhotoXml(body);
    RandomKills kills(QStringLiteral("PhotoRunKillChild.PhotoReplace"), kPhotoReplace, kClosing, 5804);
    const QList<QStringList> allowed = {
        {QStringLiteral("P0000001.JPG=own photo"), QStringLiteral("工事=元の工事")},
        {QStringLiteral("P0000001.JPG=picture 1"), QStringLiteral("P0000002.JPG=picture 2"),
         QStringLiteral("P0000003.JPG=picture 3"), QStringLiteral("工事=新しい工事")}};
    KillInALoop(kills, deliverable, allowed, true);
}

} // namespace ob::test
