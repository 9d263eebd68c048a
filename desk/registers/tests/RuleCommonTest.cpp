/*
 * Pins down the text rules shared by the registers: keys made of a prefix and a number, list cells
 * of fixed width, and the written forms of stations, kilo-posts and coordinates. Most tests run a
 * table of inputs through one function and print the input on failure, so a broken row can be told
 * from the others. The location formatters rewrite their first argument and fill the part
 * arguments from it, so value and parts are checked together. Two tests pass a lambda as text
 * converter to see which mode and force flag the functions ask for.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "mdlRuleCommon.h"

using namespace ob;

TEST(KeyScheme, KeyStartsWith)
{
    struct Case { const char* key; const char* prefix; bool expected; };
    // The match is on the leading characters alone: a key equal to the prefix passes, and so does
    // one that goes on with something other than a digit.
    const Case cases[] = {
        {"dirplan12", "dirplan", true},
        {"dirplan", "dirplan", true},
        {"meet_shiji", "meet", true},      // why fixed keys are compared whole first
        {"DIRPLAN1", "dirplan", false},    // case-sensitive
        {"dirplan1", "", false},           // empty prefix never matches
        {"", "dirplan", false},
        {"docplan1", "dirplan", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyStartsWith(QString::fromUtf8(c.key), QString::fromUtf8(c.prefix)), c.expected)
            << c.key << " / " << c.prefix;
}

TEST(KeyScheme, KeyNumber)
{
    struct Case { const char* key; const char* prefix; qint32 expected; };
    // Zero stands for every key without a usable number. A value too large for 32 bits also gives
    // 0 and is not clamped, while 2147483647, the largest that fits, is still read. A minus sign
    // straight after the prefix belongs to the number, hence -1.
    const Case cases[] = {
        {"dirplan12", "dirplan", 12},
        {"othrs_folder-1", "othrs_folder", -1},
        {"dirplan", "dirplan", 0},          // no longer than the prefix
        {"dirplan12", "", 0},               // empty prefix
        {"dirplanx", "dirplan", 0},         // no number
        {"dirplan7abc", "dirplan", 7},      // leading number only
        {"dirplan99999999999", "dirplan", 0},   // outside 32 bits
        {"docdrws2147483647", "docdrws", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyNumber(QString::fromUtf8(c.key), QString::fromUtf8(c.prefix)), c.expected)
            << c.key << " / " << c.prefix;
}

TEST(KeyScheme, LeadingNumberReadsHexAsSigned32)
{
    // With the top bit set the hex value turns negative: &H80000001 is -2147483647, not
    // 2147483649.
    EXPECT_EQ(LeadingNumber("&H80000001"), qint32(0x80000001));
    EXPECT_EQ(LeadingNumber("&H8000000A"), qint32(0x8000000A));
    EXPECT_EQ(LeadingNumber("&h10"), 16);
    EXPECT_EQ(LeadingNumber(QStringLiteral("&H1１")), 1);   // a full-width digit ends the number
    // Full-width digits are not numbers here, so text that begins with one gives 0 just as letters
    // do.
    EXPECT_EQ(LeadingNumber(QStringLiteral("１２")), 0);
    EXPECT_EQ(LeadingNumber("-1"), -1);
    EXPECT_EQ(LeadingNumber(" 254"), 254);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
}

TEST(ListFormats, SerialCellIsRightAlignedInFour)
{
    EXPECT_EQ(SerialCell("1"), "   1");
    EXPECT_EQ(SerialCell("1234"), "1234");
    // The cell keeps the last four characters, so a fifth digit drops off the front and the column
    // width holds.
    EXPECT_EQ(SerialCell("12345"), "2345");
    EXPECT_EQ(SerialCell(""), "    ");
}

TEST(ListFormats, FileSizeInWholeKilobytesRoundedUp)
{
    struct Case { qint64 bytes; const char* text; };
    // One byte past a whole kilobyte starts a new one: 1025 bytes give 2 KB, and 1 GiB plus one
    // byte gives 1,048,576 + 1. Thousands are grouped with commas.
    const Case cases[] = {
        {0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"},
        {1024 * 1024, "1,024 KB"}, {1024LL * 1024 * 1024 + 1, "1,048,577 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSizeKBText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    EXPECT_EQ(kMissingSizeText, "- KB");
    EXPECT_EQ(kLinkLostText, QStringLiteral("( ! ) リンク切れ"));
}

TEST(ListFormats, PadTextsRightAlignsToLongest)
{
    QStringList t{"1 KB", "1,024 KB", "- KB"};
    // The longest text has eight characters, so both four-character texts get four spaces in
    // front. The list is changed in place.
    PadTexts(t);
    EXPECT_EQ(t, (QStringList{"    1 KB", "1,024 KB", "    - KB"}));
}

// ---- Station, kilo-post and latitude/longitude texts --------------------

TEST(LocationTexts, Joins)
{
    EXPECT_EQ(JoinStation("", ""), QString());
    // The separator appears as soon as one part is filled; only when both are empty is the result
    // empty.
    EXPECT_EQ(JoinStation("0012", ""), "0012 + ");
    EXPECT_EQ(JoinKiloPost("012", "345"), "012 + 345");
    EXPECT_EQ(JoinKiloPost("", ""), QString());
    EXPECT_EQ(JoinDMS("", "", ""), QString());
    EXPECT_EQ(JoinDMS("139", "30", "45"), QStringLiteral("139 度 30 分 45 秒"));
}

TEST(LocationTexts, FormatStationAndKiloPost)
{
    struct Case { const char* in; const char* value; const char* a; const char* b; bool station; };
    // A station takes four characters before the plus and a kilo-post three. Thus 12345 splits
    // into 1234 and 5 as a station, but into 123 and 45 as a kilo-post. Each part is then filled
    // with zeros on the left, giving 005 and 045.
    const Case cases[] = {
        {"12", "0012 + 000", "0012", "000", true},
        {"0012345", "0012 + 345", "0012", "345", true},
        {"12345", "1234 + 005", "1234", "005", true},
        {"", "", "", "", true},
        {"12345", "123 + 045", "123", "045", false},
        {"012345", "012 + 345", "012", "345", false},
        {"7", "007 + 000", "007", "000", false},
        {"", "", "", "", false},
    };
    for (const Case& c : cases) {
        // The parts start as "x" so that the empty input shows they are cleared and not merely
        // left alone.
        QString value = QString::fromUtf8(c.in), a = "x", b = "x";
        if (c.station)
            FormatStation(value, a, b);
        else
            FormatKiloPost(value, a, b);
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.in;
        EXPECT_EQ(a, QString::fromUtf8(c.a)) << c.in;
        EXPECT_EQ(b, QString::fromUtf8(c.b)) << c.in;
    }
}

TEST(LocationTexts, FormatStationPassesDigitsThroughTheConverter)
{
    // The converter gets mode 1 without force; a stand-in turns full-width digits half-width.
    QList<int> modes;
    QList<bool> forces;
    const TextConvertFn conv = [&](const QString& t, int mode, int, bool force) {
        modes.append(mode);
        forces.append(force);
        QString out = t;
        for (QChar& c : out)
            if (c >= QChar(0xFF10) && c <= QChar(0xFF19))
                c = QChar(c.unicode() - 0xFF10 + u'0');
        // The mode and flag are recorded on each call, and the text is returned changed, so the
        // result below also proves that the converter's output is used.
        return out;
    };
    QString value = QStringLiteral("１２"), number, plus;
    FormatStation(value, number, plus, conv);
    EXPECT_EQ(value, "0012 + 000");
    // One FormatStation call is expected to ask the converter twice, both times with the same
    // mode.
    EXPECT_EQ(modes, (QList<int>{1, 1}));
    EXPECT_EQ(forces, (QList<bool>{false, false}));
}

TEST(LocationTexts, FormatLatLongDMS)
{
    struct Case { const char* in; const char* value; const char* deg; const char* min; const char* sec; };
    // Degrees are filled to three digits and the sign stands outside that width: -1 becomes -001.
    // Minutes and seconds that were not entered become 00, while empty input stays empty in all
    // four strings.
    const Case cases[] = {
        {"1393045", "139 度 30 分 45 秒", "139", "30", "45"},
        {"-0353000", "-035 度 30 分 00 秒", "-035", "30", "00"},
        {"-1", "-001 度 00 分 00 秒", "-001", "00", "00"},
        {"35", "035 度 00 分 00 秒", "035", "00", "00"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        QString value = QString::fromUtf8(c.in), d = "x", m = "x", s = "x";
        FormatLatLongDMS(value, d, m, s);
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.in;
        EXPECT_EQ(d, QString::fromUtf8(c.deg)) << c.in;
        EXPECT_EQ(m, QString::fromUtf8(c.min)) << c.in;
        EXPECT_EQ(s, QString::fromUtf8(c.sec)) << c.in;
    }
}

TEST(LocationTexts, NormalizeLatLong)
{
    struct Case { const char* in; const char* out; };
    // Digits are filled with zeros to seven and the minus sign is not counted, so -353000 becomes
    // -0353000 with eight characters.
    const Case cases[] = {
        {"", ""},
        {"35", "0000035"},
        {"-353000", "-0353000"},
        {"1393045", "1393045"},
        {"123456789", "3456789"},   // longer input keeps its last seven
        {"-5", "-0000005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeLatLong(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // Coordinates are converted with mode 16 even when automatic conversion is off.
    int mode = 0;
    bool force = false;
    // The converter hands the text back unchanged; only the mode and the flag it receives matter
    // here.
    NormalizeLatLong("35", [&](const QString& t, int m, int, bool f) { mode = m; force = f; return t; });
    EXPECT_EQ(mode, 16);
    EXPECT_TRUE(force);
}

TEST(LocationTexts, LatLongToDMSText)
{
    struct Case { const char* in; const char* out; };
    // Seven digits are read as three for degrees and two each for minutes and seconds, and the
    // leading zeros of the degrees are dropped. The sign must survive degrees of zero: -0003000
    // gives -0度30分00秒, which a plain conversion of the degrees to an integer would lose.
    const Case cases[] = {
        {"-0353000", "-35度30分00秒"},
        {"-0003000", "-0度30分00秒"},
        {"0353000", "35度30分00秒"},
        {"1393045", "139度30分45秒"},
        {"353000", "353000"},       // six characters stay as they are
        {"", ""},
        {"abcdefghi", "abcdefghi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatLongToDMSText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
