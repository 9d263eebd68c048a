// Runs of the photo program's data import into a project: replace, add and
// new project, and every way of stopping leaving the project as it was.
#include "FileSizeLimit.h"
#include "FuseFolder.h"
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "basRegCtrl2.h"
#include "project/ProjectSettings.h"

#include <sqlite3.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace ob::test {
namespace {

using photo::PhotoImportOption;
using photo::PhotoProgramImportRequest;
using photo::RunPhotoProgramImport;

// Two folders of one photo each, their files with a thumbnail folder beside
// them, and a construction name.
const char* kDataRows =
    "INSERT INTO tManageInfo (ID, KojiName, KojiNo) VALUES (1, '写真の工事', 'G-1');"
    "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1), (2, 1, '舗装', 2, 1);"
    "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG'), (2, 2, 1, 'P0000002.JPG');";

class PhotoProgramRunTest : public PhotoImportTest {
protected:
    void SetUp() override
    {
        PhotoImportTest::SetUp();
        project = MakeProject(root.path() + QStringLiteral("/project"));
        WriteBytes(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "own photo");
        sql::Database db;
        db.open(project + QStringLiteral("/photo.dt"));
        db.execScript(QStringLiteral(
            "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
            "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG');"));
        data = root.path() + QStringLiteral("/gx");
        dataFile = MakeDataFile(data, QString::fromUtf8(kDataRows));
        WriteBytes(data + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "data photo 1");
        WriteBytes(data + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "data photo 2");
        WriteBytes(data + QStringLiteral("/PHOTO/PIC/PICM/P0000001.JPG"), "thumbnail");
    }

    photo::PhotoProgramImportResult Run(PhotoImportOption option, bool koji = false, const QString& save = {})
    {
        PhotoProgramImportRequest r;
        r.dataFile = dataFile;
        r.option = option;
        r.currentIndexFile = project + QStringLiteral("/index.dt");
        r.saveFolder = save;
        r.importKoji = koji;
        return RunPhotoProgramImport(r, owner);
    }

    QString project, data, dataFile;
};

TEST_F(PhotoProgramRunTest, AddMergesIntoTheOpenProjectInOneGo)
{
    const auto result = Run(PhotoImportOption::Add, true);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.projectFolder, project);
    EXPECT_EQ(result.log, QStringList());
    EXPECT_EQ(Rows(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, FolderID, ViewNo, PicFileName FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{"1|1|1|P0000001.JPG", "2|1|2|P0000002.JPG", "3|2|1|P0000003.JPG"}));
    EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("own photo"));
    EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("data photo 1"));
    EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/P0000003.JPG")), QByteArray("data photo 2"));
    EXPECT_EQ(Rows(project + QStringLiteral("/index.dt"), QStringLiteral("SELECT KojiName FROM tKOJI")), QStringList{"写真の工事"});
    // Nothing of the run is left beside the project.
    EXPECT_EQ(Tree(project).filter(QStringLiteral(".~tm")), QStringList());
}

// A data file in WAL mode whose -wal holds a photo: both kinds of run take
// it over, and nothing appears beside the data file.
TEST_F(PhotoProgramRunTest, TheRowsOfTheDataFilesWalAreTakenOver)
{
    {
        sql::Database writer;
        writer.open(dataFile);
        writer.execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"));
        writer.exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (3, 2, 2, 'P0000003.JPG')"));
        // The row stays in the -wal: the last connection does not fold it in.
        sqlite3_db_config(writer.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    WriteBytes(data + QStringLiteral("/PHOTO/PIC/P0000003.JPG"), "data photo 3");
    const QStringList before = QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System);
    ASSERT_TRUE(before.contains(QStringLiteral("Photo.gxd-wal")));
    const struct {
        PhotoImportOption option;
        const char* photos;
    } cases[] = {{PhotoImportOption::Add, "4"}, {PhotoImportOption::Replace, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.option));
        const auto result = Run(c.option);
        EXPECT_FALSE(result.failed) << result.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Rows(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
                  QStringList{QString::fromLatin1(c.photos)});
        EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    }
}

// Added photos are named as the photo import names its photos: a name that a
// file of PHOTO/PIC (whatever its kind or letter case), a row or an earlier
// photo of the run holds is skipped, and what stood there is left alone.
TEST_F(PhotoProgramRunTest, AddNamesAroundEveryNameInUse)
{
    const struct {
        const char* name;
        const char* blocker;  // below the project, empty for none
        const char* rowSql;   // run on the project's photo.dt first
        QStringList photos;   // PicFileName of every row afterwards
    } cases[] = {
        {"a stray file", "PHOTO/PIC/P0000003.JPG", "", {"P0000001.JPG", "P0000002.JPG", "P0000004.JPG"}},
        {"a stray file in lower case", "PHOTO/PIC/p0000002.jpg", "", {"P0000001.JPG", "P0000003.JPG", "P0000004.JPG"}},
        {"a folder", "PHOTO/PIC/P0000002.JPG/blocker", "", {"P0000001.JPG", "P0000003.JPG", "P0000004.JPG"}},
        {"a row whose file is missing", "",
         "UPDATE tPicInfo SET PicFileName = 'P0000002.JPG'", {"P0000002.JPG", "P0000003.JPG", "P0000004.JPG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project = MakeProject(root.path() + QStringLiteral("/p-%1").arg(int(&c - cases)));
        WriteBytes(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "own photo");
        sql::Database db;
        db.open(project + QStringLiteral("/photo.dt"));
        db.execScript(QStringLiteral(
            "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
            "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG');")
            + QString::fromUtf8(c.rowSql));
        db.close();
        if (*c.blocker)
            WriteBytes(project + QLatin1Char('/') + QLatin1String(c.blocker), "STRAY PICTURE");

        const auto result = Run(PhotoImportOption::Add);
        EXPECT_FALSE(result.failed) << result.log.join(QLatin1Char('\n')).toStdString();
        QStringList photos;
        for (const QString& row : Rows(project + QStringLiteral("/photo.dt"),
                                       QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID")))
            photos << row;
        EXPECT_EQ(photos, c.photos);
        // The two added photos stand under the names their rows give.
        EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/") + c.photos.at(1)), QByteArray("data photo 1"));
        EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/") + c.photos.at(2)), QByteArray("data photo 2"));
        if (*c.blocker) {
            EXPECT_EQ(Read(project + QLatin1Char('/') + QLatin1String(c.blocker)), QByteArray("STRAY PICTURE"));
        }
        EXPECT_EQ(Tree(project).filter(QStringLiteral(".~tm")), QStringList());
    }
}

TEST_F(PhotoProgramRunTest, EveryStopLeavesTheProjectAsItWas)
{
    struct Case {
        const char* name;
        PhotoImportOption option;
        int cancelAtQuestion;  // 0: no cancel
        const char* dataSql;   // made worse after the check
        const char* logLine;   // a line the log must hold
    };
    const Case cases[] = {
        {"add cancelled at the first folder", PhotoImportOption::Add, 4, "", ""},
        {"add cancelled at the last folder", PhotoImportOption::Add, 7, "", ""},
        {"replace cancelled during the copy", PhotoImportOption::Replace, 3, "", ""},
        {"add of a file with a trigger", PhotoImportOption::Add, 0,
         "CREATE TRIGGER t AFTER INSERT ON tPicInfo BEGIN DELETE FROM tPicInfo; END", "トリガー 't'"},
        {"replace of a file with a view", PhotoImportOption::Replace, 0, "CREATE VIEW v AS SELECT 1", "ビュー 'v'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.dataSql) {
            sql::Database db;
            db.open(dataFile);
            db.execScript(QString::fromUtf8(c.dataSql));
        }
        const ProjectState before = State(project);
        owner = ImportOwner();
        owner.cancelAtQuestion = c.cancelAtQuestion;
        const auto result = Run(c.option, true);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.cancelled, c.cancelAtQuestion > 0);
        EXPECT_EQ(result.projectFolder, QString());
        if (*c.logLine) {
            EXPECT_TRUE(result.log.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.logLine)))
                << result.log.join(QLatin1Char('\n')).toStdString();
        }
        const ProjectState after = State(project, true);
        EXPECT_TRUE(before == after) << Describe(before, after).toStdString();
        if (*c.dataSql) {
            dataFile = MakeDataFile(root.path() + QStringLiteral("/gx-%1").arg(int(&c - cases)), QString::fromUtf8(kDataRows));
        }
    }
}

// The data file's texts were typed in another program: each of the three
// ways stores them without the characters no box of ours takes, tells which
// items lost which (a line separator among them; a no-break space becomes a
// blank, and is told too), and leaves file names and the user's data file as
// they were. An added folder whose name differs from one of the project's
// only by such a character joins that folder.
TEST_F(PhotoProgramRunTest, RefusedCharactersOfTheDataAreTakenOutAndTold)
{
    {
        sql::Database writer;
        writer.open(dataFile);
        writer.execScript(QString::fromUtf8(
            "UPDATE tPicInfo SET PicFileTitle = '写真' || char(3) || '一', Place = char(65, 8238, 66), ContractorNote = 'a' || char(13, 10) || 'b' || char(160) || 'c' || char(8232)"
            " WHERE PicInfoID = 1;"
            "UPDATE tPicInfo SET PicFileTitle = '下地' WHERE PicInfoID = 2;"
            "UPDATE tPicInfoFolder SET Namae = '現場' || char(65279) WHERE FolderID = 1;"));
    }
    const QByteArray dataBefore = Read(dataFile);
    // One notice for the run, a line per item, whatever order the tables
    // stand in.
    const QStringList toldLines{QStringLiteral("写真の分類: バイト順マーク (U+FEFF)"),
                                QStringLiteral("写真タイトル: 制御文字 (U+0003)"),
                                QStringLiteral("撮影箇所: 書字方向の制御文字 (U+202E)"),
                                QStringLiteral("請負者説明文: 行区切り (U+2028)"),
                                QStringLiteral("Lumetra データの特殊な空白を半角の空白に変換しました。"),
                                QStringLiteral("請負者説明文: ノーブレークスペース (U+00A0)")};
    const struct {
        PhotoImportOption option;
        const char* rows;
    } cases[] = {
        {PhotoImportOption::Add, "1|1|現場|||\n2|1|現場|写真一|AB|a\r\nb c\n3|2|舗装|下地||"},
        {PhotoImportOption::Replace, "1|1|現場|写真一|AB|a\r\nb c\n2|2|舗装|下地||"},
        {PhotoImportOption::NewProject, "1|1|現場|写真一|AB|a\r\nb c\n2|2|舗装|下地||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.option));
        const QString save = root.path() + QStringLiteral("/new%1").arg(int(c.option));
        const auto result = Run(c.option, false, c.option == PhotoImportOption::NewProject ? save : QString());
        EXPECT_FALSE(result.failed) << result.log.join(QLatin1Char('\n')).toStdString();
        const QStringList notices = result.log.filter(QStringLiteral("使用できない文字"));
        ASSERT_EQ(notices.size(), 1) << result.log.join(QLatin1Char('\n')).toStdString();
        QStringList lines = notices[0].split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("Lumetra データから使用できない文字を削除しました。"));
        lines.sort();
        QStringList expected = toldLines;
        expected.sort();
        EXPECT_EQ(lines, expected);
        const QString photo = (c.option == PhotoImportOption::NewProject ? save : project) + QStringLiteral("/photo.dt");
        EXPECT_EQ(Rows(photo, QStringLiteral("SELECT p.PicInfoID, p.FolderID, f.Namae, coalesce(p.PicFileTitle, ''),"
                                            " coalesce(p.Place, ''), coalesce(p.ContractorNote, '')"
                                            " FROM tPicInfo p JOIN tPicInfoFolder f USING (FolderID) ORDER BY p.PicInfoID"))
                      .join(QLatin1Char('\n')),
                  QString::fromUtf8(c.rows));
        EXPECT_EQ(Read(dataFile), dataBefore);
        if (c.option == PhotoImportOption::Add) {
            // Put back as it was for the next way.
            sql::Database db;
            db.open(photo);
            db.execScript(QStringLiteral("DELETE FROM tPicInfo WHERE PicInfoID > 1; DELETE FROM tPicInfoFolder WHERE FolderID > 1;"));
        }
    }
}

TEST_F(PhotoProgramRunTest, ReplaceSwapsTheDataFileAndItsFilesIn)
{
    const auto result = Run(PhotoImportOption::Replace);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.log, QStringList());
    EXPECT_EQ(Rows(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, FolderID, PicFileName FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{"1|1|P0000001.JPG", "2|2|P0000002.JPG"}));
    // The thumbnails stay behind; the old photo went to the trash.
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), (QStringList{"PIC/P0000001.JPG", "PIC/P0000002.JPG"}));
    EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("data photo 1"));
    EXPECT_EQ(Tree(project).filter(QStringLiteral(".~tm")), QStringList());
    // Without the box ticked the project's construction stays its own.
    EXPECT_EQ(Rows(project + QStringLiteral("/index.dt"), QStringLiteral("SELECT COUNT(*) FROM tKOJI")), QStringList{"0"});
}

TEST_F(PhotoProgramRunTest, ReplaceIntoAProjectWithoutPhotosMakesTheDataFileItsOwn)
{
    QFile::remove(project + QStringLiteral("/photo.dt"));
    QDir(project + QStringLiteral("/PHOTO")).removeRecursively();
    const auto result = Run(PhotoImportOption::Replace, true);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(Rows(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{"2"});
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), (QStringList{"PIC/P0000001.JPG", "PIC/P0000002.JPG"}));
    EXPECT_EQ(Rows(project + QStringLiteral("/index.dt"), QStringLiteral("SELECT KojiName FROM tKOJI")), QStringList{"写真の工事"});
}

TEST_F(PhotoProgramRunTest, NewProjectIsWholeWithTheUsersPhotoGuideline)
{
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRulePhoto"), QStringLiteral("2"));
    const QString save = root.path() + QStringLiteral("/new/工事A");
    const auto result = Run(PhotoImportOption::NewProject, false, save + QStringLiteral("/"));
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRulePhoto"), QStringLiteral("5"));
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.projectFolder, save);
    for (const char* entry : {"index.dt", "photo.dt", "DRAWINGS/SPEC", "MEET/ORG", "PLAN/ORG", "DRAWINGF", "PHOTO/DRA",
                              "PHOTO/FIG", "OTHRS/ORG"})
        EXPECT_TRUE(QFileInfo::exists(save + QLatin1Char('/') + QLatin1String(entry))) << entry;
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/FACILITY")));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("data photo 2"));
    const GuidelineSettings codes = ProjectSettings::ReadGuidelineSettingsOf(save);
    EXPECT_EQ(codes.Photo, 2);
    EXPECT_EQ(codes.IndexC, 6);
    EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT COUNT(*) FROM tKOJI")), QStringList{"1"});
}

// A data file closed cleanly in WAL mode (nothing beside it) gives the
// project a photo.dt in the rollback-journal mode of its index.dt, so that
// one commit covers both files later.
TEST_F(PhotoProgramRunTest, ThePhotoDatabaseKeepsTheProjectsJournalMode)
{
    {
        sql::Database writer;
        writer.open(dataFile);
        writer.execScript(QStringLiteral("PRAGMA journal_mode = WAL;"));
    }
    ASSERT_FALSE(QFileInfo::exists(dataFile + QStringLiteral("-wal")));
    // The file format bytes of the header: 2 and 2 in WAL mode, 1 and 1 with a rollback journal.
    ASSERT_EQ(Read(dataFile).mid(18, 2), QByteArray("\x02\x02"));
    const QString save = root.path() + QStringLiteral("/new");
    for (const PhotoImportOption option : {PhotoImportOption::Replace, PhotoImportOption::NewProject}) {
        SCOPED_TRACE(int(option));
        const auto result = Run(option, false, save);
        ASSERT_FALSE(result.failed) << result.log.join(QLatin1Char('\n')).toStdString();
        const QString photo = (option == PhotoImportOption::Replace ? project : save) + QStringLiteral("/photo.dt");
        EXPECT_EQ(Read(photo).mid(18, 2), QByteArray("\x01\x01"));
        EXPECT_EQ(Rows(photo, QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{"2"});
    }
}

// The photo.dt a replace or a new project takes in and the new project's
// index.dt take the mode a new project made by the main program has, under
// whatever mask the user has.
TEST_F(PhotoProgramRunTest, MadeDatabasesTakeTheProjectMode)
{
    const struct {
        mode_t mask;
        unsigned mode;
    } masks[] = {{022, 0644}, {027, 0640}};
    for (const auto& m : masks) {
        for (const PhotoImportOption option : {PhotoImportOption::Replace, PhotoImportOption::NewProject}) {
            SCOPED_TRACE(testing::Message() << m.mask << ' ' << int(option));
            const QString save = root.path() + QStringLiteral("/new%1").arg(m.mask);
            const mode_t saved = ::umask(m.mask);
            const auto result = Run(option, false, save);
            ::umask(saved);
            ASSERT_FALSE(result.failed) << result.log.join(QLatin1Char('\n')).toStdString();
            const QString into = option == PhotoImportOption::Replace ? project : save;
            QStringList made{QStringLiteral("photo.dt")};
            if (option == PhotoImportOption::NewProject)
                made << QStringLiteral("index.dt");
            for (const QString& name : made) {
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(into + QLatin1Char('/') + name).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, m.mode) << name.toStdString();
            }
        }
    }
}

// A new project into a folder that holds the photo program's PHOTO keeps
// what it holds, as the other imports do: the folders merge, and a file of
// the same name as one of the new project's stops the run before anything
// moves, naming it. Nothing goes to the trash.
TEST_F(PhotoProgramRunTest, NewProjectKeepsWhatTheSaveFoldersPhotoHolds)
{
    const struct {
        const char* name;
        const char* own;      // a file of the save folder's PHOTO
        bool runs;
    } cases[] = {
        {"another name", "PHOTO/PIC/OLD.JPG", true},
        {"the name of a new photo", "PHOTO/PIC/P0000002.JPG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString save = root.path() + QStringLiteral("/save-%1").arg(int(&c - cases));
        const QString own = save + QLatin1Char('/') + QLatin1String(c.own);
        WriteBytes(own, "the user's photo");
        const auto result = Run(PhotoImportOption::NewProject, false, save);
        EXPECT_EQ(result.failed, !c.runs) << result.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Read(own), QByteArray("the user's photo"));
        EXPECT_EQ(QFileInfo::exists(save + QStringLiteral("/index.dt")), c.runs);
        if (c.runs) {
            EXPECT_EQ(FilesBelow(save + QStringLiteral("/PHOTO")),
                      (QStringList{"PIC/OLD.JPG", "PIC/P0000001.JPG", "PIC/P0000002.JPG"}));
        } else {
            EXPECT_EQ(FilesBelow(save), QStringList{"PHOTO/PIC/P0000002.JPG"});
            EXPECT_TRUE(result.log.contains(
                QStringLiteral("保存先フォルダに同じ名前の '%1' があるため、読み込んだデータを移しませんでした。").arg(own)))
                << result.log.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(Tree(save).filter(QStringLiteral(".~")), QStringList());
    }
}

// A FIFO among the data folder's pictures is named in the log of a replace
// and left unread; the data file's -wal as a FIFO stops the run with its name
// before anything waits on it.
TEST_F(PhotoProgramRunTest, AFifoAmongTheDataIsNamedNotWaitedOn)
{
    const QString picture = data + QStringLiteral("/PHOTO/PIC/P0000009.JPG");
    ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0644), 0);
    auto result = Run(PhotoImportOption::Replace);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.log, QStringList{QStringLiteral("ファイル '%1' は通常のファイルではないため、コピーしませんでした。").arg(picture)});
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), (QStringList{"PIC/P0000001.JPG", "PIC/P0000002.JPG"}));

    const QString wal = dataFile + QStringLiteral("-wal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(wal).constData(), 0644), 0);
    for (const PhotoImportOption option : {PhotoImportOption::Add, PhotoImportOption::Replace}) {
        SCOPED_TRACE(int(option));
        const ProjectState before = State(project);
        result = Run(option);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.log, QStringList{QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではありません（FIFO、デバイスなど）。").arg(wal)});
        EXPECT_TRUE(before == State(project));
    }
}

// What stands where a row lists a picture but is no file to copy is one
// sentence naming it, the same whether the run replaces, makes a new project
// or adds; nothing of it reaches the project and the run goes on.
TEST_F(PhotoProgramRunTest, APictureThatIsNoFileIsNamedAlikeInEveryWay)
{
    const QString notRegular = QStringLiteral("ファイル '%1' は通常のファイルではないため、コピーしませんでした。");
    const QString folder = QStringLiteral("ファイル '%1' はフォルダのため、コピーしませんでした。");
    const QString linkOut = QStringLiteral("ファイル '%1' は PHOTO フォルダの外を指すリンクのため、コピーしませんでした。");
    const QString outside = root.path() + QStringLiteral("/outside.JPG");
    WriteBytes(outside, "outside");
    // Each row makes what stands under the picture's name; false when it
    // could not be made.
    const struct {
        const char* name;
        const QString& finding;
        std::function<bool(const QString& odd)> make;
    } kinds[] = {
        {"fifo", notRegular, [](const QString& odd) { return ::mkfifo(QFile::encodeName(odd).constData(), 0644) == 0; }},
        {"socket", notRegular,
         [](const QString& odd) {
             const QByteArray name = QFile::encodeName(odd);
             sockaddr_un address{};
             if (size_t(name.size()) >= sizeof address.sun_path)
                 return false;
             address.sun_family = AF_UNIX;
             std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         }},
        {"folder", folder,
         [](const QString& odd) {
             WriteBytes(odd + QStringLiteral("/inner.JPG"), "inside a folder");
             return QFileInfo(odd).isDir();
         }},
        {"device link", linkOut, [](const QString& odd) { return QFile::link(QStringLiteral("/dev/zero"), odd); }},
        {"file link", linkOut, [&outside](const QString& odd) { return QFile::link(outside, odd); }},
    };
    const struct {
        PhotoImportOption option;
        QStringList photos; // the files of the project's PHOTO afterwards
    } ways[] = {
        {PhotoImportOption::Replace, {"PIC/P0000001.JPG"}},
        {PhotoImportOption::NewProject, {"PIC/P0000001.JPG"}},
        {PhotoImportOption::Add, {"PIC/P0000001.JPG"}},
    };
    for (const auto& kind : kinds) {
        const int k = int(&kind - kinds);
        data = root.path() + QStringLiteral("/gx-%1").arg(k);
        dataFile = MakeDataFile(data, QString::fromUtf8(kDataRows));
        WriteBytes(data + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "data photo 1");
        const QString odd = data + QStringLiteral("/PHOTO/PIC/P0000002.JPG");
        ASSERT_TRUE(kind.make(odd)) << kind.name;
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(kind.name) + " / " + std::to_string(int(way.option)));
            project = MakeProject(root.path() + QStringLiteral("/p-%1-%2").arg(k).arg(int(way.option)));
            const QString save = root.path() + QStringLiteral("/new-%1").arg(k);
            const auto result = Run(way.option, false, save);
            EXPECT_FALSE(result.failed) << result.log.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(result.log, QStringList{kind.finding.arg(odd)});
            EXPECT_EQ(FilesBelow((way.option == PhotoImportOption::NewProject ? save : project) + QStringLiteral("/PHOTO")),
                      way.photos);
        }
    }
}

// A picture that is there but will not copy is one sentence with the reason,
// in every way of the run, and the run goes on. (The limit on the size of the
// files this process writes stands for any copy that fails with the file in
// place, such as a picture its reader may not open.)
TEST_F(PhotoProgramRunTest, APictureThatWillNotCopyIsNamedWithItsReason)
{
    const QString big = data + QStringLiteral("/PHOTO/PIC/P0000002.JPG");
    WriteBytes(big, QByteArray(8 << 20, 'p'));
    const QString failed = QStringLiteral("ファイル '%1' のコピーに失敗しました。ファイルが大きすぎて書き込めません。").arg(big);
    for (const PhotoImportOption option : {PhotoImportOption::Replace, PhotoImportOption::NewProject, PhotoImportOption::Add}) {
        SCOPED_TRACE(int(option));
        project = MakeProject(root.path() + QStringLiteral("/limit-%1").arg(int(option)));
        const QString save = root.path() + QStringLiteral("/limit-new-%1").arg(int(option));
        photo::PhotoProgramImportResult result;
        {
            const test::FileSizeLimit limit(4 << 20);
            result = Run(option, false, save);
        }
        EXPECT_FALSE(result.failed) << result.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(result.log, QStringList{failed});
    }
}

TEST_F(PhotoProgramRunTest, AddToAProjectWithoutPhotoDatabaseFailsAndMakesNone)
{
    QFile::remove(project + QStringLiteral("/photo.dt"));
    const auto result = Run(PhotoImportOption::Add);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.log, QStringList{QStringLiteral("コピー先ファイルを開くことができませんでした。")});
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/photo.dt")));
}

// The same runs with the whole test folder on a FUSE disk (bindfs), which
// keeps an open file that is unlinked as a hidden name: every run, and the
// clearing at the next one, leaves nothing there and tells nothing.
class PhotoProgramRunOnFuseTest : public PhotoProgramRunTest {
protected:
    void SetUp() override
    {
        fuse.emplace(root.path());
        if (!fuse->Mounted())
            GTEST_SKIP() << fuse->Why().toStdString();
        PhotoProgramRunTest::SetUp();
    }
    void TearDown() override
    {
        PhotoProgramRunTest::TearDown();
        fuse.reset();
    }

    // The hidden names a run or FUSE leaves anywhere below the test folder.
    QStringList Leftovers() const
    {
        QStringList left;
        for (const QString& path : Tree(root.path())) {
            const QString name = path.section(QLatin1Char('/'), -1);
            if (name.startsWith(QLatin1String(".~")) || name.startsWith(QLatin1String(".fuse_hidden")))
                left << path;
        }
        return left;
    }

    // Two runs of option, one after the other (the second clears what the
    // first left): both whole, told nothing, and nothing left, on the FUSE
    // disk nor on the disk below it.
    void ExpectTwoCleanRuns(PhotoImportOption option, const QString& save = {})
    {
        for (int run = 1; run <= 2; ++run) {
            const auto result = Run(option, false, save.isEmpty() ? QString() : save + QString::number(run) + u'/');
            EXPECT_FALSE(result.failed) << run;
            EXPECT_EQ(result.log, QStringList()) << run;
            EXPECT_EQ(Leftovers(), QStringList()) << run;
        }
        fuse->Unmount();
        EXPECT_EQ(Leftovers(), QStringList());
    }

    std::optional<FuseFolder> fuse;
};

TEST_F(PhotoProgramRunOnFuseTest, AddLeavesNothing)
{
    ExpectTwoCleanRuns(PhotoImportOption::Add);
    EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/P0000005.JPG")), QByteArray("data photo 2"));
}

TEST_F(PhotoProgramRunOnFuseTest, ReplaceLeavesNothing)
{
    ExpectTwoCleanRuns(PhotoImportOption::Replace);
    EXPECT_EQ(Read(project + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("data photo 2"));
}

TEST_F(PhotoProgramRunOnFuseTest, NewProjectLeavesNothing)
{
    ExpectTwoCleanRuns(PhotoImportOption::NewProject, root.path() + QStringLiteral("/new/工事"));
    EXPECT_EQ(Read(root.path() + QStringLiteral("/new/工事2/PHOTO/PIC/P0000002.JPG")), QByteArray("data photo 2"));
}

} // namespace
} // namespace ob::test
