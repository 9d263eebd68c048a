// The photo program's print fonts as read from its settings, and the rich
// text the merge stores for a folder name, read back.
#include "Cp932.h"
#include "PhotoProgramTestSupport.h"
#include "PrintFonts.h"
#include "basRegCtrl2.h"

#include <QRegularExpression>

namespace ob::test {
namespace {

using photo::GetRegFontSetting;
using photo::PrintFont;

// The plain text of our small RTF: control words dropped, \'hh bytes decoded
// as CP932.
QString TextOfRtf(const QString& rtf)
{
    // Starts at the colour switch, which stands after the font table, so the font name's own
    // escapes are not read as text. The first space after it ends the control words. The input
    // must end in "\par}", as that many characters are cut off unchecked.
    const int body = rtf.indexOf(QStringLiteral("\\cf1"));
    QString rest = rtf.mid(body);
    rest = rest.mid(rest.indexOf(QLatin1Char(' ')) + 1);
    rest.chop(QStringLiteral("\\par}").size());
    QByteArray bytes;
    for (int i = 0; i < rest.size(); ++i) {
        if (rest.mid(i, 2) == QStringLiteral("\\'")) {
            bytes += char(rest.mid(i + 2, 2).toInt(nullptr, 16));
            // With the loop's own step this passes the four characters of an escape such as \'82,
            // which gave one byte.
            i += 3;
        } else if (rest.at(i) == QLatin1Char('\\')) {
            // An escaped brace or backslash stands for itself, so the character after the
            // backslash is taken as it is.
            bytes += rest.at(++i).toLatin1();
        } else {
            bytes += rest.at(i).toLatin1();
        }
    }
    // Decoded only once all bytes are together, because a CP932 character can be spread over two
    // escapes.
    return Cp932::decode(bytes);
}

TEST(PrintFonts, ReadFromThePhotoProgramsSettingsWithTheDefault)
{
    // The fields are name, size, bold, italic, underline and colour. In the key, B goes with kind
    // 1 and A with kind 0 in the calls below, followed by the number.
    WriteSetting(QStringLiteral("Lumetra/4.0"), QStringLiteral("Print"), QStringLiteral("PrtFontB7"),
                 QStringLiteral("ＭＳ 明朝,10.5,1,0,1,255"));
    WriteSetting(QStringLiteral("Lumetra/4.0"), QStringLiteral("Print"), QStringLiteral("PrtFontA7"),
                 QStringLiteral("Arial,9,0,1,0,0"));
    WriteSetting(QStringLiteral("Lumetra/4.0"), QStringLiteral("Print"), QStringLiteral("PrtFontB8"), QStringLiteral("broken"));

    const auto b7 = GetRegFontSetting(7, 1);
    ASSERT_TRUE(b7);
    EXPECT_EQ(b7->name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(b7->size, 10.5);
    EXPECT_TRUE(b7->bold);
    EXPECT_FALSE(b7->italic);
    EXPECT_TRUE(b7->underline);
    EXPECT_EQ(b7->color, 255);
    ASSERT_TRUE(GetRegFontSetting(7, 0));
    EXPECT_EQ(GetRegFontSetting(7, 0)->name, QStringLiteral("Arial"));

    const auto missing = GetRegFontSetting(41, 1);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(missing->size, 10);
    EXPECT_FALSE(GetRegFontSetting(8, 1));  // cannot be split
    EXPECT_FALSE(GetRegFontSetting(7, 2));  // no such kind
    // Read, never written: the photo program's settings keep only what the test wrote.
    EXPECT_EQ(ReadSetting(QStringLiteral("Lumetra/4.0"), QStringLiteral("Print"), QStringLiteral("PrtFontB41"), {}), QVariant());
}

TEST(PrintFonts, RichTextCarriesFontAndTextInCp932)
{
    PrintFont font;
    font.name = QStringLiteral("ＭＳ ゴシック");
    font.size = 10.5;
    font.bold = true;
    font.italic = true;
    font.underline = true;
    // The red part is the lowest byte: 0x99 = 153, 0x66 = 102 and 0x33 = 51, the order in which
    // the colour table below lists them.
    font.color = 0x00336699; // 0x00BBGGRR
    // Braces and the backslash have a meaning in RTF, so this text comes back whole only if they
    // were escaped.
    const QString text = QStringLiteral("現場{1}\\擁壁 No.5");
    const QString rtf = photo::RichTextOf(font, text);

    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg932")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\colortbl ;\\red153\\green102\\blue51;}")));
    // RTF gives font sizes in half points: 10.5 becomes 21, and the plain font's 10 becomes 20.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs21\\cf1\\b\\i\\ul ")));
    EXPECT_FALSE(rtf.contains(QRegularExpression(QStringLiteral("[^\\x20-\\x7e]")))); // plain ASCII
    EXPECT_EQ(TextOfRtf(rtf), text);

    PrintFont plain;
    const QString quiet = photo::RichTextOf(plain, QStringLiteral("舗装"));
    // The space right after \cf1 shows that a plain font writes no bold, italic or underline
    // switch.
    EXPECT_TRUE(quiet.contains(QStringLiteral("\\fs20\\cf1 ")));
    EXPECT_EQ(TextOfRtf(quiet), QStringLiteral("舗装"));
}

} // namespace
} // namespace ob::test
