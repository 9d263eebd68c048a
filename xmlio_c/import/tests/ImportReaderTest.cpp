// The readers on hand-written management files: what each edition writes,
// version gates, cuts, numbering and registered files.
#include "ImportTestSupport.h"

#include "CImportXMLDRAWING.h"
#include "FolderListing.h"
#include "CImportXMLFACILITY.h"
#include "CImportXMLINDEX_C.h"
#include "CImportXMLMEET.h"
#include "CImportXMLOTHRS.h"
#include "CImportXMLPHOTO_01.h"
#include "CImportXMLPHOTO_02.h"
#include "CImportXMLPHOTO_03.h"
#include "CImportXMLPLAN.h"
#include "mdlAppCommon.h"
#include "xml/XmlReader.h"

using namespace ob;
using namespace ob::import;
using namespace ob::test;

namespace {

// Fixture that runs one reader at a time against a real project database. SetUp copies the
// template index into a project folder and makes an empty medium folder. Read writes a hand-made
// XML text below the medium, parses it, wires the reader to the database and runs it. Tests then
// check the stored rows through Rows, the files to be copied through Registered, and the reader's
// own fields and ErrorLogs.
class ImportReader : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        project = root.path() + QStringLiteral("/project");
        medium = root.path() + QStringLiteral("/medium");
        QDir().mkpath(project);
        QDir().mkpath(medium);
        QFile::copy(AppPath() + QStringLiteral("/index.tpl"), Index());
        // QFile::copy takes the template's permissions along, so a read-only template would give a
        // read-only index. The owner's write right has to be set between the copy and the
        // ReadWrite open below.
        QFile::setPermissions(Index(), QFile::ReadOwner | QFile::WriteOwner);
        db.open(Index(), sql::Database::Mode::ReadWrite);
    }

    // The project's own copy of the template. SetUp opens it and Read hands the same path to the
    // reader as DatabaseFile, next to the already open connection.
    QString Index() const { return project + QStringLiteral("/index.dt"); }

    // Runs reader on text as the file at relative below the medium.
    void Read(CImportReader& reader, const QString& text, const QString& relative = QStringLiteral("X/X.XML"))
    {
        // The text goes to disk, not straight to the parser, because a reader also gets its
        // FilePath and may look at what lies beside it. The drawing tests therefore pass
        // DRAWINGS/DRAWINGS.XML to have pictures and the SPEC folder found, while other tests keep
        // the default X/X.XML.
        Write(medium + QLatin1Char('/') + relative, text);
        parsed = xml::LoadXmlFile(medium + QLatin1Char('/') + relative);
        // An ASSERT in a helper returns from the helper alone. After a parse failure the test
        // itself goes on, and its later expectations fail as well, so look at the first failure.
        ASSERT_TRUE(parsed.ok()) << parsed.reason.toStdString();
        reader.Database = &db;
        reader.DatabaseFile = Index();
        reader.FilePath = medium + QLatin1Char('/') + relative;
        // The reader gets a plain pointer into the fixture's parsed result. The next Read replaces
        // that result, so a test that runs two readers may still ask the first for its Files or
        // ErrorLogs, but the first reader's Document is no longer valid.
        reader.Document = parsed.document.get();
        // ImportXML has to return true in every test here, also for a version the reader does not
        // take and for a row the database refuses. Such outcomes show up as missing rows or
        // findings, not as a failed import.
        ASSERT_TRUE(reader.ImportXML());
    }

    // The class name in the call is needed: this overload hides the base's two-argument Rows. A
    // row comes back as its columns joined with "|", so an empty column shows as nothing between
    // two bars.
    QStringList Rows(const QString& sql) { return ImportTest::Rows(db, sql); }

    // Lists a reader's files as "source -> target". The target is cut by the length of the project
    // path, so with a project of /t/project the target /t/project/MEET/ORG/a.doc reads
    // /MEET/ORG/a.doc and expectations do not depend on the temporary folder. The order is that of
    // registration.
    static QStringList Registered(const CImportReader& reader, const QString& project)
    {
        QStringList out;
        for (const auto& file : reader.Files)
            out << file->SrcFileName + QStringLiteral(" -> ") + file->FileName.mid(project.size());
        return out;
    }

    // Both folders are kept without a trailing slash. Paths are joined with a leading slash, and
    // the cut in Registered counts on this to leave targets starting with "/".
    QString project;
    QString medium;
    sql::Database db;
    xml::ParseResult parsed;
};

// Wraps records in the root and version that CImportXMLMEET_03 accepts, so a test spells out the
// record elements alone.
QString Meet03(const QString& records) { return Xml(QStringLiteral("meetdata"), QStringLiteral("03"), records); }

} // namespace

// Every reader reads only its own edition's root: "02 " and "2" are not "02",
// the older facility reader reads "01".
TEST_F(ImportReader, VersionGates)
{
    // One run of one reader. The factory gives each run an unused reader, and rows is at once the
    // expected row count and, compared with 1, the expected answer of ReadsVersion.
    struct Case {
        std::function<std::unique_ptr<CImportReader>()> make;
        QString root;
        QString version;
        QString body;
        QString table;
        int rows;
    };
    // The bodies hold one record with nothing but a name, enough for exactly one row. As the same
    // body is used with several versions, a count of 0 comes from the version gate and not from
    // the content.
    const QString meet = QStringLiteral("<打合せ簿情報><打合せ簿名称>a</打合せ簿名称></打合せ簿情報>");
    const QString plan = QStringLiteral("<施工計画書情報><施工計画書名称>a</施工計画書名称></施工計画書情報>");
    const QString facility = QStringLiteral("<設備図書情報><設備図書名称>a</設備図書名称></設備図書情報>");
    const Case cases[] = {
        {[] { return std::make_unique<CImportXMLMEET_02>(); }, "meetdata", "02", meet, "tMEET", 1},
        {[] { return std::make_unique<CImportXMLMEET_02>(); }, "meetdata", "2", meet, "tMEET", 0},
        {[] { return std::make_unique<CImportXMLMEET_02>(); }, "meetdata", "02 ", meet, "tMEET", 0},
        {[] { return std::make_unique<CImportXMLMEET_02>(); }, "meetdata", "01", meet, "tMEET", 0},
        {[] { return std::make_unique<CImportXMLMEET_03>(); }, "meetdata", "03", meet, "tMEET", 1},
        {[] { return std::make_unique<CImportXMLPLAN_03>(); }, "plandata", "02", plan, "tPLAN", 0},
        {[] { return std::make_unique<CImportXMLPLAN_02>(); }, "plandata", "02", plan, "tPLAN", 1},
        {[] { return std::make_unique<CImportXMLFACILITY_02>(); }, "facilitydata", "01", facility, "tFACILITY", 1},
        {[] { return std::make_unique<CImportXMLFACILITY_02>(); }, "facilitydata", "02", facility, "tFACILITY", 0},
        {[] { return std::make_unique<CImportXMLFACILITY_03>(); }, "facilitydata", "03", facility, "tFACILITY", 1},
    };
    for (const Case& c : cases) {
        // The runs share one database. Without this the row left by the first meeting case would
        // be counted in the second, which expects 0.
        db.exec(QStringLiteral("DELETE FROM ") + c.table);
        auto reader = c.make();
        Read(*reader, Xml(c.root, c.version, c.body));
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ") + c.table), QStringList{QString::number(c.rows)})
            << c.root.toStdString() << " " << c.version.toStdString();
        // The reader's own answer has to agree with what it did: a version it says it reads gave a
        // row, and one it denies gave none.
        EXPECT_EQ(reader->ReadsVersion(c.version), c.rows == 1) << c.version.toStdString();
    }
}

// The deliverable import's photo reader by the file's version: the older
// edition's reader takes every version but "01" and "03", and reads only "02".
TEST(PhotoReaderChoice, ByVersion)
{
    // For each version text, the edition of the reader expected from PhotoReaderFor and whether
    // that reader then accepts the version. "3", "04" and the empty text show that an unfitting
    // version still gets a reader object, whose own gate refuses it.
    struct Case {
        const char* version;
        const char* reader;
        bool reads;
    } cases[] = {
        {"03", "03", true}, {"02", "02", true}, {"01", "01", true},
        {"3", "02", false}, {"04", "02", false}, {"", "02", false},
    };
    for (const Case& c : cases) {
        const auto reader = CImportXML::PhotoReaderFor(QLatin1String(c.version));
        // Turns the made object's class into the text used in the table, so a wrong choice is
        // printed readably. EXPECT_STREQ then compares the characters; comparing the pointers of
        // two literals would prove nothing.
        const char* made = dynamic_cast<CImportXMLPHOTO_03*>(reader.get())   ? "03"
                           : dynamic_cast<CImportXMLPHOTO_01*>(reader.get()) ? "01"
                           : dynamic_cast<CImportXMLPHOTO_02*>(reader.get()) ? "02"
                                                                             : "none";
        EXPECT_STREQ(made, c.reader) << c.version;
        EXPECT_EQ(reader->ReadsVersion(QLatin1String(c.version)), c.reads) << c.version;
    }
}

// 255 characters are stored whole; 256 keep 255 and mark the cut.
TEST_F(ImportReader, TextsAreCutTo255Characters)
{
    // The limit itself, one above it, and well above it. The stored lengths are 255, 255 and 255,
    // and CutString is false, true and true.
    for (int length : {255, 256, 300}) {
        db.exec(QStringLiteral("DELETE FROM tMEET"));
        // A new reader for each length, as CutString is a field of the reader and a value left
        // from another length would blur the check.
        CImportXMLMEET_03 reader;
        // The repeated character takes three bytes in UTF-8, so 255 of them are 765 bytes.
        // SQLite's length() counts characters in a text, which shows that the limit is one of
        // characters and not of bytes.
        Read(reader, Meet03(QStringLiteral("<打合せ簿情報><打合せ簿名称>%1</打合せ簿名称></打合せ簿情報>")
                                .arg(QString(length, QChar(0x3042)))));
        EXPECT_EQ(Rows(QStringLiteral("SELECT length(meetname) FROM tMEET")), QStringList{QString::number(std::min(length, 255))});
        EXPECT_EQ(reader.CutString, length > 255) << length;
    }
}

// Meeting records of the newer edition: numbering, serial attributes,
// original files continuing their display numbers, notes, links and tags.
TEST_F(ImportReader, MeetingRecordsNewerEdition)
{
    CImportXMLMEET_03 reader;
    // The first record carries the variety and the second is nearly bare, so numbering can be
    // followed from one record into the next. The empty note, reserve line and software tag are
    // there to show that an empty element neither makes a row nor wipes out a value read before
    // it.
    Read(reader, Meet03(QStringLiteral(
        "<打合せ簿情報><シリアル番号 上位打合せ簿シリアル番号=\"3\" 下位打合せ簿シリアル番号=\"4\">9</シリアル番号>"
        "<打合せ簿名称>第一</打合せ簿名称>"
        "<関連資料><図面ファイル名>D1.P21</図面ファイル名><図面ファイル名>D2.P21</図面ファイル名><シリアル番号>7</シリアル番号></関連資料>"
        "<オリジナルファイル情報><打合せ簿オリジナルファイル名>a.doc</打合せ簿オリジナルファイル名></オリジナルファイル情報>"
        "<オリジナルファイル情報><オリジナルファイル内容>内容だけ</オリジナルファイル内容></オリジナルファイル情報>"
        "<その他><請負者説明文>請負</請負者説明文><請負者説明文></請負者説明文><予備>r1</予備><予備></予備><予備>it's</予備></その他>"
        "</打合せ簿情報>"
        "<打合せ簿情報><打合せ簿名称>第二</打合せ簿名称>"
        "<オリジナルファイル情報><打合せ簿オリジナルファイル名>b.doc</打合せ簿オリジナルファイル名></オリジナルファイル情報>"
        "</打合せ簿情報><ソフトメーカ用TAG>A</ソフトメーカ用TAG><ソフトメーカ用TAG></ソフトメーカ用TAG>")));
    // The second record has no serial number element, so its three serial columns stay empty while
    // its link numbers still go up to 2. The first record keeps its note although an empty note
    // element follows.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MeetID, vno, DrawLinkID, PhotoLinkID, SerialNo, UpperSerialNo, LowerSerialNo, meetname, compnote FROM tMEET ORDER BY MeetID")),
              (QStringList{QStringLiteral("1|1|1|1|9|3|4|第一|請負"), QStringLiteral("2|2|2|2||||第二|")}));
    // The display number runs over the whole file: 1 and 2 in the first record, 3 in the second,
    // not 1 again. An element with contents but no file name still makes its row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, MeetID, FileName, Naiyo, vno FROM tMEET_ORGFILES ORDER BY id")),
              (QStringList{QStringLiteral("1|1|a.doc||1"), QStringLiteral("2|1||内容だけ|2"), QStringLiteral("3|2|b.doc||3")}));
    // The empty reserve line between the two takes no number, so the second text gets 2 and not 3.
    // Its quote has to come back unchanged, which it would not if the text were put bare into an
    // SQL statement.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MeetID, Reserve, vno FROM tMEET_RESERVE ORDER BY id")),
              (QStringList{QStringLiteral("1|r1|1"), QStringLiteral("1|it's|2")}));
    // Both drawing names stand in one related-material element, yet each has its own row. LinkID 1
    // is the DrawLinkID of the first meeting record.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ReferrerID, LinkID, FileName, vno FROM tMEET_REFERRER_DRAW ORDER BY ReferrerID")),
              (QStringList{QStringLiteral("1|1|D1.P21|1"), QStringLiteral("2|1|D2.P21|2")}));
    // The serial number inside the related material goes to the photo links, not over the record's
    // own serial number 9.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LinkID, SerialNo FROM tMEET_REFERRER_PHOTO")), QStringList{QStringLiteral("1|7")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT SoftMakerTag, vno FROM tMEET_SOFT")), QStringList{QStringLiteral("A|1")});
    // Two files for three original-file rows: the row that has contents alone names no file and so
    // registers none.
    EXPECT_EQ(Registered(reader, project),
              (QStringList{QStringLiteral("/MEET/ORG/a.doc -> /MEET/ORG/a.doc"), QStringLiteral("/MEET/ORG/b.doc -> /MEET/ORG/b.doc")}));
}

// Drawings link the meeting records that name them, with their kind; an SXF
// drawing brings the pictures beside it, found without case and registered
// in upper case; the order drawings list DRAWINGS/SPEC (none there: no rows).
TEST_F(ImportReader, DrawingsLinkMeetingsAndBringCompanions)
{
    // These rows stand for meeting records already imported. They have a drawing's file name but
    // no kind or drawing number, and the drawing readers fill those in by matching the name, so
    // the links have to exist before the drawings are read.
    db.exec(QStringLiteral("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, FileName, vno) VALUES (1, 1, 'A123.P21', 1), (2, 1, 'F1.P21', 2)"));
    // The picture's name differs in case from the drawing's, which proves the search without
    // regard to case. Writing a file x below A123.gif makes A123.gif a folder, so a search that
    // went by name alone would wrongly register it.
    WriteBytes(medium + QStringLiteral("/DRAWINGS/a123.tif"), "t");
    WriteBytes(medium + QStringLiteral("/DRAWINGS/A123.PNG"), "p");
    WriteBytes(medium + QStringLiteral("/DRAWINGS/A123.gif/x"), "a folder, not a picture");
    CImportXMLDRAWING_03 order;
    Read(order, Xml(QStringLiteral("drawingdata"), QStringLiteral("03"),
                    QStringLiteral("<共通情報><追加工種><追加対象工種-数値>9</追加対象工種-数値></追加工種></共通情報>"
                                   "<図面情報><図面名>平面図</図面名><図面ファイル名>A123.P21</図面ファイル名>"
                                   "<基準点情報><緯度経度><基準点情報緯度>35</基準点情報緯度></緯度経度><緯度経度/></基準点情報>"
                                   "<その他><新規レイヤ><新規レイヤ-略語>L</新規レイヤ-略語></新規レイヤ><予備>x</予備></その他></図面情報>"
                                   "<ソフトメーカ用TAG>T</ソフトメーカ用TAG>")),
         QStringLiteral("DRAWINGS/DRAWINGS.XML"));
    CImportXMLDRAWING_02 finish;
    // Has to be set before Read, which runs the import at once. With it the rows go to tDRAWING_F
    // and the meeting link gets kind 2; the order reader above leaves it alone and gives kind 1.
    finish.TypeFinish = true;
    Read(finish, Xml(QStringLiteral("drawingdata"), QStringLiteral("02"),
                     QStringLiteral("<図面情報><図面ファイル名>F1.P21</図面ファイル名><場所情報><詳細住所>東京</詳細住所></場所情報></図面情報>")),
         QStringLiteral("DRAWINGF/DRAWINGF.XML"));
    // Each drawing is number 1 of its own table, so the kind is what tells the two links apart.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ReferrerID, ZumenType, ZumenID FROM tMEET_REFERRER_DRAW ORDER BY ReferrerID")),
              (QStringList{QStringLiteral("1|1|1"), QStringLiteral("2|2|1")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT zumenid, ZumenFileName, OutputFileName FROM tDRAWING_S")), QStringList{QStringLiteral("1|A123.P21|A123.P21")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT PlaceAddr FROM tDRAWING_F")), QStringList{QStringLiteral("東京")});
    // The second position element is empty and still gets a row with display number 2, unlike the
    // empty reserve lines and tags of the meeting records.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LinkID, vno, Latitude FROM tDRAWING_S_COORDINATEBL ORDER BY vno")),
              (QStringList{QStringLiteral("1|1|35"), QStringLiteral("1|2|")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LinkID, LayerName FROM tDRAWING_S_LAYER")), QStringList{QStringLiteral("1|L")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT AddKosyuID, AddKosyuValue FROM tDRAWING_S_KOSYU")), QStringList{QStringLiteral("1|9")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT SoftMakerTag, vno FROM tDRAWING_S_SOFT")), QStringList{QStringLiteral("T|1")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tDRAWING_S_SPECFILES")), QStringList{QStringLiteral("0")});
    // A123.P21 was not written to the medium, so a drawing's own file is registered from its name
    // in the XML, whereas a picture is registered because it was found on the medium.
    EXPECT_EQ(Registered(order, project),
              (QStringList{QStringLiteral("/DRAWINGS/A123.P21 -> /DRAWINGS/A123.P21"), QStringLiteral("/DRAWINGS/A123.TIF -> /DRAWINGS/A123.TIF"),
                           QStringLiteral("/DRAWINGS/A123.PNG -> /DRAWINGS/A123.PNG")}));
}

// Two 共通情報 elements, each with its work types and sub-folders: every row
// is kept, the second's numbered on from the first's (from 1 again they
// were refused as repeats: "サブフォルダ 1 を書き込めませんでした").
TEST_F(ImportReader, EveryCommonInformationKeepsItsRows)
{
    CImportXMLDRAWING_03 order;
    // The first common-information element has one work type and two sub-folders, the second has
    // one of each. A counter that began again for the second would give SUB3 the number 1, already
    // taken by SUB1.
    Read(order, Xml(QStringLiteral("drawingdata"), QStringLiteral("03"),
                    QStringLiteral("<共通情報><追加工種><追加対象工種-数値>9</追加対象工種-数値></追加工種>"
                                   "<サブフォルダ><追加サブフォルダ名称>SUB1</追加サブフォルダ名称>"
                                   "<追加サブフォルダ名称の概要>一</追加サブフォルダ名称の概要></サブフォルダ>"
                                   "<サブフォルダ><追加サブフォルダ名称>SUB2</追加サブフォルダ名称></サブフォルダ></共通情報>"
                                   "<共通情報><追加工種><追加対象工種-数値>8</追加対象工種-数値></追加工種>"
                                   "<サブフォルダ><追加サブフォルダ名称>SUB3</追加サブフォルダ名称>"
                                   "<追加サブフォルダ名称の概要>三</追加サブフォルダ名称の概要></サブフォルダ></共通情報>"
                                   "<図面情報><図面名>平面図</図面名><図面ファイル名>A123.P21</図面ファイル名></図面情報>")),
         QStringLiteral("DRAWINGS/DRAWINGS.XML"));
    // SUB2 has no description and keeps an empty one; it does not take over the description of
    // SUB1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SubFolderID, vno, SubFolderName, SubFolderNote FROM tDRAWING_S_FOLDER ORDER BY SubFolderID")),
              (QStringList{QStringLiteral("1|1|SUB1|一"), QStringLiteral("2|2|SUB2|"), QStringLiteral("3|3|SUB3|三")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT AddKosyuID, vno, AddKosyuValue FROM tDRAWING_S_KOSYU ORDER BY AddKosyuID")),
              (QStringList{QStringLiteral("1|1|9"), QStringLiteral("2|2|8")}));
    // A refused insert would appear here as a finding. Comparing the texts with an empty list,
    // instead of checking a count, prints the messages when the test fails.
    QStringList findings;
    for (const auto& log : order.ErrorLogs)
        findings << log->ErrCustomMessage;
    EXPECT_EQ(findings, QStringList());
}

// The index of the newer edition: media number "1枚", two routes, river
// codes without a route name, the first station into tKOJI, dates, the
// others' sub-folders without their category folder.
TEST_F(ImportReader, IndexNewerEdition)
{
    CImportXMLINDEX_C03 reader;
    Read(reader, Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral(
        "<基礎情報><メディア番号>1枚</メディア番号><メディア総枚数> 2</メディア総枚数><その他フォルダ名>OTHRS</その他フォルダ名>"
        "<その他オリジナルフォルダ情報><その他オリジナルファイルフォルダ名>OTHRS/ORG001</その他オリジナルファイルフォルダ名>"
        "<その他オリジナルファイルフォルダ日本語名>段階確認</その他オリジナルファイルフォルダ日本語名></その他オリジナルフォルダ情報>"
        "<その他オリジナルフォルダ情報><その他オリジナルファイルフォルダ名>OTHRS/</その他オリジナルファイルフォルダ名></その他オリジナルフォルダ情報>"
        "<設備図書フォルダ名>FACILITY</設備図書フォルダ名></基礎情報>"
        "<工事件名等><工事名称>工事</工事名称><工種-工法型式><工種>K1</工種><工法型式>H1</工法型式></工種-工法型式>"
        "<工種-工法型式><工種></工種><工法型式></工法型式></工種-工法型式><工期開始日>2004-06-01</工期開始日><工期終了日>2004/6/1</工期終了日></工事件名等>"
        "<場所情報><水系-路線情報><対象水系路線名>国道1号</対象水系路線名><現道-旧道区分>1</現道-旧道区分>"
        "<測点情報><起点側測点-n>10</起点側測点-n></測点情報><測点情報><起点側測点-n>20</起点側測点-n></測点情報></水系-路線情報>"
        "<水系-路線情報><対象河川コード>8603</対象河川コード><対象河川コード>8604</対象河川コード></水系-路線情報></場所情報>"
        "<予備>it's</予備><予備></予備><ソフトメーカ用TAG>T1</ソフトメーカ用TAG>")));
    // The unit behind the number and the blank before the total are both passed over: "1枚" gives 1
    // and " 2" gives 2.
    EXPECT_EQ(reader.MediaNo, 1);
    EXPECT_EQ(reader.MediaCnt, 2);
    EXPECT_EQ(reader.DirFacility, QStringLiteral("FACILITY"));
    // The index has two such groups, but the second names just "OTHRS/". With the category folder
    // taken off nothing is left, so it is not kept. Item counts from 1, and the ASSERT guards the
    // access below.
    ASSERT_EQ(reader.DirOthrsOrg.Count(), 1);
    EXPECT_EQ(reader.DirOthrsOrg.Item(1).FolderName, QStringLiteral("ORG001"));
    EXPECT_EQ(reader.DirOthrsOrg.Item(1).FolderNameJP, QStringLiteral("段階確認"));
    // The dashed date is stored as 20040601, while 2004/6/1 is kept as written. Of the two
    // stations the first, 10, goes into the project's row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT KojiName, KojiRosen, KojiBegin, KojiEnd, PlacePSn FROM tKOJI")),
              QStringList{QStringLiteral("工事|国道1号|20040601|2004/6/1|10")});
    // The second route element has river codes but no name, so it gets no route row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, Rosen, RoadDivision, vno FROM tKOJI_ROSENINFO")), QStringList{QStringLiteral("1|国道1号|1|1")});
    // The nameless route still uses up its number: its codes hang on RosenID 2 although
    // tKOJI_ROSENINFO has no row 2. Code that joins the two tables has to reckon with that.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RosenID, KasenCode, vno FROM tKOJI_ROSENINFO_KASENCODE ORDER BY KasenCodeID")),
              (QStringList{QStringLiteral("2|8603|1"), QStringLiteral("2|8604|2")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT RosenID, PlacePSn, vno FROM tKOJI_ROSENINFO_SOKUTEN ORDER BY PlacePID")),
              (QStringList{QStringLiteral("1|10|1"), QStringLiteral("1|20|2")}));
    // The second work type element holds two empty texts and makes no row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Kosyu, Koho, vno FROM tKOJI_KOSYU")), QStringList{QStringLiteral("K1|H1|1")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Reserve, vno FROM tKOJI_RESERVE")), QStringList{QStringLiteral("it's|1")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT SoftMakerTag, vno FROM tKOJI_SOFT")), QStringList{QStringLiteral("T1|1")});
}

// The older index: its software row whenever the group carries a value, the
// route row at once, work types paired by position.
TEST_F(ImportReader, IndexOlderEdition)
{
    CImportXMLINDEX_C02 reader;
    Read(reader, Xml(QStringLiteral("constdata"), QStringLiteral("02"), QStringLiteral(
        "<基礎情報><メディア番号></メディア番号></基礎情報>"
        "<ソフトウェア情報><ソフトウェア名>S</ソフトウェア名><ソフトメーカ用TAG></ソフトメーカ用TAG></ソフトウェア情報>"
        "<工事件名等><路線水系名等>R</路線水系名等><工種>A</工種><工種>B</工種><工法型式>X</工法型式></工事件名等>"
        "<場所情報><起点側距離標-n>5</起点側距離標-n></場所情報>")));
    // An empty media number reads as 0, not as an error.
    EXPECT_EQ(reader.MediaNo, 0);
    // The tag is empty, but the software name alone is enough for the row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SoftwareName, vno FROM tKOJI_SOFT")), QStringList{QStringLiteral("S|1")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Rosen, vno FROM tKOJI_ROSENINFO")), QStringList{QStringLiteral("R|1")});
    // The older edition lists work types and methods separately. A is paired with X as both come
    // first; B has no second method and is stored with an empty one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Kosyu, Koho, vno FROM tKOJI_KOSYU ORDER BY id")),
              (QStringList{QStringLiteral("A|X|1"), QStringLiteral("B||2")}));
    // The file gives a distance post and no station, so the station table stays empty and the
    // post's row hangs on route 1, the route row made from the project element.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tKOJI_ROSENINFO_SOKUTEN")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT PlaceMSn, RosenID FROM tKOJI_ROSENINFO_KYORIHYO")), QStringList{QStringLiteral("5|1")});
}

// Address codes and names pair by position with empty texts kept in their
// place, in a 住所情報 of several codes as in the older edition's flat lists:
// a code without its name never takes the next code's name. A pair of two
// empty texts makes no row.
TEST_F(ImportReader, IndexAddressesKeepEmptyTextsInTheirPlace)
{
    // Paired by position these are 22131 with no name, 22138 with its address, and two empty
    // texts. If empty texts were dropped before pairing, 22131 would wrongly take the address of
    // 22138.
    const QString pairs = QStringLiteral("<住所コード>22131</住所コード><住所コード>22138</住所コード><住所コード></住所コード>"
                                         "<住所></住所><住所>静岡県浜松市中央区</住所><住所></住所>");
    CImportXMLINDEX_C03 newer;
    Read(newer, Xml(QStringLiteral("constdata"), QStringLiteral("03"),
                    QStringLiteral("<工事件名等><住所情報>%1</住所情報></工事件名等>").arg(pairs)));
    const QStringList expected{QStringLiteral("22131||1"), QStringLiteral("22138|静岡県浜松市中央区|2")};
    EXPECT_EQ(Rows(QStringLiteral("SELECT AddrCode, Addr, vno FROM tKOJI_ADDR ORDER BY id")), expected);
    // The second reader starts on an empty table, so that the one list of expected rows, numbered
    // from 1, serves both editions.
    db.exec(QStringLiteral("DELETE FROM tKOJI_ADDR"));
    CImportXMLINDEX_C02 older;
    Read(older, Xml(QStringLiteral("constdata"), QStringLiteral("02"), QStringLiteral("<工事件名等>%1</工事件名等>").arg(pairs)));
    EXPECT_EQ(Rows(QStringLiteral("SELECT AddrCode, Addr, vno FROM tKOJI_ADDR ORDER BY id")), expected);
}

// Each row comes back with its own code, as the construction editor keeps
// them: the older edition repeats a run's code for each of its names, every
// code before every name, and the newer edition's one code with several
// names gives that code to each name. An empty code stays empty, also below
// a coded row or group (a foreign file): it is never read as the code above.
// The import records that the rows hold their own codes.
TEST_F(ImportReader, IndexRunsOfNamesUnderOneCodeComeBackAsTheEditorListsThem)
{
    // Codes and names are given as comma-separated lists paired by position, and an empty place
    // between commas stands for an empty element. Each expected row is code, name and display
    // number.
    const struct {
        const char* name;
        const char* codes;
        const char* names;
        QStringList rows;
    } cases[] = {
        {"a run of two", "13101,13101", "千代田区,丸の内", {"13101|千代田区|1", "13101|丸の内|2"}},
        {"a run of three, then another code", "22131,22131,22131,22138", "中区,東区,西区,中央区",
         {"22131|中区|1", "22131|東区|2", "22131|西区|3", "22138|中央区|4"}},
        {"a code repeated without a name stays", "13101,13101", "千代田区,", {"13101|千代田区|1", "13101||2"}},
        {"a run after a code without a name", "13101,13102,13102", ",中央区,銀座",
         {"13101||1", "13102|中央区|2", "13102|銀座|3"}},
        {"a name before any code", ",13101,13101", "浜松市,千代田区,丸の内", {"|浜松市|1", "13101|千代田区|2", "13101|丸の内|3"}},
        {"an empty code below a coded row stays empty", "13101,", "千代田区,中央区", {"13101|千代田区|1", "|中央区|2"}},
    };
    // split keeps empty parts, so "13101," becomes two elements, the second empty. The cases with
    // a missing code or name depend on this. Both texts go into one arg call, which fills the
    // markers in a single pass.
    auto elements = [](const char* name, const char* texts) {
        QString out;
        for (const QString& t : QString::fromUtf8(texts).split(QLatin1Char(',')))
            out += QStringLiteral("<%1>%2</%1>").arg(QString::fromUtf8(name), t);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tKOJI_ADDR"));
        // The import's record about the codes is removed too. Otherwise the check below could be
        // met by the row that an earlier case left behind.
        db.exec(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 4"));
        CImportXMLINDEX_C02 older;
        // All codes come before all names, as in the older edition, so a run of two reads code,
        // code, name, name.
        Read(older, Xml(QStringLiteral("constdata"), QStringLiteral("02"),
                        QStringLiteral("<工事件名等>%1%2</工事件名等>").arg(elements("住所コード", c.codes), elements("住所", c.names))));
        EXPECT_EQ(Rows(QStringLiteral("SELECT AddrCode, Addr, vno FROM tKOJI_ADDR ORDER BY id")), c.rows);
        // hex() makes the stored bytes comparable as text. Comparing with a one-element list also
        // demands exactly one such row after the import.
        EXPECT_EQ(Rows(QStringLiteral("SELECT hex(DataSource) FROM tSYSOPTION WHERE DataType = 4")),
                  QStringList{QStringLiteral("0100000000000000")});
    }
    db.exec(QStringLiteral("DELETE FROM tKOJI_ADDR"));
    db.exec(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 4"));
    CImportXMLINDEX_C03 newer;
    // Three address groups. The first has one code and two names, so 13101 is repeated for the
    // second name. The second has an empty code, which must not be filled from the group above.
    // The third has a code of its own. The display number runs on through the groups, from 1 to 4.
    Read(newer, Xml(QStringLiteral("constdata"), QStringLiteral("03"),
                    QStringLiteral("<工事件名等><住所情報><住所コード>13101</住所コード><住所>千代田区</住所><住所>丸の内</住所>"
                                   "</住所情報><住所情報><住所コード></住所コード><住所>中央区</住所></住所情報>"
                                   "<住所情報><住所コード>13102</住所コード><住所>中央区</住所></住所情報></工事件名等>")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT AddrCode, Addr, vno FROM tKOJI_ADDR ORDER BY id")),
              (QStringList{QStringLiteral("13101|千代田区|1"), QStringLiteral("13101|丸の内|2"), QStringLiteral("|中央区|3"),
                           QStringLiteral("13102|中央区|4")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT hex(DataSource) FROM tSYSOPTION WHERE DataType = 4")),
              QStringList{QStringLiteral("0100000000000000")});
}

// An address code or name of only blanks is no code or name, as the export
// reads it: it is stored empty, and a row of blanks only is no row.
TEST_F(ImportReader, IndexBlankAddressTextsNameNothing)
{
    // Four pairs by position: blanks with a blank, a full-width space with an address, 22131 with
    // a tab, and a code and name with a blank at one end. The first makes no row, which is why the
    // expected numbers start with the second pair.
    const QString pairs = QStringLiteral("<住所コード>  </住所コード><住所コード>　</住所コード><住所コード>22131</住所コード>"
                                         "<住所コード> 22137</住所コード>"
                                         "<住所> </住所><住所>静岡県浜松市中区</住所><住所>\t</住所><住所>浜松市 </住所>");
    // Blanks matter just for deciding whether a text is empty. " 22137" and "浜松市 " hold more than
    // blanks and are stored with their blanks, not trimmed.
    const QStringList expected{QStringLiteral("|静岡県浜松市中区|1"), QStringLiteral("22131||2"), QStringLiteral(" 22137|浜松市 |3")};
    CImportXMLINDEX_C03 newer;
    Read(newer, Xml(QStringLiteral("constdata"), QStringLiteral("03"),
                    QStringLiteral("<工事件名等><住所情報>%1</住所情報></工事件名等>").arg(pairs)));
    EXPECT_EQ(Rows(QStringLiteral("SELECT AddrCode, Addr, vno FROM tKOJI_ADDR ORDER BY id")), expected);
    db.exec(QStringLiteral("DELETE FROM tKOJI_ADDR"));
    CImportXMLINDEX_C02 older;
    Read(older, Xml(QStringLiteral("constdata"), QStringLiteral("02"), QStringLiteral("<工事件名等>%1</工事件名等>").arg(pairs)));
    EXPECT_EQ(Rows(QStringLiteral("SELECT AddrCode, Addr, vno FROM tKOJI_ADDR ORDER BY id")), expected);
}

// Others of the newer edition: the sub-folders replace the defaults, the
// originals come from their sub-folder into OTHRS/ORG, reserve lines hang on
// their file row (also a file information of reserve lines only), the
// folders are compared with the index file's.
TEST_F(ImportReader, OthersNewerEdition)
{
    // Stands for a default sub-folder. Its FolderID 5 lies beyond the numbers the file will use,
    // so it would remain visible if the reader merely overwrote rows instead of clearing the
    // table.
    db.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (5, 'OLD', 1)"));
    // The folders as the index file would have declared them. The reader holds a pointer to this
    // list and compares during the import, so it has to be set before Read and outlive it.
    OrgFolders declared;
    declared.Add(QStringLiteral("ORG001"), QStringLiteral("段階確認"));
    declared.Add(QStringLiteral("ORG002"), QStringLiteral("別名"));
    CImportXMLOTHRS_03 reader;
    reader.INDC_Folders = &declared;
    // ORG001 agrees with the declared list, ORG002 has another Japanese name, and ORG003 was not
    // declared. The second file information of ORG001 holds a reserve line and no file name.
    Read(reader, Xml(QStringLiteral("othrsdata"), QStringLiteral("03"), QStringLiteral(
        "<サブフォルダ情報><その他サブフォルダ名>ORG001</その他サブフォルダ名><その他サブフォルダ日本語名>段階確認</その他サブフォルダ日本語名>"
        "<その他資料情報><資料名>資料</資料名><オリジナルファイル情報><オリジナルファイル名>A.DOC</オリジナルファイル名><予備>r1</予備></オリジナルファイル情報>"
        "<オリジナルファイル情報><予備>only</予備></オリジナルファイル情報></その他資料情報></サブフォルダ情報>"
        "<サブフォルダ情報><その他サブフォルダ名>ORG002</その他サブフォルダ名><その他サブフォルダ日本語名>違う</その他サブフォルダ日本語名></サブフォルダ情報>"
        "<サブフォルダ情報><その他サブフォルダ名>ORG003</その他サブフォルダ名></サブフォルダ情報>")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FolderID, FolderName, vno FROM tOTHRS_SUBFOLDER ORDER BY FolderID")),
              (QStringList{QStringLiteral("1|ORG001|1"), QStringLiteral("2|ORG002|2"), QStringLiteral("3|ORG003|3")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT OthrsID, SubFolderID, SubFolderName, SerialNo, othrsname FROM tOTHRS")),
              QStringList{QStringLiteral("1|1|ORG001|1|資料")});
    // The second row has no file name but has to exist, as the reserve line "only" below hangs on
    // its id 2.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, OthrsID, FileName FROM tOTHRS_ORGFILES ORDER BY id")),
              (QStringList{QStringLiteral("1|1|A.DOC"), QStringLiteral("2|1|")}));
    // The display number starts again for each file row, so both lines have 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LinkID, Reserve, vno FROM tOTHRS_ORGFILES_RESERVE ORDER BY id")),
              (QStringList{QStringLiteral("1|r1|1"), QStringLiteral("2|only|1")}));
    // The sub-folder is in the source path but not in the target: originals from the sub-folders
    // come together in OTHRS/ORG. The nameless file row registers nothing.
    EXPECT_EQ(Registered(reader, project), QStringList{QStringLiteral("/OTHRS/ORG001/A.DOC -> /OTHRS/ORG/A.DOC")});
    QStringList findings;
    for (const auto& log : reader.ErrorLogs)
        findings << log->ErrCustomMessage;
    // One finding for the count, 3 against 2, then one for the name of ORG002 and one for the
    // undeclared ORG003. ORG001 agrees and gives none. The order is part of the check.
    EXPECT_EQ(findings,
              (QStringList{QStringLiteral("工事管理項目の「その他オリジナルフォルダ情報」の数とその他資料管理項目の「サブフォルダ情報」の数が一致していません。"),
                           QStringLiteral("工事管理項目の「その他オリジナルフォルダ情報」の ORG002 フォルダの日本語名とその他資料管理項目の ORG002 フォルダの日本語名が一致していません。"),
                           QStringLiteral("その他資料管理項目の \"ORG003\" サブフォルダ情報が工事管理項目の「その他オリジナルフォルダ情報」に含まれていません。")}));
}

// Facility documents of the older edition: original files counted over the
// file, reserve lines per notes element.
TEST_F(ImportReader, FacilityOlderEdition)
{
    CImportXMLFACILITY_02 reader;
    // A template for one document: the marker stands three times, so "d1" gives the name d1 and
    // the files d1a.pdf and d1b.pdf. Two documents are needed to see which numbers run on and
    // which start again.
    const QString document = QStringLiteral(
        "<設備図書情報><設備図書名称>%1</設備図書名称>"
        "<オリジナルファイル情報><設備図書オリジナルファイル名>%1a.pdf</設備図書オリジナルファイル名></オリジナルファイル情報>"
        "<オリジナルファイル情報><設備図書オリジナルファイル名>%1b.pdf</設備図書オリジナルファイル名></オリジナルファイル情報>"
        "<その他><予備>x</予備></その他><その他><予備>y</予備></その他></設備図書情報>");
    Read(reader, Xml(QStringLiteral("facilitydata"), QStringLiteral("01"),
                     QStringLiteral("<ソフトウェア情報/>") + document.arg(QStringLiteral("d1")) + document.arg(QStringLiteral("d2"))));
    // The second document's files go on with 3 and 4.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FacilityID, vno FROM tFACILITY_ORGFILES ORDER BY id")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("1|2"), QStringLiteral("2|3"), QStringLiteral("2|4")}));
    // Here the number starts again with each notes element, and as each holds one reserve line,
    // all four rows have 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FacilityID, Reserve, vno FROM tFACILITY_RESERVE ORDER BY id")),
              (QStringList{QStringLiteral("1|x|1"), QStringLiteral("1|y|1"), QStringLiteral("2|x|1"), QStringLiteral("2|y|1")}));
    // The software element in the file is empty and still leaves one row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tFACILITY_SOFT")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(reader.Files.Count(), 4);
}

// A statement the database refuses is a finding naming the record, not a
// silent gap.
TEST_F(ImportReader, RefusedStatementIsAFinding)
{
    // The trigger makes SQLite refuse any insert into tPLAN while the rest of the database works
    // as usual. It ends with this test, as SetUp copies a new index for the next one.
    db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tPLAN BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    CImportXMLPLAN_03 reader;
    Read(reader, Xml(QStringLiteral("plandata"), QStringLiteral("03"),
                     QStringLiteral("<施工計画書情報><施工計画書名称>a</施工計画書名称></施工計画書情報>")));
    ASSERT_EQ(reader.ErrorLogs.Count(), 1);
    // Just the beginning is compared: it names the kind of record and its number, and the rest of
    // the message is left open.
    EXPECT_TRUE(reader.ErrorLogs.Item(1)->ErrCustomMessage.startsWith(QStringLiteral("施工計画書 1 を書き込めませんでした")))
        << reader.ErrorLogs.Item(1)->ErrCustomMessage.toStdString();
    EXPECT_EQ(reader.ErrorLogs.Item(1)->ErrType, 99);
}

// The order drawings list DRAWINGS/SPEC of their medium, names as they are.
TEST_F(ImportReader, SpecificationFilesListed)
{
    // The files are written in reverse order so that the rows below prove the sorting by name. The
    // quote in one name checks that it reaches the database and the file list unchanged.
    WriteBytes(medium + QStringLiteral("/DRAWINGS/SPEC/b'spec.pdf"), "b");
    WriteBytes(medium + QStringLiteral("/DRAWINGS/SPEC/a.pdf"), "a");
    CImportXMLDRAWING_02 reader;
    // The file holds no drawing at all, so the rows and files below come from listing the SPEC
    // folder alone.
    Read(reader, Xml(QStringLiteral("drawingdata"), QStringLiteral("02"), {}), QStringLiteral("DRAWINGS/DRAWINGS.XML"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, FileName, vno FROM tDRAWING_S_SPECFILES ORDER BY id")),
              (QStringList{QStringLiteral("1|a.pdf|1"), QStringLiteral("2|b'spec.pdf|2")}));
    EXPECT_EQ(Registered(reader, project),
              (QStringList{QStringLiteral("/DRAWINGS/SPEC/a.pdf -> /DRAWINGS/SPEC/a.pdf"),
                           QStringLiteral("/DRAWINGS/SPEC/b'spec.pdf -> /DRAWINGS/SPEC/b'spec.pdf")}));
}

// DRAWINGS/SPEC that could not be listed, at its opening or at its second
// entry: no row, and the folder told with the reason, never an empty list.
TEST_F(ImportReader, SpecificationFilesOfAFolderThatCannotBeListedAreTold)
{
    WriteBytes(medium + QStringLiteral("/DRAWINGS/SPEC/a.pdf"), "a");
    WriteBytes(medium + QStringLiteral("/DRAWINGS/SPEC/b.pdf"), "b");
    const QString spec = medium + QStringLiteral("/DRAWINGS/SPEC");
    // The failure is tried at two points: when the folder is opened, and when one entry has
    // already been read. The second is the harder one, since a partial list is at hand and must
    // not be used.
    for (const ListingStep failing : {ListingStep::Open, ListingStep::Read}) {
        SCOPED_TRACE(failing == ListingStep::Open ? "open" : "read");
        int reads = 0;
        // The hook returns 0 to let a listing step go on, or an error number to make it fail.
        // Other folders and the step not being tested pass untouched, and return before the
        // counter is reached.
        SetListingSeam([&](ListingStep step, const QString& folder) {
            if (folder != spec || step != failing)
                return 0;
            // An opening fails at once. For a read the counter goes up with each call, so the
            // first returns 0 and the second EIO.
            return step == ListingStep::Open || ++reads == 2 ? EIO : 0;
        });
        CImportXMLDRAWING_02 reader;
        Read(reader, Xml(QStringLiteral("drawingdata"), QStringLiteral("02"), {}), QStringLiteral("DRAWINGS/DRAWINGS.XML"));
        // The hook refers to variables of this loop pass, so it has to be taken out before they
        // go, and before a later test lists a folder. A failed ASSERT inside Read does not skip
        // this line, as it leaves Read alone.
        SetListingSeam({});
        // Holds also for the failing second read: the entry already seen is given up. The table
        // needs no clearing between the passes because neither leaves a row.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tDRAWING_S_SPECFILES")), QStringList{QStringLiteral("0")});
        EXPECT_EQ(Registered(reader, project), QStringList());
        ASSERT_EQ(reader.ErrorLogs.Count(), 1);
        EXPECT_EQ(reader.ErrorLogs.Item(1)->ErrCustomMessage,
                  QStringLiteral("フォルダ '%1' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"
                                 "特記仕様書のファイルを読み込みませんでした。")
                      .arg(spec));
    }
}

// A drawing kept in a sub-folder comes from there into the drawing folder,
// its pictures with it; a sub-folder that is not a single name is refused.
TEST_F(ImportReader, DrawingSubFolders)
{
    // The picture lies in the sub-folder and not beside the XML file, so it is found only if the
    // search follows the drawing's sub-folder.
    WriteBytes(medium + QStringLiteral("/DRAWINGS/SUB1/D001.tif"), "t");
    CImportXMLDRAWING_03 reader;
    Read(reader, Xml(QStringLiteral("drawingdata"), QStringLiteral("03"), QStringLiteral(
        "<図面情報><図面ファイル名>D001.P21</図面ファイル名><格納サブフォルダ>SUB1</格納サブフォルダ></図面情報>"
        "<図面情報><図面ファイル名>D002.P21</図面ファイル名><格納サブフォルダ>../..</格納サブフォルダ></図面情報>")),
         QStringLiteral("DRAWINGS/DRAWINGS.XML"));
    // SUB1 stays in the source and is left out of the target. D002 does not appear at all: with
    // "../.." as its sub-folder, a source path would lead out of the medium, so nothing is
    // registered for it.
    EXPECT_EQ(Registered(reader, project),
              (QStringList{QStringLiteral("/DRAWINGS/SUB1/D001.P21 -> /DRAWINGS/D001.P21"),
                           QStringLiteral("/DRAWINGS/SUB1/D001.TIF -> /DRAWINGS/D001.TIF")}));
    // Refusing the sub-folder concerns the file alone. The drawing's row is still written, with
    // the sub-folder text as it stood in the XML.
    EXPECT_EQ(Rows(QStringLiteral("SELECT zumenid, SubFolder FROM tDRAWING_S ORDER BY zumenid")),
              (QStringList{QStringLiteral("1|SUB1"), QStringLiteral("2|../..")}));
    // One finding, for D002. D001.P21 is not on the medium either, yet the reader does not report
    // that.
    ASSERT_EQ(reader.ErrorLogs.Count(), 1);
    EXPECT_TRUE(reader.ErrorLogs.Item(1)->ErrCustomMessage.startsWith(QStringLiteral("tDRAWING_S (zumenID 2) のファイル名 'D002.P21'")))
        << reader.ErrorLogs.Item(1)->ErrCustomMessage.toStdString();
}
