// What the result window reads of a check run: its records by kind and
// number, with the fields in the record tables' item order.
#include <gtest/gtest.h>

#include "CCheckXML.h"
#include "ReportInputsOf.h"
#include "check/records/CMeetInfo2.h"

using namespace ob;

TEST(ReportInputs, RecordFilesByKindInItemOrder)
{
    CCheckXML driver;
    driver.ReportKojiName = "県道改良工事";
    auto meets = std::make_shared<CMeetInfo2s>();
    auto m = meets->Add(12);
    m->SerialNo = "12";
    m->MeetTypeName = "協議";
    m->MeetName = "第12回";
    m->CompleteDate = "2004-06-01";
    driver.MeetInfoDt = meets;

    report::ReportInputs in = ReportInputsOf(driver);
    EXPECT_EQ(in.rootCaption, "県道改良工事");
    ASSERT_TRUE(in.records.kinds[2].contains(12));
    const report::ReportRecord& r = in.records.kinds[2][12];
    EXPECT_EQ(r.fields.size(), 10);
    EXPECT_EQ(r.fields[2], "第12回");
    EXPECT_EQ(r.fields[9], "2004-06-01");
    EXPECT_EQ(r.jumpId, "12");
    // Without a run no edition was detected: the report knows none.
    EXPECT_EQ(in.codes[0], 0);
    EXPECT_TRUE(in.records.kinds[1].isEmpty());
}
