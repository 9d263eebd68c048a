// The CORINS and TECRIS readers on CP932 files the tests write, with small
// code databases, and the tables that offer their values to an editor.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>

#include "KojiTestSupport.h"
#include "PromptService.h"
#include "RegistrationTestSupport.h"
#include "koji/CorinsFile.h"
#include "koji/KojiImport.h"
#include "koji/TecrisFile.h"
#include "koji/mdlOB1DB.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

// Shared ground for the reader tests: code databases, an open project and a prompt service that
// records what would be shown. GoogleTest builds a new fixture for each test, so a test may
// replace or remove a code database or change the project's guideline, and the next one starts
// again from SetUp.
struct Registration : ::testing::Test {
    kojitest::TempInstallation install;
    QTemporaryDir dir;
    QString folder;
    // Held here as well as handed to SetPromptService, so that a test can look into shown
    // afterwards. The list runs on through a whole test; loops that expect it empty clear it
    // before each read, so one case cannot answer for another.
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();

    // The order counts: the code databases exist before the data layer starts, and the project is
    // made before its index.dt is opened. If that last assertion fails, GoogleTest skips the test
    // body but still runs TearDown.
    void SetUp() override
    {
        SetPromptService(prompts);
        kojitest::makeImportCodeDatabases();
        mdlOB1DB::InitializeDataLayer();
        folder = kojitest::makeProject(dir.path(), 6);
        ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(folder + "/index.dt"));
    }
    // Undoes SetUp for the process-wide parts. The data layer and the prompt service are set
    // through free functions, not owned by the fixture, so without this they would carry over into
    // the next test.
    void TearDown() override
    {
        mdlOB1DB::ReleaseDataLayer();
        SetPromptService(nullptr);
    }
    // Switches the open project to another guideline. The tests use 6, 0 for construction and 0, 4
    // for design services. The project is closed while index.dt is changed and then opened again,
    // so that the readers meet the new values. It returns void because ASSERT_TRUE can only stand
    // in such a function.
    void reopenAs(int indexC, int indexD)
    {
        mdlOB1DB::CloseProjectDatabase();
        kojitest::setGuideline(folder + "/index.dt", indexC, indexD);
        ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(folder + "/index.dt"));
    }
    // Writes the lines under the test's own temporary folder and returns the path, ready for
    // ReadFile. A name used twice means the same file written over, so a path is good only until
    // the next call with that name.
    QString file(const QString& name, const QStringList& lines)
    {
        const QString path = dir.path() + "/" + name;
        kojitest::writeCp932(path, lines);
        return path;
    }
    QString corins(const QString& header, const QStringList& records)
    {
        return file("a.CFD", QStringList{header, "comment"} + records);
    }
};

TEST_F(Registration, CorinsHeaderVersions)
{
    // The version is the third comma part, or the whole line where there is no comma, as in 6.2.
    // Major versions 4 and 5 are kept; 3.1, 7.0 and an empty header all come out as 6. A lone 5
    // without a dot is refused, yet name and version are still filled in and the major version
    // stays 6.
    struct Case {
        QString header;
        bool ok;
        QString name, version;
        int major;
    } cases[] = {
        {"CORINS,KOJI,5.0.0", true, "CORINS", "5.0.0", 5},
        {"CORINS,KOJI,4.1", true, "CORINS", "4.1", 4},
        {"CORINS,KOJI,3.1", true, "CORINS", "3.1", 6},
        {"CORINS,KOJI,7.0", true, "CORINS", "7.0", 6},
        {"6.2", true, "", "6.2", 6},
        {"", true, "", "", 6},
        {"CORINS,KOJI,5", false, "CORINS", "5", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        prompts->shown.clear();
        CorinsFile f;
        EXPECT_EQ(f.ReadFile(corins(c.header, {kojitest::corinsLine({{3, "工事"}})})), c.ok);
        EXPECT_EQ(f.Initialized(), c.ok);
        EXPECT_EQ(f.SystemName(), c.name);
        EXPECT_EQ(f.SystemVersion(), c.version);
        EXPECT_EQ(f.MajorVersion(), c.major);
        // A refused header leaves no record behind, although the file holds a good one below it.
        EXPECT_EQ(f.Kartes().Count(), c.ok ? 1 : 0);
        // A first line without a version is no CORINS file: the reader shows
        // no run-time error, the import tells the user (RegistrationFailure).
        EXPECT_EQ(f.LastRead(), c.ok ? RegistrationRead::Read : RegistrationRead::NotOfItsKind);
        EXPECT_TRUE(prompts->shown.empty());
    }
}

TEST_F(Registration, CorinsRecordFields)
{
    // Fields are numbered from 1, and each pair names its own place in the line. The start of the
    // site is code 31 with address 32, the end is code 33 with address 34; the two addresses
    // become one name, joined by a comma and a blank.
    const QString line = kojitest::corinsLine({{3, "河川改修工事"}, {4, "多摩川"}, {18, "東京建設"}, {22, "01"},
                                               {24, "02"}, {26, "101"}, {30, "102"}, {31, "13101"},
                                               {32, "東京都千代田区"}, {33, "13102"}, {34, "東京都中央区"},
                                               {58, "20040401"}, {59, "20050331"}});
    CorinsFile f;
    // Four record lines give three records: the empty one is skipped, and the repeated one is
    // kept, not merged with its twin. Items count from 1, so the second name is at Item(2).
    ASSERT_TRUE(f.ReadFile(corins("CORINS,KOJI,5.0.0", {"", line, kojitest::corinsLine({{3, "二件目"}}), line})));
    ASSERT_EQ(f.Kartes().Count(), 3);
    const CorinsKarte& k = *f.Kartes().Item(1);
    EXPECT_EQ(k.Ji_name, "河川改修工事");
    EXPECT_EQ(k.Ji_rosen, "多摩川");
    EXPECT_EQ(k.Ji_gy_name, "東京建設");
    EXPECT_EQ(k.Ji_kojibunya, "01");
    EXPECT_EQ(k.Ji_kojiGyousyu, "02");
    EXPECT_EQ(k.Ji_kojino1, "101");
    EXPECT_EQ(k.Ji_kojino5, "102");
    EXPECT_EQ(k.Ji_basho_code_s, "13101");
    EXPECT_EQ(k.Ji_basho_code_e, "13102");
    EXPECT_EQ(k.Ji_basho_name, "東京都千代田区, 東京都中央区");
    EXPECT_EQ(k.Ji_koki_s, "2004/04/01");
    EXPECT_EQ(k.Ji_koki_e, "2005/03/31");
    EXPECT_EQ(f.Kartes().Item(2)->Ji_name, "二件目");
}

// Odd fields that leave a value empty but do not fail the read. A date is taken only when it has 8
// characters and exists in the calendar: 20041301 and 20040431 give nothing. Quotes do not protect
// a comma, so the quoted name breaks into fields 3 and 4. A field counts only when a comma follows
// it, which is why the name in a,b,名 is lost.
TEST_F(Registration, CorinsFieldEdges)
{
    // Only field 34: the site is that address alone.
    struct Case {
        const char* what;
        QString line;
        QString name, rosen, site, begin;
    } cases[] = {
        {"end address only", kojitest::corinsLine({{34, "中央区"}}), "", "", "中央区", ""},
        {"month 13", kojitest::corinsLine({{58, "20041301"}}), "", "", "", ""},
        {"day 31 of April", kojitest::corinsLine({{58, "20040431"}}), "", "", "", ""},
        {"6 characters", kojitest::corinsLine({{58, "200404"}}), "", "", "", ""},
        {"10 characters", kojitest::corinsLine({{58, "2004/04/01"}}), "", "", "", ""},
        {"20 fields", kojitest::corinsLine({{3, "名"}, {4, "川"}, {18, "社"}}, 20) + "x,y,z", "名", "川", "", ""},
        {"quotes kept, comma splits", "a,b,\"名,称\",x,", "\"名", "称\"", "", ""},
        {"last field never read", "a,b,名", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CorinsFile f;
        ASSERT_TRUE(f.ReadFile(corins("CORINS,KOJI,6.0", {c.line})));
        const CorinsKarte& k = *f.Kartes().Item(1);
        EXPECT_EQ(k.Ji_name, c.name);
        EXPECT_EQ(k.Ji_rosen, c.rosen);
        EXPECT_EQ(k.Ji_basho_name, c.site);
        EXPECT_EQ(k.Ji_koki_s, c.begin);
        EXPECT_TRUE(k.Ji_koki_e.isEmpty());
    }
}

// Each case must leave the reader uninitialized, with its kind of failure in LastRead and its
// number in LastError. The path of the first case is a.CFD, written while the table is built; it
// stays valid because corins is not called again until the loop is over.
TEST_F(Registration, CorinsFailures)
{
    const QString bigPath = dir.path() + "/big.CFD";
    // 5 * 1024 * 1024 is 5,242,880 bytes, past the limit of 4 MB, which is 4,194,304. The bytes
    // are written directly, as in the next two files, since these contents are not made of CP932
    // text lines.
    kojitest::writeBytes(bigPath, "CORINS,KOJI,5.0\r\n\r\n" + QByteArray(5 * 1024 * 1024, 'a'));
    const QString badBytes = dir.path() + "/bad.CFD";
    // In CP932 the byte 85 opens a two-byte character, and 7F can never be its second byte, so the
    // pair has no decoding.
    kojitest::writeBytes(badBytes, "CORINS,KOJI,5.0\r\n\r\na,b,\x85\x7f,\r\n");
    const QString nul = dir.path() + "/nul.CFD";
    // The length has to be given: without it QByteArray would stop at the NUL and the case would
    // test an ordinary short line. The 27 bytes are 15 of header, 4 of line ends, 5 up to the c,
    // the NUL, and the d with its comma.
    kojitest::writeBytes(nul, QByteArray("CORINS,KOJI,5.0\r\n\r\na,b,c\0d,\r\n", 27));
    const QString noComma = file("one.CFD", {"6.2", "", "業務名称", "測量業務"});
    // What is no CORINS file is shown nothing by the reader: the import
    // tells it, naming the file. A file that cannot be read shows its error.
    struct Case {
        const char* what;
        QString path;
        RegistrationRead read;
        int number;
    } cases[] = {
        {"letters in the month", corins("CORINS,KOJI,5.0", {kojitest::corinsLine({{58, "2004AB01"}})}),
         RegistrationRead::NotOfItsKind, 13},
        {"missing file", dir.path() + "/none.CFD", RegistrationRead::NotRead, errFileNotFound},
        {"above 4 MB", bigPath, RegistrationRead::NotOfItsKind, 5},
        {"not CP932", badBytes, RegistrationRead::NotOfItsKind, 13},
        {"a NUL among the bytes", nul, RegistrationRead::NotOfItsKind, 13},
        {"lines that hold no field", noComma, RegistrationRead::NotOfItsKind, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->shown.clear();
        CorinsFile f;
        EXPECT_FALSE(f.ReadFile(c.path));
        EXPECT_FALSE(f.Initialized());
        EXPECT_EQ(f.LastRead(), c.read);
        EXPECT_EQ(f.LastError().number, c.number);
        if (c.read == RegistrationRead::Unreadable) {
            ASSERT_EQ(prompts->shown.size(), 1u);
            EXPECT_EQ(prompts->shown[0].text, f.LastError().description);
        } else {
            EXPECT_TRUE(prompts->shown.empty());
        }
    }
    // A header without records is a successful read of nothing.
    CorinsFile empty;
    EXPECT_TRUE(empty.ReadFile(corins("CORINS,KOJI,5.0", {})));
    EXPECT_EQ(empty.Kartes().Count(), 0);
}

// The sentence of a name that is no file to read names it, and says why.
TEST(RegistrationNotRead, OneSentenceNamesTheFile)
{
    // The path is only put into the sentence, so no such file has to exist and the fixture is not
    // needed. Folder, NotRegular and Missing have sentences of their own; for Unreadable the errno
    // adds the reason, and 0, where no reason is known, gives the general one.
    const struct Case {
        FileOpenFault fault;
        int errnum;
        const char* text;
    } cases[] = {
        {FileOpenFault::Folder, EISDIR, "'/data/KOJI.CFD' はフォルダのため読み込めません。"},
        {FileOpenFault::NotRegular, EINVAL, "'/data/KOJI.CFD' は通常のファイルではないため読み込めません。"},
        {FileOpenFault::Missing, ENOENT, "ファイル '/data/KOJI.CFD' が見つかりません。"},
        {FileOpenFault::Unreadable, EACCES, "'/data/KOJI.CFD' を読み込めません。読み取りの権限がありません。"},
        {FileOpenFault::Unreadable, EIO, "'/data/KOJI.CFD' を読み込めません。読み書き中に入出力エラーが発生しました。"},
        {FileOpenFault::Unreadable, ELOOP, "'/data/KOJI.CFD' を読み込めません。フォルダやファイルがあるべき所にリンクがあります。"},
        {FileOpenFault::Unreadable, 0, "'/data/KOJI.CFD' を読み込めません。読み込み中にエラーが発生しました。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegistrationNotReadText(QStringLiteral("/data/KOJI.CFD"), c.fault, c.errnum), QString::fromUtf8(c.text));
}

TEST_F(Registration, CorinsOrdererByVersionAndProject)
{
    // A code must have exactly 8 characters; 7 or 9 leave it empty. On a construction project an
    // unknown code is kept without names, and one Null part, as for 87654321, empties all four
    // names but not the code. On a design services project the code is turned into its TECRIS
    // counterpart, 12345678 into T9876543, and dropped when there is none.
    struct Case {
        const char* what;
        QString header, code;
        int indexC, indexD;
        QString hacode, o1, o2, o3, o4;
    } cases[] = {
        {"version 4: Order.dat", "CORINS,KOJI,4.0", "10203004", 6, 0, "10203004", "国土交通省", "東北地方整備局",
         "仙台河川国道事務所", "第一出張所"},
        {"version 5: Order3.dat", "CORINS,KOJI,5.0", "12345678", 6, 0, "12345678", "農林水産省", "関東農政局",
         "利根川水系事業所", "工事課"},
        {"Null order4: no names", "CORINS,KOJI,6.0", "87654321", 6, 0, "87654321", "", "", "", ""},
        {"unknown code keeps it", "CORINS,KOJI,6.0", "00000000", 6, 0, "00000000", "", "", "", ""},
        {"7 characters", "CORINS,KOJI,6.0", "1234567", 6, 0, "", "", "", "", ""},
        {"9 characters", "CORINS,KOJI,6.0", "123456789", 6, 0, "", "", "", "", ""},
        {"design services: TECRIS code", "CORINS,KOJI,6.0", "12345678", 0, 4, "T9876543", "", "", "", ""},
        {"design services: unknown", "CORINS,KOJI,6.0", "00000000", 0, 4, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same record reads differently by project, so the guideline has to be in place before
        // ReadFile: the orderer is resolved during the read, not when the values are asked for.
        reopenAs(c.indexC, c.indexD);
        CorinsFile f;
        ASSERT_TRUE(f.ReadFile(corins(c.header, {kojitest::corinsLine({{6, c.code}})})));
        const CorinsKarte& k = *f.Kartes().Item(1);
        EXPECT_EQ(k.Ji_hacode, c.hacode);
        EXPECT_EQ(k.Ji_haorder1, c.o1);
        EXPECT_EQ(k.Ji_haorder2, c.o2);
        EXPECT_EQ(k.Ji_haorder3, c.o3);
        EXPECT_EQ(k.Ji_haorder4, c.o4);
    }
    // Without a project the orderer cannot be resolved: the read fails.
    mdlOB1DB::CloseProjectDatabase();
    CorinsFile f;
    EXPECT_FALSE(f.ReadFile(corins("CORINS,KOJI,6.0", {kojitest::corinsLine({{6, "12345678"}})})));
    EXPECT_EQ(f.LastError().number, 60001);
}

// Builds a TECRIS file in which the line number says what a value is. Lines are numbered from 1, a
// number not in the map gives an empty line, and count is where the file ends: tecrisLines({{10,
// "0410"}}, 10) is nine empty lines and then the version. A value numbered above count is left
// out.
QStringList tecrisLines(const QMap<int, QString>& values, int count = 54)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << values.value(n);
    return lines;
}

TEST_F(Registration, TecrisValuesAndLookUps)
{
    TecrisFile f;
    ASSERT_TRUE(f.ReadFile(file("KEIYAKU.FD",
                                tecrisLines({{8, " 123 "}, {10, "0410"}, {14, "  測量業務  "}, {15, "D1"},
                                             {18, "事務所"}, {30, "20040401"}, {31, "20041301"}, {32, "13101"},
                                             {34, "12345"}, {36, "99999"}, {37, "   "}, {42, "B1"}, {45, "K01"},
                                             {46, "K99"}, {50, "概要"}, {54, "N1"}}))));
    EXPECT_EQ(f.SystemVersion(), "4.1.0");
    ASSERT_EQ(f.Kartes().Count(), 1);
    const TecrisKarte& k = *f.Kartes().Item(1);
    EXPECT_EQ(k.Ji_entryno, "123");
    EXPECT_EQ(k.Ji_name, "測量業務");
    EXPECT_EQ(k.Ji_code, "D1");
    EXPECT_EQ(k.Ji_haname, "事務所");
    EXPECT_EQ(k.Ji_koki_s, "2004/04/01");
    EXPECT_EQ(k.Ji_koki_e, ""); // month 13 is no date
    EXPECT_EQ(k.Ji_chiiki_name, "東京都千代田区");
    EXPECT_EQ(k.Ji_rosenname1, "一級河川多摩川");
    EXPECT_EQ(k.Ji_rosenname2, "");
    EXPECT_EQ(k.Ji_gyomubunya1, "B1");
    EXPECT_EQ(k.Ji_gyomukeyword1, "護岸");
    EXPECT_EQ(k.Ji_gyomukeyword2, "");
    EXPECT_EQ(k.Ji_gyomugaiyo, "概要");
    EXPECT_EQ(k.Ji_gyomunaiyo, "N1");

    // A region name in the file is taken as it stands.
    TecrisFile named;
    ASSERT_TRUE(named.ReadFile(file("HENKO.FD", tecrisLines({{32, "13101"}, {33, "自前の地域"}}, 33))));
    EXPECT_EQ(named.Kartes().Item(1)->Ji_chiiki_name, "自前の地域");
}

// With the Address.dat the build stages, a region line left empty is named
// from the code: prefecture and municipality (a ward with its city), the
// whole prefecture by its name alone, as the address picker names it; a
// ward that no longer exists keeps its code, has no name, and is told as
// not in the list, and as changed only when the list took it out.
TEST_F(Registration, TecrisRegionNamedFromTheShippedAddressCodes)
{
    const QString address = CodeDatabasePath(CodeDatabase::Address);
    // QFile::copy does not write over an existing file, so the small Address.dat made by SetUp has
    // to go first.
    QFile::remove(address);
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", address));
    // The line as the file has it, the code taken (without blanks, full-width
    // ones too), its name, whether it is unlisted and whether the list took
    // it out (changed) rather than never holding it.
    const struct {
        const char* line;
        const char* code;
        const char* name;
        bool unlisted;
        bool changed;
    } cases[] = {
        {"13101", "13101", "東京都千代田区", false, false},
        {"47201", "47201", "沖縄県那覇市", false, false},
        {"01101", "01101", "北海道札幌市中央区", false, false},
        {"47000", "47000", "沖縄県", false, false},
        {"22138", "22138", "静岡県浜松市中央区", false, false},
        {"　22138　", "22138", "静岡県浜松市中央区", false, false},
        {"22131", "22131", "", true, true},     // 浜松市中区 until 2023
        {"22137", "22137", "", true, true},     // 浜松市天竜区 until 2023
        {"　22131", "22131", "", true, true},
        {"51001", "51001", "", true, false},    // no jurisdiction groups ship
        {"99999", "99999", "", true, false},
        {"2213", "2213", "", true, false},
    };
    for (const auto& c : cases) {
        TecrisFile f;
        ASSERT_TRUE(f.ReadFile(file("R.FD", tecrisLines({{32, QString::fromUtf8(c.line)}, {33, ""}}, 33))));
        EXPECT_EQ(f.Kartes().Item(1)->Ji_chiiki_code, QString::fromUtf8(c.code)) << c.line;
        EXPECT_EQ(f.Kartes().Item(1)->Ji_chiiki_name, QString::fromUtf8(c.name)) << c.line;
        // The code is reported only for an unlisted region; otherwise the answer is empty. A null
        // QString equals an empty one in Qt, so the comparison does not tell the two apart.
        EXPECT_EQ(f.UnlistedRegionCode(), c.unlisted ? QString::fromUtf8(c.code) : QString()) << c.line;
        EXPECT_EQ(f.UnlistedRegionChanged(), c.changed) << c.line;
    }
    // A name in the file is taken as it stands: nothing is looked up or told.
    TecrisFile named;
    ASSERT_TRUE(named.ReadFile(file("R.FD", tecrisLines({{32, "22131"}, {33, "浜松市中区"}}, 33))));
    EXPECT_EQ(named.UnlistedRegionCode(), QString());
    // A name line of blanks only (full-width ones too) names nothing: the
    // code is looked up as for an empty line.
    for (const char* blank : {"　", " 　 "}) {
        // Each kind of blank is tried with a listed code, which must get its name, and with a
        // former one, which must be reported. Together they show that the look-up really took
        // place, and not just that the blanks were dropped.
        TecrisFile listed;
        ASSERT_TRUE(listed.ReadFile(file("R.FD", tecrisLines({{32, "22138"}, {33, blank}}, 33))));
        EXPECT_EQ(listed.Kartes().Item(1)->Ji_chiiki_name, QStringLiteral("静岡県浜松市中央区"));
        EXPECT_EQ(listed.UnlistedRegionCode(), QString());
        TecrisFile former;
        ASSERT_TRUE(former.ReadFile(file("R.FD", tecrisLines({{32, "22131"}, {33, blank}}, 33))));
        EXPECT_EQ(former.Kartes().Item(1)->Ji_chiiki_name, QString());
        EXPECT_EQ(former.UnlistedRegionCode(), QStringLiteral("22131"));
        EXPECT_TRUE(former.UnlistedRegionChanged());
    }
}

TEST_F(Registration, TecrisVersionsAndShortFiles)
{
    for (auto [line, version] : {std::pair{"0410", "4.1.0"}, {"1203", "12.0.3"}, {"AB10", "0.1.0"}}) {
        TecrisFile f;
        ASSERT_TRUE(f.ReadFile(file("v.FD", tecrisLines({{10, line}}, 10))));
        EXPECT_EQ(f.SystemVersion(), version);
    }
    // A TECRIS file is one record by itself, so even zero bytes give a count of 1 with empty
    // values, where a CORINS file without records gives 0. The count therefore cannot show that
    // nothing was read; HoldsNothing, checked at the end, does.
    TecrisFile empty;
    kojitest::writeBytes(dir.path() + "/empty.FD", {});
    ASSERT_TRUE(empty.ReadFile(dir.path() + "/empty.FD"));
    EXPECT_EQ(empty.Kartes().Count(), 1);
    EXPECT_TRUE(empty.SystemVersion().isEmpty());
    EXPECT_TRUE(empty.Kartes().Item(1)->Ji_name.isEmpty());
    // An empty date line leaves the period open; a short or lettered one fails.
    TecrisFile open;
    EXPECT_TRUE(open.ReadFile(file("d.FD", tecrisLines({{14, "名"}, {30, ""}}, 20))));
    EXPECT_EQ(open.Kartes().Item(1)->Ji_name, "名");
    // Such a date, or a CORINS file chosen by mistake, makes it no TECRIS
    // file: the import tells it, the reader shows nothing.
    for (const char* date : {"200404", "2004AB01"}) {
        prompts->shown.clear();
        TecrisFile bad;
        EXPECT_FALSE(bad.ReadFile(file("d.FD", tecrisLines({{30, date}}, 30))));
        EXPECT_EQ(bad.LastRead(), RegistrationRead::NotOfItsKind);
        EXPECT_TRUE(prompts->shown.empty());
    }
    TecrisFile corinsFile;
    EXPECT_FALSE(corinsFile.ReadFile(file("c.FD", {"CORINS,KOJI,5.0.0", "", kojitest::corinsLine({{3, "工事"}})})));
    EXPECT_EQ(corinsFile.LastRead(), RegistrationRead::NotOfItsKind);
    EXPECT_TRUE(prompts->shown.empty());
    EXPECT_TRUE(empty.HoldsNothing());
    EXPECT_FALSE(open.HoldsNothing());
}

TEST_F(Registration, TecrisOrdererByProject)
{
    // The mirror of the CORINS rule. On a construction project the TECRIS code is turned into the
    // CORINS one, and its names come with it; a code without a counterpart is dropped. On a design
    // services project the code is kept as it stands, even T000, which is not known. The long code
    // begins with T9876543, the counterpart of 12345678 in the CORINS test.
    struct Case {
        const char* what;
        int indexC, indexD;
        QString line, hacode, o2, o4;
    } cases[] = {
        {"construction: converted", 6, 0, "T9876543210", "12345678", "関東農政局", "工事課"},
        {"construction: dropped", 6, 0, "T000", "", "", ""},
        {"design services: kept", 0, 4, "T000", "T000", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reopenAs(c.indexC, c.indexD);
        TecrisFile f;
        ASSERT_TRUE(f.ReadFile(file("o.FD", tecrisLines({{17, c.line}}, 17))));
        EXPECT_EQ(f.Kartes().Item(1)->Ji_hacode, c.hacode);
        EXPECT_EQ(f.Kartes().Item(1)->Ji_haorder2, c.o2);
        EXPECT_EQ(f.Kartes().Item(1)->Ji_haorder4, c.o4);
    }
}

TEST_F(Registration, CorinsOfferLooksUpCodes)
{
    CorinsFile f;
    ASSERT_TRUE(f.ReadFile(corins("CORINS,KOJI,5.0.0",
                                  {kojitest::corinsLine({{3, "工事"}, {22, "01"}, {24, "02"}, {26, "101"},
                                                         {27, "102"}, {28, "999"}, {31, "13101"}, {34, "中央区"},
                                                         {6, "12345678"}})})));
    // Both editions are offered the same values but for entry 19, the version, which is an empty
    // string for the older one. Work type codes become their names, and 999, which is unknown,
    // leaves entry 6 without a value. Code and address are joined by a blank even when one is
    // missing, hence the blank after 13101 and the one before 中央区.
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        const ImportOffer o = CorinsOffer(f, edition);
        EXPECT_EQ(o.systemName, "CORINS");
        EXPECT_EQ(o.data[1], "工事");
        EXPECT_EQ(o.data[2], "河川");
        EXPECT_EQ(o.data[3], "土木一式工事");
        EXPECT_EQ(o.data[4], "河川土工 掘削工");
        EXPECT_EQ(o.data[5], "孤立工法"); // work type unknown: no blank
        EXPECT_FALSE(o.data[6].has_value());
        EXPECT_EQ(o.data[9], "13101 ");
        EXPECT_EQ(o.data[10], " 中央区");
        EXPECT_EQ(o.data[14], "12345678");
        EXPECT_EQ(o.data[15], "関東農政局");
        EXPECT_EQ(o.data[19], edition == KojiEdition::Newer ? "5.0.0" : "");
    }
    // Without Corins.dat none of the code entries is offered.
    mdlOB1DB::CloseCodeDb(mdlOB1DB::CodeDb::Corins);
    QFile::remove(CodeDatabasePath(CodeDatabase::Corins));
    const ImportOffer without = CorinsOffer(f, KojiEdition::Newer);
    for (int e = 2; e <= 8; ++e)
        EXPECT_FALSE(without.data[size_t(e)].has_value()) << e;
}

TEST_F(Registration, TecrisOfferAndTargets)
{
    TecrisFile f;
    ASSERT_TRUE(f.ReadFile(file("K.FD", tecrisLines({{14, "業務"}, {35, "川A"}, {37, "川B"}, {32, "13101"}}))));
    const ImportOffer o = TecrisOffer(f);
    EXPECT_FALSE(o.corinsHeader);
    EXPECT_EQ(o.data[0], "川A,川B");
    EXPECT_EQ(o.data[9], "13101 東京都千代田区");
    // These entries are optional, and an optional without a value does not equal an empty QString.
    // So TECRIS offers an empty text here, unlike CORINS without Corins.dat, which offers no value
    // at all.
    for (int e : {2, 3, 4, 5, 6, 7, 8, 10, 13, 18, 19})
        EXPECT_EQ(o.data[size_t(e)], QString()) << e;

    // Where an entry goes depends on the edition and on the kind of file. Item numbers differ
    // between editions: the name is item 19 in the newer and 23 in the older. The row targets take
    // a second item for their second column, and -1 stands for no item. The version has a target
    // only in the newer edition and only with a CORINS header.
    struct Case {
        KojiEdition edition;
        int entry;
        bool corins;
        ImportTargetKind kind;
        KojiField field;
        int item, item2;
    } cases[] = {
        {KojiEdition::Newer, 0, true, ImportTargetKind::NewRoute, KojiField::Rosen, 32, -1},
        {KojiEdition::Older, 0, true, ImportTargetKind::Text, KojiField::Rosen, 22, -1},
        {KojiEdition::Newer, 1, false, ImportTargetKind::Text, KojiField::KojiName, 19, -1},
        {KojiEdition::Older, 1, false, ImportTargetKind::Text, KojiField::KojiName, 23, -1},
        {KojiEdition::Older, 5, true, ImportTargetKind::KosyuRow, KojiField::KosyuGrid, 26, 27},
        {KojiEdition::Newer, 10, true, ImportTargetKind::AddressRow, KojiField::AddrGrid, 25, 26},
        {KojiEdition::Newer, 11, true, ImportTargetKind::Date, KojiField::Begin, -1, -1},
        {KojiEdition::Newer, 13, true, ImportTargetKind::None, KojiField::None, -1, -1},
        {KojiEdition::Older, 17, true, ImportTargetKind::Text, KojiField::OrderS, 60, -1},
        {KojiEdition::Newer, 18, true, ImportTargetKind::Text, KojiField::CompName, 68, -1},
        {KojiEdition::Newer, 19, true, ImportTargetKind::Text, KojiField::CorinsVer, 20, -1},
        {KojiEdition::Newer, 19, false, ImportTargetKind::None, KojiField::None, -1, -1},
        {KojiEdition::Older, 19, true, ImportTargetKind::None, KojiField::None, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const ImportTarget t = ImportTargetOf(c.edition, c.entry, c.corins);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.field, c.field);
        EXPECT_EQ(t.item, c.item);
        EXPECT_EQ(t.item2, c.item2);
        // Every text target converts by an item the edition lists for that field.
        if (t.kind == ImportTargetKind::Text) {
            const KojiItem* item = FindKojiItem(c.edition, t.item);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->field, t.field);
        }
    }
    // The split is at the first blank only, and the blank stays with the rest, so later blanks are
    // untouched. A text without a blank gives false; CorinsOffer yields such a text, 孤立工法, when
    // the work type is unknown.
    QString head, rest;
    EXPECT_FALSE(SplitAtFirstBlank("孤立工法", head, rest));
    ASSERT_TRUE(SplitAtFirstBlank("河川土工 掘削 工", head, rest));
    EXPECT_EQ(head, "河川土工");
    EXPECT_EQ(rest, " 掘削 工");
}

} // namespace
