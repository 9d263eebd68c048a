// The rules of the document-file editors without their windows.
#include <gtest/gtest.h>

#include "FileTimeFields.h"
#include "MeetLinkRules.h"
#include "OrgFileInfoRules.h"
#include "OthrsSubFolders.h"

using namespace ob;

TEST(FileTimeFieldsTest, RangeChecksFollowTheFieldAndTheMonth)
{
    const struct {
        int field;
        const char* text;
        int last;
        int maximum;
        int value;
        const char* message;
    } cases[] = {
        {ftMonth, "13", 4, 12, 4, "月は 1 ～ 12 の範囲にしてください。"},
        {ftYear, "99", 2004, 9999, 2004, "西暦は 100 ～ 9999 の範囲にしてください。"},
        {ftYear, "10000", 2004, 9999, 2004, "西暦は 100 ～ 9999 の範囲にしてください。"},
        {ftDay, "31", 5, DaysInMonth(2004, 4), 5, "日は 1 ～ 30 の範囲にしてください。"},
        {ftDay, "29", 5, DaysInMonth(2004, 2), 29, ""},
        {ftDay, "30", 5, DaysInMonth(2003, 2), 5, "日は 1 ～ 28 の範囲にしてください。"},
        {ftHour, "23", 1, 23, 23, ""},
        {ftSecond, "60", 7, 59, 7, "秒は 0 ～ 59 の範囲にしてください。"},
        // Not a number: the last value comes back without a message.
        {ftMinute, "1.5", 9, 59, 9, ""},
        {ftMinute, "", 9, 59, 9, ""},
        {ftMinute, "-1", 9, 59, 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldCheck check = CheckFieldText(c.field, QString::fromUtf8(c.text), c.last, c.maximum);
        EXPECT_EQ(check.value, c.value);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(FieldMaximum(ftDay, 2004, 4), 30);
    EXPECT_EQ(FieldMaximum(ftMonth, 2004, 4), 12);
}

TEST(FileTimeFieldsTest, SizeTexts)
{
    EXPECT_EQ(FileSizeText(0), QStringLiteral("0 KB ( バイト)"));
    EXPECT_EQ(FileSizeText(1234567), QStringLiteral("1,206 KB (1,234,567 バイト)"));
    EXPECT_EQ(FileSizeText(512), QStringLiteral("1 KB (512 バイト)"));
}

TEST(OrgFileInfoRulesTest, CandidatesAndLimits)
{
    EXPECT_EQ(SplitCandidateList(QStringLiteral("A\r\n\r\n  B  ")), (QStringList{"A", "B"}));
    EXPECT_TRUE(SplitCandidateList(QString()).isEmpty());
    EXPECT_EQ(SoftwareLimit(OrgFileInfoVariant::Older), 128);
    EXPECT_EQ(SoftwareLimit(OrgFileInfoVariant::Newer), 254);
    for (int code : {18, 35})
        EXPECT_EQ(ContentsLimit(OrgFileInfoVariant::Older, code), 128) << code;
    for (int code : {24, 39})
        EXPECT_EQ(ContentsLimit(OrgFileInfoVariant::Older, code), 254) << code;
    EXPECT_EQ(ContentsLimit(OrgFileInfoVariant::NewerOthers, 35), 254);
}

TEST(MeetLinkRulesTest, SerialNoStringKeepsNonZeroNumbersOnce)
{
    EXPECT_EQ(JoinSerialNos(ParseSerialNoString(QStringLiteral("12, 5, 12, 0, abc"))), QStringLiteral("12, 5"));
    EXPECT_EQ(JoinSerialNos(ParseSerialNoString(QString())), QString());
    EXPECT_EQ(JoinSerialNos(ParseSerialNoString(QStringLiteral(" 7 ,-3,"))), QStringLiteral("7, -3"));
    EXPECT_EQ(ZumenNumberText(5), QStringLiteral("  5"));
    EXPECT_EQ(ZumenNumberText(1234), QStringLiteral("1234"));
    EXPECT_EQ(SubFolderName(1), QStringLiteral("ORG001"));
    EXPECT_EQ(SubFolderName(1000), QStringLiteral("ORG1000"));
}
