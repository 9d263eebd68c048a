// Photos a run committed keep their files: names are never shared, a save
// folder's own photo files are never named by an imported row, and a run
// killed between its commit and its renames leaves them to the next run.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "mdlRunLeftovers.h"

using namespace ob;
using namespace ob::test;

namespace {

const char* const kAddChild = "OB_PHOTO_ADD_KILL_CHILD";
const char* const kProgramChild = "OB_PHOTO_PROGRAM_ADD_KILL_CHILD";

using TellingPhotoOwner = TellingOwnerOf<PhotoOwner>;
using TellingOwner = TellingOwnerOf<ImportOwner>;

// One photo of the older edition with its serial as written.
QString PhotoWithSerial(const QString& serial, const QString& name)
{
    return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                          "<メディア番号>1</メディア番号></写真ファイル情報>"
                          "<撮影工種区分><写真-大分類>工事</写真-大分類><写真タイトル>T</写真タイトル></撮影工種区分></写真情報>")
        .arg(serial, name);
}

class PhotoImportCommittedFiles : public PhotoImportTest {
protected:
    // Each photo row with the bytes of the file it names.
    static QStringList RowsWithFiles(const QString& project)
    {
        QStringList out;
        for (const QString& row : Rows(project + QStringLiteral("/photo.dt"),
                                       QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY PicInfoID"))) {
            const QString name = row.section(QLatin1Char('|'), 1);
            out << row + QLatin1Char('=') + QString::fromUtf8(Read(project + QStringLiteral("/PHOTO/PIC/") + name));
        }
        return out;
    }
};

} // namespace

// Serials the names cannot follow: two that end in the same seven digits
// never share a file, one of more than seven digits is a finding naming it,
// and one that is no number takes a free number named in a finding.
TEST_F(PhotoImportCommittedFiles, SerialsTheNamesCannotFollow)
{
    const struct {
        const char* name;
        QStringList serials;
        QStringList rows;
        QStringList findings;
    } cases[] = {
        {"eight digits", {QStringLiteral("1"), QStringLiteral("10000001")},
         {QStringLiteral("1|P0000001.JPG=picture 1"), QStringLiteral("10000001|P0000002.JPG=picture 2")},
         {QStringLiteral("写真のシリアル番号 '10000001' は 1 から 9999999 までの数ではありません。ファイル名はシリアル番号と一致しません。"),
          QStringLiteral("写真 (シリアル番号 '10000001') のファイルは 'P0000001.JPG' が既に使われているため 'P0000002.JPG' として保存しました。")}},
        {"eight digits first", {QStringLiteral("10000001"), QStringLiteral("1")},
         {QStringLiteral("1|P0000002.JPG=picture 2"), QStringLiteral("10000001|P0000001.JPG=picture 1")},
         {QStringLiteral("写真のシリアル番号 '10000001' は 1 から 9999999 までの数ではありません。ファイル名はシリアル番号と一致しません。"),
          QStringLiteral("写真 (シリアル番号 '1') のファイルは 'P0000001.JPG' が既に使われているため 'P0000002.JPG' として保存しました。")}},
        {"not a number", {QStringLiteral("abc")},
         {QStringLiteral("1|P0000001.JPG=picture 1")},
         {QStringLiteral("写真のシリアル番号 'abc' は 1 から 2147483647 までの数ではないため、番号 1 として読み込みました。")}},
        {"zero", {QStringLiteral("0")},
         {QStringLiteral("1|P0000001.JPG=picture 1")},
         {QStringLiteral("写真のシリアル番号 '0' は 1 から 2147483647 までの数ではないため、番号 1 として読み込みました。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString save = root.path() + QLatin1Char('/') + QLatin1String(c.name);
        QString body;
        for (int i = 0; i < c.serials.size(); ++i) {
            const QString file = QStringLiteral("IMG%1.JPG").arg(i + 1);
            body += PhotoWithSerial(c.serials.at(i), file);
            WriteSource(QStringLiteral("PIC/") + file, QStringLiteral("picture %1").arg(i + 1).toUtf8());
        }
        WritePhotoXml(body);
        auto x = PhotoDriver(photoimport::kReadNew, save);
        ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(RowsWithFiles(save), c.rows);
        for (const QString& finding : c.findings)
            EXPECT_TRUE(Findings(*x).contains(finding)) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    }
}

// A new project in a save folder where the photo program keeps its PHOTO:
// the imported photos take names no file there holds.
TEST_F(PhotoImportCommittedFiles, NewProjectBesideTheSaveFoldersOwnPhotos)
{
    const QString save = root.path() + QStringLiteral("/new");
    WriteBytes(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "old one");
    WritePhotoXml(PhotoWithSerial(QStringLiteral("1"), QStringLiteral("IMG1.JPG")));
    WriteSource(QStringLiteral("PIC/IMG1.JPG"), "new one");
    auto x = PhotoDriver(photoimport::kReadNew, save);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(RowsWithFiles(save), QStringList{QStringLiteral("1|P0000002.JPG=new one")});
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("old one"));
    EXPECT_TRUE(Findings(*x).contains(
        QStringLiteral("写真 (シリアル番号 '1') のファイルは 'P0000001.JPG' が既に使われているため 'P0000002.JPG' として保存しました。")))
        << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tree(save).filter(QStringLiteral("-1")), QStringList());
}

// The children's parts: run only when the parent starts them.
TEST(PhotoAddKillChild, Run)
{
    const QString spec = qEnvironmentVariable(kAddChild);
    if (spec.isEmpty())
        GTEST_SKIP() << "started by PhotoImportCommittedFiles only";
    const QStringList parts = spec.split(QLatin1Char('|'));
    TellingPhotoOwner owner;
    photoimport::CImportPHOTOXML x;
    x.Owner = &owner;
    x.ReadType = photoimport::kReadAdd;
    x.SetMediaDir(parts.at(0));
    x.SaveFolder = parts.at(1);
    EXPECT_TRUE(x.ImportXML());
}

TEST(PhotoProgramAddKillChild, Run)
{
    const QString spec = qEnvironmentVariable(kProgramChild);
    if (spec.isEmpty())
        GTEST_SKIP() << "started by PhotoImportCommittedFiles only";
    const QStringList parts = spec.split(QLatin1Char('|'));
    TellingOwner owner;
    photo::PhotoProgramImportRequest r;
    r.dataFile = parts.at(0);
    r.option = photo::PhotoImportOption::Add;
    r.currentIndexFile = parts.at(1) + QStringLiteral("/index.dt");
    EXPECT_FALSE(photo::RunPhotoProgramImport(r, owner).failed);
}

// Killed after the commit of an add, before its copies are in place: the
// next run finishes the renames before it clears the dead run's folder.
TEST_F(PhotoImportCommittedFiles, AddKilledAfterTheCommitLosesNoFile)
{
    const QString project = MakeProject(root.path() + QStringLiteral("/project"));
    QString body;
    for (int i = 1; i <= 3; ++i) {
        body += PhotoWithSerial(QString::number(i), QStringLiteral("IMG%1.JPG").arg(i));
        WriteSource(QStringLiteral("PIC/IMG%1.JPG").arg(i), QStringLiteral("picture %1").arg(i).toUtf8());
    }
    WritePhotoXml(body);
    QByteArray seen;
    ASSERT_TRUE(KillChildAt(QStringLiteral("PhotoAddKillChild.Run"), kAddChild, deliverable + QLatin1Char('|') + project,
                            QStringLiteral("status |写真のファイルを写真フォルダへ移しています..."), &seen))
        << seen.toStdString();

    ClearStaleStagingFolders(project);
    EXPECT_EQ(RowsWithFiles(project), (QStringList{QStringLiteral("1|P0000001.JPG=picture 1"), QStringLiteral("2|P0000002.JPG=picture 2"),
                                                   QStringLiteral("3|P0000003.JPG=picture 3")}));
    EXPECT_EQ(Tree(project).filter(QStringLiteral(".~")), QStringList());
}

TEST_F(PhotoImportCommittedFiles, PhotoProgramAddKilledAfterTheCommitLosesNoFile)
{
    const QString project = MakeProject(root.path() + QStringLiteral("/project"));
    const QString dataFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "data photo 1", "data photo 2");
    QByteArray seen;
    ASSERT_TRUE(KillChildAt(QStringLiteral("PhotoProgramAddKillChild.Run"), kProgramChild, dataFile + QLatin1Char('|') + project,
                            QStringLiteral("status |写真のファイルを写真フォルダへ移しています..."), &seen))
        << seen.toStdString();

    ClearStaleStagingFolders(project);
    EXPECT_EQ(RowsWithFiles(project), (QStringList{QStringLiteral("1|P0000001.JPG=data photo 1"),
                                                   QStringLiteral("2|P0000002.JPG=data photo 2")}));
    EXPECT_EQ(Tree(project).filter(QStringLiteral(".~")), QStringList());
}

// An add whose closing renames fail (a file takes the place of PHOTO/PIC
// after its commit) keeps its copies in its staging folder; a second add in
// the same process, with the fault mended first or still there, never takes
// that folder for its own: once the fault is mended every committed row has
// its picture.
TEST_F(PhotoImportCommittedFiles, CopiesAFailedAddKeptSurviveTheNextAddInTheSameProcess)
{
    const QString dataFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "picture 1", "picture 2");
    QString body;
    for (int i = 1; i <= 2; ++i) {
        body += PhotoWithSerial(QString::number(i), QStringLiteral("IMG%1.JPG").arg(i));
        WriteSource(QStringLiteral("PIC/IMG%1.JPG").arg(i), QStringLiteral("picture %1").arg(i).toUtf8());
    }
    WritePhotoXml(body);

    // One add of either kind into project; its log lines, and whether it went through.
    const struct {
        const char* name;
        std::function<bool(const QString&, QStringList&)> add;
    } adds[] = {
        {"photo import",
         [this](const QString& project, QStringList& log) {
             auto x = PhotoDriver(photoimport::kReadAdd, project);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             return ok;
         }},
        {"photo program",
         [&dataFile](const QString& project, QStringList& log) {
             return RunProgramInto(project, dataFile, photo::PhotoImportOption::Add, log);
         }},
    };
    auto mendPic = [](const QString& project) {
        QFile::remove(project + QStringLiteral("/PHOTO/PIC"));
        QDir().mkpath(project + QStringLiteral("/PHOTO/PIC"));
    };
    // Each row's file name with the bytes of the file it names.
    auto photos = [](const QString& project) {
        QStringList out;
        for (const QString& name : Rows(project + QStringLiteral("/photo.dt"),
                                        QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID")))
            out << name + QLatin1Char('=') + QString::fromUtf8(Read(project + QStringLiteral("/PHOTO/PIC/") + name));
        return out;
    };
    const QStringList all = {QStringLiteral("P0000001.JPG=picture 1"), QStringLiteral("P0000002.JPG=picture 2"),
                             QStringLiteral("P0000003.JPG=picture 1"), QStringLiteral("P0000004.JPG=picture 2")};
    for (const auto& add : adds) {
        for (const bool mendedBefore : {true, false}) {
            SCOPED_TRACE(std::string(add.name) + (mendedBefore ? ", mended before the second add" : ", mended after it"));
            const QString project = root.path() + QStringLiteral("/project");
            QDir(project).removeRecursively();
            MakeProject(project);
            QStringList log;
            {
                const PicFolderBlockedAfterTheNote blocked(project);
                ASSERT_FALSE(add.add(project, log));
            }
            EXPECT_FALSE(log.filter(QStringLiteral("読み込んだ写真のファイルを写真フォルダへ移せませんでした。作業フォルダ '")).isEmpty())
                << log.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Tree(project).filter(QRegularExpression(QStringLiteral("^\\.~tmimp-[^/]*/PHOTO/PIC/P000000[12]\\.JPG$"))).size(), 2)
                << Tree(project).join(QLatin1Char('\n')).toStdString();

            if (mendedBefore) {
                mendPic(project);
                ASSERT_TRUE(add.add(project, log)) << log.join(QLatin1Char('\n')).toStdString();
            } else {
                // The fault still there stops the second add before its
                // commit: it adds no row that would name a copy.
                EXPECT_FALSE(add.add(project, log));
                mendPic(project);
                ClearStaleStagingFolders(project);
            }
            EXPECT_EQ(photos(project), mendedBefore ? all : all.mid(0, 2));
            EXPECT_EQ(Tree(project).filter(QStringLiteral(".~")), QStringList());
        }
    }
}
