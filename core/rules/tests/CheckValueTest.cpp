#include <gtest/gtest.h>

#include "rules/basXMLString.h"

using namespace ob;
using namespace ob::basXMLString;

TEST(CheckValue, MasksTable)
{
    struct Case {
        QString value;
        int cls;
        int max;
        bool fixed;
        int mask;
    };
    const Case cases[] = {
        // empty and bad classes
        {u""_qs, 6, 10, false, 1},
        {u""_qs, 0, 10, false, 1},
        {u""_qs, 42, 10, false, 1},
        {u"x"_qs, 0, 10, false, 16},
        {u"x"_qs, 10, 10, false, 16},
        // lengths
        {u"あいう"_qs, 6, 6, false, 0},
        {u"あいう"_qs, 6, 5, false, 2},
        {u"あいう"_qs, 6, 5, true, 6},
        {u"あいう"_qs, 6, 8, true, 4},
        // classes 1, 2, 3, 8, 9: the first refused character
        {u"12.5"_qs, 1, 4, false, 0},
        {u"12a5"_qs, 1, 4, false, 8},
        {u"１"_qs, 1, 4, false, 8},
        {u"AB C-1"_qs, 2, 10, false, 0},
        {u"ab"_qs, 2, 10, false, 8},
        {u"A&B"_qs, 2, 10, false, 8},
        {u"ab c~"_qs, 3, 10, false, 0},
        {u"a'b"_qs, 3, 10, false, 8},
        {u"ｱ"_qs, 3, 10, false, 8},
        {u"D0PL001Z.P21"_qs, 8, 12, false, 0},
        {u"d0pl001z.p21"_qs, 8, 12, false, 8},
        {u"A-B"_qs, 8, 12, false, 8},
        {u"2004-06-30"_qs, 9, 10, false, 0},
        {u"2004/06/30"_qs, 9, 10, false, 8},
        {u"2004-06-300"_qs, 9, 10, false, 2},
        {u"2004-06-3x0"_qs, 9, 10, false, 2 | 8},
        // class 4
        {u"ABC"_qs, 4, 10, false, 0x4108},
        {u"漢字"_qs, 4, 10, false, 0},
        {u"漢1"_qs, 4, 10, false, 0x1108},
        {u"ｱ漢"_qs, 4, 10, false, 0x8108},
        {u"漢\u0001"_qs, 4, 10, false, 0x100},
        // class 5
        {u"ab1"_qs, 5, 10, false, 0x2008},
        {u"AB1"_qs, 5, 10, false, 0},
        // class 6
        {u"①"_qs, 6, 10, false, 0x80008},
        {u"a<b"_qs, 6, 10, false, 0x208},
        {u"a\tb"_qs, 6, 10, false, 0x408},
        {u"a\r\nb"_qs, 6, 10, false, 0x808},
        {u"ｶﾞ"_qs, 6, 10, false, 0x8008},
        {u"１Ａ（"_qs, 6, 10, false, 0x70008},
        {u"“"_qs, 6, 10, false, 0x40008},
        {u"\uE000"_qs, 6, 10, false, 0x400008},
        {u"\u00E9"_qs, 6, 10, false, 0x400008},
        {u"\u2170"_qs, 6, 10, false, 0x200008}, // small roman one: IBM extended 0xFA40
        {u"≒～漢字 abc"_qs, 6, 20, false, 0},
        // class 7
        {u"a\\b"_qs, 7, 10, false, 0x800108},
        {u"a<b"_qs, 7, 10, false, 0x308},
        {u"図面"_qs, 7, 10, false, 0},
        // DEL is no character of any class
        {u"a\u007Fb"_qs, 6, 10, false, 8},
        {u"A\u007F"_qs, 5, 10, false, 8},
        {u"漢\u007F"_qs, 4, 10, false, 0x108},
        {u"図\u007F"_qs, 7, 10, false, 0x108},
        {u"ab\u007F"_qs, 3, 10, false, 8},
        {u"AB\u007F"_qs, 2, 10, false, 8},
        {u"1\u007F"_qs, 1, 10, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 class %2 max %3").arg(c.value).arg(c.cls).arg(c.max).toStdString());
        EXPECT_EQ(CheckValue(c.value, c.cls, c.max, c.fixed), c.mask);
    }
}

TEST(CheckValue, ExactMessages)
{
    const std::pair<int, const char16_t*> rows[] = {
        {0, u"エラーはありません。"},
        {1, u"入力されていません。"},
        {2, u"入力文字数が最大値を超えています。"},
        {4, u"文字数が正しくありません。"},
        {8, u"使ってはいけない文字が使用されています。"},
        {16, u"無効なパラメータが渡されました。"},
        {32, u"誤って文字が入力されています。空白にしてください。"},
        {64, u"誤ったデータが設定されています。"},
        {128, u"日付の順番が正しくありません。"},
        {256, u"全角(2 バイト)文字になっていません。"},
        {0x200, u"XML 予約文字([\"] [&] ['] [<] [>])が使用されています。"},
        {0x400, u"タブコードが使用されています。"},
        {0x800, u"改行コードが使用されています。"},
        {0x1000, u"半角数字が使用されています。"},
        {0x2000, u"半角英小文字が使用されています。"},
        {0x4000, u"半角英字(半角記号含む)が使用されています。"},
        {0x8000, u"半角カタカナが使用されています。"},
        {0x10000, u"全角数字が使用されています。"},
        {0x20000, u"全角英字が使用されています。"},
        {0x40000, u"半角で使用しなければいけないのに全角で使用している文字があります。"},
        {0x80000, u"Microsoft 標準キャラクタセットで規定された NEC 特殊文字 が使用されています。"},
        {0x100000, u"Microsoft 標準キャラクタセットで規定された NEC 選定の IBM 拡張文字 が使用されています。"},
        {0x200000, u"Microsoft 標準キャラクタセットで規定された IBM 拡張文字 が使用されています。"},
        {0x400000, u"外字が使用されています。"},
        {0x800000, u"Windows ファイル名の禁止文字([\\] [/] [:] [,] [;] [*] [?] [\"] [<] [>] [|]))が使用されています。"},
    };
    for (const auto& [flag, text] : rows)
        EXPECT_EQ(GetErrorMessage(flag), QString::fromUtf16(text)) << flag;
    EXPECT_TRUE(GetErrorMessage(3).isEmpty());
    EXPECT_TRUE(GetErrorMessage(0x1000000).isEmpty());
    EXPECT_TRUE(GetErrorMessage(-1).isEmpty());
}

TEST(CheckValue, ConvertValueAndDates)
{
    EXPECT_EQ(ConvertValue(u"①"_qs, xctText, 0), u"(1)"_qs);
    EXPECT_EQ(ConvertValue(u"2004-06-30"_qs, xctNumericHyphen, 0), u""_qs);
    EXPECT_EQ(ConvertValue(u"abc"_qs, 0, 0), u""_qs);
    EXPECT_EQ(ConvertValue(u"ｄｒａｗ１.p21"_qs, xctFileName, 0), u"DRAW1.P21"_qs);
    EXPECT_EQ(ConvertValue(u"漢字A1"_qs, xctFullWidth, 4), u"漢字"_qs);
    EXPECT_EQ(ChangeDateFormat(u"20040630"_qs), u"2004-06-30"_qs);
    EXPECT_EQ(ChangeDateFormat(u"2004063A"_qs), u"2004-06-3A"_qs);
    EXPECT_EQ(ChangeDateFormat(u"2004630"_qs), u"2004630"_qs);
}

TEST(CheckValue, LineEndReplacementsAreModuleState)
{
    EXPECT_EQ(ConvertText(u"a\nb"_qs, 0), u"ab"_qs);
    SetLFReplacement(u" "_qs);
    EXPECT_EQ(LFReplacement(), u" "_qs);
    EXPECT_EQ(ConvertText(u"a\nb"_qs, 0), u"a b"_qs);
    SetLFReplacement({});
}

TEST(CheckValue, ConvertedValuesPassTheirClass)
{
    // Whatever goes in, the converter's output never violates its own class.
    const QString inputs[] = {u"ｶﾞｯｺｳ①㈱ＡＢ１（）“”<>&'\"\t\r\n\uE000é漢字 abc\\/:"_qs, u"ﾞﾟｰ"_qs};
    for (const QString& in : inputs)
        for (int cls : {1, 2, 3, 4, 6, 8}) { // 5 and 7 keep what they only report
            const QString out = ConvertValue(in, cls, 0);
            if (out.isEmpty())
                continue;
            EXPECT_EQ(CheckValue(out, cls, 1000, false), 0) << cls << " " << out.toStdString();
        }
}
