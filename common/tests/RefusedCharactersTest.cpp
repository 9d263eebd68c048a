// The one character rule of every value that enters the database, and how
// the notices name what it and the conversion took out or changed.
#include <gtest/gtest.h>

#include "text/StringCtrl.h"
#include "text/TextRules.h"
#include "text/ValueIntake.h"

using namespace ob;

// The two answers are independent: whether a character is refused, and what the notices call it.
// U+00A0 to U+3000 are not refused yet have names, since a notice can also name what another rule
// converted or dropped. A visible character such as あ is its own name, without a code.
TEST(RefusedCharacters, NamesAndRule)
{
    struct Case {
        char32_t ch;
        bool refused;
        const char16_t* name;
    };
    // U+2028 is not refused by this rule alone; its fate depends on the caller.
    // WithoutRefusedCharacters makes it CR LF in a text of lines, while takeFromFile takes it out.
    const Case cases[] = {
        {0x03, true, u"制御文字 (U+0003)"},
        {0x09, true, u"タブ (U+0009)"},
        {0x0A, true, u"改行 (U+000A)"},
        {0x1F, true, u"制御文字 (U+001F)"},
        {0x7F, true, u"制御文字 (U+007F)"},
        {0x85, true, u"制御文字 (U+0085)"},
        {0x200B, true, u"ゼロ幅スペース (U+200B)"},
        {0x202E, true, u"書字方向の制御文字 (U+202E)"},
        {0xFEFF, true, u"バイト順マーク (U+FEFF)"},
        {0xFFFD, true, u"置換文字 (U+FFFD)"},
        {0x00A0, false, u"ノーブレークスペース (U+00A0)"},
        {0x2003, false, u"特殊な空白 (U+2003)"},
        {0x2028, false, u"行区切り (U+2028)"},
        {0x3000, false, u"全角空白 (U+3000)"},
        {U'あ', false, u"あ"},
        {U'A', false, u"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TextRules::codePointText(c.ch).toStdString());
        EXPECT_EQ(TextRules::isRefusedCharacter(c.ch), c.refused);
        EXPECT_EQ(TextRules::characterName(c.ch), QString::fromUtf16(c.name));
    }
}

TEST(RefusedCharacters, IntakeRemovesAndNamesEachItemOnce)
{
    struct Case {
        const char* what;
        QString value;
        LineBreaks lines;
        QString kept;
        QStringList removed;
    };
    // Refused takes CR and LF out one by one, so a CR LF between a and b leaves ab and two names.
    // AsCrLf turns a lone LF, a lone CR or U+2028 into one CR LF and names none of them.
    // AsTheyCame leaves a lone LF or CR as it is. A tab goes even from a text of lines.
    const Case cases[] = {
        {"C0 and DEL", u"河川\u0003改修\u007F工事"_qs, LineBreaks::Refused, u"河川改修工事"_qs,
         {u"制御文字 (U+0003)"_qs, u"制御文字 (U+007F)"_qs}},
        {"only control characters", u"\u0001\u0002\u007F"_qs, LineBreaks::Refused, QString(),
         {u"制御文字 (U+0001)"_qs, u"制御文字 (U+0002)"_qs, u"制御文字 (U+007F)"_qs}},
        {"invisible marks", u"a\u200Bb\u202Ec\uFEFF"_qs, LineBreaks::Refused, u"abc"_qs,
         {u"ゼロ幅スペース (U+200B)"_qs, u"書字方向の制御文字 (U+202E)"_qs, u"バイト順マーク (U+FEFF)"_qs}},
        {"a no-break space is no refused character", u"a\u00A0b"_qs, LineBreaks::Refused, u"a\u00A0b"_qs, {}},
        {"line breaks of a one-line value", u"a\r\nb"_qs, LineBreaks::Refused, u"ab"_qs, {u"改行 (U+000D)"_qs, u"改行 (U+000A)"_qs}},
        {"line breaks of a text of lines", u"a\nb\rc\u2028d"_qs, LineBreaks::AsCrLf, u"a\r\nb\r\nc\r\nd"_qs, {}},
        {"a tab in a text of lines", u"a\tb\r\nc"_qs, LineBreaks::AsCrLf, u"ab\r\nc"_qs, {u"タブ (U+0009)"_qs}},
        {"line breaks kept as they came", u"a\nb\r\u0003c"_qs, LineBreaks::AsTheyCame, u"a\nb\rc"_qs,
         {u"制御文字 (U+0003)"_qs}},
        {"nothing to take out", u"工事名称"_qs, LineBreaks::Refused, u"工事名称"_qs, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList removed;
        EXPECT_EQ(WithoutRefusedCharacters(c.value, c.lines, &removed), c.kept);
        EXPECT_EQ(removed, c.removed);
    }

    // One intake collects over the four takes below, and notice groups the findings by item, in
    // the order they were first met. An item that lost nothing gets no line.
    ValueIntake intake;
    EXPECT_EQ(intake.take(u"工事名称"_qs, u"河川\u0003工事"_qs), u"河川工事"_qs);
    EXPECT_EQ(intake.take(u"住所"_qs, u"千代田区"_qs), u"千代田区"_qs);
    // U+0003 is already noted for this item, so this take adds U+007F alone and the notice reads
    // U+0003, U+007F. Nothing of the value is left, which gives an empty string.
    EXPECT_EQ(intake.take(u"工事名称"_qs, u"\u007F\u0003"_qs), QString());
    // The LF becomes CR LF without a word in the notice; U+200B alone is named.
    EXPECT_EQ(intake.take(u"工事内容"_qs, u"一行目\n\u200B二行目"_qs, LineBreaks::AsCrLf), u"一行目\r\n二行目"_qs);
    EXPECT_EQ(intake.notice(u"CORINS ファイルの値"_qs),
              u"CORINS ファイルの値から使用できない文字を削除しました。\r\n"
              "工事名称: 制御文字 (U+0003)、制御文字 (U+007F)\r\n"
              "工事内容: ゼロ幅スペース (U+200B)"_qs);
    EXPECT_EQ(ValueIntake().notice(u"CORINS ファイルの値"_qs), QString());
}

// A value read from a management file: the refused characters and the line
// and paragraph separators go, the blanks without a code of their own become
// U+0020, U+3000 and U+0020 stay, CR and LF stay; a line break in a value of
// one line is noted where it stands, once.
TEST(RefusedCharacters, AValueFromAFileFollowsTheRuleOfABox)
{
    struct Case {
        const char* what;
        QString value;
        FileLines lines;
        QString kept;
        QString notice;
    };
    // An LF is noted in a OneLine value but not in one that is OfLines; two breaks in one value
    // give one note. The lone surrogate is added as a QChar because a literal cannot spell U+D800
    // as an escape. The valid pair before it must survive, so removal cannot simply drop surrogate
    // units.
    const Case cases[] = {
        {"nothing to note", u"舗装　工事 A"_qs, FileLines::OneLine, u"舗装　工事 A"_qs, QString()},
        {"separators", u"a\u2028b\u2029c"_qs, FileLines::OneLine, u"abc"_qs,
         u"値から使用できない文字を削除しました。\r\n名称: 行区切り (U+2028)、段落区切り (U+2029)"_qs},
        {"blanks", u"a\u00A0b\u2002c\u202Fd"_qs, FileLines::OneLine, u"a b c d"_qs,
         u"値の特殊な空白を半角の空白に変換しました。\r\n名称: ノーブレークスペース (U+00A0)、特殊な空白 (U+2002)、"
         "狭いノーブレークスペース (U+202F)"_qs},
        {"a line break in a value of one line", u"a\nb\r\nc"_qs, FileLines::OneLine, u"a\nb\r\nc"_qs,
         u"値の次の 1 行の項目に改行があります。値はそのまま読み込みました。\r\n名称 (X.XML 3 行目)"_qs},
        {"a text of lines", u"a\nb\u0003"_qs, FileLines::OfLines, u"a\nb"_qs,
         u"値から使用できない文字を削除しました。\r\n名称: 制御文字 (U+0003)"_qs},
        {"a lone surrogate and a pair", u"\U00020BB7"_qs + QChar(0xD800) + u"x"_qs, FileLines::OneLine,
         u"\U00020BB7x"_qs, u"値から使用できない文字を削除しました。\r\n名称: 見えない文字 (U+D800)"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueIntake intake;
        EXPECT_EQ(intake.takeFromFile(u"名称"_qs, c.value, c.lines, u"X.XML 3 行目"_qs), c.kept);
        EXPECT_EQ(intake.notice(u"値"_qs), c.notice);
        // A noted line break also makes the intake non-empty, though the value itself was left
        // unchanged.
        EXPECT_EQ(intake.empty(), c.notice.isEmpty());
    }

    // Each item and place once, in the order met, also over a merge.
    ValueIntake a, b;
    a.takeFromFile(u"工事名称"_qs, u"a\u00A0b\u00A0"_qs, FileLines::OneLine);
    a.takeFromFile(u"提出先"_qs, u"a\nb"_qs, FileLines::OneLine, u"MEET.XML 4 行目"_qs);
    // Same item and place as in a, so the merge adds no second line although the value differs.
    // The next call names another place and gets its own line.
    b.takeFromFile(u"提出先"_qs, u"c\nd"_qs, FileLines::OneLine, u"MEET.XML 4 行目"_qs);
    b.takeFromFile(u"提出先"_qs, u"e\nf"_qs, FileLines::OneLine, u"MEET.XML 9 行目"_qs);
    // The item is already in a with U+00A0, so the merge appends U+2003 to that line.
    b.takeFromFile(u"工事名称"_qs, u"\u2003"_qs, FileLines::OneLine);
    a.merge(b);
    // Findings are grouped by kind, so b's blank stands above its line breaks although it was
    // taken after them.
    EXPECT_EQ(a.notice(u"提出データの値"_qs),
              u"提出データの値の特殊な空白を半角の空白に変換しました。\r\n"
              "工事名称: ノーブレークスペース (U+00A0)、特殊な空白 (U+2003)\r\n"
              "提出データの値の次の 1 行の項目に改行があります。値はそのまま読み込みました。\r\n"
              "提出先 (MEET.XML 4 行目)\r\n"
              "提出先 (MEET.XML 9 行目)"_qs);
}

// The texts the grids and the property cells take (a paste, a converted
// value) follow the same rule.
TEST(RefusedCharacters, GridTextsFollowTheRule)
{
    EXPECT_EQ(TextRules::withoutControlCharacters(u"a\u0003b\u200Bc\u202Ed\uFEFF"_qs), u"abcd"_qs);
    // U+0085 is taken out and does not count as a line break, while the LF after it becomes CR LF.
    EXPECT_EQ(TextRules::linesWithoutControlCharacters(u"a\u0085\nb\u2060"_qs), u"a\r\nb"_qs);
    EXPECT_FALSE(TextRules::isPrintableText(u"\u200B"_qs));
    EXPECT_TRUE(TextRules::isPrintableText(u"a\u00A0b"_qs));
}

// What the conversion of a field does with the characters no one sees, and
// how its notice names them.
TEST(RefusedCharacters, ConversionTakesThemOutAndNamesThem)
{
    struct Case {
        const char* what;
        int mode;
        int max;
        QString input;
        QString expected;
        QString description;
    };
    // The mode decides what happens to U+00A0: modes 6 and 3 make it a plain blank and report a
    // conversion, mode 1 drops it and reports a removal. In the last row the escape ends after
    // four hex digits, so the input is 12, U+00A0, 34 and the result 1234.
    const Case cases[] = {
        {"free text: no-break space is a blank", 6, 254, u"工事\u00A0名称"_qs, u"工事 名称"_qs,
         u"特殊な空白を半角の空白に変換しました: ノーブレークスペース (U+00A0)"_qs},
        {"free text: zero-width space is removed", 6, 254, u"工事\u200B名称"_qs, u"工事名称"_qs,
         u"使用できない文字を削除しました: ゼロ幅スペース (U+200B)"_qs},
        {"free text: C0 and DEL are removed", 6, 254, u"河川\u0003\u007F工事"_qs, u"河川工事"_qs,
         u"使用できない文字を削除しました: 制御文字 (U+0003)、制御文字 (U+007F)"_qs},
        {"free text: NEL, RLO and U+FFFD", 6, 254, u"a\u0085b\u202Ec\uFFFD"_qs, u"abc"_qs,
         u"使用できない文字を削除しました: 制御文字 (U+0085)、書字方向の制御文字 (U+202E)、置換文字 (U+FFFD)"_qs},
        {"half-width text: DEL is removed", 3, 20, u"AB\u007FC"_qs, u"ABC"_qs,
         u"使用できない文字を削除しました: 制御文字 (U+007F)"_qs},
        {"half-width text: no-break space is a blank", 3, 20, u"A\u00A0B"_qs, u"A B"_qs,
         u"特殊な空白を半角の空白に変換しました: ノーブレークスペース (U+00A0)"_qs},
        {"digits: a no-break space is named when dropped", 1, 8, u"12\u00A034"_qs, u"1234"_qs,
         u"使用できない文字を削除しました: ノーブレークスペース (U+00A0)"_qs},
    };
    // One StringCtrl serves all rows, so the checks also prove that LastDescription holds the
    // latest conversion alone, with nothing left from the row before.
    StringCtrl ctrl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString result;
        ctrl.ConvertString(result, c.input, c.mode, c.max, 0);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(ctrl.LastDescription(), c.description);
    }
}
