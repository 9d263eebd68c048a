#include <gtest/gtest.h>

#include <utility>

#include "Cp932.h"

using ob::Cp932;

namespace {

struct CodePoint {
    quint16 code;
    char32_t unicode;
};

// Both directions for the characters whose mapping differs between the
// Shift_JIS tables, plus one NEC, one IBM and one user-defined character.
const CodePoint kBothWays[] = {
    {0x5C, U'\\'},      {0x7E, U'~'},       {0x8160, U'\uFF5E'}, {0x8161, U'\u2225'},
    {0x817C, U'\uFF0D'}, {0x8191, U'\uFFE0'}, {0x8192, U'\uFFE1'}, {0x81CA, U'\uFFE2'},
    {0x8740, U'\u2460'}, {0xFA40, U'\u2170'}, {0xF040, U'\uE000'}, {0xB1, U'\uFF71'},
    {0x82A0, U'\u3042'},
};

QByteArray bytesOf(quint16 code)
{
    QByteArray b;
    if (code > 0xFF)
        b.append(char(code >> 8));
    b.append(char(code & 0xFF));
    return b;
}

} // namespace

TEST(Cp932, CodeTableBothWays)
{
    for (const auto& cp : kBothWays) {
        SCOPED_TRACE(cp.code);
        EXPECT_EQ(Cp932::toUnicode(cp.code), cp.unicode);
        EXPECT_EQ(Cp932::code(cp.unicode), cp.code);
        const QString s = QString::fromUcs4(&cp.unicode, 1);
        EXPECT_EQ(Cp932::encode(s), bytesOf(cp.code));
        EXPECT_EQ(Cp932::decode(bytesOf(cp.code)), s);
    }
}

TEST(Cp932, FoldsUnicodeFormsBeforeEncoding)
{
    EXPECT_EQ(Cp932::encode(QStringLiteral("\u301C\u2016\u2212\u00A2\u00A3\u00AC")),
              QByteArray("\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA"));
    // Codes, lengths and the shared table see the same folds as the encoder.
    const std::pair<char32_t, quint16> folds[] = {{U'\u301C', 0x8160}, {U'\u2016', 0x8161}, {U'\u2212', 0x817C},
                                                   {U'\u00A2', 0x8191}, {U'\u00A3', 0x8192}, {U'\u00AC', 0x81CA}};
    for (const auto& [unicode, code] : folds) {
        EXPECT_EQ(Cp932::code(unicode), code);
        EXPECT_EQ(Cp932::codeTable()[unicode], code);
        EXPECT_EQ(Cp932::byteLength(QString::fromUcs4(&unicode, 1)), 2);
    }
}

TEST(Cp932, CharactersWithoutCodeCountTwoAndBecomeGeta)
{
    const QString text = QStringLiteral("a\u00E9") + QString::fromUcs4(U"\U00020BB7");
    bool replaced = false;
    EXPECT_EQ(Cp932::encode(text, &replaced), QByteArray("a\x81\xAC\x81\xAC"));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Cp932::byteLength(text), 5);
    EXPECT_EQ(Cp932::code(U'\u00E9'), 0);
    EXPECT_FALSE(Cp932::hasCode(U'\u00E9'));
}

TEST(Cp932, ByteLengthAndSignedCode)
{
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("ABCｱｲあい①")), 3 + 2 + 4 + 2);
    EXPECT_EQ(Cp932::signedCode(U'\u2460'), -30912);
    EXPECT_EQ(Cp932::signedCode(U'A'), 65);
    EXPECT_EQ(Cp932::signedCode(U'\uFF71'), 0xB1);
}

TEST(Cp932, DecodeTruncatedLeadByte)
{
    EXPECT_EQ(Cp932::decode(QByteArray("A\x82")), QStringLiteral("A\uFFFD"));
}

// A lead byte whose second byte makes no character gives one replacement;
// an ASCII second byte is read again on its own, so a broken character never
// swallows the line break after it.
TEST(Cp932, InvalidPairKeepsAnAsciiSecondByte)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("a\x81\x0A" "b"), QStringLiteral("a\uFFFD\nb")},
        {QByteArray("\x81\x22x\x22"), QStringLiteral("\uFFFD\"x\"")},
        {QByteArray("\x82\xA0" "c"), QStringLiteral("\u3042c")},
        {QByteArray("\xEF\xFC" "d"), QStringLiteral("\uFFFDd")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932::decode(c.bytes), c.text) << c.bytes.toHex().toStdString();
}
