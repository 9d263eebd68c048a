// The rules below the editor's route, boundary and list pages.
#include <gtest/gtest.h>

#include <functional>

#include "koji/KojiGridRows.h"
#include "koji/KojiKyokaiRules.h"
#include "koji/KojiRosenList.h"

using namespace ob::mgmtinfo;

namespace {

// Checks the rules for route lists, boundaries and grid rows by direct calls on plain values, with
// no window or database involved. Many of the tests run a table of cases through one function and
// compare the result with the text written in the table. The list and grid tests instead change
// one object step by step, so the order of their calls matters: each expectation builds on the
// rows left by the step before. Functions that edit take the rows or the number parts by
// reference, and the tests look at both the returned value and the changed data.
RosenInfo named(const QString& name)
{
    RosenInfo r = EmptyRosenInfo();
    r.Rosen = name;
    return r;
}

// Collects the names in list order, so that one comparison shows which routes are left and whether
// they kept their order.
QStringList names(const RosenList& list)
{
    QStringList out;
    for (const RosenInfo& r : list.Routes())
        out << r.Rosen;
    return out;
}

} // namespace

TEST(KojiRosenList, AddAndDeleteKeepNumbersAndSlot)
{
    RosenList list;
    // Loading nothing gives a count of 0 but one entry in mRosenInfo. The number of routes
    // therefore has to be taken from mRosenCount, not from the size of the vector.
    list.Load({});
    EXPECT_EQ(list.mRosenCount, 0);
    EXPECT_EQ(list.mRosenInfo.size(), 1); // the blank slot
    // With no route loaded Shown() is null even though the blank slot exists, so its result has to
    // be tested before use.
    EXPECT_EQ(list.Shown(), nullptr);

    list.Load({named("A"), named("B")});
    // Add returns the 0-based position of the new route: after A and B that is 2, while the count
    // goes up to 3.
    const int third = list.Add();
    EXPECT_EQ(third, 2);
    EXPECT_EQ(list.mRosenCount, 3);
    const RosenInfo& added = list.mRosenInfo.at(2);
    EXPECT_TRUE(added.Rosen.isEmpty());
    // A new route starts with one empty code, one station and one post rather than with empty
    // lists, so entry 0 of each can be read at once.
    EXPECT_EQ(added.KasenCode, QStringList{QString()});
    EXPECT_EQ(added.Sokuten.size(), 1);
    EXPECT_EQ(added.Kyorihyo.size(), 1);

    // Naming the third route makes the shifts visible: deleting position 1 of A, B, C leaves A, C,
    // and deleting position 0 then leaves C.
    list.mRosenInfo[2].Rosen = "C";
    list.Delete(1);
    EXPECT_EQ(names(list), (QStringList{"A", "C"}));
    list.Delete(0);
    EXPECT_EQ(names(list), QStringList{"C"});
    list.Delete(0);
    EXPECT_EQ(list.mRosenCount, 0);
    // This has to hold before the next line may read entry 0. Deleting the last route brings back
    // a blank slot instead of leaving the vector empty.
    ASSERT_EQ(list.mRosenInfo.size(), 1);
    EXPECT_TRUE(list.mRosenInfo.at(0).Rosen.isEmpty());
    list.Delete(0); // nothing left to delete
    EXPECT_EQ(list.mRosenCount, 0);
    // A route added to an emptied list takes over the blank slot, which is why the position is 0
    // and not 1.
    EXPECT_EQ(list.Add(QStringLiteral("利根川")), 0);
    EXPECT_EQ(names(list), QStringList{"利根川"});
}

TEST(KojiRosenList, LoadGivesEveryListAnEntryAndTwoDigitCodes)
{
    // Nothing but LRCode is set here, so the single entries expected below in the other lists have
    // to come from Load itself.
    RosenInfo bare;
    bare.LRCode = QStringList{"1", "03", "x"};
    RosenList list;
    list.Load({bare});
    const RosenInfo& r = list.mRosenInfo.at(0);
    EXPECT_EQ(r.KasenCode.size(), 1);
    // A one-digit code gets a leading zero, 1 becoming 01. A code that already has two digits
    // stays, and a text that is no number, such as x, passes through unchanged.
    EXPECT_EQ(r.LRCode, (QStringList{"01", "03", "x"}));
    EXPECT_EQ(r.Sokuten.size(), 1);
    EXPECT_EQ(r.Kyorihyo.size(), 1);
    // The addresses are compared, not the contents: Shown() points into the vector of the list.
    // Such a pointer must not be kept over a call that adds or removes routes, since the vector
    // may move its entries.
    EXPECT_EQ(list.Shown(), &list.mRosenInfo[0]);
}

TEST(KojiRosenList, LeftRightCodeNames)
{
    // The lookup takes a code with or without its leading zero, so 1 and 01 give the same name. An
    // unlisted number, an empty text and a text that is no number give an empty name.
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"01", "左岸"}, {"1", "左岸"}, {"02", "右岸"}, {"03", "中州"}, {"10", "上り線"}, {"20", "下り線"},
                 {"30", "上下線共通"}, {"00", "不明"}, {"99", "その他"}, {"05", ""}, {"", ""}, {"ab", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LRCodeName(QString::fromUtf8(c.code)), QString::fromUtf8(c.name)) << c.code;
    // The list shows 中洲 for 03; the name column 中州.
    EXPECT_EQ(QString::fromUtf8(LRCodeTable().at(2).listName), QStringLiteral("中洲"));
    EXPECT_EQ(LRCodeTable().size(), 8);
}

TEST(KojiRosenList, ValueTextsOfStationsAndPosts)
{
    // The number is padded with zeros to the given width and the part after the plus sign to three
    // characters, so 12 and 5 at width 4 give 0012+005. A minus sign counts within the width: -5
    // gives -005 and -3 gives -03. An empty part stays empty beside the plus sign, and two empty
    // parts give no text at all.
    const struct {
        const char* number;
        const char* plus;
        int width;
        const char* text;
    } cases[] = {
        {"12", "5", 4, "0012+005"},  {"12", "50", 3, "012+050"}, {"-5", "20", 4, "-005+020"},
        {"", "", 4, ""},             {"7", "", 4, "0007+"},      {"", "-3", 3, "+-03"},
        {"12345", "1", 4, "12345+001"}, // a stored longer number keeps its digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceSideText(c.number, c.plus, c.width), QString::fromUtf8(c.text)) << c.number << "/" << c.plus;
}

// The pop-up's answer: an empty part is written as zeros of its width, so
// the grid's leave step always takes the side.
TEST(KojiRosenList, PopupAnswerPadsAnEmptyPart)
{
    // Unlike PlaceSideText, which leaves 7 with an empty second part as 0007+, this text is
    // completed: 0012 alone becomes 0012+000, and 007 alone becomes 0000+007. Two empty parts
    // still give an empty text, which the grid takes as clearing the side.
    const struct {
        const char* number;
        const char* plus;
        int width;
        const char* text;
    } cases[] = {
        {"0012", "", 4, "0012+000"}, {"", "007", 4, "0000+007"}, {"012", "", 3, "012+000"},
        {"", "", 4, ""},             {"-012", "", 4, "-012+000"}, {"0012", "005", 4, "0012+005"},
    };
    for (const auto& c : cases) {
        const QString text = AnswerSideText(QString::fromUtf8(c.number), QString::fromUtf8(c.plus), c.width);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.number << "/" << c.plus;
        // The 9 occurs in none of the cases, so the side counts as changed and the parts compared
        // below must have been read from the text.
        QString number = "9", plus = "9";
        if (!text.isEmpty()) {
            EXPECT_TRUE(TakePlaceCell(text, c.width, number, plus)) << c.text;
            EXPECT_EQ(number + "+" + plus, QString::fromUtf8(c.text));
        }
    }
}

TEST(KojiRosenList, LeavingARangeGridTakesLongTextsAndEmptyCells)
{
    // The result tells whether the stored side changed, not whether the cell could be read:
    // 0012+005 over the same stored parts gives false. A full-width plus sign separates the parts
    // like the plain one, and a cell of blanks counts as empty.
    const struct {
        const char* cell;
        int width;
        const char* storedNumber;
        const char* storedPlus;
        bool changed;
        const char* number;
        const char* plus;
    } cases[] = {
        {"0012+005", 4, "", "", true, "0012", "005"},
        {"0012＋005", 4, "1", "1", true, "0012", "005"},
        {"012+050", 3, "", "", true, "012", "050"},
        {"12+5", 4, "0001", "001", false, "0001", "001"},  // short: kept
        {"0012+005", 4, "0012", "005", false, "0012", "005"},
        // An empty cell, as left by confirming the pop-up with both parts
        // empty, clears the stored side as Delete does.
        {"", 4, "0012", "005", true, "", ""},
        {"  ", 3, "012", "050", true, "", ""},
    };
    for (const auto& c : cases) {
        // Both parts go in as the stored side and come out as the new one, so every case needs its
        // own copies.
        QString number = QString::fromUtf8(c.storedNumber);
        QString plus = QString::fromUtf8(c.storedPlus);
        EXPECT_EQ(TakePlaceCell(QString::fromUtf8(c.cell), c.width, number, plus), c.changed) << c.cell;
        EXPECT_EQ(number, QString::fromUtf8(c.number)) << c.cell;
        EXPECT_EQ(plus, QString::fromUtf8(c.plus)) << c.cell;
    }
    // The blanks around the text are dropped, and without a plus sign the whole text is the
    // number.
    EXPECT_EQ(SplitPlaceCell(" 12 ").number, "12");
    EXPECT_TRUE(SplitPlaceCell(" 12 ").plus.isEmpty());
}

TEST(KojiKyokaiRules, AdvanceWhenFull)
{
    // The limit tells when another digit can no longer fit. With limit 18 the value 13 waits,
    // since 135 may follow, but 20 moves on, since three digits would pass 180. A value that is
    // too large loses its first digit and keeps its sign: 2135 becomes 135 and -181 becomes -81.
    // The nines of 9999 and 99 are left whole. With limit 0 the length alone decides.
    const struct {
        const char* text;
        int maxLength;
        int limit;
        bool advance;
        const char* after;
    } cases[] = {
        {"1", 4, 18, false, "1"},      {"13", 4, 18, false, "13"},   {"135", 4, 18, true, "135"},
        {"20", 4, 18, true, "20"},     {"2135", 4, 18, true, "135"}, {"9999", 4, 18, true, "9999"},
        {"-5", 4, 18, false, "-5"},    {"-181", 4, 18, true, "-81"}, {"-17", 4, 18, false, "-17"},
        {"7", 2, 6, true, "7"},        {"5", 2, 6, false, "5"},      {"59", 2, 6, true, "59"},
        {"75", 2, 6, true, "5"},       {"99", 2, 6, true, "99"},     {"0", 2, 6, false, "0"},
        {"123", 3, 0, true, "123"},    {"12", 3, 0, false, "12"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // A second argument of 0 and a third equal to the text length stand for plain typing at
        // the end of the box. The calls after the loop change one of the two at a time.
        const KyokaiAdvance a = AdvanceWhenFull(text, 0, int(text.size()), c.maxLength, c.limit);
        EXPECT_EQ(a.advance, c.advance) << c.text;
        EXPECT_EQ(a.text, QString::fromUtf8(c.after)) << c.text;
    }
    // A full box whose typed character replaced a selection is not yet full.
    EXPECT_FALSE(AdvanceWhenFull("0012", 1, 4, 4, 0).advance);
    // The text has all four characters, but the third argument is 2 and not the text length 4, so
    // the box does not move on.
    EXPECT_FALSE(AdvanceWhenFull("0012", 0, 2, 4, 0).advance);
    // The nines wait for their next digit.
    for (const char* t : {"99", "999"})
        EXPECT_TRUE(WaitsForNines(t, true)) << t;
    // With true the wait covers 99 and 999 on the way to 9999; a single 9 is below 18 and would
    // not move on anyway. With false a single 9 has to wait, because it is past the limit 6 and
    // would otherwise leave the box before the second nine.
    EXPECT_FALSE(WaitsForNines("9", true));
    EXPECT_TRUE(WaitsForNines("9", false));
    EXPECT_FALSE(WaitsForNines("99", false));
}

TEST(KojiKyokaiRules, OrderWarning)
{
    const QString lon = QStringLiteral("※西側経度が東側経度より大きくなっています。");
    const QString lat = QStringLiteral("※南側緯度が北側緯度より大きくなっています。");
    const QString both = QStringLiteral("※西側経度が東側経度より、南側緯度が北側緯度より大きくなっています。");
    // The comparison goes down to the seconds: 30 minutes 10 seconds against 30 minutes 5 seconds
    // is enough for a warning. A positive west with a negative east is accepted, but two negative
    // longitudes are compared as usual, so -170 against -175 warns. A side with an empty box is
    // not compared, and neither are the no-area values. When both pairs are wrong, one joined
    // sentence is expected, not two.
    const struct {
        Boundary west, east, north, south;
        QString warning;
    } cases[] = {
        {{"135", "30", "00"}, {"135", "20", "00"}, {}, {}, lon},
        {{"135", "30", "00"}, {"135", "40", "00"}, {}, {}, {}},
        {{"135", "30", "10"}, {"135", "30", "05"}, {}, {}, lon},
        {{"170", "00", "00"}, {"-170", "00", "00"}, {}, {}, {}}, // across the date line
        {{"-170", "00", "00"}, {"-175", "00", "00"}, {}, {}, lon},
        {{"135", "30", "00"}, {"135", "", "00"}, {}, {}, {}},   // one empty box
        {{}, {}, {"35", "00", "00"}, {"36", "00", "00"}, lat},
        {{}, {}, {"-35", "00", "00"}, {"35", "00", "00"}, lat}, // no sign exception
        {{"136", "0", "0"}, {"135", "0", "0"}, {"35", "0", "0"}, {"36", "0", "0"}, both},
        {NoAreaBoundary(), NoAreaBoundary(), NoAreaBoundary(), NoAreaBoundary(), {}},
    };
    for (const auto& c : cases) {
        // The check gets a bare array, so the position alone tells the side: west, east, north,
        // south.
        const Boundary place[bsCount] = {c.west, c.east, c.north, c.south};
        EXPECT_EQ(CheckKyokaiOrder(place), c.warning) << c.west.Do.toStdString() << " " << c.east.Do.toStdString();
    }
}

TEST(KojiKyokaiRules, RangeQuestion)
{
    // 0 means there is no number to check, 1 that the value is accepted and 2 that it is too
    // large. The maximum itself is accepted, and so is the third argument, although 99 is above
    // 60.
    EXPECT_EQ(RangeCheck("x", 60, 99), 0);
    EXPECT_EQ(RangeCheck("", 60, 99), 0);
    EXPECT_EQ(RangeCheck("60", 60, 99), 1);
    EXPECT_EQ(RangeCheck("61", 60, 99), 2);
    EXPECT_EQ(RangeCheck("99", 60, 99), 1);
    // The sign is dropped so that west and south values can be held against the same limit, and a
    // text that is no number becomes empty.
    EXPECT_EQ(AbsNumberText("-181"), "181");
    EXPECT_EQ(AbsNumberText("abc"), "");

    // Two values are too large here, 181 degrees in the west and 75 minutes in the north. The
    // others sit exactly on their limits or are empty, so they must add no line.
    Boundary place[bsCount] = {{"181", "00", "00"}, {"180", "60", "60"}, {"35", "75", "00"}, {"-90", "", ""}};
    EXPECT_EQ(CheckKyokaiRange(place), QStringLiteral("・西経(度)が 180 度を超えています。\r\n"
                                                      "・北緯(分)が 60 分を超えています。\r\n"
                                                      "\r\nこのまま保存してよろしいですか?\r\n"));
    // The sign must not hide the excess: -181 gives the same line as 181. Setting the northern
    // minutes to 60 puts them on the limit and takes their line away.
    place[bsWest].Do = "-181";
    place[bsNorth].Fun = "60";
    EXPECT_EQ(CheckKyokaiRange(place).section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("・西経(度)が 180 度を超えています。"));
    // With the last excess gone the whole text is empty, closing question included, so an empty
    // result means there is nothing to ask.
    place[bsWest].Do = "180";
    EXPECT_TRUE(CheckKyokaiRange(place).isEmpty());
    const Boundary none[bsCount] = {NoAreaBoundary(), NoAreaBoundary(), NoAreaBoundary(), NoAreaBoundary()};
    EXPECT_TRUE(CheckKyokaiRange(none).isEmpty());
}

TEST(KojiGridRows, WorkTypes)
{
    // The grid starts with five empty rows, and a pair goes into the first free one instead of
    // being appended. The result is the row used, or -1 when the same pair is already listed.
    QVector<TextPair> rows(5);
    EXPECT_EQ(AddKosyuPair(rows, "土工", "掘削"), 0);
    EXPECT_EQ(AddKosyuPair(rows, "土工", "掘削"), -1); // listed: nothing
    EXPECT_EQ(AddKosyuPair(rows, "土工", "盛土"), 1);   // other method
    // Filling row 3 by hand leaves rows 2 and 4 free. The next two pairs take exactly those, and
    // the one after them makes the grid grow to six rows.
    rows[3] = {"舗装工", "x"};
    EXPECT_EQ(AddKosyuPair(rows, "a", "b"), 2); // a gap before the end is filled
    EXPECT_EQ(AddKosyuPair(rows, "c", "d"), 4);
    EXPECT_EQ(AddKosyuPair(rows, "e", "f"), 5); // the sixth row
    EXPECT_EQ(rows.size(), 6);

    QVector<TextPair> five(5);
    five[0] = {"土工", "掘削"};
    // At the minimum size a deleted row is made up for by an empty one, so five rows remain. A
    // position outside the rows is refused with false.
    EXPECT_TRUE(DeleteGridRow(five, 0, kKosyuMinimumRows));
    EXPECT_EQ(five, QVector<TextPair>(5));
    EXPECT_FALSE(DeleteGridRow(five, 5, kKosyuMinimumRows));
    EXPECT_FALSE(DeleteGridRow(five, -1, kKosyuMinimumRows));
    QVector<TextPair> two = {{"13101", "千代田区"}, {}};
    EXPECT_TRUE(DeleteGridRow(two, 0, kAddressMinimumRows));
    EXPECT_EQ(two, QVector<TextPair>(2));
}

// Every row keeps its own code; the grid shows it once per run, as the export
// groups the rows, and marks a name without a code. Each editor action on the
// rows around a run leaves every name under its own code.
TEST(KojiGridRows, AddressesShowARunOfOneCodeOnce)
{
    // ShownAddressCode gets all the rows and not just one, because what it shows for a row depends
    // on the rows above it.
    const auto shown = [](const QVector<TextPair>& rows) {
        QStringList out;
        for (int i = 0; i < rows.size(); ++i)
            out << ShownAddressCode(rows, i) + QLatin1Char('|') + rows.at(i).second;
        return out;
    };
    QVector<TextPair> rows(2);
    EXPECT_EQ(AddAddressPair(rows, "13101", "千代田区"), 0);
    EXPECT_EQ(AddAddressPair(rows, "13101", "丸の内"), 1);
    EXPECT_EQ(AddAddressPair(rows, "13102", "中央区"), 2);
    // The first address is accepted a second time and gets a row of its own, whereas AddKosyuPair
    // refuses a pair that is already listed.
    EXPECT_EQ(AddAddressPair(rows, "13101", "千代田区"), 3);
    const QVector<TextPair> expected = {
        {"13101", "千代田区"}, {"13101", "丸の内"}, {"13102", "中央区"}, {"13101", "千代田区"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(shown(rows), (QStringList{"13101|千代田区", "|丸の内", "13102|中央区", "13101|千代田区"}));

    // The stored rows and the shown texts are expected separately, because the grid may leave a
    // code blank that the row still holds.
    struct Case {
        const char* what;
        QVector<TextPair> before;
        std::function<void(QVector<TextPair>&)> act;
        QVector<TextPair> after;
        QStringList shownAfter;
    };
    // A code is shown where a run starts and left blank on the following rows of that run. A name
    // without a code shows 未登録 and ends the run, as does a code without a name, while a wholly
    // empty row does not. When the head of a run is removed or changed, the next row shows its own
    // stored code, since nothing was borrowed from the head.
    const Case cases[] = {
        {"the run's head removed", {{"13101", "千代田区"}, {"13102", "中央区"}, {"13102", "中央区銀座"}},
         [](QVector<TextPair>& r) { DeleteGridRow(r, 1, kAddressMinimumRows); },
         {{"13101", "千代田区"}, {"13102", "中央区銀座"}}, {"13101|千代田区", "13102|中央区銀座"}},
        {"the run head's code emptied", {{"13101", "千代田区"}, {"13102", "中央区"}, {"13102", "中央区"}},
         [](QVector<TextPair>& r) { r[1].first.clear(); },
         {{"13101", "千代田区"}, {"", "中央区"}, {"13102", "中央区"}}, {"13101|千代田区", "未登録|中央区", "13102|中央区"}},
        {"a run member's code emptied", {{"13101", "千代田区"}, {"13101", "丸の内"}},
         [](QVector<TextPair>& r) { r[1].first.clear(); },
         {{"13101", "千代田区"}, {"", "丸の内"}}, {"13101|千代田区", "未登録|丸の内"}},
        {"a name typed under a coded row", {{"13101", "千代田区"}, {}},
         [](QVector<TextPair>& r) { r[1].second = "丸の内"; },
         {{"13101", "千代田区"}, {"", "丸の内"}}, {"13101|千代田区", "未登録|丸の内"}},
        {"a code of blanks holds none", {{"13101", "千代田区"}, {"　 ", "丸の内"}}, [](QVector<TextPair>&) {},
         {{"13101", "千代田区"}, {"　 ", "丸の内"}}, {"13101|千代田区", "未登録|丸の内"}},
        {"an address into a run's row whose name was emptied",
         {{"13101", "千代田区"}, {"13101", ""}, {"13101", "丸の内"}},
         [](QVector<TextPair>& r) { EXPECT_EQ(AddAddressPair(r, "13102", "中央区"), 1); },
         {{"13101", "千代田区"}, {"13102", "中央区"}, {"13101", "丸の内"}},
         {"13101|千代田区", "13102|中央区", "13101|丸の内"}},
        {"a name and the next code emptied among four codes",
         {{"13101", "千代田区"}, {"13102", "中央区"}, {"13103", "港区"}, {"13104", "新宿区"}},
         [](QVector<TextPair>& r) { r[1].second.clear(); r[2].first.clear(); },
         {{"13101", "千代田区"}, {"13102", ""}, {"", "港区"}, {"13104", "新宿区"}},
         {"13101|千代田区", "13102|", "未登録|港区", "13104|新宿区"}},
        {"a place without a code under a coded row", {{"13101", "千代田区"}, {}},
         [](QVector<TextPair>& r) { EXPECT_EQ(AddAddressPair(r, "", "静岡県浜松市中央区"), 1); },
         {{"13101", "千代田区"}, {"", "静岡県浜松市中央区"}}, {"13101|千代田区", "未登録|静岡県浜松市中央区"}},
        {"the run's head edited", {{"13101", "千代田区"}, {"13102", "中央区"}, {"13102", "中央区銀座"}},
         [](QVector<TextPair>& r) { r[1] = {"13103", "港区"}; },
         {{"13101", "千代田区"}, {"13103", "港区"}, {"13102", "中央区銀座"}},
         {"13101|千代田区", "13103|港区", "13102|中央区銀座"}},
        {"a code typed over the run's head", {{"13102", "中央区"}, {"13102", "中央区銀座"}},
         [](QVector<TextPair>& r) { r[0].first = "13101"; },
         {{"13101", "中央区"}, {"13102", "中央区銀座"}}, {"13101|中央区", "13102|中央区銀座"}},
        // The export writes both names into one 住所情報: the grid shows no
        // new code for the second.
        {"an empty row between two rows of one code",
         {{"13101", "千代田区"}, {}, {"13101", "丸の内"}}, [](QVector<TextPair>&) {},
         {{"13101", "千代田区"}, {}, {"13101", "丸の内"}}, {"13101|千代田区", "|", "|丸の内"}},
        {"a middle row emptied between two rows of one code",
         {{"13101", "千代田区"}, {"13102", "中央区"}, {"13101", "丸の内"}},
         [](QVector<TextPair>& r) { r[1] = {" ", ""}; },
         {{"13101", "千代田区"}, {" ", ""}, {"13101", "丸の内"}}, {"13101|千代田区", " |", "|丸の内"}},
        // A code without a name is a group of its own: the run does not go on
        // across it.
        {"a code without a name between two rows of another",
         {{"13101", "千代田区"}, {"13102", ""}, {"13101", "丸の内"}}, [](QVector<TextPair>&) {},
         {{"13101", "千代田区"}, {"13102", ""}, {"13101", "丸の内"}}, {"13101|千代田区", "13102|", "13101|丸の内"}},
        {"a name without a code between two rows of one code",
         {{"13101", "千代田区"}, {"", "静岡県"}, {"13101", "丸の内"}}, [](QVector<TextPair>&) {},
         {{"13101", "千代田区"}, {"", "静岡県"}, {"13101", "丸の内"}}, {"13101|千代田区", "未登録|静岡県", "13101|丸の内"}},
    };
    for (const Case& c : cases) {
        // The action edits the rows in place, so it works on a copy. Some of the actions also
        // check the row number they get back.
        QVector<TextPair> r = c.before;
        c.act(r);
        EXPECT_EQ(r, c.after) << c.what;
        EXPECT_EQ(shown(r), c.shownAfter) << c.what;
    }

    // A jurisdiction: three codes, the name on the first, each on its row.
    const QStringList codes = SplitAddressCodes("13101,13102,13103");
    EXPECT_EQ(codes, (QStringList{"13101", "13102", "13103"}));
    QVector<TextPair> j = {{"13101", "千代田区"}, {}};
    // The first code fills the blank second row and the other two are appended, growing the grid
    // from two rows to four. The row of 13102 has no name, yet 13103 does not overwrite it.
    for (int i = 0; i < codes.size(); ++i)
        AddAddressPair(j, codes.at(i), i == 0 ? QStringLiteral("東京管内") : QString());
    const QVector<TextPair> jExpected = {{"13101", "千代田区"}, {"13101", "東京管内"}, {"13102", ""}, {"13103", ""}};
    EXPECT_EQ(j, jExpected);
    EXPECT_EQ(SplitAddressCodes("13000"), QStringList{"13000"});
    // An empty text gives one empty code, not an empty list, so a loop like the one above still
    // runs once.
    EXPECT_EQ(SplitAddressCodes(""), QStringList{""});
}

// A run brought into a side's box fills the side as its keys typed in turn
// would: 180 or more loses its first digit, the no-area nines wait, the
// older design form compares the value itself; a run the side cannot take
// whole is not taken.
TEST(KojiKyokaiRules, TypeBoundaryRun)
{
    // The run 2135 shows the early move: 21 is past 18, so the degrees end there, 35 fills the
    // minutes and the seconds stay empty. With nine digits, 135, 45 and 30 fill the boxes and the
    // rest has no place, so the run is refused. A minus sign inside the digits is refused too.
    // Starting at box 1 leaves the degrees empty.
    const struct {
        const char* run;
        int first;
        int degreesLength;
        bool nines;
        bool plain;
        bool ok;
        const char* texts; // degrees|minutes|seconds
        int focus;
    } rows[] = {
        {"1354530", 0, 4, true, false, true, "135|45|30", 3},
        {"99999999", 0, 4, true, false, true, "9999|99|99", 3},
        {"-1354530", 0, 4, true, false, true, "-135|45|30", 3},
        {"2135", 0, 4, true, false, true, "21|35|", 2},
        {"1354530", 0, 3, false, true, true, "135|45|30", 3},
        {"999999", 0, 3, false, true, false, "", 0}, // no nines wait there: 99|9|9, then one too many
        {"135453012", 0, 4, true, false, false, "", 0},
        {"13-54530", 0, 4, true, false, false, "", 0},
        {"4530", 1, 4, true, false, true, "|45|30", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.run);
        const int lengths[3] = {r.degreesLength, 2, 2};
        const BoundaryRun run = TypeBoundaryRun(QString::fromLatin1(r.run), r.first, lengths, r.nines, r.plain);
        EXPECT_EQ(run.ok, r.ok);
        // A refused run has no result to compare, so the texts and focus in those rows of the
        // table are not looked at.
        if (!r.ok)
            continue;
        EXPECT_EQ(run.texts[0] + QLatin1Char('|') + run.texts[1] + QLatin1Char('|') + run.texts[2],
                  QString::fromLatin1(r.texts));
        // The focus is the box where typing would go on: 2 is the seconds, and 3 lies past the
        // last box and means that all of them are filled.
        EXPECT_EQ(run.focus, r.focus);
    }
}
