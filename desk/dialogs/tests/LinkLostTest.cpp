/*
 * Fills an open project with drawings, meetings, plans and other documents, puts only some of
 * their files on disk, and checks what SearchLinkLost reports. The hits are flattened to plain
 * rows and compared as one list, which pins the order, numbers, texts and file names together. A
 * second run under other codes shows the numbering change, and a separate test checks the labels.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "OpenProjectFixture.h"
#include "mdlSearchC.h"

using namespace ob;
using namespace ob::mdlSearchC;

namespace {

using LinkLost = test::OpenProjectFixture;

struct Row {
    int ruleType;
    int id;
    QString text, fileName;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rows(const SearchResults& hits)
{
    std::vector<Row> v;
    for (const SearchResult& h : hits)
        v.push_back({h.RuleType, h.ID, h.Text, h.FileName});
    return v;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row;
// without it a failed comparison would not print readable rows.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.ruleType << "/" << r.id << "/" << r.text.toStdString() << "/" << r.fileName.toStdString();
}

} // namespace

TEST_F(LinkLost, PassesInOrderWithTheirNumbersAndNames)
{
    SetCodes(6, 5);
    Exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName) VALUES (1, '平面図', 'D1.P21'), (2, '縦断図', ' D2.P21 ')");
    MakeFile("DRAWINGS/D2.P21"); // found once trimmed
    Exec("INSERT INTO tDRAWING_S_SPECFILES (id, FileName) VALUES (1, 'S.pdf')");
    // The serial number is what gets reported, not meetid: meeting 1 is expected as 7 and meeting
    // 2 as 123.
    Exec("INSERT INTO tMEET (meetid, serialno, meetname) VALUES (1, '7', '協議A'), (2, '123', '協議B')");
    // b1.pdf has the higher id but the lower vno, and only b2.pdf is put on disk; the expected row
    // names b1.pdf.
    Exec("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 2, 'b2.pdf', 2), (2, 2, 'b1.pdf', 1)");
    MakeFile("MEET/ORG/b2.pdf");
    Exec("INSERT INTO tPLAN (planid, serialno, planname) VALUES (1, '1', '計画')");
    Exec("INSERT INTO tPLAN_ORGFILES (id, planid, FileName) VALUES (1, 1, 'p.pdf')");
    QDir().mkpath(folder + "/PLAN/ORG/p.pdf"); // a folder of that name is no file
    Exec("INSERT INTO tDRAWING_F (zumenid, ZumenName, ZumenFileName) VALUES (3, '完成', '')");
    // Document 5 gets no file record and is expected to be left out, unlike meeting 1 and the
    // facility, which are reported with an empty file name.
    Exec("INSERT INTO tOTHRS (othrsid, serialno, othrsname) VALUES (4, '9', '資料'), (5, '10', 'ファイルなし')");
    Exec("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName) VALUES (1, 4, '../escape.pdf')");
    MakeFile("OTHRS/escape.pdf"); // outside OTHRS/ORG: never looked up, so missing
    Exec("INSERT INTO tFACILITY (facilityid, serialno, facilityname) VALUES (1, '2', '設備')");

    const std::vector<Row> expected = {
        {1, 1, QStringLiteral("平面図"), QStringLiteral("D1.P21")},
        {2, 1, QStringLiteral("(S.pdf)"), QStringLiteral("S.pdf")},
        {3, 7, QStringLiteral("協議A"), QString()},
        {3, 123, QStringLiteral("協議B"), QStringLiteral("b1.pdf")},
        {4, 1, QStringLiteral("計画"), QStringLiteral("p.pdf")},
        {5, 3, QStringLiteral("完成"), QString()},
        {7, 4, QStringLiteral("資料"), QStringLiteral("../escape.pdf")},
        {8, 2, QStringLiteral("設備"), QString()},
    };
    EXPECT_EQ(rows(SearchLinkLost()), expected);

    // The older edition numbers other documents by their serial number.
    SetCodes(1, 2);
    const auto older = rows(SearchLinkLost());
    ASSERT_EQ(older.size(), expected.size());
    // Row 6 is the other document with othrsid 4 and serial number 9: reported as 4 above, as 9
    // here. The size check before it keeps the index in range.
    EXPECT_EQ(older[6].id, 9);
}

TEST(LinkLostLabels, ByIndexCode)
{
    EXPECT_EQ(RuleTypeLabel(1, 1), QStringLiteral("発注図面"));
    EXPECT_EQ(RuleTypeLabel(5, 1), QStringLiteral("完成図面"));
    EXPECT_EQ(RuleTypeLabel(1, 6), QStringLiteral("発注図"));
    EXPECT_EQ(RuleTypeLabel(2, 6), QStringLiteral("発注図(特記仕様書)"));
    EXPECT_EQ(RuleTypeLabel(5, 6), QStringLiteral("完成図"));
    EXPECT_EQ(RuleTypeCategoryKey(7), QStringLiteral("othrs"));
    EXPECT_EQ(RuleTypeCategoryKey(9), QString());
}
