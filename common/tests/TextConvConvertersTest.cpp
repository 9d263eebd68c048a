/*
 * Checks the text converters by feeding them literal strings and comparing the exact result. A
 * table drives the per-class converters through two-argument wrappers, and a second one asks
 * TextRules directly for the replacement of single CP932 codes. The remaining tests call the
 * converters themselves for what the wrappers leave out: line end replacements, the change log and
 * the plain byte cut. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "Cp932.h"
#include "text/TextConverters.h"
#include "text/TextRules.h"

using namespace ob;
using namespace ob::TextConverters;

namespace {

struct Case {
    const char* name;
    QString (*convert)(const QString&, int);
    QString input;
    // 0 sets no limit. text6 counts CP932 bytes, so あいう with 5 stops at あい (4 bytes, the next
    // would make 6); name7 counts characters.
    int max;
    QString expected;
};

// ConvertText also takes line end replacements and a log, and default arguments are not part of a
// function pointer's type, so a wrapper gives the table one common signature. The digit is the
// class number used in the row names.
QString text6(const QString& v, int m) { return ConvertText(v, m); }
QString upper5(const QString& v, int m) { return ConvertTextUpper(v, m); }
QString full4(const QString& v, int m) { return ConvertFullWidth(v, m); }
QString name7(const QString& v, int m) { return ConvertFullWidthName(v, m); }
QString num1(const QString& v, int m) { return ConvertNumeric(v, m); }
QString upper2(const QString& v, int m) { return ConvertUpperAscii(v, m); }
QString ascii3(const QString& v, int m) { return ConvertAscii(v, m); }
QString file8(const QString& v, int m) { return ConvertFileName(v, m); }

} // namespace

TEST(TextConvConverters, ClassConvertersTable)
{
    // Limits apply to the converted text, not the input: あ⑩ becomes あ(10), and 4 bytes leave あ(1,
    // while ｶﾞｷ is three characters going in but two after the join. Letter case differs by class:
    // upper5 leaves a letter narrowed from ａ in lower case, file8 raises it too.
    const Case cases[] = {
        {"voiced kana join", text6, u"ｶﾞｯｺｳ"_qs, 0, u"ガッコウ"_qs},
        {"semi-voiced join", text6, u"ﾊﾟﾝ"_qs, 0, u"パン"_qs},
        {"lone voiced mark", text6, u"ﾞ"_qs, 0, u"゛"_qs},
        {"mark after non-joining kana", text6, u"ｱﾞ"_qs, 0, u"ア゛"_qs},
        {"semi mark after ka does not join", text6, u"ｶﾟ"_qs, 0, u"カ゜"_qs},
        {"byte limit drops crossing character", text6, u"あいう"_qs, 5, u"あい"_qs},
        {"byte limit exact", text6, u"あいう"_qs, 6, u"あいう"_qs},
        {"NEC replaced", text6, u"①㈱"_qs, 0, u"(1)(株)"_qs},
        {"replacement text cut at the limit", text6, u"あ⑩"_qs, 4, u"あ(1"_qs},
        {"reserved dropped, apostrophe widened", text6, u"a&b<c>'d\"e"_qs, 0, u"abc’de"_qs},
        {"full-width narrowed in free text", text6, u"ＡＢ１（２）"_qs, 0, u"AB1(2)"_qs},
        {"quoted symbols dropped", text6, u"“x”＜＞＆"_qs, 0, u"x"_qs},
        {"tab and line ends dropped", text6, u"a\tb\r\nc"_qs, 0, u"abc"_qs},
        {"user-defined and no-code dropped", text6, u"a\uE000é"_qs, 0, u"a"_qs},
        {"other characters kept", text6, u"漢字～〓ー"_qs, 0, u"漢字～〓ー"_qs},
        {"class 5 upper-cases", upper5, u"ab１"_qs, 0, u"AB1"_qs},
        {"class 5 keeps case of narrowed letters", upper5, u"ａ"_qs, 0, u"a"_qs},
        {"class 4 drops half-width and narrowable", full4, u"漢字A1"_qs, 4, u"漢字"_qs},
        {"class 4 drops full-width digits", full4, u"１漢"_qs, 0, u"漢"_qs},
        {"class 4 drops NEC", full4, u"①漢"_qs, 0, u"漢"_qs},
        {"class 7 drops forbidden, trims blanks", name7, u" a\\b:c*d "_qs, 0, u"abcd"_qs},
        {"class 7 counts characters", name7, u"あいうえ"_qs, 3, u"あいう"_qs},
        {"class 7 join does not count", name7, u"ｶﾞｷ"_qs, 2, u"ガキ"_qs},
        {"class 1 digits and dot", num1, u"１２.５ｍ"_qs, 0, u"12.5"_qs},
        {"class 1 character limit", num1, u"12345"_qs, 3, u"123"_qs},
        {"class 2 upper-cases, drops reserved", upper2, u"ab<c>"_qs, 0, u"ABC"_qs},
        {"class 3 keeps case and blank", ascii3, u"ab　c&"_qs, 0, u"ab c"_qs},
        {"class 8 file name", file8, u"ｄｒａｗ１.p21"_qs, 0, u"DRAW1.P21"_qs},
        {"class 8 drops kana and hyphen", file8, u"ア-B_1"_qs, 0, u"B_1"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.convert(c.input, c.max), c.expected);
    }
}

TEST(TextConvConverters, ReplacementTable)
{
    struct R {
        quint16 code;
        QString expected;
    };
    // An empty replacement does not by itself mean the character is dropped: & (0x26) and あ
    // (0x82A0) both give one, yet free text drops the first and keeps the second.
    const R rows[] = {
        {0x8740, u"(1)"_qs},   {0x8753, u"(20)"_qs},    {0x8754, u"I"_qs},       {0x875D, u"X"_qs},
        {0x875F, u"ミリ"_qs},   {0x876E, u"ページ"_qs},   {0x876F, u"mm"_qs},      {0x8775, u"m2"_qs},
        {0x877E, u"平成"_qs},   {0x8780, u"“"_qs},       {0x8781, u"”"_qs},       {0x8782, u"No."_qs},
        {0x8784, u"TEL"_qs},   {0x8789, u"(右)"_qs},     {0x878A, u"(株)"_qs},     {0x878C, u"(代)"_qs},
        {0x878F, u"昭和"_qs},   {0x8790, u""_qs},        {0x875E, u""_qs},        {0x8540, u""_qs},
        {0x889E, u""_qs},      {0xFA40, u""_qs},        {0x8143, u","_qs},       {0x818F, u"\\"_qs},
        {0x8197, u"@"_qs},     {0x8167, u""_qs},        {0x8195, u""_qs},        {0x26, u""_qs},
        {0x3C, u""_qs},        {0x82A0, u""_qs},
    };
    for (const auto& r : rows) {
        // The trace prints the code in decimal, 34624 for 0x8740.
        SCOPED_TRACE(r.code);
        // Double-byte codes go in as sign-extended 16-bit values, so 0x8740 is passed as -30912;
        // single-byte codes such as 0x26 stay positive.
        EXPECT_EQ(TextRules::GetReplacementText(r.code > 0xFF ? int(qint16(r.code)) : r.code), r.expected);
    }
    // ≒ decodes from the standard code 0x81E0 on this platform, so it is an
    // ordinary character and kept; only its NEC code 0x8790 has an empty
    // replacement.
    EXPECT_EQ(Cp932::code(U'≒'), 0x81E0);
    EXPECT_EQ(ConvertText(u"≒"_qs, 0), u"≒"_qs);
}

TEST(TextConvConverters, LineEndReplacementsOnlyInFreeText)
{
    // The first text stands for CR, the second for LF. A null one drops its character, so CR LF
    // gives a single slash here and "|/" when both are set.
    const LineEndReplacement r{QString(), u"/"_qs};
    EXPECT_EQ(ConvertText(u"a\r\nb"_qs, 0, r), u"a/b"_qs);
    EXPECT_EQ(ConvertTextUpper(u"a\r\nb"_qs, 0, {u"|"_qs, u"/"_qs}), u"A|/B"_qs);
    EXPECT_EQ(ConvertFullWidthName(u"a\nb"_qs, 0), u"ab"_qs);
}

TEST(TextConvConverters, LogTellsWhatChanged)
{
    ConversionLog log;
    // The 12 bytes run out inside the kana: (1) takes 3, ガ 2, 1 one, ≒ 2, é is dropped, あ and い
    // bring it to 12. The input must stay longer than that for the limit to be logged.
    ConvertText(u"①ｶﾞ１≒\u00E9あいうえおかきくけこ"_qs, 12, {}, &log);
    const QString d = log.description();
    EXPECT_TRUE(d.contains(u"①→(1)"_qs)) << d.toStdString();
    EXPECT_TRUE(d.contains(u"ｶﾞ→ガ"_qs)) << d.toStdString();
    EXPECT_TRUE(d.contains(u"１→1"_qs)) << d.toStdString();
    EXPECT_TRUE(d.contains(u"12 バイト"_qs)) << d.toStdString();
    ConversionLog none;
    ConvertText(u"変更なし"_qs, 0, {}, &none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(none.description().isEmpty());
}

TEST(TextConvConverters, CutToBytesNeverSplitsACharacter)
{
    EXPECT_EQ(CutToBytes(u"aあい"_qs, 4), u"aあ"_qs);
    EXPECT_EQ(CutToBytes(u"aあい"_qs, 5), u"aあい"_qs);
    // The middle character is a surrogate pair in a QString, so a cut between its halves would
    // leave broken text. The b would still fit in 2 bytes, but cutting ends at the first character
    // that does not.
    EXPECT_EQ(CutToBytes(u"a"_qs + QString::fromUcs4(U"\U00020BB7") + u"b"_qs, 2), u"a"_qs);
    EXPECT_EQ(CutToBytes(u"abc"_qs, 0), u"abc"_qs);
}
