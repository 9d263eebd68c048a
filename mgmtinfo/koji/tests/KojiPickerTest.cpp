// The code-table pickers' levels, picks and pre-selections on small code
// databases, below their dialog.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "KojiCodeFixture.h"
#include "koji/KojiCodePicker.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

// Every test gets its own temporary folder, so nothing one test does to a code database reaches
// the next. The Corins and Tecris files are made from the SQL scripts of the source tree before
// fillCodeDatabases is given the folder that holds them.
struct Pickers : ::testing::Test {
    QTemporaryDir app;
    void SetUp() override
    {
        const QString sql = ob::test::TreePath(OB_MASTER_SQL);
        kojitest::runScript(app.path() + "/Corins.dat", sql + "/Corins.sql", {});
        kojitest::runScript(app.path() + "/Tecris.dat", sql + "/Tecris.sql", {});
        kojitest::fillCodeDatabases(app.path());
    }
    QString path(const char* name) const { return app.path() + "/" + name; }
};

// Keeps the order in which the picker gives its rows, so a comparison with a list also checks the
// order.
QStringList texts(const CodePicker& p, int level)
{
    QStringList out;
    for (const PickerItem& item : p.Items(level))
        out << item.text;
    return out;
}

// Gives -1 for a text the level does not have, and that -1 goes on into Select.
int indexOf(const CodePicker& p, int level, const QString& text)
{
    return int(texts(p, level).indexOf(text));
}

} // namespace

TEST_F(Pickers, AddressResults)
{
    CodePicker p(PickerKind::Address);
    ASSERT_TRUE(p.OpenDatabase(path("Address.dat")));
    EXPECT_EQ(texts(p, 0), (QStringList{"13: 東京都", "--: 関東地方整備局", "99: その他"}));
    // How code and name are put together depends on the first level. Under 13, the row 101 joins
    // to 13101 and both names are joined, but the row 000 gives 東京都 once, not twice. Under 99 only
    // the name of the second level is used. An office gives a comma-separated list of codes, and
    // its name gets 管内 at the end.
    const struct {
        const char* level1;
        const char* level2;
        const char* code;
        const char* name;
    } cases[] = {
        {"13: 東京都", "000: 東京都", "13000", "東京都"},
        {"13: 東京都", "101: 千代田区", "13101", "東京都千代田区"},
        {"99: その他", "999: 海外", "99999", "海外"},
        {"--: 関東地方整備局", "001: 東京国道事務所", "13101,13102,13103", "東京国道事務所管内"},
    };
    for (const auto& c : cases) {
        // The first level must be selected before the second index is looked up, because the rows
        // of level 1 depend on it.
        p.Select(0, indexOf(p, 0, QString::fromUtf8(c.level1)));
        p.Select(1, indexOf(p, 1, QString::fromUtf8(c.level2)));
        EXPECT_EQ(p.Pick(), QString()) << c.code;
        EXPECT_TRUE(p.Selected);
        EXPECT_EQ(p.Get("SelectCode"), QString::fromUtf8(c.code));
        EXPECT_EQ(p.Get("SelectName"), QString::fromUtf8(c.name));
    }
    // Table order in level 2: 102 before 101 as stored.
    p.Select(0, 0);
    EXPECT_EQ(texts(p, 1), (QStringList{"000: 東京都", "102: 中央区", "101: 千代田区"}));

    // Reopening walks down to the caller's value; a code list selects by its first code.
    ASSERT_TRUE(p.OpenDatabase(QString()));
    // The empty path opens the database given before once more, and the earlier selection is gone.
    EXPECT_FALSE(p.CanPick());
    p.Let("SelectCode", "13101");
    EXPECT_EQ(p.Items(1).at(p.Selection(1)).text, "101: 千代田区");
    EXPECT_TRUE(p.CanPick());
    // 51001 leads to the office under row 1, although picking that same office returns the list
    // that starts with 13101. The x after the comma does not disturb the search.
    p.Let("SelectCode", "51001,x");
    EXPECT_EQ(p.Selection(0), 1);
    EXPECT_EQ(p.Items(1).at(p.Selection(1)).text, "001: 東京国道事務所");
}

TEST_F(Pickers, WorkTypesAndRoutes)
{
    sql::Database corins;
    corins.open(path("Corins.dat"), sql::Database::Mode::ReadOnly);
    CodePicker k(PickerKind::Kosyu);
    // The picker works on the caller's connection. It is declared after the database, so it is
    // destroyed first.
    ASSERT_TRUE(k.OpenShared(&corins));
    EXPECT_EQ(texts(k, 0), (QStringList{"01: 土工", "02: 舗装工"}));
    k.Select(0, 0);
    // Table order again: 掘削 has the code 001 but stands at index 1, the row selected next.
    EXPECT_EQ(texts(k, 1), (QStringList{"002: 盛土", "001: 掘削"}));
    k.Select(1, 1);
    EXPECT_EQ(k.Pick(), QString());
    EXPECT_EQ(k.Get("SelectKosyu1"), "土工");
    EXPECT_EQ(k.Get("SelectKosyu2"), "掘削");
    // Pre-selection by name, the method after the work type.
    ASSERT_TRUE(k.OpenShared(&corins));
    k.Let("SelectKosyu1", "舗装工");
    k.Let("SelectKosyu2", "アスファルト舗装");
    EXPECT_EQ(k.Selection(0), 1);
    EXPECT_EQ(k.Selection(1), 0); // the single method selected itself anyway
    k.Let("SelectKosyu1", "なし");
    EXPECT_EQ(k.Selection(0), 1);

    CodePicker r(PickerKind::Rosen);
    ASSERT_TRUE(r.OpenDatabase(path("Tecris.dat")));
    EXPECT_FALSE(r.CanPick());
    // A chain of single entries selects itself down to the last list.
    r.Select(0, 0);
    EXPECT_EQ(r.Selection(1), 0);
    EXPECT_EQ(r.Selection(2), 0);
    EXPECT_TRUE(r.CanPick());
    EXPECT_EQ(r.Pick(), QString());
    EXPECT_EQ(r.Get("SelectRosenCode"), "11001");
    EXPECT_EQ(r.Get("SelectRosen"), "河川一級水系利根川");
    ASSERT_TRUE(r.OpenDatabase(QString()));
    // The code alone brings back the selection on all three levels, as CanPick shows.
    r.Let("SelectRosenCode", "11001");
    EXPECT_TRUE(r.CanPick());
}

TEST_F(Pickers, OrdererCodesLevelsAndPreselection)
{
    CodePicker o(PickerKind::Order);
    ASSERT_TRUE(o.OpenDatabase(path("Order3.dat")));
    o.Select(0, 0); // 国 → 国土交通省 by itself (one entry)
    EXPECT_EQ(o.Selection(1), 0);
    EXPECT_EQ(texts(o, 2), (QStringList{"関東地方整備局", "近畿地方整備局"}));
    o.Select(2, 0);
    EXPECT_EQ(texts(o, 3), (QStringList{"東京国道事務所", "(空白)", "第二事務所"}));
    o.Select(3, 1);
    EXPECT_EQ(o.Pick(), QString());
    EXPECT_EQ(o.Get("SelectCode"), "10101002");
    EXPECT_EQ(o.Get("SelectCodeGyomu"), "20002");
    EXPECT_EQ(o.Get("SelectOrderName"), ""); // Null
    // An office stored without a name is listed as (空白). That placeholder goes into SelectOrder3
    // and the joined SelectOrder, while SelectOrderName stays empty.
    EXPECT_EQ(o.Get("SelectOrder3"), "(空白)");
    EXPECT_EQ(o.Get("SelectOrder"), "国国土交通省関東地方整備局(空白)");

    // Two offices share the code 10101001, at rows 0 and 2, so the name decides between them. A
    // name that fits neither selects nothing, even though the code exists.
    const struct {
        const char* small;
        const char* code;
        int level4; // -1: nothing selected
    } cases[] = {
        {"東京国道事務所", "10101001", 0},
        {"第二事務所", "10101001", 2},
        {"(空白)", "10101002", 1},
        {"別の名前", "10101001", -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(o.OpenDatabase(QString()));
        // The name is set before the code, so it is already known when the shared code has to be
        // resolved.
        o.Let("SelectOrder3", QString::fromUtf8(c.small));
        o.Let("SelectCode", QString::fromUtf8(c.code));
        EXPECT_EQ(o.Selection(3), c.level4) << c.small;
        EXPECT_EQ(o.CanPick(), c.level4 >= 0) << c.small;
    }
    // By the TECRIS code, no name: the doubled CORINS code is no matter here.
    ASSERT_TRUE(o.OpenDatabase(QString()));
    o.Let("SelectCodeGyomu", "20101");
    EXPECT_EQ(o.Selection(2), 1);
    EXPECT_EQ(o.Selection(3), 0);
    // Cancel clears all but the TECRIS code.
    o.Cancel();
    EXPECT_FALSE(o.Selected);
    EXPECT_EQ(o.Get("SelectCodeGyomu"), "20101");
    EXPECT_EQ(o.Get("SelectOrder3"), "");
}

TEST_F(Pickers, MissingSelectionsAndFiles)
{
    CodePicker missing(PickerKind::Address);
    EXPECT_FALSE(missing.OpenDatabase(path("nothing.dat")));
    // A null connection is reported as a failed open.
    EXPECT_FALSE(CodePicker(PickerKind::Kosyu).OpenShared(nullptr));
    // A file without the tables cannot be read either.
    kojitest::runScript(path("empty.dat"), {}, {"CREATE TABLE x (a)"});
    EXPECT_FALSE(CodePicker(PickerKind::Order).OpenDatabase(path("empty.dat")));

    CodePicker a(PickerKind::Address);
    ASSERT_TRUE(a.OpenDatabase(path("Address.dat")));
    // Pick returns an empty text here just as it does after a successful pick, so a caller has to
    // look at Selected to tell the two apart.
    EXPECT_EQ(a.Pick(), QString()); // the select button is disabled
    EXPECT_FALSE(a.Selected);

    // A caller value with quotes is a bound value, never SQL.
    CodePicker o(PickerKind::Order);
    ASSERT_TRUE(o.OpenDatabase(path("Order3.dat")));
    o.Let("SelectOrder3", "x' OR '1'='1");
    o.Let("SelectCode", "10101001' OR '1'='1");
    EXPECT_EQ(o.Selection(0), -1);
    // One label for each of the levels 0 to 3 that the orderer test walks through.
    EXPECT_EQ(PickerLookOf(PickerKind::Order).labels.size(), 4);
    EXPECT_STREQ(PickerLookOf(PickerKind::Rosen).caption, "対象水系路線の選択");
}
