// The edition tables of the design-services editors: where an item number
// jumps, how each item converts, the help texts, the boundary boxes' leave
// and move-on rules and the range check before saving.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ComponentFactory.h"
#include "basRegCtrl2.h"
#include "gyomu/GyomuEditionData.h"
#include "koji/KojiKyokaiRules.h"
#include "koji/KojiStringConv.h"
#include "koji/mdlOB1DB.h"
#include "text/IStringCtrl.h"
#include "text/StringCtrl.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using F = GyomuField;
constexpr GyomuEdition Newer = GyomuEdition::Newer;
constexpr GyomuEdition Older = GyomuEdition::Older;

// For the tests that convert text: they need the data layer up and AutoConvert written as 1, so
// that the expected results do not hang on a setting left from before. Tests that only read tables
// or apply pure rules use plain TEST.
struct GyomuTables : ::testing::Test {
    void SetUp() override
    {
        mdlOB1DB::InitializeDataLayer();
        WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), QStringLiteral("1"));
    }
    void TearDown() override { mdlOB1DB::ReleaseDataLayer(); }
};

// The same number can mean different things per edition: 19 is the route grid in the older one and
// unlisted in the newer, while 10 is the version box in the newer and unlisted in the older.
// Several numbers may also lead to one box, as 36 and 39 do.
TEST(GyomuFocusTable, ItemNumbersSelectPageAndControl)
{
    struct Case {
        GyomuEdition edition;
        int dataId;
        int tab; // 0: not listed
        GyomuField field;
    } cases[] = {
        {Newer, 39, 2, F::DWDo},       {Newer, 36, 2, F::DWDo},     {Newer, 50, 2, F::DSByou},
        {Newer, 10, 1, F::TecrisVer},  {Newer, 63, 6, F::Reserve},  {Newer, 27, 3, F::SokutenGrid},
        {Newer, 55, 0, F::None},       {Newer, 56, 0, F::None},     {Newer, 19, 0, F::None},
        {Older, 19, 2, F::RosenGrid},  {Older, 34, 3, F::DWDo},     {Older, 14, 1, F::GyomuNo},
        {Older, 58, 6, F::Reserve},    {Older, 10, 0, F::None},     {Older, 31, 0, F::None},
        {Older, 50, 0, F::None},
    };
    for (const Case& c : cases) {
        const GyomuFocusItem* item = FindGyomuFocusItem(c.edition, c.dataId);
        SCOPED_TRACE(c.dataId);
        if (c.tab == 0) {
            EXPECT_EQ(item, nullptr);
            // An unlisted number has no item, so the field checks below must not be reached with
            // its null pointer.
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tab, c.tab);
        EXPECT_EQ(item->field, c.field);
    }
}

// The table pairs each rule with a text that shows it. In the older edition's item 16, fifty
// two-byte characters are 100 bytes and are cut to 45, which is 90 bytes. Items without a rule
// must come back exactly as typed, full-width characters included.
TEST_F(GyomuTables, ConvertFieldTextPerEdition)
{
    struct Case {
        GyomuEdition edition;
        int dataId;
        QString input;
        QString expected;
    } cases[] = {
        {Newer, 11, u"ａｂ１２"_qs, u"AB12"_qs},             // kind 3
        {Newer, 18, u"０1x"_qs, u"01"_qs},                   // kind 1, 2
        {Newer, 13, u"①橋"_qs, u"(1)橋"_qs},                // kind 6
        {Newer, 10, u"４.０"_qs, u"４.０"_qs},               // the version has no rule
        {Newer, 19, u"ａ"_qs, u"ａ"_qs},                     // not listed
        {Older, 15, u"12a3"_qs, u"123"_qs},                  // the older design code: digits
        {Older, 16, QString(50, QChar(0x3042)), QString(45, QChar(0x3042))}, // kind 15, 90 bytes
        {Older, 20, u"①川"_qs, u"(1)川"_qs},                // kind 15 names
        {Older, 55, u"1a2"_qs, u"12"_qs},                    // field codes: digits
        {Older, 59, u"ａ"_qs, u"ａ"_qs},
    };
    for (const Case& c : cases) {
        // The trace reads 1 for the newer edition and 0 for the older, then the item number, as in
        // "1/13".
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.edition == Newer).arg(c.dataId).toStdString());
        EXPECT_EQ(ConvertFieldText(c.edition, c.input, c.dataId), c.expected);
    }
    // Every item a field converts by is one the edition's table holds.
    for (int f = int(F::TecrisVer); f <= int(F::Reserve); ++f)
        for (GyomuEdition e : {Newer, Older}) {
            // An id of zero or less is skipped, and so is 10, the version, which has no
            // conversion. The loop relies on the enumerators from TecrisVer to Reserve running
            // without gaps; a field placed outside that range would not be checked.
            const int id = ConversionIdOf(e, GyomuField(f));
            if (id > 0 && id != 10) {
                EXPECT_NE(FindGyomuConversion(e, id), nullptr) << f << " " << id;
            }
        }
}

// A converter that fails.
class FailingCtrl : public IStringCtrl {
public:
    // Throws without writing to its first argument, so the text that comes back can only be what
    // the caller kept.
    void ConvertString(QString&, const QString&, int, int, int) override { throw std::runtime_error("broken"); }
    QString LastDescription() const override { return {}; }
    int LastResult() const override { return 0; }
};

TEST_F(GyomuTables, FailedConversionKeepsTheTypedText)
{
    // The failing class is registered under the usual ProgId before the converter is created, so
    // that the creation picks it up.
    RegisterInProcessClass(StringCtrl::kProgId, [] { return std::make_shared<FailingCtrl>(); });
    mdlStringConv::CreateStringConverter();
    // The working converter would write "(1)橋".
    EXPECT_EQ(ConvertFieldText(Newer, u"①橋"_qs, 13), u"①橋"_qs);
    // The padding belongs to the leave rule, not to the converter, so -5 still becomes -05 when
    // the conversion fails.
    EXPECT_EQ(LeaveBoundaryText(Older, F::DWDo, u"-5"_qs), u"-05"_qs);
    // The failing converter is released and the real class registered again, or later tests in
    // this process would get the failing one. The checks above are EXPECT, not ASSERT, so a
    // mismatch still reaches these lines.
    mdlStringConv::ReleaseStringConverter();
    StringCtrl::RegisterClass();
}

// A text is found in two steps, field to help number and number to text, both per edition. Number
// 0 gives an empty text.
TEST(GyomuHelp, TextsPerEdition)
{
    const QString eastDegrees = GyomuHelpText(Newer, GyomuHelpNumber(Newer, F::DEDo));
    EXPECT_TRUE(eastDegrees.startsWith(u"対象領域の最東端の外側境界の東経(度)を記入します。"_qs));
    EXPECT_TRUE(eastDegrees.contains(u"「9999」"_qs));
    EXPECT_TRUE(eastDegrees.endsWith(u"対象領域が西経の場合は頭文字に「 - (マイナス)」を記入します。"_qs));
    EXPECT_TRUE(GyomuHelpText(Newer, GyomuHelpNumber(Newer, F::DSDo)).endsWith(u"対象領域が南緯の場合は頭文字に「 - (マイナス)」を記入します。"_qs));
    EXPECT_EQ(GyomuHelpText(Newer, GyomuHelpNumber(Newer, F::DNByou)),
              u"対象領域の最北端の外側境界の北緯(秒)を記入します。特定の地域に該当しない工事については、「99」を入力します。"_qs);
    // The older boundary texts are the first sentence only.
    EXPECT_EQ(GyomuHelpText(Older, GyomuHelpNumber(Older, F::DWDo)), u"対象領域の最西端の外側境界の西経(度)を記入します。"_qs);
    EXPECT_EQ(GyomuHelpText(Older, GyomuHelpNumber(Older, F::PlaceMEm)), u"終点側距離標を記入します。"_qs);
    EXPECT_TRUE(GyomuHelpText(Older, GyomuHelpNumber(Older, F::GyomuNo)).contains(u"番号10桁"_qs));
    EXPECT_TRUE(GyomuHelpText(Older, GyomuHelpNumber(Older, F::KeywordGrid)).endsWith(u"（ 1つ以上 5つ以内）"_qs));
    // Fields both editions share read the same.
    for (GyomuField f : {F::GyomuName, F::AddrGrid, F::Begin, F::Shisetsu, F::OrderCode, F::CompCode, F::ChargeEmail,
                         F::Naiyo, F::Gaiyo, F::Reserve})
        EXPECT_EQ(GyomuHelpText(Older, GyomuHelpNumber(Older, f)), GyomuHelpText(Newer, GyomuHelpNumber(Newer, f)))
            << int(f);
    EXPECT_TRUE(GyomuHelpText(Newer, 0).isEmpty());
}

// The newer edition pads the digits and keeps the sign outside the width, so -5 becomes -005; the
// older counts the sign among the three characters and gives -05. Minutes and seconds pad to two.
// An empty box stays empty, and full-width digits are converted before padding, １３ giving 013.
TEST_F(GyomuTables, LeavingABoundaryBox)
{
    struct Case {
        GyomuEdition edition;
        GyomuField field;
        const char* typed;
        const char* left;
    } cases[] = {
        {Newer, F::DWDo, "-5", "-005"}, {Newer, F::DWDo, "5", "005"},   {Newer, F::DWFun, "7", "07"},
        {Newer, F::DNDo, "", ""},       {Older, F::DWDo, "5", "005"},   {Older, F::DEDo, "-5", "-05"},
        {Older, F::DEDo, "-05", "-05"}, {Older, F::DSByou, "3", "03"},  {Older, F::DNDo, "１３", "013"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeaveBoundaryText(c.edition, c.field, QString::fromUtf8(c.typed)), QString::fromUtf8(c.left))
            << c.typed;
}

// With limit 18, 15 waits for a further digit and 18 moves on. When plain is false, a value such
// as 200 moves on but loses its first digit, leaving 00, and -250 keeps its sign as -50; the nines
// 99 and 9999 stay whole. When plain is true, -50 moves on at three characters although it is
// below the limit.
TEST(GyomuBoundaryRules, MoveOnThresholds)
{
    struct Case {
        const char* text;
        int maxLength;
        int limit;
        bool plain;
        bool advance;
        const char* after;
    } cases[] = {
        {"1", 4, 18, false, false, "1"},   {"15", 4, 18, false, false, "15"}, {"18", 4, 18, false, true, "18"},
        {"200", 4, 18, false, true, "00"}, {"-250", 4, 18, false, true, "-50"}, {"7", 2, 6, false, true, "7"},
        {"99", 2, 6, false, true, "99"},   {"9999", 4, 18, false, true, "9999"},
        // The older form compares the value itself and drops nothing.
        {"200", 3, 18, true, true, "200"}, {"-50", 3, 18, true, true, "-50"}, {"-5", 3, 18, true, false, "-5"},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        const KyokaiAdvance a = AdvanceWhenFull(t, 0, int(t.size()), c.maxLength, c.limit, c.plain);
        EXPECT_EQ(a.advance, c.advance) << c.text;
        EXPECT_EQ(a.text, QString::fromUtf8(c.after)) << c.text;
    }
    // The newer form waits for the "no area" nines.
    EXPECT_TRUE(WaitsForNines("9", false));
    EXPECT_TRUE(WaitsForNines("999", true));
}

// The limits themselves pass: 180, 90 and 60 give no line. The newer edition ignores the sign, so
// -181 is over 180, and accepts 9999 and 99; the older reports -05 as below 0 and 99 minutes as
// over 60. Empty or non-numeric text is not reported.
TEST(GyomuBoundaryRules, RangeCheckPerEdition)
{
    struct Case {
        GyomuEdition edition;
        Boundary west;
        Boundary north;
        QStringList lines;
    } cases[] = {
        {Newer, {"180", "60", "60"}, {"90", "60", "60"}, {}},
        {Newer, {"9999", "99", "99"}, {"9999", "99", "99"}, {}},
        {Newer, {"-181", "0", "61"}, {"-91", "", ""},
         {u"・西経(度)が 180 度を超えています。"_qs, u"・西経(秒)が 60 秒を超えています。"_qs, u"・北緯(度)が 90 度を超えています。"_qs}},
        {Older, {"-05", "0", "0"}, {"", "", ""}, {u"・西経(度)が 0 度を下回っています。"_qs}},
        {Older, {"181", "99", "x"}, {"090", "60", "60"},
         {u"・西経(度)が 180 度を超えています。"_qs, u"・西経(分)が 60 分を超えています。"_qs}},
    };
    for (const Case& c : cases) {
        // Only west and north are filled; the two empty sides must add no line.
        Boundary place[bsCount] = {c.west, {}, c.north, {}};
        const QString text = CheckBoundaryRanges(c.edition, place);
        if (c.lines.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        // Lines come side by side in order, degrees before seconds, joined by CR LF, with the save
        // question after a blank line. Without a finding the text is empty, question included.
        EXPECT_EQ(text, c.lines.join(u"\r\n"_qs) + u"\r\n\r\nこのまま保存してよろしいですか?\r\n"_qs);
    }
}

} // namespace
