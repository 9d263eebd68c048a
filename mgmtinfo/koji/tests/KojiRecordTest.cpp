// The construction-information record: boundary texts, station widths, and
// what a save writes to the project database and what a load reads back.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "KojiTestSupport.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "koji/KojiRecord.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

// Degrees are padded to three digits, minutes and seconds to two, and the minus sign stands before
// the padding: -5, 3 and an empty field give -, 005, 03 and 00. An empty field counts as zeros
// once another one is filled, but three empty fields give an empty text. Four-digit degrees are
// not cut, so 9999 makes the text eight digits long.
TEST(KojiBoundary, TextFromFields)
{
    struct Case {
        Boundary fields;
        const char* text;
    } cases[] = {
        {{"", "", ""}, ""},
        {{"-5", "3", ""}, "-0050300"},
        {{"135", "", ""}, "1350000"},
        {{"9999", "99", "99"}, "99999999"},
        {{"35", "7", "9"}, "0350709"},
        {{"-135", "30", "15"}, "-1353015"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KyokaiText(c.fields), QString::fromUtf8(c.text)) << c.text;
}

// The text is cut from the left into three, two and the remaining digits, with a minus sign kept
// on the degrees, so 135301 gives 135, 30 and 1. Seven nines are a case of their own: by position
// they would be 999, 99 and 99, yet they load as 9999, 99 and 99, the same as eight nines.
TEST(KojiBoundary, FieldsFromText)
{
    struct Case {
        const char* text;
        Boundary fields;
    } cases[] = {
        {"-1353015", {"-135", "30", "15"}},
        {"1353015", {"135", "30", "15"}},
        {"135301", {"135", "30", "1"}},
        {"99999999", {"9999", "99", "99"}},
        {"9999999", {"9999", "99", "99"}},
        {"13", {"13", "", ""}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitKyokaiText(QString::fromUtf8(c.text)), c.fields) << c.text;
    // Both ways: what is saved loads back into the same fields.
    for (const Boundary& b : {Boundary{"-135", "30", "15"}, Boundary{"9999", "99", "99"}})
        EXPECT_EQ(SplitKyokaiText(KyokaiText(b)), b);
}

TEST(KojiBoundary, RangeCheckNamesEachFieldAbove)
{
    // Values on the limit pass, here 60 minutes and -180 degrees. So do 99 seconds beside ordinary
    // degrees, the value 9999/99/99, empty fields and text that is no number. An empty result
    // means there is nothing to ask the user.
    Boundary ok[bsCount] = {{"135", "60", "0"}, {"-180", "30", "99"}, {"9999", "99", "99"}, {"", "x", ""}};
    EXPECT_TRUE(CheckKyokaiRange(ok).isEmpty());
    // The array runs west, east, north, south, and the message lists its lines in that order.
    // South holds -90, exactly on its limit, and so gets no line. Two fields of one boundary, as
    // for north, get a line each.
    Boundary bad[bsCount] = {{"181", "", ""}, {"", "61", ""}, {"91", "", "61"}, {"-90", "", ""}};
    EXPECT_EQ(CheckKyokaiRange(bad), QStringLiteral("・西経(度)が 180 度を超えています。\r\n"
                                                    "・東経(分)が 60 分を超えています。\r\n"
                                                    "・北緯(度)が 90 度を超えています。\r\n"
                                                    "・北緯(秒)が 60 秒を超えています。\r\n"
                                                    "\r\nこのまま保存してよろしいですか?\r\n"));
}

// The kilometre width is four digits for rule type 1 and three for 0, so 12 becomes 0012 or 012. A
// longer value such as 1234 stays whole at width three, and an empty value stays empty instead of
// turning into zeros.
TEST(KojiStations, PadOnlyNeverCut)
{
    struct Case {
        const char* value;
        int ruleTypeKoji;
        const char* stored;
    } cases[] = {
        {"12", 1, "0012"}, {"12", 0, "012"}, {"1234", 0, "1234"}, {"7", 1, "0007"}, {"", 1, ""}, {"123", 0, "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadDigits(QString::fromUtf8(c.value), KmDigitsOf(c.ruleTypeKoji)), QString::fromUtf8(c.stored))
            << c.value << " " << c.ruleTypeKoji;
}

// Three ways of writing the same day are all saved as 20040630. A text that gives no date, such as
// 20041340 with its month 13, leaves the date invalid and is saved again exactly as it was read,
// so a save does not lose it.
TEST(KojiDates, StoredFormsAndUnreadable)
{
    struct Case {
        const char* stored;
        QDate date;
        const char* saved;
    } cases[] = {
        {"20040630", QDate(2004, 6, 30), "20040630"},
        {"2004/06/30", QDate(2004, 6, 30), "20040630"},
        {"2004-06-30", QDate(2004, 6, 30), "20040630"},
        {"20041340", {}, "20041340"},
        {"平成16年", {}, "平成16年"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        const KojiDate d = ParseKojiDate(QString::fromUtf8(c.stored));
        EXPECT_EQ(d.date, c.date) << c.stored;
        EXPECT_EQ(KojiDateText(d), QString::fromUtf8(c.saved)) << c.stored;
    }
}

// Both kinds of line break split the text. A break at the end adds no row, and an empty text gives
// no rows at all instead of one empty row.
TEST(KojiReserve, EmptyLinesSkippedRestKept)
{
    EXPECT_EQ(ReserveLines("a\r\n\r\nb"), (QStringList{"a", "b"}));
    EXPECT_EQ(ReserveLines("a\r\n"), QStringList{"a"});
    EXPECT_EQ(ReserveLines("\r\nA"), QStringList{"A"});
    EXPECT_EQ(ReserveLines("A\nB\n"), (QStringList{"A", "B"}));
    EXPECT_TRUE(ReserveLines("").isEmpty());
}

// Each test works on the index.dt of a new project in its own temporary folder. The scripted
// prompt service records the messages in shown, so a test can check that a failure was reported
// once or that nothing was shown.
struct KojiSave : ::testing::Test {
    QTemporaryDir dir;
    QString file;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    sql::Database db;

    void SetUp() override
    {
        SetPromptService(prompts);
        file = kojitest::makeProject(dir.path(), 6) + "/index.dt";
        db.open(file);
    }
    // Takes the scripted service out again, so that it does not stay set after the test.
    void TearDown() override { SetPromptService(nullptr); }

    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    QString text(const QString& sql) { return db.scalar(sql).toString(); }

    // Mixes full, half-filled and blank rows on purpose, so that the numbering after a save shows
    // which were skipped. The two routes have different numbers of child rows, which makes
    // identifiers that run on across routes differ from those that restart.
    static KojiRecord newerRecord()
    {
        KojiRecord r;
        r.values = {{"KojiNendo", "2024"}, {"KojiName", "O'Brien橋梁工事"}, {"CompName", "山田建設"},
                    {"CorinsVersion", "6.0"}, {"Land", "01"}};
        r.KojiBegin = {{}, QDate(2024, 4, 1)};
        r.KojiEnd = {{}, QDate(2025, 3, 31)};
        r.place[bsWest] = {"-5", "3", ""};
        // Two of the four rows are to survive: a method without a work type counts as filled, and
        // a row of spaces counts as blank.
        r.Kosyu = {{"", ""}, {"", "鋼橋"}, {"  ", " "}, {"舗装工", "アスファルト"}};
        r.Addr = {{"13101", "千代田区"}, {"", ""}};
        r.Reserve = {"a", "", "b"};
        RosenInfo one;
        one.Rosen = "国道1号";
        one.RoadDivision = "1";
        one.KasenCode = {"", "8603040001"};
        one.LRCode = {"1"};
        one.Sokuten = {{"12", "5", "40", ""}, {"", "", "", ""}};
        one.Kyorihyo = {{"7", "100", "8", "0"}};
        RosenInfo two;
        two.Rosen = "県道2号";
        two.KasenCode = {"8603040002", "8603040003"};
        two.Kyorihyo = {{"1", "", "", ""}, {"2", "", "", ""}, {"3", "", "", ""}};
        r.Routes = {one, two};
        return r;
    }
};

TEST_F(KojiSave, NewerRecordRoundTrip)
{
    ASSERT_TRUE(SaveKojiInfo(&db, KojiEdition::Newer, newerRecord(), 3));
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI"), 1);
    EXPECT_EQ(text("SELECT KojiName FROM tKOJI"), "O'Brien橋梁工事");
    EXPECT_EQ(text("SELECT KojiBegin FROM tKOJI"), "20240401");
    EXPECT_EQ(text("SELECT PlaceDW FROM tKOJI"), "-0050300");
    // tKOJI carries route 1 and its first ranges at their widths.
    EXPECT_EQ(text("SELECT KojiRosen FROM tKOJI"), "国道1号");
    // The width 3 handed to the save applies to PlaceMSn, where 7 becomes 007. PlacePSn is padded
    // to four digits all the same, 12 to 0012.
    EXPECT_EQ(text("SELECT PlacePSn || '/' || PlacePSm || '/' || PlaceMSn FROM tKOJI"), "0012/005/007");
    // Blank rows skipped without using a number.
    EXPECT_EQ(text("SELECT group_concat(id || ':' || Kosyu || ':' || Koho, ',') FROM tKOJI_KOSYU"),
              "1::鋼橋,2:舗装工:アスファルト");
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI_ADDR"), 1);
    // The inner query sorts first, because group_concat by itself promises no order.
    EXPECT_EQ(text("SELECT group_concat(Reserve, ',') FROM (SELECT Reserve FROM tKOJI_RESERVE ORDER BY vno)"), "a,b");
    // Child identifiers count across routes; vno restarts per route.
    EXPECT_EQ(text("SELECT group_concat(KasenCodeID || '/' || RosenID || '/' || vno, ',') FROM "
                   "(SELECT * FROM tKOJI_ROSENINFO_KASENCODE ORDER BY KasenCodeID)"),
              "1/1/1,2/2/1,3/2/2");
    EXPECT_EQ(text("SELECT group_concat(PlaceMID || '/' || RosenID || '/' || vno, ',') FROM "
                   "(SELECT * FROM tKOJI_ROSENINFO_KYORIHYO ORDER BY PlaceMID)"),
              "1/1/1,2/2/1,3/2/2,4/2/3");
    EXPECT_EQ(text("SELECT LRCode FROM tKOJI_ROSENINFO_LRCODE"), "01");
    // The second station range is empty in all four fields and is not stored.
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI_ROSENINFO_SOKUTEN"), 1);

    // The day passed in serves as a default for a project without a row. It lies far from the
    // saved dates, so it would be noticed if it replaced one.
    const KojiLoadResult loaded = LoadKojiInfo(&db, KojiEdition::Newer, QDate(2030, 1, 1));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.record.value("KojiName"), "O'Brien橋梁工事");
    EXPECT_EQ(loaded.record.KojiEnd.date, QDate(2025, 3, 31));
    // The fields come back at full width, not as typed: -5, 3 and empty were stored as -0050300
    // and are split from that.
    EXPECT_EQ(loaded.record.place[bsWest], (Boundary{"-005", "03", "00"}));
    ASSERT_EQ(loaded.record.Routes.size(), 2);
    EXPECT_EQ(loaded.record.Routes[1].Kyorihyo.size(), 3);
    EXPECT_EQ(loaded.record.Routes[1].KasenCode, (QStringList{"8603040002", "8603040003"}));
    EXPECT_EQ(loaded.record.Reserve, (QStringList{"a", "b"}));
    EXPECT_TRUE(prompts->shown.empty());
}

// A project saved before kept a run's further names with an empty code cell,
// as the grid showed them: they load under the code of the coded row above.
// Saved again, every row holds its own code, and a name the user leaves
// without a code then loads without one, never under the code above it.
TEST_F(KojiSave, AddressRowsHoldTheirOwnCodeAndRunsSavedBeforeReadAsShown)
{
    db.exec("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '', '静岡県', 1), (2, '13101', '千代田区', 2), "
            "(3, '', '丸の内', 3), (4, ' ', '大手町', 4), (5, '13102', '', 5), (6, '', '', 6), (7, '', '銀座', 7)");
    KojiLoadResult loaded = LoadKojiInfo(&db, KojiEdition::Newer, QDate(2030, 1, 1));
    ASSERT_TRUE(loaded.ok);
    // The first row has no code above it and stays without one. Rows 3 and 4 take 13101, a space
    // counting as empty. Row 6 is blank and stays blank, but it does not end the run: row 7 still
    // takes 13102 from row 5.
    const QVector<TextPair> asShown = {{"", "静岡県"},    {"13101", "千代田区"}, {"13101", "丸の内"}, {"13101", "大手町"},
                                       {"13102", ""},     {"", ""},              {"13102", "銀座"}};
    EXPECT_EQ(loaded.record.Addr, asShown);

    KojiRecord r = newerRecord();
    // 中央区 without a code stands right below a coded row, the very place where the load above
    // filled in the code.
    r.Addr = {{"13101", "千代田区"}, {"", "中央区"}, {"13102", "中央区"}, {"13102", "中央区銀座"}};
    ASSERT_TRUE(SaveKojiInfo(&db, KojiEdition::Newer, r, 3));
    EXPECT_EQ(text("SELECT group_concat(AddrCode || '|' || Addr, ',') FROM (SELECT * FROM tKOJI_ADDR ORDER BY vno)"),
              "13101|千代田区,|中央区,13102|中央区,13102|中央区銀座");
    // The save leaves this option row behind. With it in place, the load that follows keeps the
    // empty code empty.
    EXPECT_EQ(db.scalar("SELECT hex(DataSource) FROM tSYSOPTION WHERE DataType = 4").toString(), "0100000000000000");
    loaded = LoadKojiInfo(&db, KojiEdition::Older, QDate(2030, 1, 1));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.record.Addr, r.Addr);
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(KojiSave, NoRowLoadsTodayAndSaveAddsIt)
{
    // A missing tKOJI row is no failure: ok is true, hasRow is false, and the year and dates come
    // from the day passed in.
    const KojiLoadResult loaded = LoadKojiInfo(&db, KojiEdition::Newer, QDate(2026, 12, 17));
    ASSERT_TRUE(loaded.ok);
    EXPECT_FALSE(loaded.record.hasRow);
    EXPECT_EQ(loaded.record.value("KojiNendo"), "2026");
    EXPECT_EQ(loaded.record.KojiBegin.date, QDate(2026, 12, 17));
    ASSERT_TRUE(SaveKojiInfo(&db, KojiEdition::Newer, loaded.record, 3));
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI"), 1);
    EXPECT_EQ(text("SELECT KojiEnd FROM tKOJI"), "20261217");
    // Without routes tKOJI's route columns are empty and the route tables emptied.
    EXPECT_EQ(text("SELECT KojiRosen || PlacePSn || PlaceMEm FROM tKOJI"), "");
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI_ROSENINFO"), 0);
}

TEST_F(KojiSave, UnreadableDateKeptAndOnlyFirstRowEdited)
{
    // The first row has one date that cannot be read and one in the form with slashes. After the
    // save the first is unchanged and the second has become 20040630.
    db.exec("INSERT INTO tKOJI (ID, KojiName, KojiBegin, KojiEnd) VALUES (1, 'first', '平成16年4月', '2004/06/30')");
    db.exec("INSERT INTO tKOJI (ID, KojiName) VALUES (2, 'second')");
    KojiLoadResult loaded = LoadKojiInfo(&db, KojiEdition::Older, QDate(2026, 1, 1));
    ASSERT_TRUE(loaded.ok);
    EXPECT_FALSE(loaded.record.KojiBegin.date.isValid());
    loaded.record.values["KojiName"] = "edited";
    ASSERT_TRUE(SaveKojiInfo(&db, KojiEdition::Older, loaded.record, 3));
    EXPECT_EQ(text("SELECT KojiBegin || '|' || KojiEnd FROM tKOJI WHERE ID = 1"), "平成16年4月|20040630");
    // The load takes the first row and the save writes back to that row alone, so the second keeps
    // its name.
    EXPECT_EQ(text("SELECT group_concat(KojiName, ',') FROM tKOJI"), "edited,second");
}

TEST_F(KojiSave, OlderMirrorCreatesRouteOneAndKeepsWidths)
{
    // The older edition keeps its route and stations as plain values, with no entry in Routes. The
    // save still writes them to the route tables, as route 1.
    KojiRecord r;
    r.values = {{"KojiRosen", "東名高速"}, {"PlacePSn", "3"}, {"PlaceMSn", "12"}, {"PlaceMEn", "1234"}};
    // Four digits this time, so 12 becomes 0012, while 1234 already fills the width.
    ASSERT_TRUE(SaveKojiInfo(&db, KojiEdition::Older, r, KmDigitsOf(1)));
    EXPECT_EQ(text("SELECT PlacePSn || '/' || PlaceMSn || '/' || PlaceMEn FROM tKOJI"), "0003/0012/1234");
    EXPECT_EQ(text("SELECT id || '/' || vno || '/' || Rosen FROM tKOJI_ROSENINFO"), "1/1/東名高速");
    EXPECT_EQ(text("SELECT RosenID || '/' || PlacePSn FROM tKOJI_ROSENINFO_SOKUTEN"), "1/0003");
    EXPECT_EQ(text("SELECT RosenID || '/' || PlaceMSn FROM tKOJI_ROSENINFO_KYORIHYO"), "1/0012");
    // A second save edits the same mirror rows.
    r.values["KojiRosen"] = "新東名";
    r.values["PlaceMSn"] = "12";
    // Now three digits: the same 12 is stored as 012, in the row the first save made and not in a
    // second one.
    ASSERT_TRUE(SaveKojiInfo(&db, KojiEdition::Older, r, KmDigitsOf(0)));
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI_ROSENINFO"), 1);
    EXPECT_EQ(text("SELECT Rosen FROM tKOJI_ROSENINFO"), "新東名");
    EXPECT_EQ(text("SELECT PlaceMSn FROM tKOJI_ROSENINFO_KYORIHYO"), "012");
}

TEST_F(KojiSave, FailureRollsBackEveryTable)
{
    ASSERT_TRUE(SaveKojiInfo(&db, KojiEdition::Newer, newerRecord(), 3));
    // Without this table the save fails at the addresses. The changed record differs from the
    // stored one in the name, the work types and the routes, so a table that was not rolled back
    // would show.
    db.exec("DROP TABLE tKOJI_ADDR");
    KojiRecord changed = newerRecord();
    changed.values["KojiName"] = "changed";
    changed.Kosyu = {{"x", "y"}};
    changed.Routes.clear();
    EXPECT_FALSE(SaveKojiInfo(&db, KojiEdition::Newer, changed, 3));
    EXPECT_EQ(text("SELECT KojiName FROM tKOJI"), "O'Brien橋梁工事");
    // The two rows of the first save; the changed record has only one.
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI_KOSYU"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM tKOJI_ROSENINFO"), 2);
    // A transaction left open would get in the way of the next save on this connection.
    EXPECT_FALSE(db.inTransaction());
    ASSERT_EQ(prompts->shown.size(), 1u);
    // The user gets one message, without the database's own error text.
    EXPECT_FALSE(prompts->shown[0].text.contains("no such table"));
}

TEST_F(KojiSave, ReadOnlyDatabaseShowsTheErrorTable)
{
    // The project file has to exist already, so it is closed and opened again for reading only.
    db.close();
    db.open(file, sql::Database::Mode::ReadOnly);
    EXPECT_FALSE(SaveKojiInfo(&db, KojiEdition::Newer, newerRecord(), 3));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, ErrorText(3027, "データベースが読み取り専用のため、更新できません。"));
    // Without a database the save reports failure.
    EXPECT_FALSE(SaveKojiInfo(nullptr, KojiEdition::Newer, newerRecord(), 3));
}

TEST_F(KojiSave, LoadFailureHalfWayIsReported)
{
    db.exec("INSERT INTO tKOJI (ID, KojiName) VALUES (1, 'kept')");
    // tKOJI can still be read and the reserve cannot, so the load stops part of the way. The
    // record keeps what was read by then, and a caller must check ok before using it as complete.
    db.exec("DROP TABLE tKOJI_RESERVE");
    const KojiLoadResult loaded = LoadKojiInfo(&db, KojiEdition::Older, QDate(2026, 1, 1));
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.record.value("KojiName"), "kept");
    EXPECT_EQ(prompts->shown.size(), 1u);
    // Unlike the save, a load without a database counts as successful.
    EXPECT_TRUE(LoadKojiInfo(nullptr, KojiEdition::Older, QDate(2026, 1, 1)).ok);
}

} // namespace
