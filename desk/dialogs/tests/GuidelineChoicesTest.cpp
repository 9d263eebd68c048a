/*
 * Checks how the four guideline codes of a project tie to the preset, to the starting entry of
 * each list and to the stored record. The preset and record tests compare plain values, while the
 * starting entry test goes through the shared settings: it writes defaults under Common, lets
 * DefaultEntryIndex work from them, and empties them again at its end.
 */
#include <gtest/gtest.h>

#include "GuidelineChoices.h"
#include "basRegCtrl2.h"

using namespace ob;

TEST(GuidelineChoices, PresetFollowsTheFourCodes)
{
    struct Case {
        GuidelineCodes codes;
        int preset;
    };
    const Case cases[] = {
        {{6, 5, 5, 5}, 1},
        {{7, 6, 6, 5}, 2},
        {{7, 6, 6, 2}, 0}, // one list changed
        {{6, 5, 5, 0}, 0}, // a list without a choice
        {{1, 2, 2, 2}, 0},
    };
    // A failing case prints its four codes run together, so 7, 6, 6, 2 shows as 7662.
    for (const Case& c : cases)
        EXPECT_EQ(SyncPresetIndex(c.codes), c.preset) << c.codes[0] << c.codes[1] << c.codes[2] << c.codes[3];
}

TEST(GuidelineChoices, StartingEntryOfEachList)
{
    const QString common = QStringLiteral("Common");
    WriteSetting(common, QStringLiteral("DefRuleIndexC"), QStringLiteral("5")); // names no entry
    WriteSetting(common, QStringLiteral("DefRuleDrawings"), QStringLiteral("3"));
    WriteSetting(common, QStringLiteral("DefRuleDrawingf"), QStringLiteral("abc"));
    WriteSetting(common, QStringLiteral("DefRulePhoto"), QStringLiteral("2"));
    // Turns the returned index into the code at that entry, so the expectations hold whatever the
    // order of entries in a list.
    auto codeAt = [](int list, int projectCode) {
        return GuidelineLists()[list].entries[DefaultEntryIndex(list, projectCode)].code;
    };
    EXPECT_EQ(codeAt(kListIndex, 0), 6);    // stored 5 → the fixed default
    EXPECT_EQ(codeAt(kListDrawings, 0), 3); // the stored default
    EXPECT_EQ(codeAt(kListDrawingf, 0), 5); // not a number → fixed default
    EXPECT_EQ(codeAt(kListPhoto, 0), 2);
    // A project's own code wins; one the list does not offer falls back.
    EXPECT_EQ(codeAt(kListIndex, 7), 7);
    EXPECT_EQ(codeAt(kListIndex, 5), 6);
    EXPECT_EQ(codeAt(kListDrawings, 6), 6);
    EXPECT_EQ(codeAt(kListDrawings, 1), 3);
    for (const char* name : {"DefRuleIndexC", "DefRuleDrawings", "DefRuleDrawingf", "DefRulePhoto"})
        WriteSetting(common, QString::fromLatin1(name), QString());
}

TEST(GuidelineChoices, RecordKeepsTheOtherFourCodes)
{
    // The four codes outside the choice get values that are all different and not zero, so one
    // that is reset or mixed up shows below.
    GuidelineSettings s;
    s.IndexD = 3;
    s.Drawing = 4;
    s.Survey = 8;
    s.Boring = 9;
    const GuidelineSettings r = WithCodes(s, {7, 6, 6, 5});
    EXPECT_EQ(r.IndexC, 7);
    EXPECT_EQ(r.DrawingS, 6);
    EXPECT_EQ(r.DrawingF, 6);
    EXPECT_EQ(r.Photo, 5);
    EXPECT_EQ(r.IndexD, 3);
    EXPECT_EQ(r.Drawing, 4);
    EXPECT_EQ(r.Survey, 8);
    EXPECT_EQ(r.Boring, 9);
    EXPECT_EQ(CodesOf(r), (GuidelineCodes{7, 6, 6, 5}));
}
