/*
 * Checks number, date and format conversions that follow Visual Basic's rules where those differ
 * from Qt's or C++'s. Most tests walk a table of inputs and expected results, with a trace or
 * message naming the row that failed. The conversions differ in strictness: Val reads as far as it
 * can, while CLng and IsNumeric judge the whole text.
 */
#include <gtest/gtest.h>

#include "VbSemantics.h"

using namespace ob;

TEST(VbSemanticsTest, Val)
{
    // Blanks are skipped even between digits, and reading stops at the first character that cannot
    // continue the number, so "12e" gives 12. Hex of four digits is a signed 16-bit value: &HFFFF
    // is -1. Full-width digits give 0 here, though CLng accepts them.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"123abc", 123},   {"  1 2 3", 123}, {"-4.5e2x", -450}, {"1.2.3", 1.2}, {"&H1F", 31},
        {"&HFFFF", -1},    {"&O17", 15},      {"abc", 0},       {"", 0},        {"+7", 7},
        {"\t-0.25", -0.25}, {"1D3", 1000},    {"12e", 12},      {".5", 0.5},    {"１２", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(VbSemanticsTest, CLngRoundsHalvesToEven)
{
    const struct {
        double in;
        qint32 out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2},
                 {2147483647.4, 2147483647}, {-2147483648.5, -2147483648}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        bool ok = false;
        EXPECT_EQ(CLng(c.in, &ok), c.out);
        EXPECT_TRUE(ok);
    }
    // Starts true so that the failing call has to clear it. The half would round to the even
    // 2147483648, one past the qint32 maximum.
    bool ok = true;
    EXPECT_EQ(CLng(2147483647.5, &ok), 0);
    EXPECT_FALSE(ok);
    // Blanks around and the grouping comma are dropped, then 1234.5 goes to the even 1234.
    EXPECT_EQ(CLng(QStringLiteral(" 1,234.5 "), &ok), 1234);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CLng(QStringLiteral("１２"), &ok), 12);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CLng(QStringLiteral("12a"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CLng(QStringLiteral(""), &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(VbSemanticsTest, IsNumeric)
{
    for (const char* yes : {"1", "-1", " 2.5 ", "1,000", "1e3", ".5", "5.", "&H10", "－３"})
        EXPECT_TRUE(IsNumeric(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"", "-", ".", "1,00", "e3", "1 2", "abc", "1-"})
        EXPECT_FALSE(IsNumeric(QString::fromUtf8(no))) << no;
}

TEST(VbSemanticsTest, IsDateForms)
{
    // A date needs the same separator twice and a day that exists: 2023 has no 29 February.
    const struct {
        const char* text;
        bool date;
    } cases[] = {
        {"2024/01/05", true},  {"2024-1-5", true},       {"2024.12.31", true},   {"2024年1月5日", true},
        {"２０２４／０２／２９", true}, {"2024/02/29 13:45", true}, {"12:30:15", true}, {"2023/02/29", false},
        {"2024/13/01", false}, {"20240105", false},      {"2024/01-05", false},  {"", false},
        {"abc", false},        {"2024/01/05 25:00", false}, {"0099/01/01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDate(QString::fromUtf8(c.text)), c.date);
    }
    EXPECT_EQ(CDate("2024/02/29 13:45"), QDateTime(QDate(2024, 2, 29), QTime(13, 45)));
    // A time alone falls on 1899-12-30, day zero of Visual Basic dates.
    EXPECT_EQ(CDate("12:30"), QDateTime(QDate(1899, 12, 30), QTime(12, 30)));
}

TEST(VbSemanticsTest, FormatPatterns)
{
    const QDateTime t(QDate(2024, 3, 7), QTime(9, 5, 2));
    // Format rounds halves away from zero, so 2.5 gives 3 where CLng gives 2. It goes by the
    // decimal digits: 2.675 gives 2.68 though the nearest double lies just below. "mm" is the
    // month after a year but minutes after "hh". Text that fits neither kind of pattern comes back
    // unchanged.
    const struct {
        QVariant value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {7, "00", "07"},
        {123, "00", "123"},
        {7, "000", "007"},
        {-7, "000", "-007"},
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {-1234.5, "#,##0", "-1,235"},
        {0, "#,###", ""},
        {999.5, "#,##0", "1,000"},
        {2.5, "0", "3"},
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {3, "0.00", "3.00"},
        {9.96, "0.0", "10.0"},
        {-0.001, "0.00", "0.00"},
        {QStringLiteral("42"), "000", "042"},
        {QStringLiteral("abc"), "000", "abc"},
        {t, "yyyy-mm-dd", "2024-03-07"},
        {t, "yyyymmdd", "20240307"},
        {t, "yyyy/mm/dd", "2024/03/07"},
        {t, "yyyy-MM-dd", "2024-03-07"},
        {t, "hh:mm:ss", "09:05:02"},
        {t, "yy/m/d h:nn", "24/3/7 9:05"},
        {QDate(2001, 12, 31), "yyyymmdd", "20011231"},
        {QStringLiteral("2024/1/5"), "yyyymmdd", "20240105"},
        {QStringLiteral("not a date"), "yyyymmdd", "not a date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " / " + c.pattern);
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(Format(QVariant(), "00"), "");
}
