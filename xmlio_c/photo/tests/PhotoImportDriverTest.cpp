// The photo import driver's runs of each kind against projects made from the
// installation's templates and a deliverable's PHOTO.XML written by hand.
#include "PhotoImportTestSupport.h"
#include "ShortBusyWait.h"

#include <QStandardPaths>

#include <sys/stat.h>

#include "basRegCtrl2.h"

using namespace ob;
using namespace ob::test;
using photoimport::CImportPHOTOXML;
using photoimport::PhotoReaderKind;

namespace {

TEST(PhotoReaderChoice, ByDtdVersion)
{
    const struct {
        const char* version;
        PhotoReaderKind kind;
        int code;
    } cases[] = {
        {"03", PhotoReaderKind::Edition03, 5}, {"02", PhotoReaderKind::Edition02, 2},
        {"01", PhotoReaderKind::Edition01, 2}, {"3", PhotoReaderKind::Edition01, 2},
        {"04", PhotoReaderKind::Edition01, 2}, {"", PhotoReaderKind::Edition01, 2},
    };
    for (const auto& c : cases) {
        const PhotoReaderKind kind = CImportPHOTOXML::ReaderFor(QString::fromLatin1(c.version));
        EXPECT_EQ(kind, c.kind) << c.version;
        EXPECT_EQ(CImportPHOTOXML::PhotoCodeOf(kind), c.code) << c.version;
        EXPECT_EQ(CImportPHOTOXML::NewProjectGuideline(kind).Photo, c.code) << c.version;
    }
}

class PhotoImportDriver : public PhotoImportTest {
protected:
    static GuidelineSettings GuidelineOf(const QString& project)
    {
        sql::Database db;
        db.open(project + QStringLiteral("/index.dt"), sql::Database::Mode::ReadOnly);
        return GuidelineSettings::fromBytes(db.scalar(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = 2")).toByteArray());
    }
};

TEST_F(PhotoImportDriver, VersionIsTheRootAttributeWhateverItsCase)
{
    const QString path = root.path() + QStringLiteral("/v.xml");
    Write(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><photodata dtd_VERSION=\"02\"/>"));
    EXPECT_EQ(CImportPHOTOXML::GetDTDVersionString(path), QStringLiteral("02"));
    Write(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><photodata/>"));
    EXPECT_EQ(CImportPHOTOXML::GetDTDVersionString(path), QString());
    Write(path, QStringLiteral("<photodata DTD_version=\"02\""));
    EXPECT_EQ(CImportPHOTOXML::GetDTDVersionString(path), QString()) << "cut inside the root's start tag";
    EXPECT_EQ(CImportPHOTOXML::GetDTDVersionString(root.path() + QStringLiteral("/none.xml")), QString());
}

// Each edition through the reader the version picks, into a new project
// whose photo code follows: the flat photos of the first edition are read
// only by its reader, the makers' tags only by the newer edition's.
TEST_F(PhotoImportDriver, EachVersionIsReadByItsReader)
{
    const QString nested = Photo02(12, QStringLiteral("IMG.JPG"), QStringLiteral("1"));
    const QString flat = QStringLiteral("<写真情報><シリアル番号>12</シリアル番号><写真ファイル名>IMG.JPG</写真ファイル名>"
                                        "<メディア番号>1</メディア番号></写真情報>");
    const struct {
        const char* version; // null: no DTD_version
        QString body;
        int code;
        int tags;
    } cases[] = {
        {"03", nested + QStringLiteral("<ソフトメーカ用TAG>A</ソフトメーカ用TAG>"), 5, 1},
        {"02", nested, 2, 0},
        {"01", flat, 2, 0},
        {"3", flat, 2, 0},
        {"04", flat, 2, 0},
        {nullptr, flat, 2, 0},
    };
    WriteSource(QStringLiteral("PIC/IMG.JPG"), "img");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "none");
        if (c.version)
            WritePhotoXml(c.body, QString::fromLatin1(c.version));
        else
            WriteBytes(deliverable + QStringLiteral("/PHOTO.XML"),
                       Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<photodata>%1</photodata>\n").arg(c.body)));
        const QString save = root.path() + QStringLiteral("/new");
        QDir(save).removeRecursively();
        auto x = PhotoDriver(photoimport::kReadNew, save);
        ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Rows(save + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
                  QStringList{QStringLiteral("12|P0000012.JPG")});
        EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000012.JPG")), QByteArray("img"));
        EXPECT_EQ(GuidelineOf(save).Photo, c.code);
        EXPECT_EQ(Rows(save + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfoSoft")),
                  QStringList{QString::number(c.tags)});
    }
}

// A new project: the fixed folders, both databases, the photos with their
// files under new names, the guideline codes from the user's settings and the
// unnamed construction row; nothing of the run's own left behind.
TEST_F(PhotoImportDriver, NewProjectIsWholeWithTheUsersDefaultCodes)
{
    WritePhotoXml(Photo02(12, QStringLiteral("IMG0001.JPG"), QStringLiteral("1"), {QStringLiteral("plan.png")})
                  + Photo02(13, QStringLiteral("IMG0002.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/IMG0001.JPG"), "one");
    WriteSource(QStringLiteral("PIC/IMG0002.JPG"), "two");
    WriteSource(QStringLiteral("DRA/plan.png"), "plan");
    const QString save = root.path() + QStringLiteral("/new");
    auto x = PhotoDriver(photoimport::kReadNew, save);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(x->Result().Success);
    EXPECT_TRUE(Findings(*x).isEmpty()) << Findings(*x).join(QLatin1Char('\n')).toStdString();

    const QStringList tree = Tree(save);
    for (const char* folder : {"DRAWINGS/SPEC", "MEET/ORG", "PLAN/ORG", "DRAWINGF", "PHOTO/FIG", "OTHRS/ORG", "FACILITY/ORG"})
        EXPECT_TRUE(tree.contains(QString::fromLatin1(folder))) << folder;
    EXPECT_EQ(tree.filter(QStringLiteral(".~")), QStringList());
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000012.JPG")), QByteArray("one"));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000013.JPG")), QByteArray("two"));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/DRA/D0000001.png")), QByteArray("plan"));
    EXPECT_EQ(Rows(save + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("12|P0000012.JPG"), QStringLiteral("13|P0000013.JPG")}));
    EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT ID, KojiName FROM tKOJI")),
              QStringList{QStringLiteral("1|（工事名称なし）")});
    GuidelineSettings expected;
    expected.IndexC = 6;
    expected.Photo = 2;
    expected.DrawingS = 5;
    expected.DrawingF = 5;
    EXPECT_EQ(GuidelineOf(save), expected);
    // Preparation at 0, the reader from 10, the copy 40 to 90, the end at 100.
    ASSERT_FALSE(photoOwner.progress.empty());
    EXPECT_EQ(photoOwner.progress.front(), 0.0f);
    EXPECT_EQ(photoOwner.progress.back(), 100.0f);
    EXPECT_TRUE(std::find(photoOwner.progress.begin(), photoOwner.progress.end(), 90.0f) != photoOwner.progress.end());
    EXPECT_TRUE(photoOwner.statuses.contains(QStringLiteral("ファイルをコピーしています...|IMG0002.JPG")));
    EXPECT_EQ(photoOwner.statuses.back(), QStringLiteral("　|終了処理中です..."));
}

TEST_F(PhotoImportDriver, NewProjectCodesFollowTheSettingsAndConstructionComesAlong)
{
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRuleIndexC"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRuleDrawings"), QStringLiteral("3"));
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRuleDrawingf"), QStringLiteral("abc"));
    WritePhotoXml(Construction02(QStringLiteral("橋梁補修工事")));
    const QString save = root.path() + QStringLiteral("/new");
    auto x = PhotoDriver(photoimport::kReadNew, save);
    x->ReadKoji = true;
    const bool ok = x->ImportXML();
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRuleIndexC"), QStringLiteral("6"));
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRuleDrawings"), QStringLiteral("5"));
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DefRuleDrawingf"), QStringLiteral("5"));
    ASSERT_TRUE(ok) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    GuidelineSettings expected;
    expected.IndexC = 1;
    expected.Photo = 2;
    expected.DrawingS = 3;
    expected.DrawingF = 0; // a setting that is no number counts as 0
    EXPECT_EQ(GuidelineOf(save), expected);
    EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT ID, KojiName, KojiNendo FROM tKOJI")),
              QStringList{QStringLiteral("1|橋梁補修工事|2004")});
}

// Characters no box takes, carried as references in the photo program's
// data, are not stored; the run tells once, with its findings, which
// elements lost which characters.
TEST_F(PhotoImportDriver, RefusedCharactersOfValuesAreTakenOutAndTold)
{
    WriteSource(QStringLiteral("PIC/IMG.JPG"), "img");
    WritePhotoXml(Construction02(QStringLiteral("橋梁&#x7F;補修工事"))
                  + Photo02(12, QStringLiteral("IMG.JPG"), QStringLiteral("1"), {}, QStringLiteral("&#x202E;T&#x85;")));
    const QString save = root.path() + QStringLiteral("/new");
    auto x = PhotoDriver(photoimport::kReadNew, save);
    x->ReadKoji = true;
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("使用できない文字")),
              QStringList{QStringLiteral("写真属性情報ファイルの値から使用できない文字を削除しました。\r\n"
                                         "工事名称: 制御文字 (U+007F)\r\n"
                                         "写真タイトル: 書字方向の制御文字 (U+202E)、制御文字 (U+0085)")});
    EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT KojiName FROM tKOJI")),
              QStringList{QStringLiteral("橋梁補修工事")});
}

// Replace: only the new photos and files stand in the project afterwards;
// the old photo.dt and PHOTO went to the trash, the project database kept
// every row.
TEST_F(PhotoImportDriver, ReplaceSwapsInTheNewPhotosAndTrashesTheOld)
{
    WizardProject p(1, 2, 2);
    p.FillEverything();
    const ProjectState before = State(p.folder);
    WritePhotoXml(Photo02(5, QStringLiteral("IMG5.JPG"), QStringLiteral("1"), {QStringLiteral("d.png")}));
    WriteSource(QStringLiteral("PIC/IMG5.JPG"), "five");
    WriteSource(QStringLiteral("DRA/d.png"), "drawing");
    auto x = PhotoDriver(photoimport::kReadReplace, p.folder);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Rows(p.PhotoPath(), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("5|P0000005.JPG")});
    EXPECT_EQ(QDir(p.folder + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files), QStringList{QStringLiteral("P0000005.JPG")});
    EXPECT_EQ(QDir(p.folder + QStringLiteral("/PHOTO/DRA")).entryList(QDir::Files), QStringList{QStringLiteral("D0000001.png")});
    EXPECT_TRUE(QFileInfo(p.folder + QStringLiteral("/PHOTO/FIG")).isDir());
    const ProjectState after = State(p.folder);
    QStringList indexBefore = before.rows.filter(QRegularExpression(QStringLiteral("^index\\.dt:")));
    EXPECT_EQ(after.rows.filter(QRegularExpression(QStringLiteral("^index\\.dt:"))), indexBefore);
    EXPECT_EQ(Tree(p.folder).filter(QStringLiteral(".~")), QStringList());
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/photo.dt")));
}

// The databases a new project or a replace makes take the mode a new project
// made by the main program has, under whatever mask the user has.
TEST_F(PhotoImportDriver, MadeDatabasesTakeTheProjectMode)
{
    WriteSource(QStringLiteral("PIC/IMG5.JPG"), "five");
    const struct {
        mode_t mask;
        unsigned mode;
    } masks[] = {{022, 0644}, {027, 0640}};
    for (const auto& m : masks) {
        for (const bool newProject : {true, false}) {
            SCOPED_TRACE(testing::Message() << m.mask << (newProject ? " new project" : " replace"));
            WizardProject p(1, 1, 1);
            WritePhotoXml(Photo02(5, QStringLiteral("IMG5.JPG"), QStringLiteral("1")));
            const QString into = newProject ? root.path() + QStringLiteral("/new%1").arg(m.mask) : p.folder;
            const mode_t saved = ::umask(m.mask);
            auto x = PhotoDriver(newProject ? photoimport::kReadNew : photoimport::kReadReplace, into);
            const bool ok = x->ImportXML();
            ::umask(saved);
            ASSERT_TRUE(ok) << Findings(*x).join(QLatin1Char('\n')).toStdString();
            QStringList made{QStringLiteral("photo.dt")};
            if (newProject)
                made << QStringLiteral("index.dt");
            for (const QString& name : made) {
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(into + QLatin1Char('/') + name).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, m.mode) << name.toStdString();
            }
        }
    }
}

// Add: new identifiers after the project's; a photo or drawing whose name a
// file of the project or a row of it holds takes the next number whose name
// is free, and its row says so.
TEST_F(PhotoImportDriver, AddNeverTakesANameTheProjectHolds)
{
    WizardProject p(1, 2, 2);
    p.FillEverything();
    p.Photo(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1)"
                           " VALUES (2, 2, 'P0000004.JPG', 1, 2, '工事写真')"));
    p.AddFile(QStringLiteral("PHOTO/PIC/P0000003.JPG"), 3);  // no row names it
    p.AddFile(QStringLiteral("PHOTO/DRA/D0000002.jpg"), 4);  // nor this
    WritePhotoXml(Photo02(1, QStringLiteral("a.JPG"), QStringLiteral("1"), {QStringLiteral("x.jpg")})
                  + Photo02(2, QStringLiteral("b.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/a.JPG"), "a");
    WriteSource(QStringLiteral("PIC/b.JPG"), "b");
    WriteSource(QStringLiteral("DRA/x.jpg"), "x");
    auto x = PhotoDriver(photoimport::kReadAdd, p.folder);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Rows(p.PhotoPath(), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("1|P0000001.JPG"), QStringLiteral("2|P0000004.JPG"),
                           QStringLiteral("3|P0000005.JPG"), QStringLiteral("4|P0000006.JPG")}));
    EXPECT_EQ(Rows(p.PhotoPath(), QStringLiteral("SELECT PicInfoID, DraFileName FROM tPicInfoDra ORDER BY ID")),
              (QStringList{QStringLiteral("1|D0000001.JPG"), QStringLiteral("3|D0000003.jpg")}));
    const QString pic = p.folder + QStringLiteral("/PHOTO/PIC/");
    EXPECT_EQ(Read(pic + QStringLiteral("P0000001.JPG")).size(), 5121);
    EXPECT_EQ(Read(pic + QStringLiteral("P0000003.JPG")), QByteArray("xxx"));
    // A name a row holds is passed over when the photo is named.
    EXPECT_EQ(Read(pic + QStringLiteral("P0000005.JPG")), QByteArray("a"));
    EXPECT_EQ(Read(pic + QStringLiteral("P0000006.JPG")), QByteArray("b"));
    EXPECT_EQ(Read(p.folder + QStringLiteral("/PHOTO/DRA/D0000002.jpg")), QByteArray("xxxx"));
    EXPECT_EQ(Read(p.folder + QStringLiteral("/PHOTO/DRA/D0000003.jpg")), QByteArray("x"));
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("として保存しました")).size(), 2);
    EXPECT_EQ(Tree(p.folder).filter(QStringLiteral("-1")), QStringList());
    EXPECT_EQ(Tree(p.folder).filter(QStringLiteral(".~")), QStringList());
}

// A project another program holds, writing or locked whole: the first step
// that finds it held stops the add with one sentence in the user's words,
// and the run ends as a failed run does, the project as it was.
TEST_F(PhotoImportDriver, AddIntoAProjectInUseStopsAtTheFirstWrite)
{
    // Another program holds a lock through the whole run: the run's wait
    // for it can only end in the refusal, so it is kept short.
    const ob::test::ShortBusyWait shortWait;
    WizardProject p(1, 2, 2);
    p.FillEverything();
    WritePhotoXml(Photo02(1, QStringLiteral("a.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("b.JPG"), QStringLiteral("1"))
                  + Photo02(3, QStringLiteral("c.JPG"), QStringLiteral("1")));
    for (const char* name : {"PIC/a.JPG", "PIC/b.JPG", "PIC/c.JPG"})
        WriteSource(QString::fromLatin1(name), "photo");
    const ProjectState before = State(p.folder);
    // Whatever lock the other program holds, on either database: one sentence.
    const struct {
        const char* name;
        QString file;
        const char* begin;
    } locks[] = {
        {"a writer's lock on photo.dt", p.PhotoPath(), "BEGIN IMMEDIATE"},
        {"an exclusive lock on photo.dt", p.PhotoPath(), "BEGIN EXCLUSIVE"},
        {"an exclusive lock on index.dt", p.folder + QStringLiteral("/index.dt"), "BEGIN EXCLUSIVE"},
    };
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.name);
        auto x = PhotoDriver(photoimport::kReadAdd, p.folder);
        {
            sql::Database other;
            other.open(lock.file);
            other.exec(QString::fromLatin1(lock.begin));
            EXPECT_FALSE(x->ImportXML());
            other.exec(QStringLiteral("ROLLBACK"));
        }
        const QString inUse = QStringLiteral("プロジェクトは他のプログラムが使用中のため、写真の読み込みを中止しました。");
        EXPECT_EQ(Findings(*x), QStringList{inUse});
        EXPECT_EQ(x->Result().FailureText, inUse);
        EXPECT_TRUE(before == State(p.folder));
    }
}

} // namespace
