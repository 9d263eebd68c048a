// The design-services record: what a save writes to design.dt in each edition
// and what a load reads back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PromptService.h"
#include "RuntimeErrors.h"
#include "gyomu/GyomuRecord.h"
#include "mdlAppCommon.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

// Checks that a design-services record survives the trip through SQLite in both editions, and that
// a save or load that cannot finish reports it. Each test works on its own writable copy of the
// index.tpl database with tGYOMU emptied. It saves a GyomuRecord or inserts rows by SQL, then
// compares the raw columns through the count, text and rows helpers or loads the record back.
// Messages land in the scripted prompt service, which is installed before the database is used.
struct GyomuSave : ::testing::Test {
    QTemporaryDir dir;
    QString file;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    // Declared after dir, so the connection goes away before the directory holding its file is
    // removed.
    sql::Database db;

    void SetUp() override
    {
        SetPromptService(prompts);
        file = dir.path() + "/design.dt";
        ASSERT_TRUE(QFile::copy(AppPath() + "/index.tpl", file));
        // QFile::copy carries the template's permissions over, so a read-only index.tpl would give
        // a copy that no save could write.
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db.open(file);
        db.exec("DELETE FROM tGYOMU");
    }
    void TearDown() override { SetPromptService(nullptr); }

    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    QString text(const QString& sql) { return db.scalar(sql).toString(); }
    // The inner query fixes the order, since group_concat joins rows as they arrive. A row whose
    // expression is NULL drops out of the text, so a column that is unexpectedly NULL shows up as
    // a missing row.
    QString rows(const QString& expr, const QString& table, const QString& order)
    {
        return text(QStringLiteral("SELECT group_concat(x, ',') FROM (SELECT %1 AS x FROM %2 ORDER BY %3)")
                        .arg(expr, table, order));
    }

    static RosenInfo route(const QString& code, const QString& name)
    {
        RosenInfo r;
        r.RosenCode = code;
        r.Rosen = name;
        return r;
    }

    // Carries the edge cases that NewerRoundTrip traces: an apostrophe, codes with spaces around
    // them, blank entries between filled ones and numbers shorter than their columns. Other tests
    // count on its name, its two non-blank addresses and its three routes, so a change here
    // reaches them too.
    static GyomuRecord newerRecord()
    {
        GyomuRecord r;
        r.values = {{"TecrisVersion", "4.0"}, {"GyomuNo", "1234567890"}, {"GyomuName", "O'Brien橋梁設計"},
                    {"Land", "01"},          {"CompCode", "00012345"},   {"CompName", "山田設計"},
                    {"GyomuGaiyo", "一行目\r\n二行目"}};
        r.GyomuBegin = {{}, QDate(2024, 4, 1)};
        r.GyomuEnd = {{}, QDate(2025, 3, 31)};
        r.GyomuNaiyo = "3";
        r.place[bsWest] = {"135", "5", "7"};
        r.place[bsNorth] = {"-5", "30", "0"};
        r.place[bsSouth] = {"9999", "99", "99"};
        r.Addr = {{" 13101 ", "千代田区 "}, {"", " "}, {"13102", "中央区"}};
        RosenInfo one = route("00001", "国道1号");
        one.RoadDivision = "1";
        one.KasenCode = {"8603040001", "", "8603040002"};
        one.LRCode = {"1", ""};
        one.Sokuten = {{"12", "5", "40", ""}, {"", "", "", ""}};
        one.Kyorihyo = {{"7", "100", "8", "0"}};
        RosenInfo two = route("00002", "県道2号");
        two.KasenCode = {"8603040003"};
        two.Kyorihyo = {{"1", "", "", ""}, {"2", "", "", ""}};
        RosenInfo empty; // kept as a route though every text is empty
        r.Routes = {one, two, empty};
        r.BunyaCode = {" 1010010 ", "", "2020020"};
        r.Keyword = {"橋梁", "  ", "道路"};
        r.Reserve = {"a", "", " b", "c"};
        return r;
    }
};

TEST_F(GyomuSave, NewerRoundTrip)
{
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Newer, newerRecord()));
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU"), 1);
    EXPECT_EQ(text("SELECT GyomuName FROM tGYOMU"), "O'Brien橋梁設計");
    EXPECT_EQ(text("SELECT GyomuBegin || '/' || GyomuEnd FROM tGYOMU"), "20240401/20250331");
    // Degrees are padded to three digits, minutes and seconds to two, with the sign in front of
    // the padding: 135, 5, 7 gives 1350507 and -5, 30, 0 gives -0053000. A boundary without values
    // stays empty instead of becoming zeros.
    EXPECT_EQ(text("SELECT PlaceDW || '/' || PlaceDE || '/' || PlaceDN || '/' || PlaceDS FROM tGYOMU"),
              "1350507//-0053000/99999999");
    EXPECT_EQ(db.scalar("SELECT typeof(GyomuNaiyo) || GyomuNaiyo FROM tGYOMU").toString(), "integer3");
    // The eight station columns follow route 1's first ranges at their widths.
    EXPECT_EQ(text("SELECT PlacePSn||'/'||PlacePSm||'/'||PlacePEn||'/'||PlacePEm||'/'||PlaceMSn||'/'||PlaceMSm||'/'"
                   "||PlaceMEn||'/'||PlaceMEm FROM tGYOMU"),
              "0012/005/0040//007/100/008/000");
    // Both parts are trimmed and the blank pair is dropped before numbering, so 13102 gets id and
    // vno 2, not 3.
    EXPECT_EQ(rows("id || ':' || AddrCode || ':' || Addr || ':' || vno", "tGYOMU_ADDR", "vno"),
              "1:13101:千代田区:1,2:13102:中央区:2");
    EXPECT_EQ(rows("id || ':' || RosenCode || ':' || Rosen || ':' || RoadDivision || ':' || vno", "tGYOMU_ROSEN", "vno"),
              "1:00001:国道1号:1:1,2:00002:県道2号::2,3::::3");
    // Route children: the identifier counts over all routes, vno per route.
    EXPECT_EQ(rows("KasenCodeID || '/' || RosenID || '/' || vno || '/' || KasenCode", "tGYOMU_ROSENINFO_KASENCODE",
                   "KasenCodeID"),
              "1/1/1/8603040001,2/1/2/8603040002,3/2/1/8603040003");
    EXPECT_EQ(rows("LRCodeID || '/' || RosenID || '/' || LRCode", "tGYOMU_ROSENINFO_LRCODE", "LRCodeID"), "1/1/01");
    // The child table keeps 12 and 5 as entered, while tGYOMU above holds 0012 and 005. The range
    // with four empty parts writes no row.
    EXPECT_EQ(rows("PlacePID || '/' || PlacePSn || '/' || PlacePSm", "tGYOMU_ROSENINFO_SOKUTEN", "PlacePID"), "1/12/5");
    EXPECT_EQ(rows("PlaceMID || '/' || RosenID || '/' || vno", "tGYOMU_ROSENINFO_KYORIHYO", "PlaceMID"),
              "1/1/1,2/2/1,3/2/2");
    EXPECT_EQ(rows("id || ':' || BunyaCode", "tGYOMU_BUNYACODE", "vno"), "1:1010010,2:2020020");
    EXPECT_EQ(rows("id || ':' || Keyword", "tGYOMU_KEYWORD", "vno"), "1:橋梁,2:道路");
    // Reserve lines are not trimmed, so the space before b stays; the empty line is dropped and
    // the numbers close up.
    EXPECT_EQ(rows("vno || ':' || Reserve", "tGYOMU_RESERVE", "vno"), "1:a,2: b,3:c");

    const GyomuLoadResult loaded = LoadGyomuInfo(&db, GyomuEdition::Newer, QDate(2030, 1, 1));
    ASSERT_TRUE(loaded.ok);
    const GyomuRecord& r = loaded.record;
    EXPECT_TRUE(r.hasRow);
    EXPECT_EQ(r.value("TecrisVersion"), "4.0");
    EXPECT_EQ(r.value("Land"), "01");
    EXPECT_EQ(r.value("GyomuGaiyo"), "一行目\r\n二行目");
    EXPECT_EQ(r.GyomuNaiyo, "3");
    EXPECT_EQ(r.GyomuEnd.date, QDate(2025, 3, 31));
    // Minutes and seconds are the last two pairs of digits and the rest is degrees, so the sign
    // and a fourth digit both survive.
    EXPECT_EQ(r.place[bsNorth], (Boundary{"-005", "30", "00"}));
    EXPECT_EQ(r.place[bsSouth], (Boundary{"9999", "99", "99"}));
    EXPECT_EQ(r.place[bsEast], Boundary{});
    ASSERT_EQ(r.Routes.size(), 3);
    EXPECT_EQ(r.Routes[0].RosenCode, "00001");
    EXPECT_EQ(r.Routes[0].KasenCode, (QStringList{"8603040001", "8603040002"}));
    EXPECT_EQ(r.Routes[0].LRCode, QStringList{"01"});
    EXPECT_EQ(r.Routes[1].Kyorihyo.size(), 2);
    // A route stored without list rows comes back with one empty element each.
    EXPECT_EQ(r.Routes[2].KasenCode, QStringList{""});
    EXPECT_EQ(r.Routes[2].LRCode, QStringList{""});
    EXPECT_EQ(r.Routes[2].Sokuten, QVector<PlaceRange>{PlaceRange{}});
    EXPECT_EQ(r.Routes[2].Kyorihyo, QVector<PlaceRange>{PlaceRange{}});
    EXPECT_EQ(r.Addr.size(), 2);
    EXPECT_EQ(r.Reserve, (QStringList{"a", " b", "c"}));
    EXPECT_TRUE(prompts->shown.empty());
}

// As in the construction editor: a run saved before, its further names with
// an empty code cell, loads under its code; saved again, each row holds its
// own code, and a name left without one stays without. The construction
// table's record does not speak for this table.
TEST_F(GyomuSave, AddressRowsHoldTheirOwnCodeAndRunsSavedBeforeReadAsShown)
{
    db.exec("DELETE FROM tGYOMU_ADDR");
    db.exec("INSERT INTO tGYOMU_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '千代田区', 1), "
            "(2, '', '丸の内', 2), (3, '', '　', 3), (4, '', '大手町', 4)");
    db.exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (4, 4, x'0100000000000000', '')");
    // An empty code takes the one last seen above it, so 丸の内 and 大手町 both get 13101. The row whose
    // name is only a full-width space gets none and does not end the run.
    GyomuLoadResult loaded = LoadGyomuInfo(&db, GyomuEdition::Newer, QDate(2030, 1, 1));
    ASSERT_TRUE(loaded.ok);
    const QVector<TextPair> asShown = {{"13101", "千代田区"}, {"13101", "丸の内"}, {"", "　"}, {"13101", "大手町"}};
    EXPECT_EQ(loaded.record.Addr, asShown);

    GyomuRecord r = newerRecord();
    r.Addr = {{"13101", "千代田区"}, {"", "中央区"}, {"13102", "中央区"}};
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Older, r));
    EXPECT_EQ(rows("AddrCode || '|' || Addr", "tGYOMU_ADDR", "vno"), "13101|千代田区,|中央区,13102|中央区");
    // The value differs from the inserted one in its fifth byte, and the load below now leaves the
    // empty code of 中央区 empty. The save runs as the older edition and the load as the newer, so
    // the record counts for both.
    EXPECT_EQ(text("SELECT hex(DataSource) FROM tSYSOPTION WHERE DataType = 4"), "0100000001000000");
    loaded = LoadGyomuInfo(&db, GyomuEdition::Newer, QDate(2030, 1, 1));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.record.Addr, r.Addr);
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(GyomuSave, EmptyTableLoadsDefaultsAndSaveAddsTheRow)
{
    // With no row to read, the day passed in serves as both dates, which keeps the test
    // independent of the clock.
    const GyomuLoadResult loaded = LoadGyomuInfo(&db, GyomuEdition::Newer, QDate(2026, 12, 17));
    ASSERT_TRUE(loaded.ok);
    EXPECT_FALSE(loaded.record.hasRow);
    EXPECT_EQ(loaded.record.value("GyomuNo"), "0");
    EXPECT_EQ(loaded.record.value("CompCode"), "0");
    EXPECT_EQ(loaded.record.value("GyomuName"), "");
    EXPECT_EQ(loaded.record.GyomuBegin.date, QDate(2026, 12, 17));
    EXPECT_EQ(loaded.record.GyomuEnd.date, QDate(2026, 12, 17));
    EXPECT_TRUE(loaded.record.Routes.isEmpty());
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Newer, loaded.record));
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU"), 1);
    EXPECT_EQ(text("SELECT GyomuBegin || '/' || GyomuEnd FROM tGYOMU"), "20261217/20261217");
    // Without routes the eight station columns are empty.
    EXPECT_EQ(text("SELECT PlacePSn || PlacePEm || PlaceMSn || PlaceMEm FROM tGYOMU"), "");
    // No project database: nothing is written, so the save did not happen.
    EXPECT_FALSE(SaveGyomuInfo(nullptr, GyomuEdition::Older, loaded.record));
    // A load without a database still reports ok, unlike the save above, so ok alone does not
    // prove that a row was read; hasRow tells that.
    EXPECT_TRUE(LoadGyomuInfo(nullptr, GyomuEdition::Older, QDate(2026, 1, 1)).ok);
}

TEST_F(GyomuSave, EmptyNumberAndContractorCodeStoredAsZero)
{
    struct Case {
        GyomuEdition edition;
        const char* number;
        const char* comp;
        const char* stored;
    } cases[] = {
        {GyomuEdition::Newer, "", "", "0/0"},
        {GyomuEdition::Older, "", "", "0/0"},
        {GyomuEdition::Newer, "12", "", "12/0"},
        {GyomuEdition::Older, "", "0042", "0/0042"},
    };
    // The first save inserts the row and the later ones overwrite it, as the count after the loop
    // confirms. An entered code keeps its leading zeros: 0042 does not become 42.
    for (const Case& c : cases) {
        GyomuRecord r;
        r.values = {{"GyomuNo", c.number}, {"CompCode", c.comp}};
        ASSERT_TRUE(SaveGyomuInfo(&db, c.edition, r));
        EXPECT_EQ(text("SELECT GyomuNo || '/' || CompCode FROM tGYOMU"), c.stored) << c.number << "|" << c.comp;
    }
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU"), 1);
}

TEST_F(GyomuSave, ShortOrNullDateShowsTodayAndFirstRowOnlyEdited)
{
    db.exec("INSERT INTO tGYOMU (id, GyomuName, GyomuBegin, GyomuEnd, GyomuNaiyo) "
            "VALUES (1, 'first', '2004063', '20040630', 9)");
    db.exec("INSERT INTO tGYOMU (id, GyomuName) VALUES (2, 'second')");
    GyomuLoadResult loaded = LoadGyomuInfo(&db, GyomuEdition::Older, QDate(2026, 1, 1));
    ASSERT_TRUE(loaded.ok);
    // The day passed in does not replace an unreadable date: the record holds an invalid date
    // here, whereas an empty table gives that day.
    EXPECT_FALSE(loaded.record.GyomuBegin.date.isValid());
    EXPECT_EQ(loaded.record.GyomuEnd.date, QDate(2004, 6, 30));
    // Code 9 lies beyond a list of five, so the index falls back to 0.
    EXPECT_EQ(GyomuNaiyoIndex(loaded.record.GyomuNaiyo, 5), 0);
    loaded.record.values["GyomuName"] = "edited";
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Older, loaded.record));
    // The unreadable date is kept as stored until the user picks one.
    EXPECT_EQ(text("SELECT GyomuBegin FROM tGYOMU WHERE id = 1"), "2004063");
    EXPECT_EQ(text("SELECT group_concat(GyomuName, ',') FROM tGYOMU"), "edited,second");
}

TEST_F(GyomuSave, OlderEditionLeavesTheNewerColumnsAndRouteInfoAlone)
{
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Newer, newerRecord()));
    GyomuLoadResult loaded = LoadGyomuInfo(&db, GyomuEdition::Older, QDate(2026, 1, 1));
    ASSERT_TRUE(loaded.ok);
    GyomuRecord& r = loaded.record;
    // The older edition reads what the newer one derived, as stored.
    EXPECT_EQ(r.value("PlacePSn"), "0012");
    // The older edition cuts 3, 2 and 2 characters from the left, so -0053000 reads as -00, 53, 00
    // with one character left over, where the newer one reads -005, 30, 00.
    EXPECT_EQ(r.place[bsNorth], (Boundary{"-00", "53", "00"}));
    ASSERT_EQ(r.Routes.size(), 3);
    // This edition does not read route details: the list is empty, without the single empty
    // element that a newer load puts there.
    EXPECT_TRUE(r.Routes[0].KasenCode.isEmpty());
    r.values["PlacePSn"] = "3";
    r.values["PlaceMEm"] = "7";
    r.values["PlacePEn"] = "";
    r.place[bsNorth] = {"5", "3", ""};
    // The older save drops a route whose code and name are both empty, which the newer one keeps.
    // A code without a name is enough to store a route.
    r.Routes = {route(" 00009 ", "川"), route("", ""), route("00010", "")};
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Older, r));
    // These columns now come from the record's own values, not from route 1: 3 becomes 0003, 7
    // becomes 007 and the cleared one stays empty. Missing seconds beside filled degrees become
    // 00, giving 0050300.
    EXPECT_EQ(text("SELECT PlacePSn || '/' || PlacePEn || '/' || PlaceMEm || '/' || PlaceDN FROM tGYOMU"),
              "0003//007/0050300");
    EXPECT_EQ(text("SELECT TecrisVersion || '/' || Land FROM tGYOMU"), "4.0/01");
    EXPECT_EQ(rows("id || ':' || RosenCode || ':' || Rosen || ':' || RoadDivision || ':' || vno", "tGYOMU_ROSEN", "vno"),
              "1:00009:川::1,2:00010:::2");
    // The child rows of the newer save all stay, even though this save replaced the routes.
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU_ROSENINFO_KASENCODE"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU_ROSENINFO_KYORIHYO"), 3);
}

TEST_F(GyomuSave, OlderFormKeepsStoredRowsBeyondItsShownRows)
{
    for (int i = 1; i <= 5; ++i)
        db.exec("INSERT INTO tGYOMU_BUNYACODE (id, BunyaCode, vno) VALUES (?1, ?2, ?1)", {i, QString("B%1").arg(i)});
    for (int i = 1; i <= 7; ++i)
        db.exec("INSERT INTO tGYOMU_KEYWORD (id, Keyword, vno) VALUES (?1, ?2, ?1)", {i, QString("K%1").arg(i)});
    GyomuLoadResult loaded = LoadGyomuInfo(&db, GyomuEdition::Older, QDate(2026, 1, 1));
    ASSERT_TRUE(loaded.ok);
    GyomuRecord& r = loaded.record;
    ASSERT_EQ(r.BunyaCode.size(), 5);
    ASSERT_EQ(r.Keyword.size(), 7);
    // The form shows 3 and 5 rows; the user edits the second of each.
    QStringList shownCodes = r.BunyaCode.mid(0, 3);
    QStringList shownWords = r.Keyword.mid(0, 5);
    shownCodes[1] = "B2x";
    shownWords[1] = "K2x";
    // The edited rows go in front of the stored ones from the fourth on: B1, B2x, B3, then B4, B5.
    // Assigning only the three shown codes would leave the record without the last two.
    r.BunyaCode = KeepRowsBeyond(shownCodes, r.BunyaCode, 3);
    r.Keyword = KeepRowsBeyond(shownWords, r.Keyword, 5);
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Older, r));
    EXPECT_EQ(rows("id || ':' || BunyaCode || ':' || vno", "tGYOMU_BUNYACODE", "vno"), "1:B1:1,2:B2x:2,3:B3:3,4:B4:4,5:B5:5");
    EXPECT_EQ(rows("Keyword", "tGYOMU_KEYWORD", "vno"), "K1,K2x,K3,K4,K5,K6,K7");
    EXPECT_EQ(text("SELECT group_concat(id = vno, '') FROM tGYOMU_KEYWORD"), "1111111");
}

TEST_F(GyomuSave, FailingSaveChangesNothing)
{
    ASSERT_TRUE(SaveGyomuInfo(&db, GyomuEdition::Newer, newerRecord()));
    // The changed route below has no station ranges, yet a newer save needs this table all the
    // same, so dropping it makes the save fail.
    db.exec("DROP TABLE tGYOMU_ROSENINFO_SOKUTEN");
    GyomuRecord changed = newerRecord();
    changed.values["GyomuName"] = "changed";
    changed.Addr = {{"1", "x"}};
    changed.Routes = {route("9", "changed")};
    EXPECT_FALSE(SaveGyomuInfo(&db, GyomuEdition::Newer, changed));
    // These reads use the connection that ran the save and would see uncommitted changes, so the
    // old values show that its work was rolled back.
    EXPECT_EQ(text("SELECT GyomuName FROM tGYOMU"), "O'Brien橋梁設計");
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU_ADDR"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU_ROSEN"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM tGYOMU_ROSENINFO_KASENCODE"), 3);
    EXPECT_FALSE(db.inTransaction());
    ASSERT_EQ(prompts->shown.size(), 1u);
    // The user reads the error table's Japanese text, not the engine's.
    EXPECT_FALSE(prompts->shown[0].text.contains("no such table"));
}

TEST_F(GyomuSave, ReadOnlyDatabaseShowsTheErrorTable)
{
    db.close();
    // The copy is writable on disk, so the refusal comes from the open mode alone.
    db.open(file, sql::Database::Mode::ReadOnly);
    EXPECT_FALSE(SaveGyomuInfo(&db, GyomuEdition::Older, newerRecord()));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, ErrorText(3027, "データベースが読み取り専用のため、更新できません。"));
}

TEST_F(GyomuSave, LoadFailureHalfWayIsReported)
{
    db.exec("INSERT INTO tGYOMU (id, GyomuName) VALUES (1, 'kept')");
    db.exec("DROP TABLE tGYOMU_KEYWORD");
    // The main row is read before the keywords, so the failed result still carries the name. A
    // caller has to test ok, because a partly filled record looks like a loaded one.
    const GyomuLoadResult loaded = LoadGyomuInfo(&db, GyomuEdition::Newer, QDate(2026, 1, 1));
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.record.value("GyomuName"), "kept");
    EXPECT_EQ(prompts->shown.size(), 1u);
}

} // namespace
