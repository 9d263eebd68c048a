#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mdlWriterRules.h"

using namespace ob::writers;

TEST(FormatXmlDate, OnlyRealCalendarDatesAreReformatted)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"20040615", u"2004-06-15"},
        {u"20040229", u"2004-02-29"},   // leap day
        {u"20040230", u"20040230"},     // no such day: unchanged, never rolled over
        {u"20040231", u"20040231"},
        {u"20030229", u"20030229"},     // not a leap year
        {u"20041301", u"20041301"},
        {u"20040001", u"20040001"},
        {u"00000101", u"00000101"},
        {u"2004ABCD", u"2004ABCD"},     // not digits: written as it stands
        {u"２００４０６１５", u"２００４０６１５"},
        {u"2004061", u"2004061"},       // seven characters
        {u"200406150", u"200406150"},   // nine characters
        {u"2004-01-05", u"2004-01-05"},
        {u"2004/06/15", u"2004/06/15"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatXmlDate(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

static QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* s : items)
        list.append(QString::fromUtf8(s));
    return list;
}

TEST(PairLists, EqualLengthsPairUpOtherwiseOneGroup)
{
    auto equal = PairLists(L({"土工", "舗装工", "橋梁工"}), L({"掘削", "As舗装", "PC橋"}));
    ASSERT_EQ(equal.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(equal[i].first.size(), 1);
        EXPECT_EQ(equal[i].second.size(), 1);
    }
    EXPECT_EQ(equal[1].first[0], QStringLiteral("舗装工"));
    EXPECT_EQ(equal[1].second[0], QStringLiteral("As舗装"));

    auto unequal = PairLists(L({"A", "B", "C"}), L({"x", "y"}));
    ASSERT_EQ(unequal.size(), 1);
    EXPECT_EQ(unequal[0].first, L({"A", "B", "C"}));
    EXPECT_EQ(unequal[0].second, L({"x", "y"}));

    auto bothEmpty = PairLists({}, {});
    ASSERT_EQ(bothEmpty.size(), 1);
    EXPECT_EQ(bothEmpty[0].first, QStringList{QString()});
    EXPECT_EQ(bothEmpty[0].second, QStringList{QString()});

    // One empty list counts as one empty value, so it pairs with one value...
    auto oneAndNone = PairLists(L({"A"}), {});
    ASSERT_EQ(oneAndNone.size(), 1);
    EXPECT_EQ(oneAndNone[0].second, QStringList{QString()});
    // ...and not with two.
    auto twoAndNone = PairLists(L({"A", "B"}), {});
    ASSERT_EQ(twoAndNone.size(), 1);
    EXPECT_EQ(twoAndNone[0].first, L({"A", "B"}));
    EXPECT_EQ(twoAndNone[0].second, QStringList{QString()});
}

// Address rows keep their places; a code or a name of only blanks names
// nothing (as the export's check reads it) and is written empty, so a row of
// blanks only is left out.
TEST(AddressRows, BlankTextsNameNothing)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        std::vector<std::pair<const char*, const char*>> written;
    } cases[] = {
        {"whole rows stay as stored", {{"13101", "東京都千代田区"}, {" 22131", "浜松市 "}},
         {{"13101", "東京都千代田区"}, {" 22131", "浜松市 "}}},
        {"a blank code is no code", {{"  ", "静岡県浜松市中区"}, {"\t", "静岡県浜松市北区"}},
         {{"", "静岡県浜松市中区"}, {"", "静岡県浜松市北区"}}},
        {"a blank name is no name", {{"22131", " "}, {"22137", "　"}}, {{"22131", ""}, {"22137", ""}}},
        {"a row of blanks is no row", {{"  ", ""}, {"13101", "東京都千代田区"}, {"　", " "}, {"", ""}},
         {{"13101", "東京都千代田区"}}},
        {"only blank rows give one empty row", {{"   ", "　　"}}, {{"", ""}}},
        {"no rows give one empty row", {}, {{"", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<PairGroup> stored;
        for (const auto& [code, name] : c.stored)
            stored.append(PairGroup{QStringList{QString::fromUtf8(code)}, QStringList{QString::fromUtf8(name)}});
        QStringList written;
        for (const PairGroup& row : AddressRows(stored))
            written << row.first.join(QLatin1Char(',')) + QLatin1Char('|') + row.second.join(QLatin1Char(','));
        QStringList expected;
        for (const auto& [code, name] : c.written)
            expected << QString::fromUtf8(code) + QLatin1Char('|') + QString::fromUtf8(name);
        EXPECT_EQ(written, expected);
    }
}

// Every address row holds its own code. Rows next to one another with one
// code are one run: one group with every name of the run (the newer
// edition's 住所情報), and the older edition's flat lists repeat the code for
// each of its names. A name without a code has an empty code: it never joins
// the code above it.
TEST(AddressRows, ARunOfNamesStaysUnderItsCode)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        QStringList groups;  // code|names
        QString codes, names; // the older edition's lists
    } cases[] = {
        {"a run of two", {{"13101", "千代田区"}, {"13101", "丸の内"}}, {"13101|千代田区,丸の内"}, "13101,13101", "千代田区,丸の内"},
        {"a run of three, then a code of its own",
         {{"22131", "中区"}, {"22131", "東区"}, {"22131", "西区"}, {"22138", "中央区"}},
         {"22131|中区,東区,西区", "22138|中央区"}, "22131,22131,22131,22138", "中区,東区,西区,中央区"},
        {"a run after a code without a name, placeholders between",
         {{"13101", ""}, {"13102", ""}, {"", ""}, {"13102", "中央区"}, {"13102", "銀座"}},
         {"13101|", "13102|中央区,銀座"}, "13101,13102,13102", ",中央区,銀座"},
        {"names without a code have none", {{"", "静岡県"}, {"", "愛知県"}, {"13101", "千代田区"}, {"13101", "丸の内"}},
         {"|静岡県", "|愛知県", "13101|千代田区,丸の内"}, ",,13101,13101", "静岡県,愛知県,千代田区,丸の内"},
        {"a name left without a code under a run stays without one",
         {{"13101", "千代田区"}, {"", "中央区"}, {"13102", "中央区"}},
         {"13101|千代田区", "|中央区", "13102|中央区"}, "13101,,13102", "千代田区,中央区,中央区"},
        {"a blank code is none", {{"13101", "千代田区"}, {" ", "丸の内"}}, {"13101|千代田区", "|丸の内"}, "13101,", "千代田区,丸の内"},
        {"a run's row without a name adds none", {{"13101", "千代田区"}, {"13101", ""}, {"13101", "丸の内"}},
         {"13101|千代田区,丸の内"}, "13101,13101", "千代田区,丸の内"},
        {"one code on rows apart is two runs", {{"13101", "千代田区"}, {"13102", "中央区"}, {"13101", "丸の内"}},
         {"13101|千代田区", "13102|中央区", "13101|丸の内"}, "13101,13102,13101", "千代田区,中央区,丸の内"},
        {"no rows", {}, {"|"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<PairGroup> stored;
        for (const auto& [code, name] : c.stored)
            stored.append(PairGroup{QStringList{QString::fromUtf8(code)}, QStringList{QString::fromUtf8(name)}});
        const QList<PairGroup> groups = AddressRows(stored);
        QStringList written;
        for (const PairGroup& g : groups)
            written << g.first.join(QLatin1Char(',')) + QLatin1Char('|') + g.second.join(QLatin1Char(','));
        EXPECT_EQ(written, c.groups);
        const PairGroup columns = AddressColumns(groups);
        EXPECT_EQ(columns.first.join(QLatin1Char(',')), c.codes);
        EXPECT_EQ(columns.second.join(QLatin1Char(',')), c.names);
    }
}

TEST(PhotoMime, StoredTypeOrTheFileNameRule)
{
    EXPECT_EQ(PhotoMime(QString(), QStringLiteral("P0000001.TIF")), QStringLiteral("image/tiff"));
    EXPECT_EQ(PhotoMime(QStringLiteral("  "), QStringLiteral("p0000001.tif")), QStringLiteral("image/tiff"));
    EXPECT_EQ(PhotoMime(QString(), QStringLiteral("P0000002.tiff")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(PhotoMime(QString(), QStringLiteral("P0000002.JPG")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(PhotoMime(QString(), QString()), QStringLiteral("image/jpeg"));
    EXPECT_EQ(PhotoMime(QStringLiteral("image/png"), QStringLiteral("P1.TIF")), QStringLiteral("image/png"));
}

TEST(TwoDigitCode, LeadingNumberWithAtLeastTwoDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "01"}, {"12", "12"}, {"123", "123"}, {"", "00"}, {"ab", "00"},
        {" 3", "03"}, {"07", "07"}, {"0012", "12"}, {"5a", "05"}, {"-0", "00"},
        {"99999999999999999999", "99999999999999999999"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TwoDigitCode(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}
