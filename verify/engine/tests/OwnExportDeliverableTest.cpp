// A whole deliverable written by our own export run, every management file
// checked by this program's driver under the guideline's settings: no
// finding at all. A finding means the export or the checker is wrong.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "CCheckXML.h"
#include "CExportXML.h"
#include "Cp932.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "FailingListing.h"
#include "VerifyReportLabels.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "WriterFixture.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/TestImages.h"
#include "ReadIndexFile.h"
#include "media/DiskChangeQuestion.h"
#include "media/LocateMediaFile.h"

using namespace ob;
using namespace ob::verify;
using ob::test::ProjectFixture;

namespace {

// The shared every-category project, completed to what the guideline asks of
// a deliverable: the index's required construction fields, and photos that
// are real JPEG pictures under a photo class.
void FillComplete(ProjectFixture& p)
{
    test::FillEveryCategory(p, 2);
    p.index.exec(QStringLiteral(
        "UPDATE tKOJI SET KojiNo = '1234567890', KojiBunya = '道路', KojiGyoshu = '一般土木工事', KojiEnd = '20050331',"
        " KojiNaiyo = '舗装の打換え', KojiPlace = '東京都千代田区', PlaceDW = '1394500', PlaceDE = '1394600',"
        " PlaceDN = '0354100', PlaceDS = '0354000', OrderCode = '10000001', OrderName1 = '国土交通省',"
        " OrderName2 = '関東地方整備局', OrderName3 = '東京国道事務所', CompCode = '00000001', CompName = '舗装建設',"
        " CorinsVersion = '1', Land = '01'"));
    for (const char* t : {"tDRAWING_S", "tDRAWING_F"}) {
        const QString table = QString::fromLatin1(t);
        p.index.exec(QStringLiteral("UPDATE %1 SET TargetKosyu = '001', Maker = '舗装建設', SoftwareName = 'CAD',"
                                    " ZumenSyakudo = '1:500', Land = '01'").arg(table));
        p.index.exec(QStringLiteral("INSERT INTO %1_COORDINATEBL (CoordinateBLID, LinkID, Latitude, Longitude, vno)"
                                    " VALUES (1, 1, '354000', '1394500', 1)").arg(table));
    }
    p.index.exec(QStringLiteral("UPDATE tMEET SET meettypename = '協議', maker = '現場代理人', ordername = '監督職員',"
                                " acceptdate = '20040402'"));
    for (const char* t : {"tMEET_ORGFILES", "tPLAN_ORGFILES", "tOTHRS_ORGFILES", "tFACILITY_ORGFILES"})
        p.index.exec(QStringLiteral("UPDATE %1 SET SoftwareName = '文書作成 1.0', Naiyo = '本文'").arg(QString::fromLatin1(t)));
    p.index.exec(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '東京都千代田区', 1)"));
    p.index.exec(QStringLiteral("INSERT INTO tKOJI_KOSYU (id, Kosyu, Koho, vno) VALUES (1, '舗装工', '表層工', 1)"));
    p.photo.exec(QStringLiteral("UPDATE tPicInfoFolder SET Namae = '工事'"));
    p.photo.exec(QStringLiteral("UPDATE tPicInfo SET PicFileMIME = 'image/jpeg', Folder2 = '施工状況写真',"
                                " Folder3 = '舗装工', ShootDate = '20040701', FlagsXMLExport = 1"));
    for (const QString& name : QDir(p.folder + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files))
        test::Touch(p, QStringLiteral("PHOTO/PIC/") + name, testimages::Jpeg(1280, 960));
}

QString MediumOf(const QString& save)
{
    QDirIterator it(save, {QStringLiteral("INDEX_C.XML"), QStringLiteral("INDEX_EC.XML")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).absolutePath() : QString();
}

// The medium our export writes for the codes of the index and drawing
// guidelines; empty (with a failure) when the export failed.
QString ExportedMedium(ProjectFixture& p, int indexC, int drawing, const std::function<void(ProjectFixture&)>& change = {})
{
    test::FixtureProject(p.folder).SetCodes(indexC, drawing, drawing, 5);
    FillComplete(p);
    if (change)
        change(p);
    test::ScriptedOwner exportOwner;
    CExportXML run;
    run.Owner = &exportOwner;
    run.KojiFolder = p.folder;
    run.SaveFolder = p.Out(QStringLiteral("out"));
    QDir().mkpath(run.SaveFolder);
    QStringList exportFindings;
    const bool exported = ob::test::AuditedExport(run);
    for (const auto& log : run.ErrorLogs())
        exportFindings << log->ErrCustomMessage;
    EXPECT_TRUE(exported) << test::Lines(exportFindings);
    return exported ? MediumOf(run.SaveFolder) : QString();
}

// Every management file of the medium checked under the guideline's
// settings, the edition taken from the index file's name as the wizard
// takes it; the findings.
QStringList CheckedFindings(const QString& medium, const QString& indexName)
{
    CheckSwitchOverlay overlay;
    for (SwitchCategory category : kSwitchCategories)
        ApplyVerifyGuidelineDefaults(overlay, category, 3);
    golden::ScriptedCheckOwner owner;
    CCheckXML driver;
    driver.SetOwner(&owner);
    driver.SetMediaDir(medium);
    driver.SetSwitchOverlay(&overlay);
    driver.KojiBeginDate = 20040401;
    driver.KojiEndDate = 20050331;
    driver.IsELCxml = IsELCIndexName(medium + u'/' + indexName);
    int checked = 0;
    // Every management file the export wrote for this index edition.
    for (const MediaFileInfo& f : MediaFiles()) {
        const QString folder = QString::fromUtf16(f.folder);
        const QString name = f.file == MediaFile::IndexC ? indexName : QString::fromUtf16(f.name);
        const bool written = !media::ResolveMediaPath(medium + u'/' + folder + u'/' + name, medium).isEmpty();
        driver.SetIsCheck(f.file, written);
        checked += written;
    }
    // The index, both drawing kinds, meetings, plans, others and photos.
    EXPECT_GE(checked, 7);
    EXPECT_TRUE(driver.CheckXML());
    return golden::FindingLines(*driver.ErrorLogs());
}

// Every name below folder in lower case, as Linux shows an ISO 9660 disc
// without Joliet names.
void LowerCaseNames(const QString& folder)
{
    for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (e.isDir())
            LowerCaseNames(e.absoluteFilePath());
        const QString lower = e.fileName().toLower();
        if (lower != e.fileName()) {
            ASSERT_TRUE(QDir(folder).rename(e.fileName(), lower)) << e.absoluteFilePath().toStdString();
        }
    }
}

// No CAD drafting standard is installed beside the tests: each drawing file
// says once that its drawing kinds were not looked up.
QStringList DrawingStandardNotes()
{
    const QString noStandard =
        QStringLiteral("CAD製図基準のデータベース[Drawing.dat]が見つからないため、図面種類のチェックは行いませんでした。");
    return {QStringLiteral("2\t0\t0\t0\t99\t") + noStandard, QStringLiteral("5\t0\t0\t0\t99\t") + noStandard};
}

} // namespace

TEST(VerifyOwnExportTest, EveryManagementFileOfAnExportedDeliverablePasses)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    struct Codes {
        int indexC, drawing;
    };
    for (const Codes& c : {Codes{6, 5}, Codes{6, 6}, Codes{7, 5}, Codes{7, 6}}) {
        SCOPED_TRACE(c.indexC * 10 + c.drawing);
        ProjectFixture p;
        const QString medium = ExportedMedium(p, c.indexC, c.drawing);
        ASSERT_FALSE(medium.isEmpty());
        const QString index = c.indexC == 7 ? QStringLiteral("INDEX_EC.XML") : QStringLiteral("INDEX_C.XML");
        EXPECT_EQ(test::Lines(CheckedFindings(medium, index)), test::Lines(DrawingStandardNotes()));
    }
    media::SetDiskChangeQuestion(nullptr);
}

// The same deliverable as Linux mounts a disc without Joliet names: every
// name in lower case. The telecom edition is still taken from index_ec.xml,
// and the special-specification files keep their names.
TEST(VerifyOwnExportTest, AMediumShowingLowerCaseNamesPassesToo)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    for (int indexC : {6, 7}) {
        SCOPED_TRACE(indexC);
        ProjectFixture p;
        const QString medium = ExportedMedium(p, indexC, 6);
        ASSERT_FALSE(medium.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(medium + QStringLiteral("/DRAWINGS/SPEC/SPEC01.PDF")));
        LowerCaseNames(medium);
        ASSERT_TRUE(QFileInfo::exists(medium + QStringLiteral("/drawings/spec/spec01.pdf")));
        const QString index = indexC == 7 ? QStringLiteral("index_ec.xml") : QStringLiteral("index_c.xml");
        EXPECT_EQ(test::Lines(CheckedFindings(medium, index)), test::Lines(DrawingStandardNotes()));
    }
    media::SetDiskChangeQuestion(nullptr);
}

// A medium whose DRAWINGS/SPEC cannot be listed is not one without
// special-specification files: the check of them fails, naming the folder
// and why, where a readable folder would have told the misnamed file.
TEST(VerifyOwnExportTest, ASpecFolderThatCannotBeListedFailsItsCheck)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    ProjectFixture p;
    const QString medium = ExportedMedium(p, 6, 6);
    ASSERT_FALSE(medium.isEmpty());
    const QString spec = medium + QStringLiteral("/DRAWINGS/SPEC");
    QFile memo(spec + QStringLiteral("/memo.txt"));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.close();
    QStringList readable = DrawingStandardNotes();
    readable.insert(1, QStringLiteral("2\t0\t0\t0\t99\t特記仕様書オリジナルファイル[DRAWINGS/SPEC/memo.txt]はファイル名命名規則に準拠していません。"));
    EXPECT_EQ(test::Lines(CheckedFindings(medium, QStringLiteral("INDEX_C.XML"))), test::Lines(readable));
    QStringList findings;
    {
        const test::FailingListing failing(ListingStep::Open, spec, 0, EIO);
        findings = CheckedFindings(medium, QStringLiteral("INDEX_C.XML"));
        EXPECT_TRUE(failing.Fired());
    }
    QStringList unlisted = DrawingStandardNotes();
    unlisted.insert(1, QStringLiteral("2\t0\t0\t0\t99\tフォルダ '") + spec
                           + QStringLiteral("' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"));
    unlisted.insert(2, QStringLiteral("2\t0\t0\t0\t99\t特記仕様書オリジナルファイルのチェックに失敗しました。"));
    EXPECT_EQ(test::Lines(findings), test::Lines(unlisted));
    media::SetDiskChangeQuestion(nullptr);
}

// An address code kept without its name (a former ward) stays in its own
// 住所情報 with an empty 住所, which the DTD allows: the one finding besides the
// drawing notes asks for that name.
TEST(VerifyOwnExportTest, AnAddressCodeWithoutItsNameIsTold)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    ProjectFixture p;
    const QString medium = ExportedMedium(p, 6, 5, [](ProjectFixture& f) {
        f.index.exec(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (2, '22131', '', 2)"));
    });
    ASSERT_FALSE(medium.isEmpty());
    const auto v = test::ValidateWithShippedDtd(medium + QStringLiteral("/INDEX_C.XML"), "INDE_C03.DTD");
    EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
    QStringList expected = DrawingStandardNotes();
    expected.prepend(QStringLiteral("9\t15\t26\t0\t99\t住所を記入して下さい。"));
    EXPECT_EQ(test::Lines(CheckedFindings(medium, QStringLiteral("INDEX_C.XML"))), test::Lines(expected));
    media::SetDiskChangeQuestion(nullptr);
}

// A construction name holding DEL (U+007F): our export writes none, so the
// deliverable passes; the same file from a writer that kept it is told with
// the item's "使ってはいけない文字" finding.
TEST(VerifyOwnExportTest, ADeleteCharacterIsNeverWrittenAndIsToldWhereAFileHoldsIt)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    ProjectFixture p;
    const QString medium = ExportedMedium(p, 6, 5, [](ProjectFixture& f) {
        f.index.exec(QStringLiteral("UPDATE tKOJI SET KojiName = '舗装' || char(127) || '工事'"));
    });
    ASSERT_FALSE(medium.isEmpty());
    QDirIterator files(medium, {QStringLiteral("*.XML")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains('\x7F')) << f.fileName().toStdString();
    }
    EXPECT_EQ(test::Lines(CheckedFindings(medium, QStringLiteral("INDEX_C.XML"))), test::Lines(DrawingStandardNotes()));

    QFile index(medium + QStringLiteral("/INDEX_C.XML"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    QByteArray bytes = index.readAll();
    index.close();
    const QByteArray written = Cp932::encode(QStringLiteral("<工事名称>舗装工事</工事名称>"));
    ASSERT_TRUE(bytes.contains(written));
    bytes.replace(written, Cp932::encode(QString::fromUtf16(u"<工事名称>舗装\u007F工事</工事名称>")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    index.write(bytes);
    index.close();
    QStringList expected = DrawingStandardNotes();
    expected.prepend(QStringLiteral("9\t3\t19\t0\t4\t使ってはいけない文字が使用されています。"));
    EXPECT_EQ(test::Lines(CheckedFindings(medium, QStringLiteral("INDEX_C.XML"))), test::Lines(expected));
    // The result window names the finding's element.
    EXPECT_EQ(ElementLabel(9, 3, ReportVersions{}), QStringLiteral("工事名称"));
    media::SetDiskChangeQuestion(nullptr);
}

// A run of names under one code (every row holding the code, or, as saved
// before this version, the further names without it) is written as one
// 住所情報 with the code and every name, which no rule finds wanting. A code
// without any name and a name without a code are each found; a name the
// user left without a code under a coded row is never taken for one of its
// names.
TEST(VerifyOwnExportTest, ARunOfNamesUnderOneCodeIsNoFinding)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    const struct {
        const char* name;
        const char* rows; // tKOJI_ADDR (id, AddrCode, Addr, vno)
        QStringList found;
        bool savedBefore = true; // rows of the shape saved before this version
    } cases[] = {
        {"a run of two names", "(1, '13101', '東京都千代田区', 1), (2, '', '東京都千代田区丸の内', 2)", {}},
        {"a run of two names, each row with the code",
         "(1, '13101', '東京都千代田区', 1), (2, '13101', '東京都千代田区丸の内', 2)", {}, false},
        {"the run head's code emptied",
         "(1, '13101', '東京都千代田区', 1), (2, '', '東京都中央区', 2), (3, '13102', '東京都中央区', 3)",
         {QStringLiteral("9\t14\t25\t0\t99\t住所コードを記入して下さい。")}, false},
        {"a place without a code under a coded row",
         "(1, '13101', '東京都千代田区', 1), (2, '', '静岡県浜松市中央区', 2)",
         {QStringLiteral("9\t14\t25\t0\t99\t住所コードを記入して下さい。")}, false},
        {"a name and the next code emptied",
         "(1, '13101', '東京都千代田区', 1), (2, '13102', '', 2), (3, '', '東京都港区', 3), (4, '13104', '東京都新宿区', 4)",
         {QStringLiteral("9\t15\t26\t0\t99\t住所を記入して下さい。"),
          QStringLiteral("9\t14\t25\t0\t99\t住所コードを記入して下さい。")},
         false},
        {"a run of three names, then a code of its own",
         "(1, '22131', '静岡県浜松市中区', 1), (2, '', '静岡県浜松市東区', 2), (3, '', '静岡県浜松市西区', 3), "
         "(4, '22138', '静岡県浜松市中央区', 4)",
         {}},
        {"a run after a code without a name",
         "(1, '13101', '', 1), (2, '13102', '', 2), (3, '', '東京都中央区', 3), (4, '', '東京都中央区銀座', 4)",
         {QStringLiteral("9\t15\t26\t0\t99\t住所を記入して下さい。")}},
        {"a name before any code",
         "(1, '', '静岡県浜松市', 1), (2, '13101', '東京都千代田区', 2), (3, '', '東京都千代田区丸の内', 3)",
         {QStringLiteral("9\t14\t25\t0\t99\t住所コードを記入して下さい。")}},
        // Every name of a run is judged, not only the last of its 住所情報.
        {"a run whose first name is no valid text", "(1, '13101', 'ﾁﾖﾀﾞｸ', 1), (2, '', '東京都千代田区丸の内', 2)",
         {QStringLiteral("9\t15\t26\t0\t4\t使ってはいけない文字が使用されています。"),
          QStringLiteral("9\t15\t26\t0\t16\t半角カタカナが使用されています。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFixture p;
        const QString medium = ExportedMedium(p, 6, 5, [&](ProjectFixture& f) {
            f.index.exec(QStringLiteral("DELETE FROM tKOJI_ADDR"));
            f.index.exec(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES ") + QString::fromUtf8(c.rows));
            if (!c.savedBefore)
                f.index.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) "
                                            "VALUES (4, 4, x'0100000000000000', '住所コード設定')"));
        });
        ASSERT_FALSE(medium.isEmpty());
        const auto v = test::ValidateWithShippedDtd(medium + QStringLiteral("/INDEX_C.XML"), "INDE_C03.DTD");
        EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
        EXPECT_EQ(test::Lines(CheckedFindings(medium, QStringLiteral("INDEX_C.XML"))),
                  test::Lines(c.found + DrawingStandardNotes()));
    }
    media::SetDiskChangeQuestion(nullptr);
}

// What stands under a listed file's name on a damaged copy: a FIFO is never
// opened (that would wait for a writer for ever; the run must end), and a
// folder or a FIFO where a picture, an original or a drawing is listed is a
// file that is not there, said in a whole sentence. The management files
// themselves under the same damage are reported, not waited on.
TEST(VerifyOwnExportTest, AFolderOrFifoUnderAListedNameIsMissingAndNeverWaitedOn)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    // Every file's content is read, so every listed file is opened.
    WriteVerifySetting(QLatin1String(vsw::AllFileCheck), QStringLiteral("1"));
    ProjectFixture p;
    const QString medium = ExportedMedium(p, 6, 5);
    ASSERT_FALSE(medium.isEmpty());
    auto first = [&](const char* folder, const char* pattern) {
        const QStringList names = QDir(medium + u'/' + QLatin1String(folder))
                                      .entryList({QLatin1String(pattern)}, QDir::Files, QDir::Name);
        return names.isEmpty() ? QString() : QLatin1String(folder) + u'/' + names.first();
    };
    const QString photo = first("PHOTO/PIC", "*.JPG"), original = first("MEET/ORG", "*"),
                  drawing = first("DRAWINGS", "*.P21");
    ASSERT_FALSE(photo.isEmpty());
    ASSERT_FALSE(original.isEmpty());
    ASSERT_FALSE(drawing.isEmpty());
    const QStringList before = CheckedFindings(medium, QStringLiteral("INDEX_C.XML"));

    struct Case {
        QString entry;    // below the medium
        bool fifo;        // else a folder
        QString expected; // the finding that names it
    };
    const QString photoName = QFileInfo(photo).fileName(), drawingName = QFileInfo(drawing).fileName();
    const std::vector<Case> cases = {
        {photo, true, QStringLiteral("6\t0\t1\t0\t99\t写真ファイル[") + photoName + QStringLiteral("]が見つかりません。")},
        {photo, false, QStringLiteral("6\t0\t1\t0\t99\t写真ファイル[") + photoName + QStringLiteral("]が見つかりません。")},
        {original, true, QStringLiteral("3\t0\t0\t0\t99\t打合せ簿オリジナルファイル[") + original + QStringLiteral("]が見つかりません。")},
        {original, false, QStringLiteral("3\t0\t0\t0\t99\t打合せ簿オリジナルファイル[") + original + QStringLiteral("]が見つかりません。")},
        {drawing, true, QStringLiteral("2\t0\t0\t0\t99\t図面ファイル[") + drawing + QStringLiteral("]が見つかりません。")},
        {drawing, false, QStringLiteral("2\t0\t0\t0\t99\t図面ファイル[") + drawing + QStringLiteral("]が見つかりません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.entry + (c.fifo ? QStringLiteral(" FIFO") : QStringLiteral(" folder"))).toStdString());
        const QString path = medium + u'/' + c.entry;
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".kept")));
        if (c.fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(path));
        ::alarm(120); // a run that waits on the FIFO ends the test binary here
        const QStringList after = CheckedFindings(medium, QStringLiteral("INDEX_C.XML"));
        ::alarm(0);
        if (c.fifo)
            QFile::remove(path);
        else
            QDir().rmdir(path);
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".kept"), path));
        // What the whole file gave before is gone; one finding names it missing.
        QStringList expected;
        for (const QString& line : before)
            if (!line.contains(c.entry))
                expected << line;
        expected << c.expected;
        expected.sort();
        QStringList got = after;
        got.sort();
        EXPECT_EQ(test::Lines(got), test::Lines(expected));
    }
    WriteVerifySetting(QLatin1String(vsw::AllFileCheck), QStringLiteral("0"));
    media::SetDiskChangeQuestion(nullptr);
}
