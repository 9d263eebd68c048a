// The merge of a data file into a project's photo database: folders found by
// their chains of names or added, photos under new identifiers and names,
// their tables, drawings and notes, and what is logged instead of lost.
#include "PhotoDataFile.h"
#include "PhotoMerge.h"
#include "PhotoProgramTestSupport.h"
#include "PhotoSourceTree.h"
#include "basFileIO.h"
#include "basRegCtrl2.h"
#include "staging/NotedCopies.h"
#include "staging/RunFolderHandle.h"

namespace ob::test {
namespace {

using photo::PhotoMerge;

// Fixture for one whole merge per test. A test writes the picture files with Source, calls Merge
// with the SQL that fills both databases, then checks the rows, the files below PHOTO, the log and
// the three step results. The order matters: Merge copies the files while it runs, so a Source
// call after it would have no effect.
class PhotoMergeTest : public PhotoProgramTest {
protected:
    void SetUp() override
    {
        PhotoProgramTest::SetUp();
        project = MakeProject(Path("project"));
        data = Path("data");
    }

    // Runs the whole merge of data's Photo.gxd into the project; the staged
    // files are moved in as after a commit.
    void Merge(const QString& sourceSql, const QString& targetSql = {})
    {
        const QString file = MakeDataFile(data, sourceSql);
        sql::Database target;
        target.open(project + QStringLiteral("/photo.dt"));
        // The project's own rows go in before PhotoMerge exists, so the merge meets them as data
        // already there when it matches folders and picks new identifiers.
        if (!targetSql.isEmpty())
            target.execScript(targetSql);
        sql::Database source;
        photo::OpenDataFileReadOnly(source, file);
        // The run makes its PHOTO before anything is copied into it.
        const QString staging = project + QStringLiteral("/.~staging/PHOTO");
        QDir().mkpath(staging);
        import::RunTargets staged(project + QStringLiteral("/.~staging"));
        // The merge copies into the staging PHOTO but is also given the project's PHOTO, because
        // new names must avoid files that already stand there.
        PhotoMerge merge(target, source, owner, log,
                         photo::MergePaths{data + QStringLiteral("/PHOTO"), project + QStringLiteral("/PHOTO"), staging}, staged);
        // Construction tables, survey points and folders run one after the other whatever the
        // earlier ones returned. Each result is kept apart, so a test can expect one step to fail
        // while the others still run.
        mergedTables = merge.MergeConstructionTables();
        mergedSurvey = merge.MergeSurveyPointSettings();
        mergedFolders = merge.MergeFolders(photo::LoadSourceFolderTree(source));
        QStringList told;
        const import::FolderHandle run = import::FolderHandle::Open(ParentOf(staging));
        // The list of staged files with their final names is read back from the run's folder, not
        // taken from the merge object. No value means that it could not be read. The ASSERT leaves
        // only Merge, and the test body goes on from there.
        const std::optional<QList<QPair<QString, QString>>> copies = import::StagedPhotoCopies(run, told);
        ASSERT_TRUE(copies.has_value()) << told.join(QLatin1Char('\n')).toStdString();
        const import::FolderHandle home = import::FolderHandle::OpenFollowing(project);
        import::ProjectFolders targets(home);
        // After this move the pictures stand under their final names in the project, which is
        // where the tests look for them. What the move tells goes to its own list, so log holds
        // the merge's lines alone.
        EXPECT_TRUE(import::MoveNotedCopies(run, targets, *copies, import::NotedBy::ThisRun, told));
        EXPECT_EQ(told, QStringList());
    }

    QStringList Rows(const QString& query) { return Column(project + QStringLiteral("/photo.dt"), query); }
    // The file's content is its own relative path, so the bytes found under a new name show which
    // source file was copied there.
    void Source(const QString& relative) { WriteFile(data + QStringLiteral("/PHOTO/") + relative, relative.toUtf8()); }

    QString project, data;
    QStringList log;
    // These start as false, so a test expecting true also notices a step that was never reached.
    bool mergedTables = false, mergedSurvey = false, mergedFolders = false;
};

TEST_F(PhotoMergeTest, FoldersFoundByNamesAndPhotosFollowThoseThere)
{
    // The source identifiers 10 to 12 match none of the project's 1 to 3, so only the names can
    // join the folders. B.JPG has the lower identifier but the higher ViewNo, which tells display
    // order apart from identifier order.
    Source("PIC/A.JPG");
    Source("PIC/B.JPG");
    Source("PIC/C.JPG");
    Source("DRA/zu.JPG");
    Merge(QStringLiteral(
              "INSERT INTO tPicInfoFolder VALUES (10, 0, '現場', 1, 1), (11, 10, '擁壁', 2, 1), (12, 10, '舗装', 2, 2);"
              "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName, PicFileTitle, FlagsPrint1) VALUES"
              " (1, 11, 2, 'B.JPG', 'second', 0), (2, 11, 1, 'A.JPG', 'first', 1), (3, 12, 1, 'C.JPG', 'paving', 1);"
              "INSERT INTO tPicInfoShootNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 2, 1, 'one'), (2, 2, 2, 'two');"
              "INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileTitle) VALUES (1, 3, 1, 'zu.JPG', '図');"),
          QStringLiteral(
              "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1), (2, 1, '擁壁', 2, 1), (3, 1, '基礎', 2, 2);"
              "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (7, 2, 1, 'P0000007.JPG');"));
    EXPECT_TRUE(mergedFolders);
    EXPECT_EQ(log, QStringList());

    // 擁壁 is found through 現場; 舗装 is added under 現場 after its two children.
    EXPECT_EQ(Rows("SELECT FolderID || ' ' || ParentID || ' ' || Namae || ' ' || Level || ' ' || ViewNo FROM tPicInfoFolder ORDER BY FolderID"),
              (QStringList{"1 0 現場 1 1", "2 1 擁壁 2 1", "3 1 基礎 2 2", "4 1 舗装 2 3"}));
    // The photos of 擁壁 follow the one there, in their own order, under new
    // identifiers that are also their serial numbers and file names.
    EXPECT_EQ(Rows("SELECT PicInfoID || ' ' || SerialNo || ' ' || FolderID || ' ' || ViewNo || ' ' || PicFileName || ' '"
                   " || PicFileTitle || ' ' || Folder1 || '/' || Folder2 || ' ' || FlagsPrint1 FROM tPicInfo ORDER BY PicInfoID"),
              (QStringList{"7  2 1 P0000007.JPG  / 1", "8 8 2 2 P0000008.JPG first 現場/擁壁 1",
                           "9 9 2 3 P0000009.JPG second 現場/擁壁 0", "10 10 4 1 P0000010.JPG paving 現場/舗装 1"}));
    // The project's largest identifier is 7, so the first new photo is 8. That is A.JPG, source
    // photo 2, because its ViewNo of 1 puts it before B.JPG.
    EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000008.JPG")), QByteArray("PIC/A.JPG"));
    EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000010.JPG")), QByteArray("PIC/C.JPG"));
    // The folder name is also stored as RTF. Character set 128 is Shift-JIS, which the Japanese
    // name needs to be shown properly.
    EXPECT_TRUE(Rows("SELECT Folder2RTF FROM tPicInfo WHERE PicInfoID = 8").value(0).contains(QStringLiteral("\\fcharset128")));
    // Both notes belonged to source photo 2, so they must now point to 8, the identifier that
    // photo received.
    EXPECT_EQ(Rows("SELECT PicInfoID || ' ' || ViewNo || ' ' || Note FROM tPicInfoShootNote ORDER BY ID"),
              (QStringList{"8 1 one", "8 2 two"}));
    // The drawing follows source photo 3 to its new identifier 10. Its file is numbered in a
    // series of its own, starting at 1 as the project has no drawing yet, and its title is kept.
    EXPECT_EQ(Rows("SELECT PicInfoID || ' ' || DraFileName || ' ' || DraFileTitle FROM tPicInfoDra"),
              QStringList{"10 D0000001.JPG 図"});
    EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/DRA/D0000001.JPG")), QByteArray("DRA/zu.JPG"));
    // Every photo gets its own control-value table.
    EXPECT_EQ(Rows("SELECT ManagedTableID FROM tPicInfo WHERE PicInfoID > 7 ORDER BY PicInfoID"), (QStringList{"1", "2", "3"}));
}

TEST_F(PhotoMergeTest, FileNamesTakeFreeNumbersAndTheVariantsThatExist)
{
    // This figure is only a file, with no row naming it. It still takes number 1, so f1.JPG
    // becomes F0000002.JPG: free numbers depend on the folder and not just on the database.
    WriteFile(project + QStringLiteral("/PHOTO/FIG/F0000001.JPG"), "taken");
    // The letter case differs on purpose: the row's TIFONLY.TIF must find TIFONLY.tif, and
    // BOTH.TIF must find both.jpg as its other variant.
    for (const char* f : {"PIC/TIFONLY.tif", "PIC/BOTH.TIF", "PIC/both.jpg", "PIC/BOTH.gif", "FIG/f1.JPG", "FIG/f2.JPG"})
        Source(QString::fromLatin1(f));
    // The link below leads to this file. It exists and can be read, so a refusal can only come
    // from its place outside PHOTO.
    WriteFile(data + QStringLiteral("/secret.JPG"), "outside");
    // A link in PIC that leads out of it is no picture of the data file.
    ASSERT_TRUE(QFile::link(data + QStringLiteral("/secret.JPG"), data + QStringLiteral("/PHOTO/PIC/LINKED.JPG")));
    Merge(QStringLiteral(
        "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName, FigFileName) VALUES"
        " (1, 0, 1, 'TIFONLY.TIF', 'f1.JPG'), (2, 0, 2, 'BOTH.TIF', 'f2.JPG'),"
        " (3, 0, 3, '../secret.JPG', '..\\secret.JPG'), (4, 0, 4, 'GONE.JPG', ''), (5, 0, 5, 'LINKED.JPG', '');"));

    // Photo 2 has both variants and its row names the JPG, though the source row said TIF; photo 1
    // has only a TIF and names that. Photos 3 to 5 keep their rows with empty file names: a
    // picture that can't be copied doesn't cost the photo its data.
    EXPECT_EQ(Rows("SELECT PicInfoID || ' ' || PicFileName || ' ' || FigFileName FROM tPicInfo ORDER BY PicInfoID"),
              (QStringList{"1 P0000001.TIF F0000002.JPG", "2 P0000002.JPG F0000003.JPG", "3  ", "4  ", "5  "}));
    // Each variant keeps its own extension; a GIF is no picture variant.
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")),
              (QStringList{"FIG/F0000001.JPG", "FIG/F0000002.JPG", "FIG/F0000003.JPG", "PIC/P0000001.TIF",
                           "PIC/P0000002.JPG", "PIC/P0000002.TIF"}));
    EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/FIG/F0000001.JPG")), QByteArray("taken"));
    // Photo 3 gives two lines, one for its picture and one for its figure, and photos 4 and 5 give
    // one each. An empty figure name tells nothing.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].contains(QStringLiteral("'../secret.JPG'"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains(QStringLiteral("'..\\secret.JPG'"))) << log[1].toStdString();
    EXPECT_TRUE(log[2].contains(QStringLiteral("'GONE.JPG' が PIC フォルダに見つからない"))) << log[2].toStdString();
    EXPECT_EQ(log[3], QStringLiteral("ファイル '%1/PHOTO/PIC/LINKED.JPG' は PHOTO フォルダの外を指すリンクのため、コピーしませんでした。").arg(data));
}

TEST_F(PhotoMergeTest, ADuplicateIdentifierIsRetriedWithTheNext)
{
    Source("PIC/A.JPG");
    // A row whose key is no number makes the largest identifier read as 0,
    // so the first try collides with photo 1.
    Merge(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (5, 0, 1, 'A.JPG');"),
          QStringLiteral("INSERT INTO tPicInfo (PicInfoID, FolderID) VALUES (1, 9), (2, 9), ('zz', 9);"));
    // The largest identifier reads as 0, so 1 and 2 are tried and found taken, and 3 goes in. The
    // file name follows the identifier that succeeded, not the first one tried. Folder 0 leaves
    // out the seeded rows, which are in folder 9.
    EXPECT_EQ(Rows("SELECT PicInfoID || ' ' || PicFileName FROM tPicInfo WHERE FolderID = 0"), QStringList{"3 P0000003.JPG"});
    EXPECT_EQ(log, QStringList());
}

TEST_F(PhotoMergeTest, ControlValueTablesCopiedOrMadeFromThePrintFonts)
{
    // Gives each font values of its own: n = 30 writes "Font30,10,1,0,1,30000" and n = 31 writes
    // "Font31,11,1,0,1,31000". A value landing in the wrong column group would show in the result.
    for (int n = 30; n <= 32; ++n)
        WriteSetting(QStringLiteral("Lumetra/4.0"), QStringLiteral("Print"), QStringLiteral("PrtFontB%1").arg(n),
                     QStringLiteral("Font%1,%2,1,0,1,%3").arg(n).arg(n - 20).arg(n * 1000));
    Source("PIC/A.JPG");
    Source("PIC/B.JPG");
    // Photo 1 has no control-value table (0), so one is made from the print fonts; photo 2 refers
    // to table 5, which is copied. The row of table 6 stands between those of table 5 and belongs
    // to no photo.
    Merge(QStringLiteral(
              "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName, ManagedTableID) VALUES"
              " (1, 0, 1, 'A.JPG', 0), (2, 0, 2, 'B.JPG', 5);"
              "INSERT INTO tPicInfoTable (ID, kmFontName, kmFontSize, skFontName, jsFontName) VALUES (5, 'K', 9, 'S', 'J');"
              "INSERT INTO tPicInfoTableRow (KanriID, Komoku, Sekkei, Jissoku) VALUES (5, '幅', '100', '101'), (6, 'x', 'y', 'z'),"
              " (5, '高さ', '20', '21');"),
          QStringLiteral("INSERT INTO tPicInfoTable (ID) VALUES (3);"));
    // The project already has table 3, so the new ones are 4 and 5. Fonts 30, 31 and 32 fill the
    // km, sk and js columns, and a flag of 1 is stored as -1. The copied table keeps 0 where the
    // source gave no value; the print fonts don't fill its gaps.
    EXPECT_EQ(Rows("SELECT ID || ' ' || kmFontName || ' ' || kmFontSize || ' ' || kmBold || ' ' || kmUnderline || ' '"
                   " || kmForeColor || ' ' || skFontName || ' ' || skFontSize || ' ' || jsFontName || ' ' || jsForeColor"
                   " FROM tPicInfoTable WHERE ID > 3 ORDER BY ID"),
              (QStringList{"4 Font30 10 -1 -1 30000 Font31 11 Font32 32000", "5 K 9 0 0 0 S 0 J 0"}));
    EXPECT_EQ(Rows("SELECT PicInfoID || ' ' || ManagedTableID FROM tPicInfo ORDER BY PicInfoID"), (QStringList{"1 4", "2 5"}));
    // Only the rows of the copied table come along, in their source order; the row of table 6
    // stays behind.
    EXPECT_EQ(Rows("SELECT KanriID || ' ' || Komoku || ' ' || Sekkei || ' ' || Jissoku FROM tPicInfoTableRow ORDER BY ID"),
              (QStringList{"5 幅 100 101", "5 高さ 20 21"}));
}

TEST_F(PhotoMergeTest, TenLevelsAreMergedAndEveryDroppedFolderIsLogged)
{
    QString folders;
    // Builds a single chain in which folder n lies below folder n - 1 and folder 1 below the root,
    // 0. Level 11 is the first one too deep.
    for (int level = 1; level <= 11; ++level)
        folders += QStringLiteral("INSERT INTO tPicInfoFolder VALUES (%1, %2, 'L%1', %1, 1);").arg(level).arg(level - 1);
    Source("PIC/A.JPG");
    Source("PIC/B.JPG");
    // A folder whose parent is missing and photos of a folder the file does
    // not hold are dropped too, each told.
    Merge(folders + QStringLiteral("INSERT INTO tPicInfoFolder VALUES (50, 49, 'orphan', 2, 1);"
                                   "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES"
                                   " (1, 10, 1, 'A.JPG'), (2, 11, 1, 'B.JPG'), (3, 50, 1, 'A.JPG'), (4, 99, 1, 'A.JPG'),"
                                   " (5, 99, 2, 'B.JPG');"));
    // Of the twelve source folders, the ten of the chain's upper levels arrive. Level 11 and the
    // orphan are left out.
    EXPECT_EQ(Rows("SELECT MAX(Level) || ' ' || COUNT(*) FROM tPicInfoFolder"), QStringList{"10 10"});
    // Only photo 1 lies in a folder that was merged. Photos 2 and 3 go with their dropped folders,
    // and 4 and 5 name a folder that doesn't exist.
    EXPECT_EQ(Rows("SELECT Folder1 || Folder5 || ' ' || FolderID FROM tPicInfo"), QStringList{"L1L5 10"});
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].contains(QStringLiteral("L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\\L11"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains(QStringLiteral("'orphan'"))) << log[1].toStdString();
    // The 2 counts photos 4 and 5, told together in one line. Photos 2 and 3 are not in this
    // count.
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("写真 2 枚は"))) << log[2].toStdString();
}

TEST_F(PhotoMergeTest, ConstructionCompanionsAddedAndTheOneRowOverwritten)
{
    Merge(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName, KojiNo) VALUES (1, '新しい工事', 'N1');"
                         "INSERT INTO tManageAddr (id, Addr, vno) VALUES (1, '大阪', 1), (2, '京都', 2);"),
          QStringLiteral("INSERT INTO tManageInfo (ID, KojiName, KojiPlace) VALUES (1, '元の工事', '現地');"
                         "INSERT INTO tManageAddr (id, Addr, vno) VALUES (1, '東京', 1);"));
    EXPECT_TRUE(mergedTables);
    // The row is replaced as a whole: the source gives no KojiPlace, so the project's old value is
    // emptied and not kept.
    EXPECT_EQ(Rows("SELECT KojiName || ' ' || KojiNo || ' ' || KojiPlace FROM tManageInfo"), QStringList{"新しい工事 N1 "});
    // Both sides have a row with id 1, yet neither replaces the other: the source rows are added
    // after the project's own.
    EXPECT_EQ(Rows("SELECT Addr FROM tManageAddr ORDER BY rowid"), (QStringList{"東京", "大阪", "京都"}));
    // Our template has no survey-point table; a data file without such rows says nothing.
    EXPECT_TRUE(mergedSurvey);
    EXPECT_EQ(log, QStringList());
}

TEST_F(PhotoMergeTest, SurveyPointsTheProjectCannotTakeAreLogged)
{
    // The data file can hold survey points but the project has no table for them, so a single row
    // is enough to make this step fail.
    Merge(QStringLiteral("INSERT INTO tSysSokuten (SokutenName, Pitch) VALUES ('No.0', 20);"));
    EXPECT_FALSE(mergedSurvey);
    EXPECT_EQ(log, QStringList{QStringLiteral("測点をコピーできませんでした。")});
}

TEST_F(PhotoMergeTest, APhotoRowTheProjectRefusesEndsItsFolderOnlyAndIsTold)
{
    for (const char* f : {"PIC/A.JPG", "PIC/B.JPG", "PIC/C.JPG", "PIC/D.JPG"})
        Source(QString::fromLatin1(f));
    // The trigger refuses an untitled photo with ViewNo 2, which is B.JPG alone. SQLite reports
    // this as a constraint error, as it does a duplicate key, but a new identifier would not help
    // here, so the folder ends and no retry follows.
    Merge(QStringLiteral(
              "INSERT INTO tPicInfoFolder VALUES (1, 0, 'A', 1, 1), (2, 0, 'B', 1, 2);"
              "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES"
              " (1, 1, 1, 'A.JPG'), (2, 1, 2, 'B.JPG'), (3, 1, 3, 'C.JPG'), (4, 2, 1, 'D.JPG');"),
          QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tPicInfo WHEN NEW.PicFileTitle = '' AND NEW.ViewNo = 2"
                         " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // The second photo of A is refused: A ends there, B goes on; no file
    // stands for a photo without its row.
    EXPECT_EQ(Rows("SELECT Folder1 || ' ' || PicFileName FROM tPicInfo ORDER BY PicInfoID"),
              (QStringList{"A P0000001.JPG", "B P0000002.JPG"}));
    // Identifier 2 was never stored, so D.JPG takes it along with the name P0000002.JPG. Two files
    // for two rows show that nothing of the refused photo was left in staging to be moved in.
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), (QStringList{"PIC/P0000001.JPG", "PIC/P0000002.JPG"}));
    // One refusal gives one log line and one prompt with the same text. C.JPG, which is never
    // reached, gets no line of its own.
    ASSERT_EQ(log.size(), 1);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(log[0], prompts->shown[0].text);
    // The data file's folder is only read.
    EXPECT_EQ(FilesBelow(data), (QStringList{"PHOTO/PIC/A.JPG", "PHOTO/PIC/B.JPG", "PHOTO/PIC/C.JPG", "PHOTO/PIC/D.JPG",
                                             "Photo.gxd"}));
}

TEST_F(PhotoMergeTest, AConstructionValueThatDoesNotFitStopsAndRollsItsTableBack)
{
    // 99999999999 is beyond the 32-bit maximum of 2147483647. It stands in the second row, so the
    // first has already been accepted when the step fails.
    Merge(QStringLiteral("INSERT INTO tManageAddr (id, Addr, vno) VALUES (1, '大阪', 1), (2, '京都', 99999999999);"));
    EXPECT_FALSE(mergedTables);
    // Zero and not one: the good first row is taken back too, so the table is never left half
    // merged.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tManageAddr"), QStringList{"0"});
    ASSERT_EQ(log.size(), 1);
    ASSERT_EQ(prompts->shown.size(), 1u); // reported as the run-time error it is
}

} // namespace
} // namespace ob::test
