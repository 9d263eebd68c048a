// The order-drawing steps of a whole check: the drawing management file, then
// the special-specification files, in the driver's order, with the records
// kept for the report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "Cp932.h"
#include "DataCheck.h"
#include "basRegCtrl2.h"
#include "check/records/DrawingRecords.h"
#include "check/testing/GoldenFindings.h"
#include "xml/XmlPathComment.h"

using namespace ob;

namespace {

// The parent folders are made first, so a test can name a deep path at once. ASSERT_TRUE needs a
// void function and leaves only this helper: after a failed open the test is marked failed but
// runs on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Holds the given settings in the program's settings file for as long as the object lives. The
// driver reads them during Start, so the object has to be built before that call and stay in scope
// past it.
struct Settings {
    explicit Settings(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        // This QSettings is local so that its destructor writes the values out before the
        // constructor ends.
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        for (const auto& [k, v] : values) {
            s.setValue(QString::fromLatin1(k), QString::fromLatin1(v));
            keys << QString::fromLatin1(k);
        }
    }
    // The keys are removed, not put back to an earlier value, so that later tests in the same
    // process start without them.
    ~Settings()
    {
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        for (const QString& k : keys)
            s.remove(k);
    }
    // Just the keys set by this object, so the destructor leaves the rest of the settings file
    // alone.
    QStringList keys;
};

} // namespace

// Runs both drawing steps on one drawing and one specification file that exist and one that does
// not, then compares the complete list of findings and the drawing record left in the driver.
TEST(DrawingStepsDriverTest, DrawingsThenSpecificationsWithTheRecords)
{
    // Declared first and so destroyed last: the folder outlives the settings and the checker that
    // use it.
    QTemporaryDir tmp;
    // Two separate trees: project holds the source files, root the management file and the
    // specification list. Those name their sources by full path, which is how a check of root gets
    // to the files under project.
    const QString project = tmp.filePath(QStringLiteral("project"));
    const QString root = tmp.filePath(QStringLiteral("work"));
    const QString drawing = project + QStringLiteral("/DRAWINGS/plan.p21");
    const QString spec = project + QStringLiteral("/DRAWINGS/SPEC/特記.txt");
    // A readable drawing: the program's SXF checker looks inside it, with the
    // record's new layer D-BMK handed over as registered.
    write(drawing, Cp932::encode(QStringLiteral("ISO-10303-21;\r\nHEADER;\r\nFILE_NAME('plan.p21','',(''),(''),'','','');\r\n"
                                                "ENDSEC;\r\nDATA;\r\n"
                                                "#1=PRESENTATION_LAYER_ASSIGNMENT('D-STR-LINE','',(#9));\r\n"
                                                "#2=PRESENTATION_LAYER_ASSIGNMENT('D-BMK','',(#9));\r\n"
                                                "#3=PRESENTATION_LAYER_ASSIGNMENT('D-XYZ-LINE','',(#9));\r\n"
                                                "#4=PRESENTATION_LAYER_ASSIGNMENT('D-STR-OTR1','',(#9));\r\n"
                                                "#5=TEXT_LITERAL('','測点①',#9,'baseline',.RIGHT.,#9);\r\n"
                                                "ENDSEC;\r\nEND-ISO-10303-21;\r\n")));
    // The circled digit is here on purpose: it gives the finding about a forbidden character in
    // 特記.txt.
    write(spec, Cp932::encode(QStringLiteral("特記事項①\r\n")));

    // The comment inside 図面ファイル名 carries the path of the source drawing, put in for %1 in encoded
    // form. D-BMK is entered as a new layer, so its name is judged once here in the record, and
    // the drawing's own use of it adds no finding.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\">\r\n"
        "<drawingdata DTD_version=\"03\">\r\n"
        " <共通情報><適用要領基準>土木200406-01</適用要領基準><対象工種-数値>001</対象工種-数値></共通情報>\r\n"
        " <図面情報>\r\n"
        "  <図面名>平面図</図面名>\r\n"
        "  <図面ファイル名>D0PL001Z.P21<!--%1--></図面ファイル名>\r\n"
        "  <作成者名>a</作成者名><図面ファイル作成ソフトウェア名>b</図面ファイル作成ソフトウェア名>\r\n"
        "  <縮尺>1:500</縮尺><図面番号>1</図面番号><対象工種-数値>001</対象工種-数値>\r\n"
        "  <基準点情報><測地系>01</測地系><緯度経度><基準点情報緯度>354000</基準点情報緯度>"
        "<基準点情報経度>1394500</基準点情報経度></緯度経度></基準点情報>\r\n"
        "  <その他><新規レイヤ><新規レイヤ-略語>D-BMK</新規レイヤ-略語><新規レイヤ-概要>仮設</新規レイヤ-概要></新規レイヤ></その他>\r\n"
        " </図面情報>\r\n"
        "</drawingdata>\r\n")
                            .arg(xml::EncodePathComment(drawing));
    // The bytes have to be in the encoding that the XML declaration names, hence the conversion
    // from QString.
    write(root + QStringLiteral("/DRAWINGS/DRAWINGS.XML"), Cp932::encode(xml));
    // Each line of the list is a source path, a tab and the delivered name. The second source,
    // gone.pdf, is never written, so it must come out as the not-found finding at the end.
    write(root + QStringLiteral("/DRAWINGS/SPEC/xmlSpecFileList.log"),
          Cp932::encode(spec + QStringLiteral("\tSPEC01.TXT\r\n") + project
                        + QStringLiteral("/DRAWINGS/SPEC/gone.pdf\tSPEC02.PDF\r\n")));

    // The version here and the number given to SetStandardTypeDrawingS below are kept the same, 5
    // in both places.
    Settings settings({{"Common/DrawingSVersion", "5"},
                       {"xmlchk/DSDataCheck", "0"},
                       {"xmlchk/DRAWINGS03/DRSpecCharacterCheck", "1"},
                       {"xmlchk/DRAWINGS03/DRZumenLayer", "1"}});
    DataCheck dc;
    dc.SetStandardTypeDrawingS(5);
    dc.SetSourceFolder(project);
    // No index file or other record file stands in root. The flags value 2 runs the drawing and
    // specification steps without them.
    dc.Start(root, {}, {}, 2);

    ASSERT_TRUE(dc.CheckCompleted());
    const QString p = project;
    // The whole list is compared, so an extra, lost or reordered finding fails. Of the drawing's
    // four layers D-STR-LINE gives nothing, D-BMK only the naming finding from the record,
    // D-XYZ-LINE is undefined and D-STR-OTR1 gets the notice about agreement. The ① in the text
    // literal follows, and the two specification findings come last.
    EXPECT_EQ(golden::FindingLines(*dc.Driver()->ErrorLogs()),
              (QStringList{
                  golden::FindingLine(20, 51, 1, 0, 99, QStringLiteral("新規レイヤ-略語 'D-BMK' はレイヤ名の命名規則に準拠していません。")),
                  golden::FindingLine(20, 0, 1, 0, 99,
                                      QStringLiteral("図面ファイル[") + drawing
                                          + QStringLiteral("]内に、基準（案）で定義されていないレイヤ名「D-XYZ-LINE」が使用されています。")),
                  golden::FindingLine(20, 0, 1, 0, 99,
                                      QStringLiteral("図面ファイル[") + drawing
                                          + QStringLiteral("]内で、その他の構造物を表すレイヤまたは作業レイヤ「D-STR-OTR1」が使用されていますが、"
                                                           "受発注者間で協議の上使用していれば問題ありません。")),
                  golden::FindingLine(20, 0, 1, 0, 99,
                                      QStringLiteral("図面ファイル[") + drawing
                                          + QStringLiteral("]内で利用禁止文字「①」が使用されています。")),
                  // No drawing standard is installed here.
                  golden::FindingLine(2, 0, 0, 0, 99,
                                      QStringLiteral("CAD製図基準のデータベース[Drawing.dat]が見つからないため、図面種類のチェックは行いませんでした。")),
                  golden::FindingLine(2, 0, 0, 0, 99,
                                      QStringLiteral("特記仕様書オリジナルファイル[特記.txt]内で利用禁止文字「①」が使用されています。")),
                  golden::FindingLine(2, 0, 0, 0, 99,
                                      QStringLiteral("特記仕様書オリジナルファイル '") + p
                                          + QStringLiteral("/DRAWINGS/SPEC/gone.pdf' が見つかりません。")),
              }));
    // static_pointer_cast does no check at run time, so the type named must be the one the driver
    // stores for this edition. A null pointer stays null and is caught on the next line.
    const auto records = std::static_pointer_cast<CDrawingInfos>(dc.Driver()->DrawingSInfoDt);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->Count(), 1);
    // The same collection is read by key and by position: K1 is the first drawing's key, and
    // positions count from 1.
    EXPECT_EQ(records->Item(QStringLiteral("K1"))->ZumenFileName, QStringLiteral("D0PL001Z.P21"));
    EXPECT_EQ(records->Item(1)->Layers()->Item(1)->AddLayerName, QStringLiteral("D-BMK"));
}

// A drawing's file that is not there is missing; one whose status cannot be
// read (here a link to itself) is told with why it could not be looked at,
// by either drawing checker.
TEST(DrawingStepsDriverTest, ADrawingFileThatCannotBeLookedAtIsToldWithWhy)
{
    // One run of the check: which drawing checker, what stands at the drawing's path, and the one
    // finding expected about it.
    struct Row {
        const char* what;
        const char* code; // 2: the older drawing checker, 5: the newer
        bool selfLink;    // false: nothing stands there
        QString expected;
    };
    // Both messages quote the delivered name D0PL001Z.P21, not the source name plan.p21. The
    // filter below relies on that quoted name.
    const QString missing = QStringLiteral("ファイル 'D0PL001Z.P21' が見つかりません。");
    const QString unlooked = QStringLiteral("ファイル 'D0PL001Z.P21' を調べられませんでした。フォルダやファイルがあるべき所にリンクがあります。");
    // Two checkers times two states of the file. The expected text depends on the state alone, so
    // both checkers have to use the same words.
    const Row rows[] = {
        {"older, missing", "2", false, missing},
        {"older, a link to itself", "2", true, unlooked},
        {"newer, missing", "5", false, missing},
        {"newer, a link to itself", "5", true, unlooked},
    };
    // The 02 edition has no 共通情報 block and names the scale 図面尺度, where the 03 edition below uses
    // 縮尺. The records are otherwise alike, down to the %1 for the source path.
    const QString older = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<!DOCTYPE drawingdata SYSTEM \"DRAW02.DTD\">\r\n"
        "<drawingdata DTD_version=\"02\">\r\n"
        " <図面情報>\r\n"
        "  <図面名>平面図</図面名>\r\n"
        "  <図面ファイル名>D0PL001Z.P21<!--%1--></図面ファイル名>\r\n"
        "  <作成者名>a</作成者名><図面ファイル作成ソフトウェア名>b</図面ファイル作成ソフトウェア名>\r\n"
        "  <図面尺度>1:500</図面尺度><図面番号>1</図面番号>\r\n"
        " </図面情報>\r\n"
        "</drawingdata>\r\n");
    const QString newer = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\">\r\n"
        "<drawingdata DTD_version=\"03\">\r\n"
        " <共通情報><適用要領基準>土木200406-01</適用要領基準><対象工種-数値>001</対象工種-数値></共通情報>\r\n"
        " <図面情報>\r\n"
        "  <図面名>平面図</図面名>\r\n"
        "  <図面ファイル名>D0PL001Z.P21<!--%1--></図面ファイル名>\r\n"
        "  <作成者名>a</作成者名><図面ファイル作成ソフトウェア名>b</図面ファイル作成ソフトウェア名>\r\n"
        "  <縮尺>1:500</縮尺><図面番号>1</図面番号><対象工種-数値>001</対象工種-数値>\r\n"
        " </図面情報>\r\n"
        "</drawingdata>\r\n");
    // Folders, settings and checker are built anew for each row, so a link or finding of one row
    // cannot reach the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir tmp;
        const QString project = tmp.filePath(QStringLiteral("project"));
        const QString root = tmp.filePath(QStringLiteral("work"));
        const QString drawing = project + QStringLiteral("/DRAWINGS/plan.p21");
        // The folder is made in every row, so that only the drawing itself is absent, and the link
        // has a place to stand.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(drawing).path()));
        if (row.selfLink) {
            // A link whose target is its own path never resolves: an entry exists in the folder,
            // yet asking for the file's status fails. That sets it apart from a path with nothing
            // there.
            ASSERT_TRUE(QFile::link(drawing, drawing));
        }
        const bool isOlder = row.code[0] == '2';
        // The template has to suit the checker chosen by the code: DRAW02 for "2", DRAW03 for "5".
        // Only the chosen one has its %1 replaced.
        write(root + QStringLiteral("/DRAWINGS/DRAWINGS.XML"),
              Cp932::encode((isOlder ? older : newer).arg(xml::EncodePathComment(drawing))));
        Settings settings({{"Common/DrawingSVersion", row.code}});
        DataCheck dc;
        dc.SetStandardTypeDrawingS(QString::fromLatin1(row.code).toInt());
        dc.SetSourceFolder(project);
        dc.Start(root, {}, {}, 2);
        // A drawing that is missing or cannot be looked at is a finding, not a breakdown, so the
        // check still completes.
        EXPECT_TRUE(dc.CheckCompleted());
        // Keeps only the lines that quote the drawing's name, so findings on other items of the
        // short record do not matter here.
        QStringList got;
        for (const QString& line : golden::FindingLines(*dc.Driver()->ErrorLogs()))
            if (line.contains(QStringLiteral("'D0PL001Z.P21'")))
                got << line;
        // Comparing with a list of one also rules out the same file being told twice or with both
        // messages.
        EXPECT_EQ(got, QStringList{golden::FindingLine(2, 0, 1, 0, 99, row.expected)}) << got.join(u'\n').toStdString();
    }
}

// A list of the specification files that stands but cannot be read (here a
// link to itself) names files nobody checked: the check says so and fails,
// it never passes in silence.
TEST(DrawingStepsDriverTest, ASpecificationListThatCannotBeReadFailsTheCheck)
{
    QTemporaryDir tmp;
    const QString project = tmp.filePath(QStringLiteral("project"));
    const QString root = tmp.filePath(QStringLiteral("work"));
    // The source folder exists but is empty. Nothing in it takes part in the outcome, which comes
    // from root alone.
    ASSERT_TRUE(QDir().mkpath(project));
    const QString list = root + QStringLiteral("/DRAWINGS/SPEC/xmlSpecFileList.log");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(list).path()));
    // The list's name is present in the folder, so it cannot pass for a delivery without
    // specification files, but opening it fails.
    ASSERT_TRUE(QFile::link(list, list));
    Settings settings({{"Common/DrawingSVersion", "5"}});
    DataCheck dc;
    dc.SetStandardTypeDrawingS(5);
    dc.SetSourceFolder(project);
    dc.Start(root, {}, {}, 2);
    // Completed and checked are separate answers: the failed step makes the first false, while the
    // findings gathered before and during it are kept and compared below.
    EXPECT_FALSE(dc.CheckCompleted());
    EXPECT_TRUE(dc.DataChecked()); // the findings so far are the result
    // No drawing management file here: its finding comes first.
    EXPECT_EQ(golden::FindingLines(*dc.Driver()->ErrorLogs()),
              (QStringList{golden::FindingLine(2, 0, 0, 0, 99,
                                               QStringLiteral("発注図管理ファイル[DRAWINGS.XML]は見つかりませんでしたが、発注者から"
                                                              "発注図が電子データとして提供されていない場合は必要ありません。"
                                                              "電子データで提供されている場合は必ず作成が必要です。")),
                           golden::FindingLine(2, 0, 0, 0, 99,
                                               QStringLiteral("特記仕様書ファイルの一覧 '") + list
                                                   + QStringLiteral("' を読み込めませんでした。ファイルを開けません。"
                                                                    "フォルダやファイルがあるべき所にリンクがあります。")),
                           golden::FindingLine(2, 0, 0, 0, 99, QStringLiteral("特記仕様書オリジナルファイルのチェックに失敗しました。"))}));
}

// The 2004 drawing checker's word on a drawing's work type that is not three
// digits, with the blank before は that its other work-type messages have.
TEST(DrawingStepsDriverTest, AWorkTypeOfTheWrongLengthIsToldInTheCheckersWords)
{
    QTemporaryDir tmp;
    const QString project = tmp.filePath(QStringLiteral("project"));
    const QString root = tmp.filePath(QStringLiteral("work"));
    const QString drawing = project + QStringLiteral("/DRAWINGS/plan.p21");
    // An empty file is enough: it exists, so the drawing is not reported missing, and the test
    // looks only at the work type.
    write(drawing, QByteArray());
    // The common block's work type is a proper 001. Only the drawing's own 01 has two digits, so
    // exactly one message about three digits is due.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\">\r\n"
        "<drawingdata DTD_version=\"03\">\r\n"
        " <共通情報><適用要領基準>土木200406-01</適用要領基準><対象工種-数値>001</対象工種-数値></共通情報>\r\n"
        " <図面情報>\r\n"
        "  <図面名>平面図</図面名>\r\n"
        "  <図面ファイル名>D0PL001Z.P21<!--%1--></図面ファイル名>\r\n"
        "  <作成者名>a</作成者名><図面ファイル作成ソフトウェア名>b</図面ファイル作成ソフトウェア名>\r\n"
        "  <縮尺>1:500</縮尺><図面番号>1</図面番号><対象工種-数値>01</対象工種-数値>\r\n"
        " </図面情報>\r\n"
        "</drawingdata>\r\n");
    write(root + QStringLiteral("/DRAWINGS/DRAWINGS.XML"), Cp932::encode(xml.arg(xml::EncodePathComment(drawing))));
    Settings settings({{"Common/DrawingSVersion", "5"}});
    DataCheck dc;
    dc.SetStandardTypeDrawingS(5);
    dc.SetSourceFolder(project);
    dc.Start(root, {}, {}, 2);
    EXPECT_TRUE(dc.CheckCompleted());
    QStringList got;
    // A finding line is five numbers and then the message, parted by tabs. section from index 5
    // drops the numbers, so this test holds the wording alone.
    for (const QString& line : golden::FindingLines(*dc.Driver()->ErrorLogs()))
        if (line.contains(QStringLiteral("3桁")))
            got << line.section(u'\t', 5);
    // The comparison is exact, so losing the blank before は fails the test.
    EXPECT_EQ(got, QStringList{QStringLiteral("対象工種-数値 は 3桁の数字で記入しなければなりません。")})
        << got.join(u'\n').toStdString();
}
