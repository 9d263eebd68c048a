// The adds take each photo's name in the project before the rows that name
// it commit: a file another program puts under a chosen name meanwhile is
// never named by a row and is left as it is. The photo program's add passes
// such a name over for the next free one, the photo import's add (whose
// names follow the serial numbers) stops; and no photo of the photo
// program's add is named past P9999999.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"

namespace ob::test {
namespace {

class PhotoAddNamesTaken : public PhotoImportTest {
protected:
    QString Path(const QString& relative) const { return root.path() + QLatin1Char('/') + relative; }
};

} // namespace

TEST_F(PhotoAddNamesTaken, AFilePutUnderAChosenNameBeforeTheCommitIsPassedOver)
{
    struct Case {
        const char* name;
        bool tif;              // the first photo comes as a JPG and a TIF of one base name
        QStringList planted;   // put into the project's PHOTO/PIC once the photos are named
        QStringList photos;    // the rows afterwards, each with its file's bytes
        QStringList files;     // PHOTO/PIC afterwards
    };
    const Case cases[] = {
        {"the second photo's name", false,
         {QStringLiteral("P0000002.JPG")},
         {QStringLiteral("P0000001.JPG=gx 1"), QStringLiteral("P0000003.JPG=gx 2")},
         {QStringLiteral("PIC/P0000001.JPG"), QStringLiteral("PIC/P0000002.JPG"), QStringLiteral("PIC/P0000003.JPG")}},
        {"both names", false,
         {QStringLiteral("P0000001.JPG"), QStringLiteral("P0000002.JPG")},
         {QStringLiteral("P0000003.JPG=gx 1"), QStringLiteral("P0000004.JPG=gx 2")},
         {QStringLiteral("PIC/P0000001.JPG"), QStringLiteral("PIC/P0000002.JPG"), QStringLiteral("PIC/P0000003.JPG"),
          QStringLiteral("PIC/P0000004.JPG")}},
        {"the name the first photo is passed on to", false,
         {QStringLiteral("P0000001.JPG"), QStringLiteral("P0000003.JPG")},
         {QStringLiteral("P0000004.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")},
         {QStringLiteral("PIC/P0000001.JPG"), QStringLiteral("PIC/P0000002.JPG"), QStringLiteral("PIC/P0000003.JPG"),
          QStringLiteral("PIC/P0000004.JPG")}},
        // Both files of the photo move on together, the row naming the JPG.
        {"the name of one of a photo's two files", true,
         {QStringLiteral("P0000001.TIF")},
         {QStringLiteral("P0000003.JPG=gx 1"), QStringLiteral("P0000002.JPG=gx 2")},
         {QStringLiteral("PIC/P0000001.TIF"), QStringLiteral("PIC/P0000002.JPG"), QStringLiteral("PIC/P0000003.JPG"),
          QStringLiteral("PIC/P0000003.TIF")}},
    };
    const QString jpgOnly = MakeTwoPhotoDataFile(Path(QStringLiteral("gx")), "gx 1", "gx 2");
    const QString withTif = MakeTwoPhotoDataFile(Path(QStringLiteral("gx-tif")), "gx 1", "gx 2");
    WriteFile(Path(QStringLiteral("gx-tif/PHOTO/PIC/P0000001.TIF")), "gx 1 tif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& dataFile = c.tif ? withTif : jpgOnly;
        const QString project = MakeProject(Path(QStringLiteral("project-%1").arg(QString::fromUtf8(c.name).replace(u' ', u'_'))));
        ImportOwner owner;
        owner.onStatus = [&](const QString& line) {
            if (line != QStringLiteral("終了処理中です..."))
                return;
            for (const QString& name : c.planted)
                WriteFile(project + QStringLiteral("/PHOTO/PIC/") + name, "planted " + name.toUtf8());
        };
        QStringList log;
        EXPECT_TRUE(RunProgramInto(project, dataFile, photo::PhotoImportOption::Add, log, owner))
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(PhotosOf(project), c.photos);
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), c.files);
        for (const QString& name : c.planted)
            EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/") + name), "planted " + name.toUtf8());
        if (c.tif) {
            EXPECT_EQ(ReadFile(project + QStringLiteral("/PHOTO/PIC/P0000003.TIF")), QByteArray("gx 1 tif"));
        }
        EXPECT_EQ(Tree(project).filter(QStringLiteral(".~tm")), QStringList());
    }
}

TEST_F(PhotoAddNamesTaken, AnAddStopsPastP9999999)
{
    const struct {
        const char* name;
        int largest; // the largest identifier of the project's photos
    } cases[] = {
        {"the first photo would pass it", 9999999},
        {"the second photo would pass it", 9999998},
    };
    const QString dataFile = MakeTwoPhotoDataFile(Path(QStringLiteral("gx")), "gx 1", "gx 2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = MakeProject(Path(QStringLiteral("project-%1").arg(c.largest)));
        const QString own = QStringLiteral("P%1.JPG").arg(c.largest);
        WriteFile(project + QStringLiteral("/PHOTO/PIC/") + own, "own photo");
        {
            sql::Database db;
            db.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::ReadWrite);
            db.exec(QStringLiteral("INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1)"));
            db.exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (?1, 1, 1, ?2)"),
                    {c.largest, own});
        }
        QStringList log;
        EXPECT_FALSE(RunProgramInto(project, dataFile, photo::PhotoImportOption::Add, log));
        EXPECT_EQ(log.value(log.size() - 1),
                  QStringLiteral("写真のファイル名が P9999999 まで使われているため、これ以上写真を追加できません。読み込みを中止しました。"));
        EXPECT_EQ(PhotosOf(project), QStringList{own + QStringLiteral("=own photo")});
        EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/") + own});
    }
}

TEST_F(PhotoAddNamesTaken, ThePhotoImportsAddStopsBeforeItsCommitAtANameTakenMeanwhile)
{
    const QString project = MakeProject(Path(QStringLiteral("project")));
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
    WriteSource(QStringLiteral("PIC/IMG2.JPG"), "deliv 2");
    const QString planted = project + QStringLiteral("/PHOTO/PIC/P0000002.JPG");
    photoOwner.onStatus = [&](const QString& line) {
        if (line == QStringLiteral("終了処理中です..."))
            WriteFile(planted, "planted");
    };
    QStringList log;
    EXPECT_FALSE(RunPhotoImport(photoimport::kReadAdd, project, log));
    photoOwner.onStatus = {};
    EXPECT_EQ(log.value(log.size() - 1),
              QStringLiteral("ファイル 'P0000002.JPG' と同じ名前のファイルが読み込みの間に '%1/PHOTO/PIC' に作られたため、読み込みを中止しました。")
                  .arg(project))
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Column(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList{QStringLiteral("PIC/P0000002.JPG")});
    EXPECT_EQ(ReadFile(planted), QByteArray("planted"));
    EXPECT_EQ(Tree(project).filter(QStringLiteral(".~tm")), QStringList());
}

} // namespace ob::test
