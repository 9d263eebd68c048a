// Reference-point forms and checks.

#include <gtest/gtest.h>

#include "CoordinateRules.h"
#include "text/mdlStringConv.h"

using namespace ob;

TEST(CoordinateRules, StoredAndDisplayForms)
{
    mdlStringConv::CreateStringConverter();
    EXPECT_EQ(ComposeStoredLatLong({"35", "40", "12"}), QStringLiteral("0354012"));
    EXPECT_EQ(LatLongDisplay("0354012"), QStringLiteral("35度40分12秒"));
    EXPECT_EQ(ComposeStoredLatLong({"-135", "20", "00"}), QStringLiteral("-1352000"));
    EXPECT_EQ(LatLongDisplay("-1352000"), QStringLiteral("-135度20分00秒"));
    EXPECT_EQ(ComposeStoredLatLong({"-0", "30", "00"}), QStringLiteral("-0003000"));
    EXPECT_EQ(ComposeStoredLatLong({"-", "30", "00"}), QStringLiteral("-0003000"));
    EXPECT_EQ(ComposeStoredLatLong({"35", "", "5"}), QStringLiteral("0350005"));
    EXPECT_EQ(ComposeStoredLatLong({"", "", ""}), QString());
    // The display form goes back to the stored one with its sign.
    for (const char* stored : {"0354012", "-1352000", "-0003000"})
        EXPECT_EQ(LatLongStored(LatLongDisplay(QString::fromLatin1(stored))), QLatin1String(stored)) << stored;
    const DmsBoxes back = SplitStoredLatLong("-1352000");
    EXPECT_EQ(back.degrees, QStringLiteral("-135"));
    EXPECT_EQ(back.minutes, QStringLiteral("20"));
    EXPECT_EQ(SplitStoredLatLong("-0003000").degrees, QStringLiteral("-0"));
    EXPECT_EQ(SplitStoredLatLong("0354012").degrees, QStringLiteral("35"));
    mdlStringConv::ReleaseStringConverter();
}

TEST(CoordinateRules, RangesZonesAndDecimals)
{
    EXPECT_EQ(LatLongRangeFault({"35", "75", "00"}, true), 2);
    EXPECT_EQ(LatLongRangeFault({"35", "00", "60"}, true), 3);
    EXPECT_EQ(LatLongRangeFault({"91", "00", "00"}, true), 1);
    EXPECT_EQ(LatLongRangeFault({"-180", "00", "00"}, false), 0);
    EXPECT_EQ(LatLongRangeFault({"400", "00", "00"}, false), 1);
    EXPECT_EQ(LatLongRangeMessage(2), QStringLiteral("分・秒は 0 ～ 59 の範囲で入力して下さい。"));
    EXPECT_EQ(CnvCoordinate("12.3456"), QStringLiteral("12.346"));
    EXPECT_EQ(CnvCoordinate("100.000"), QStringLiteral("100"));
    EXPECT_EQ(CnvCoordinate("0"), QStringLiteral("0"));
    EXPECT_EQ(CnvCoordinate("-5.5"), QStringLiteral("-5.5"));
    EXPECT_EQ(NormalizeZone("7"), QStringLiteral("07"));
    EXPECT_EQ(NormalizeZone("19"), QStringLiteral("19"));
    EXPECT_EQ(NormalizeZone("25"), QStringLiteral("25"));
    EXPECT_EQ(NormalizeZone("0"), QString());
    EXPECT_EQ(NormalizeZone("x"), QString());
}
