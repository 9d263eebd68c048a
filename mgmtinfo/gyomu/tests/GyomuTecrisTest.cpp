// TECRIS and CORINS files taken into a design-services record: the rows the
// confirmation dialog is offered, and where the ticked ones go in each
// edition.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "GyomuImportSupport.h"
#include "PromptService.h"
#include "gyomu/GyomuTecris.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

// Follows values from a TECRIS or CORINS file into a GyomuRecord without opening the dialog. A
// test writes a file, reads it with TecrisFile or CorinsFile and turns it into a GyomuImport,
// whose offer holds one entry per dialog row. ticksOf stands in for the user's ticks, and
// ApplyGyomuImport sends the ticked texts through a converter to a GyomuRecordImportTarget, which
// writes to the record it was given. The converter is this function, which changes nothing, or the
// next one, which marks the text.
QString identity(const QString& text, int)
{
    return text;
}

// The mark shows the number a field was converted under: E-1 with 11 becomes E-1#11. A text that
// skips the converter has no mark.
QString tagged(const QString& text, int dataId)
{
    return QStringLiteral("%1#%2").arg(text).arg(dataId);
}

// Keys are line numbers counted from 1. A number without a value becomes an empty line, so later
// values keep their position: {{54, "9"}} gives 53 empty lines and then 9.
QStringList tecrisLines(const QMap<int, QString>& values, int count = 54)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << values.value(n);
    return lines;
}

// Every row the dialog ticks by itself (a value that is not blank), less the
// ones the user unticked.
QVector<TickedRow> ticksOf(const GyomuImport& import, const QList<int>& untick = {})
{
    QVector<TickedRow> out;
    for (int row = 0; row < import.offer.data.size(); ++row) {
        const auto& d = import.offer.data.at(row);
        // An entry without a value and one with blank text are both passed over. The tick carries
        // its own copy of the text.
        if (d && !d->trimmed().isEmpty() && !untick.contains(row))
            out.append({row, *d});
    }
    return out;
}

struct GyomuRegistration : ::testing::Test {
    kojitest::TempInstallation install;
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    // Borrowed from the data layer, which TearDown releases; the fixture must not delete it.
    sql::Database* tecris = nullptr;

    void SetUp() override
    {
        SetPromptService(prompts);
        ASSERT_TRUE(gyomutest::openDesignProject(dir.path()));
        mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::Tecris, true);
        tecris = mdlOB1DB::CodeDbHandle(mdlOB1DB::CodeDb::Tecris);
        ASSERT_NE(tecris, nullptr);
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the data layer lets go of the
        // project before its temporary directory is removed.
        mdlOB1DB::ReleaseDataLayer();
        SetPromptService(nullptr);
    }
    QString file(const QString& name, const QStringList& lines)
    {
        const QString path = dir.path() + "/" + name;
        kojitest::writeCp932(path, lines);
        return path;
    }
    // A whole KEIYAKU file: every row has a value; keyword K99 is unknown.
    GyomuImport fullTecris(GyomuEdition edition)
    {
        TecrisFile f;
        EXPECT_TRUE(f.ReadFile(file("KEIYAKU.FD",
                                    tecrisLines({{8, "E-1"}, {10, "0410"}, {14, "測量業務"}, {15, "D1"},
                                                 {17, "20001"}, {18, "事務所"}, {30, "20040401"}, {31, "20050331"},
                                                 {32, "13101"}, {34, "12345"}, {35, "川A"}, {36, "12999"},
                                                 {37, "川B"}, {42, "0110011"}, {43, "0110012"}, {44, "0210103"},
                                                 {45, "K01"}, {46, "K99"}, {50, "概要"}, {54, "2"}}))));
        return GyomuTecrisImport(f, edition, tecris);
    }
    GyomuImport corins()
    {
        CorinsFile f;
        EXPECT_TRUE(f.ReadFile(file("G.CFD", {"CORINS,GYOMU,6.0", "",
                                              kojitest::corinsLine({{3, "河川業務"}, {4, "多摩川"}, {6, "12345678"},
                                                                    {31, "13101"}, {32, "千代田区"},
                                                                    {58, "20040401"}, {59, "20050331"}})})));
        return GyomuCorinsImport(f);
    }
};

} // namespace

TEST_F(GyomuRegistration, RowsOfferedByEachReader)
{
    ASSERT_EQ(GyomuImportRows().captions.size(), kGyomuImportRowCount);
    EXPECT_FALSE(GyomuImportRows().header);

    const GyomuImport t = fullTecris(GyomuEdition::Newer);
    // Some rows show looked-up names instead of the file's codes: 13101 gives 東京都千代田区, K01 gives
    // 護岸 and main contents 2 gives 設計.
    const char* const expected[kGyomuImportRowCount] = {
        "E-1", "D1", "測量業務", "2004/04/01", "2005/03/31", "東京都千代田区", "川A", "川B", "20001", "事務所", "設計",
        "0110011", "0110012", "0210103", "護岸", "", "", "", "", "概要", "4.1.0"};
    // The entries are optionals, and one without a value would not equal even an empty string.
    // Rows 15 to 18 therefore hold empty text, row 15 because K99 is unknown.
    for (int row = 0; row < kGyomuImportRowCount; ++row)
        EXPECT_EQ(t.offer.data.at(row), QString::fromUtf8(expected[row])) << row;
    // The area and route codes have no row of their own; they travel beside the offer and are
    // applied with their names.
    EXPECT_EQ(t.areaCode, "13101");
    EXPECT_EQ(t.routeCode[0], "12345");
    EXPECT_EQ(t.routeCode[1], "12999");
    // The older form has no version field.
    EXPECT_EQ(fullTecris(GyomuEdition::Older).offer.data.at(20), QString());

    // CORINS fills six rows, and rows.value gives an empty string for the others. The area name is
    // the file's own, without the prefecture that the TECRIS lookup adds, and orderer 12345678 is
    // exchanged for its TECRIS code.
    const GyomuImport c = corins();
    for (int row = 0; row < kGyomuImportRowCount; ++row) {
        const QMap<int, QString> rows{{2, "河川業務"}, {3, "2004/04/01"}, {4, "2005/03/31"},
                                      {5, "千代田区"}, {6, "多摩川"}, {8, "T9876543"}};
        // The orderer is the first 8 characters of its TECRIS code.
        EXPECT_EQ(c.offer.data.at(row), rows.value(row)) << row;
    }
    EXPECT_EQ(c.areaCode, "13101");
}

// Control characters and DEL of a file's values are taken out before the
// dialog offers them, the codes with them too, and noted by row: a name
// made only of them is offered as having no data.
TEST_F(GyomuRegistration, RefusedCharactersAreTakenOutAndNoted)
{
    TecrisFile f;
    ASSERT_TRUE(f.ReadFile(file("KANRYO.FD", tecrisLines({{14, "\u0001\u007F"}, {18, "事務\u0003所"}, {32, "131\u001F01"},
                                                          {34, "12\u007F345"}, {35, "川A"}}))));
    const GyomuImport t = GyomuTecrisImport(f, GyomuEdition::Newer, tecris);
    EXPECT_EQ(t.offer.data.at(2), QString());
    EXPECT_EQ(t.offer.data.at(9), "事務所");
    EXPECT_EQ(t.areaCode, "13101");
    EXPECT_EQ(t.routeCode[0], "12345");
    EXPECT_EQ(t.offer.taken.notice("TECRIS ファイルの値"),
              "TECRIS ファイルの値から使用できない文字を削除しました。\r\n"
              "業務名称: 制御文字 (U+0001)、制御文字 (U+007F)\r\n"
              "業務対象地域名称: 制御文字 (U+001F)\r\n"
              "発注者機関事務所名: 制御文字 (U+0003)\r\n"
              "対象水系路線名 1: 制御文字 (U+007F)");
}

TEST_F(GyomuRegistration, MainContentsOnlyWhenTheCodeTableNamesThem)
{
    // A file without values: every row empty but the main contents, which are
    // not written at all (enabled, unticked, empty).
    TecrisFile empty;
    ASSERT_TRUE(empty.ReadFile(file("HENKO.FD", tecrisLines({}))));
    const GyomuImport none = GyomuTecrisImport(empty, GyomuEdition::Newer, tecris);
    for (int row = 0; row < kGyomuImportRowCount; ++row) {
        if (row != 10) {
            EXPECT_EQ(none.offer.data.at(row), QString()) << row;
        }
    }
    EXPECT_FALSE(none.offer.data.at(10).has_value());

    // Code 9 is not in the table, so it counts as missing and is not offered as a bare number.
    TecrisFile unknown;
    ASSERT_TRUE(unknown.ReadFile(file("KANRYO.FD", tecrisLines({{54, "9"}}))));
    EXPECT_FALSE(GyomuTecrisImport(unknown, GyomuEdition::Newer, tecris).offer.data.at(10).has_value());
    TecrisFile known;
    ASSERT_TRUE(known.ReadFile(file("KANRYO.FD", tecrisLines({{54, "1"}}))));
    EXPECT_EQ(GyomuTecrisImport(known, GyomuEdition::Newer, tecris).offer.data.at(10), "調査");
    // Without the code database even the known code 1 gets no name, and so no value.
    EXPECT_FALSE(GyomuTecrisImport(known, GyomuEdition::Newer, nullptr).offer.data.at(10).has_value());
}

TEST_F(GyomuRegistration, TickedRowsReachTheirFieldsThroughTheirRules)
{
    struct Case {
        GyomuEdition edition;
        QMap<QString, QString> values;
        QString address, route1, route2, field, keyword;
    };
    // Each edition converts the same field under its own number: GyomuNo under 11 or 14, OrderCode
    // under 53 or 48. TecrisVersion has no mark because it does not pass through the converter.
    const Case cases[] = {
        {GyomuEdition::Newer,
         {{"GyomuNo", "E-1#11"}, {"GyomuCode", "D1#12"}, {"GyomuName", "測量業務#13"}, {"OrderCode", "20001#53"},
          {"OrderName", "事務所#54"}, {"GyomuGaiyo", "概要#62"}, {"TecrisVersion", "4.1.0"}},
         "13101#20|東京都千代田区#21", "12345#20|川A#21", "12999#20|川B#21", "0110011#12", "護岸#61"},
        {GyomuEdition::Older,
         {{"GyomuNo", "E-1#14"}, {"GyomuCode", "D1#15"}, {"GyomuName", "測量業務#16"}, {"OrderCode", "20001#48"},
          {"OrderName", "事務所#49"}, {"GyomuGaiyo", "概要#57"}},
         "13101#19|東京都千代田区#20", "12345#19|川A#20", "12999#19|川B#20", "0110011#15", "護岸#56"},
    };
    for (const Case& c : cases) {
        const GyomuImport import = fullTecris(c.edition);
        GyomuRecord record;
        // The list is searched for the converted name: 設計#62 is its second entry and 設計#57 its
        // third. Places count from 1, hence the 2 and 3 expected below.
        GyomuRecordImportTarget target(record, c.edition, {"調査", "設計#62", "設計#57"});
        ApplyGyomuImport(import, c.edition, ticksOf(import), tagged, target);
        // Comparing the whole map also catches a field that should not have been written.
        EXPECT_EQ(record.values, c.values);
        EXPECT_EQ(record.GyomuBegin.date, QDate(2004, 4, 1));
        EXPECT_EQ(record.GyomuEnd.date, QDate(2005, 3, 31));
        // The main contents by their converted name's place in the list.
        EXPECT_EQ(record.GyomuNaiyo, c.edition == GyomuEdition::Newer ? "2" : "3");
        ASSERT_EQ(record.Addr.size(), 1);
        EXPECT_EQ(record.Addr.at(0).first + "|" + record.Addr.at(0).second, c.address);
        ASSERT_EQ(record.Routes.size(), 2);
        EXPECT_EQ(record.Routes.at(0).RosenCode + "|" + record.Routes.at(0).Rosen, c.route1);
        EXPECT_EQ(record.Routes.at(1).RosenCode + "|" + record.Routes.at(1).Rosen, c.route2);
        ASSERT_EQ(record.BunyaCode.size(), 3);
        EXPECT_EQ(record.BunyaCode.at(0), c.field);
        EXPECT_EQ(record.Keyword, QStringList{c.keyword});
    }
}

TEST_F(GyomuRegistration, TheSameFileTwiceAndUntickedRows)
{
    GyomuRecord record;
    record.values.insert("GyomuName", "手入力");
    // The import fills empty entries before it would lengthen a list: 護岸 takes the first of the
    // five and four stay empty.
    record.BunyaCode = QStringList(3);
    record.Keyword = QStringList(5);
    GyomuRecordImportTarget target(record, GyomuEdition::Newer);
    const GyomuImport import = fullTecris(GyomuEdition::Newer);
    ApplyGyomuImport(import, GyomuEdition::Newer, ticksOf(import, {2}), identity, target);
    EXPECT_EQ(record.values.value("GyomuName"), "手入力"); // unticked: kept
    ApplyGyomuImport(import, GyomuEdition::Newer, ticksOf(import, {2}), identity, target);
    // The address again with its own code, the routes again, the codes and
    // keywords once.
    EXPECT_EQ(record.Addr, (QVector<TextPair>{{"13101", "東京都千代田区"}, {"13101", "東京都千代田区"}}));
    ASSERT_EQ(record.Routes.size(), 4);
    // A new route takes the next ID and starts with one empty element in its lists, the shape a
    // newer load gives a route without list rows.
    EXPECT_EQ(record.Routes.at(3).ID, 4);
    EXPECT_EQ(record.Routes.at(3).KasenCode, QStringList{QString()});
    EXPECT_EQ(record.Routes.at(3).Sokuten.size(), 1);
    EXPECT_EQ(record.BunyaCode, (QStringList{"0110011", "0110012", "0210103"}));
    EXPECT_EQ(record.Keyword, (QStringList{"護岸", "", "", "", ""}));

    // The older form: its route list skips a listed pair; two field codes set
    // leave room for the first new one only.
    GyomuRecord older;
    older.BunyaCode = QStringList{"0999991", "0999992", ""};
    GyomuRecordImportTarget olderTarget(older, GyomuEdition::Older);
    const GyomuImport olderImport = fullTecris(GyomuEdition::Older);
    // The first pass puts 0110011 into the one free entry and finds no room for 0110012 and
    // 0210103. The second finds no free entry and both routes already listed.
    ApplyGyomuImport(olderImport, GyomuEdition::Older, ticksOf(olderImport), identity, olderTarget);
    ApplyGyomuImport(olderImport, GyomuEdition::Older, ticksOf(olderImport), identity, olderTarget);
    EXPECT_EQ(older.BunyaCode, (QStringList{"0999991", "0999992", "0110011"}));
    ASSERT_EQ(older.Routes.size(), 2);
    EXPECT_EQ(older.Routes.at(1).Rosen, "川B");
    // The older import offers row 20 as empty text, so it is not ticked and no version arrives.
    EXPECT_TRUE(older.values.value("TecrisVersion").isEmpty());
}

TEST_F(GyomuRegistration, CorinsAppliesItsSixRowsOnly)
{
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        GyomuImport import = corins();
        // A value in a row CORINS does not fill is not taken even if ticked.
        import.offer.data[0] = QStringLiteral("入り込み");
        GyomuRecord record;
        GyomuRecordImportTarget target(record, edition);
        // ticksOf does tick row 0 now that it has text, so it is ApplyGyomuImport that has to
        // leave it out for a CORINS import.
        ApplyGyomuImport(import, edition, ticksOf(import), identity, target);
        EXPECT_EQ(record.values, (QMap<QString, QString>{{"GyomuName", "河川業務"}, {"OrderCode", "T9876543"}}));
        EXPECT_EQ(record.Addr, (QVector<TextPair>{{"13101", "千代田区"}}));
        ASSERT_EQ(record.Routes.size(), 1);
        EXPECT_EQ(record.Routes.at(0).RosenCode, QString());
        EXPECT_EQ(record.Routes.at(0).Rosen, "多摩川");
        EXPECT_EQ(record.GyomuBegin.date, QDate(2004, 4, 1));
    }
    // A date the platform cannot read leaves the date as it was.
    GyomuRecord record;
    record.GyomuBegin = {"20000101", QDate(2000, 1, 1)};
    GyomuRecordImportTarget target(record, GyomuEdition::Newer);
    // The text in the tick is what counts, not the offered 2004/04/01. Month 13 gives no valid
    // date, so the earlier one stays.
    ApplyGyomuImport(corins(), GyomuEdition::Newer, {{3, "2004/13/01"}}, identity, target);
    EXPECT_EQ(record.GyomuBegin.date, QDate(2000, 1, 1));
}
