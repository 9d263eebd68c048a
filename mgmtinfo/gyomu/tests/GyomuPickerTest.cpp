// The design-field and keyword pickers' levels, picks and presets on a small
// Tecris.dat, below their dialog.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "GyomuPickerFixture.h"
#include "KojiCodeFixture.h"
#include "koji/KojiCodePicker.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

struct GyomuPickers : ::testing::Test {
    QTemporaryDir app;
    QString tecris;
    void SetUp() override
    {
        tecris = app.path() + "/Tecris.dat";
        kojitest::runScript(tecris, ob::test::TreePath(OB_MASTER_SQL) + "/Tecris.sql", gyomutest::tecrisRows());
    }
};

QStringList texts(const CodePicker& p, int level)
{
    QStringList out;
    for (const PickerItem& item : p.Items(level))
        out << item.text;
    return out;
}

QString selected(const CodePicker& p, int level)
{
    return p.Selection(level) < 0 ? QString() : p.Items(level).at(p.Selection(level)).text;
}

} // namespace

TEST_F(GyomuPickers, DesignFieldLevelsPickAndPreset)
{
    CodePicker p(PickerKind::Bunya);
    ASSERT_TRUE(p.OpenDatabase(tecris));
    EXPECT_EQ(texts(p, 0), (QStringList{"01: 河川", "02: 道路"}));
    p.Select(0, 0);
    EXPECT_EQ(texts(p, 1), (QStringList{"1: 河川計画", "2: 河川構造物"}));
    EXPECT_FALSE(p.CanPick());
    p.Select(1, 0);
    EXPECT_EQ(texts(p, 2), (QStringList{"001: 調査", "002: 設計"}));
    p.Select(2, 0);
    p.Select(3, 1);
    ASSERT_EQ(p.Pick(), QString());
    EXPECT_TRUE(p.Selected);
    EXPECT_EQ(p.Get("SelectCode"), "0110012");
    EXPECT_EQ(p.Get("SelectBunya"), "河川河川計画調査護岸");

    // A division whose lower levels hold one entry each selects all four;
    // the Null name is listed by its code and adds nothing to the names.
    ASSERT_TRUE(p.OpenDatabase(QString()));
    EXPECT_FALSE(p.Selected);
    p.Select(0, 1);
    EXPECT_EQ(selected(p, 1), "1: ");
    EXPECT_EQ(selected(p, 3), "3: 道路網");
    ASSERT_TRUE(p.CanPick());
    ASSERT_EQ(p.Pick(), QString());
    EXPECT_EQ(p.Get("SelectCode"), "0210103");
    EXPECT_EQ(p.Get("SelectBunya"), "道路計画道路網");

    // A stored code positions every level; a part the table lacks stops there.
    ASSERT_TRUE(p.OpenDatabase(QString()));
    p.Let("SelectCode", "0110011");
    EXPECT_EQ(selected(p, 2), "001: 調査");
    EXPECT_EQ(selected(p, 3), "1: 堤防");
    ASSERT_TRUE(p.OpenDatabase(QString()));
    p.Let("SelectCode", "0190011");
    EXPECT_EQ(selected(p, 0), "01: 河川");
    EXPECT_EQ(p.Selection(1), -1);
    EXPECT_FALSE(p.CanPick());
    // An empty preset selects nothing.
    ASSERT_TRUE(p.OpenDatabase(QString()));
    p.Let("SelectCode", "");
    EXPECT_EQ(p.Selection(0), -1);

    p.Cancel();
    EXPECT_FALSE(p.Selected);
    EXPECT_EQ(p.Get("SelectCode"), QString());
}

TEST_F(GyomuPickers, KeywordPickAndPresetInAnyGroupIgnoringCase)
{
    CodePicker p(PickerKind::Keyword);
    ASSERT_TRUE(p.OpenDatabase(tecris));
    EXPECT_EQ(texts(p, 0), (QStringList{"01: 河川", "02: 道路", "03: 空"}));
    p.Select(0, 0);
    // The table's own order, not the codes'.
    EXPECT_EQ(texts(p, 1), (QStringList{"K01: 護岸", "K02: 堤防"}));
    p.Select(1, 1);
    ASSERT_EQ(p.Pick(), QString());
    EXPECT_EQ(p.Get("SelectKeywordCode"), "K02");
    EXPECT_EQ(p.Get("SelectKeyword"), "堤防");

    const struct {
        const char* preset;
        const char* group;
        const char* keyword; // "" none chosen
    } cases[] = {
        {"bridge", "02: 道路", "K10: Bridge"},
        {"護岸", "01: 河川", "K01: 護岸"},
        {"なし", "01: 河川", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(p.OpenDatabase(QString()));
        p.Let("SelectKeyword", QString::fromUtf8(c.preset));
        EXPECT_EQ(selected(p, 0), QString::fromUtf8(c.group)) << c.preset;
        EXPECT_EQ(selected(p, 1), QString::fromUtf8(c.keyword)) << c.preset;
        EXPECT_EQ(p.CanPick(), *c.keyword != 0) << c.preset;
    }
    // The code preset searches by the keyword text stored with it.
    ASSERT_TRUE(p.OpenDatabase(QString()));
    p.Let("SelectKeyword", "舗装");
    p.Let("SelectKeywordCode", "K11");
    EXPECT_EQ(selected(p, 1), "K11: 舗装");
}
