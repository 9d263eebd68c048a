// The pop-ups' advance and padding rules.

#include <gtest/gtest.h>

#include "rules/CellPopupRules.h"

using namespace ob;

TEST(CellPopupRules, AdvanceAfterTheLastPossibleDigit)
{
    EXPECT_FALSE(DegreesAdvance("1", 1, 1, 3));
    EXPECT_FALSE(DegreesAdvance("13", 2, 2, 3));
    EXPECT_TRUE(DegreesAdvance("135", 3, 3, 3));
    EXPECT_TRUE(DegreesAdvance("20", 2, 2, 3)); // 20 can take no third digit
    EXPECT_FALSE(DegreesAdvance("-1", 2, 2, 4));
    EXPECT_TRUE(MinutesAdvance("7", 1, 1));
    EXPECT_FALSE(MinutesAdvance("5", 1, 1));
    EXPECT_TRUE(MinutesAdvance("59", 2, 2));
    EXPECT_TRUE(StationAdvance(4, 4, 4));
    EXPECT_FALSE(StationAdvance(3, 3, 4));
    EXPECT_TRUE(StationAdvance(1, 1, 0));
}

TEST(CellPopupRules, PaddingOnLeavingAndAtOk)
{
    EXPECT_EQ(DegreesOnLeave("7"), QStringLiteral("007"));
    EXPECT_EQ(DegreesOnLeave("-35"), QStringLiteral("-035"));
    EXPECT_EQ(DegreesOnLeave(""), QString());
    EXPECT_EQ(DegreesOnLeave("x"), QStringLiteral("000"));
    EXPECT_EQ(DegreesOnOk("-35", 3), QStringLiteral("035"));
    EXPECT_EQ(DegreesOnOk("-35", 4), QStringLiteral("-035"));
    EXPECT_EQ(DegreesOnOk("-0", 4), QStringLiteral("-000"));
    EXPECT_EQ(PaddedDigits("5", 2), QStringLiteral("05"));
    EXPECT_EQ(PaddedDigits("12", 4), QStringLiteral("0012"));
    EXPECT_EQ(PaddedDigits("5", 3), QStringLiteral("005"));
    EXPECT_EQ(PaddedDigits("", 3), QString());
    EXPECT_EQ(PaddedDigits("12", 0), QString());
}

// A run brought into the pop-up fills its boxes as its keys typed in turn
// would, or is not taken at all.
TEST(CellPopupRules, ARunFillsTheBoxesAsItsKeysWould)
{
    const struct {
        const char* run;
        int first;
        int degreesLength;
        bool minus;
        bool ok;
        const char* texts; // degrees|minutes|seconds
        int focus;
    } rows[] = {
        {"1354530", 0, 3, false, true, "135|45|30", 3},
        {"1353015", 0, 3, false, true, "135|30|15", 3},
        {"2073", 0, 3, false, true, "20|7|3", 2},     // 20 and 7 move on at once
        {"13545", 0, 3, false, true, "135|45|", 2},
        {"-1354530", 0, 4, true, true, "-135|45|30", 3},
        {"-1354530", 0, 3, false, false, "||", 0},    // no minus here
        {"13545301", 0, 3, false, false, "135|45|30", 3}, // a digit after the seconds
        {"4530", 1, 3, false, true, "|45|30", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.run);
        const CoordinateRun run = TypeCoordinateRun(QString::fromLatin1(r.run), r.first, r.degreesLength, r.minus);
        EXPECT_EQ(run.ok, r.ok);
        if (!r.ok)
            continue;
        EXPECT_EQ(run.texts[0] + QLatin1Char('|') + run.texts[1] + QLatin1Char('|') + run.texts[2],
                  QString::fromLatin1(r.texts));
        EXPECT_EQ(run.focus, r.focus);
    }
}
