/*
 * Checks the text search over the registers of an open project, the result list it fills and the
 * pattern it hands to SQL. Most tests insert rows, run a search and compare the document ids in
 * order. The codes set before a search decide which columns it looks at, so the same row can be
 * found under one pair of codes and missed under another. The last test runs without a project.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "OpenProjectFixture.h"
#include "mdlSearchC.h"
#include "project/TableCode.h"

using namespace ob;
using namespace ob::mdlSearchC;

namespace {

// Reduces the hits to their ids in result order and checks on the way that each has rule type 0,
// which the register searches tested here give.
std::vector<int> ids(const SearchResults& hits)
{
    std::vector<int> v;
    for (const SearchResult& h : hits) {
        EXPECT_EQ(h.RuleType, 0);
        v.push_back(h.ID);
    }
    return v;
}

using RegisterSearch = test::OpenProjectFixture;

} // namespace

TEST(SearchResultsTest, KeepsOrderAndRefusesARepeatedKey)
{
    SearchResults r;
    // An empty key may repeat, so both entries are kept. Only the repeated "k" is refused, with a
    // null result and the count staying at 3.
    r.Add({}, 0, 5);
    r.Add({}, 0, 5);
    ASSERT_NE(r.Add(QStringLiteral("k"), 1, 9), nullptr);
    EXPECT_EQ(r.Add(QStringLiteral("k"), 1, 10), nullptr);
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.Item(3)->ID, 9);
    EXPECT_EQ(r.Item(QStringLiteral("k"))->RuleType, 1);
    // Positions count from 1 and close up after a removal: the second entry moves to 1, and
    // position 0 lies outside the list.
    EXPECT_TRUE(r.Remove(1));
    EXPECT_EQ(r.Item(1)->ID, 5);
    EXPECT_EQ(r.Item(0), nullptr);
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
}

TEST(LikePatternTest, EscapesThePatternCharacters)
{
    // The percent sign, underscore and backslash each get a backslash in front, and a bare % at
    // either end lets the text match anywhere. The characters of other wildcard styles pass
    // through unchanged.
    EXPECT_EQ(LikePattern(QStringLiteral("a%b_c\\d")), QStringLiteral("%a\\%b\\_c\\\\d%"));
    EXPECT_EQ(LikePattern(QStringLiteral("'*?#[")), QStringLiteral("%'*?#[%"));
}

// Every character of the text means only itself: each row below is found by
// its own character and by nothing else.
TEST_F(RegisterSearch, SpecialCharactersMatchThemselves)
{
    SetCodes(6, 5);
    const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("a*b"), QStringLiteral("c?d"),
                               QStringLiteral("e#f"),     QStringLiteral("g[h"), QStringLiteral("100%"),
                               QStringLiteral("x_y"),     QStringLiteral("plain")};
    // Row i gets id i + 1, so an expected hit is the name's place in the list counted from 1: "%"
    // finds "100%" as 6.
    for (int i = 0; i < names.size(); ++i)
        Exec("INSERT INTO tPLAN (planid, serialno, planname) VALUES (?1, ?2, ?3)", {i + 1, QString::number(i + 1), names[i]});
    const struct {
        const char* text;
        std::vector<int> hits;
    } cases[] = {{"'", {1}}, {"*", {2}}, {"?", {3}}, {"#", {4}}, {"[", {5}}, {"%", {6}}, {"_", {7}},
                 {"PLAIN", {8}}, {"zzz", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(ids(SearchPlan(QString::fromUtf8(c.text))), c.hits) << c.text;
}

TEST_F(RegisterSearch, OneHitPerDocumentAcrossTheThreeTablesAscending)
{
    SetCodes(6, 5);
    // Document 3 matches by its name, 7 only through its reserve text, and 9 in all three tables,
    // yet 9 must appear once.
    Exec("INSERT INTO tMEET (meetid, serialno, meetname) VALUES (3, '1', '護岸の件'), (7, '2', '別件'), (9, '3', '護岸')");
    Exec("INSERT INTO tMEET_RESERVE (meetid, Reserve) VALUES (7, '護岸の補足'), (9, '護岸の補足')");
    Exec("INSERT INTO tMEET_ORGFILES (id, meetid, FileName) VALUES (1, 9, '護岸.pdf')");
    EXPECT_EQ(ids(SearchMeet(QStringLiteral("護岸"))), (std::vector<int>{3, 7, 9}));
    // Restricted to the documents a sub-folder shows; an empty list keeps nothing.
    EXPECT_EQ(ids(SearchMeet(QStringLiteral("護岸"), QStringList{"9", "3"})), (std::vector<int>{3, 9}));
    EXPECT_TRUE(ids(SearchMeet(QStringLiteral("護岸"), QStringList{})).empty());

    // Document 5 is inserted before 2, so the ascending result cannot come from insertion order.
    Exec("INSERT INTO tOTHRS (othrsid, othrsname) VALUES (5, '写真帳'), (2, '台帳')");
    Exec("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, SerialNo) VALUES (1, 5, '帳.pdf', '1'), (2, 2, '帳.xls', '2')");
    EXPECT_EQ(ids(SearchOthrs(QStringLiteral("帳"))), (std::vector<int>{2, 5}));
    // Ids of 0 and below are never hits.
    Exec("INSERT INTO tFACILITY (facilityid, facilityname) VALUES (0, '設備'), (-1, '設備'), (4, '設備')");
    EXPECT_EQ(ids(SearchFacility(QStringLiteral("設備"))), (std::vector<int>{4}));
    EXPECT_EQ(SearchPhoto(QStringLiteral("設備")).Count(), 0);
}

TEST_F(RegisterSearch, ColumnSetsFollowTheGuidelineEdition)
{
    // Drawing codes 2, 5 and 6: the place fields only in 2, the added type mark only in 5.
    EXPECT_TRUE(SearchColumns(tcDRAWING_S, 2).contains("PlacePSn"));
    EXPECT_FALSE(SearchColumns(tcDRAWING_S, 5).contains("PlacePSn"));
    EXPECT_TRUE(SearchColumns(tcDRAWING_S, 5).contains("AddedZumenTypeMark"));
    EXPECT_FALSE(SearchColumns(tcDRAWING_S, 6).contains("AddedZumenTypeMark"));
    EXPECT_TRUE(SearchColumns(tcDRAWING_S, 4).isEmpty());
    // Index codes 1 and 6: meetno only in the older edition, UpperSerialNo only in the newer.
    EXPECT_TRUE(SearchColumns(tcMEET, 1).contains("meetno"));
    EXPECT_FALSE(SearchColumns(tcMEET, 6).contains("meetno"));
    EXPECT_TRUE(SearchColumns(tcMEET, 6).contains("UpperSerialNo"));
    EXPECT_TRUE(SearchColumns(tcOTHRS_ORGFILES, 6).contains("SerialNo"));
    EXPECT_FALSE(SearchColumns(tcOTHRS_ORGFILES, 1).contains("SerialNo"));

    // One row carries a value for both editions, so whether a search finds it depends on the codes
    // alone.
    Exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, PlacePSn, AddedZumenTypeMark) VALUES (1, '平面図', 'No.5', 'MK')");
    SetCodes(1, 2);
    EXPECT_EQ(ids(SearchDrawingS(QStringLiteral("No.5"))), (std::vector<int>{1}));
    EXPECT_TRUE(ids(SearchDrawingS(QStringLiteral("MK"))).empty());
    SetCodes(6, 5);
    EXPECT_TRUE(ids(SearchDrawingS(QStringLiteral("No.5"))).empty());
    EXPECT_EQ(ids(SearchDrawingS(QStringLiteral("MK"))), (std::vector<int>{1}));
    SetCodes(6, 6);
    EXPECT_TRUE(ids(SearchDrawingS(QStringLiteral("MK"))).empty());
    // An edition without a column set finds nothing.
    SetCodes(6, 4);
    EXPECT_TRUE(ids(SearchDrawingS(QStringLiteral("平面図"))).empty());

    Exec("INSERT INTO tMEET (meetid, meetno, UpperSerialNo) VALUES (1, 'N-1', 'U-1')");
    SetCodes(1, 2);
    EXPECT_EQ(ids(SearchMeet(QStringLiteral("N-1"))), (std::vector<int>{1}));
    EXPECT_TRUE(ids(SearchMeet(QStringLiteral("U-1"))).empty());
    SetCodes(6, 5);
    EXPECT_TRUE(ids(SearchMeet(QStringLiteral("N-1"))).empty());
    EXPECT_EQ(ids(SearchMeet(QStringLiteral("U-1"))), (std::vector<int>{1}));
}

TEST_F(RegisterSearch, SpecificationsInTheirOrder)
{
    // The rows go in as 4, 2, 3 and come out by ascending id; capital SPEC also finds the
    // lower-case names.
    Exec("INSERT INTO tDRAWING_S_SPECFILES (id, FileName) VALUES (4, 'spec_b.pdf'), (2, 'spec_a.pdf'), (3, 'x.pdf')");
    EXPECT_EQ(ids(SearchSpec(QStringLiteral("SPEC"))), (std::vector<int>{2, 4}));
}

TEST(RegisterSearchClosed, WithoutAProjectEverySearchIsEmpty)
{
    // No fixture opens a project here, and the fixture tests close theirs in TearDown. The
    // searches must cope with having no database and return an empty list.
    EXPECT_EQ(SearchMeet(QStringLiteral("a")).Count(), 0);
    EXPECT_EQ(SearchDrawingS(QStringLiteral("a")).Count(), 0);
    EXPECT_EQ(SearchSpec(QStringLiteral("a")).Count(), 0);
    EXPECT_EQ(SearchLinkLost().Count(), 0);
}
