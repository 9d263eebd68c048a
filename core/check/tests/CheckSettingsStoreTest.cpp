#include <gtest/gtest.h>

#include <QSettings>

#include "check/CheckSettingsStore.h"
#include "check/CheckSwitchNames.h"
#include "basRegCtrl2.h"

using namespace ob;

namespace {

void clearAll()
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.remove(QStringLiteral("xmlchk"));
    s.sync();
}

void set(const QString& key, const QString& value)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("xmlchk/") + key, value);
    s.sync();
}

QString stored(const QString& key)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("xmlchk/") + key, QStringLiteral("(missing)")).toString();
}

} // namespace

TEST(CheckSettingsStoreTest, ListsPerCategoryEditionAndCode)
{
    struct Row {
        SwitchCategory category;
        int code;
        const char* subKey;
        int count;
    };
    const Row rows[] = {
        {SwitchCategory::IndexC, 6, "INDEX_C03", 35},   {SwitchCategory::IndexC, 7, "INDEX_C03", 35},
        {SwitchCategory::IndexC, 2, "INDEX_C02", 30},   {SwitchCategory::IndexC, 0, "INDEX_C02", 30},
        {SwitchCategory::DrawingS, 5, "DRAWINGS03", 27}, {SwitchCategory::DrawingS, 3, "DRAWINGS02", 35},
        {SwitchCategory::DrawingF, 6, "DRAWINGF03", 25}, {SwitchCategory::DrawingF, 2, "DRAWINGF02", 33},
        {SwitchCategory::Meet, 7, "MEET03", 27},         {SwitchCategory::Meet, 1, "MEET02", 23},
        {SwitchCategory::Plan, 6, "PLAN03", 13},         {SwitchCategory::Plan, -1, "PLAN02", 12},
        {SwitchCategory::Othrs, 6, "OTHRS03", 15},       {SwitchCategory::Othrs, 2, "OTHRS02", 14},
        {SwitchCategory::Facility, 7, "FACILITY03", 13}, {SwitchCategory::Facility, 2, "FACILITY02", 12},
        {SwitchCategory::Photo, 5, "", 29},
    };
    for (const Row& r : rows) {
        const SwitchList& l = checkset::ListFor(r.category, r.code);
        EXPECT_STREQ(l.subKey, r.subKey) << int(r.category) << " " << r.code;
        EXPECT_EQ(int(l.values.size()), r.count) << r.subKey;
    }
    EXPECT_EQ(checkset::ListFor(SwitchCategory::Photo, 5).section(), "xmlchk");
    EXPECT_EQ(checkset::ListFor(SwitchCategory::Meet, 6).section(), "xmlchk/MEET03");
    // The spellings stored settings depend on.
    EXPECT_TRUE(checkset::ListFor(SwitchCategory::IndexC, 6).find("Contents"));
    EXPECT_TRUE(checkset::ListFor(SwitchCategory::IndexC, 1).find("ICContensCheck"));
    EXPECT_EQ(checkset::ListFor(SwitchCategory::IndexC, 6).find("ICKojiNumberType")->readDefault, 3);
    EXPECT_EQ(checkset::ListFor(SwitchCategory::IndexC, 1).find("ICKojiNumberType")->readDefault, 1);
    EXPECT_EQ(checkset::ListFor(SwitchCategory::IndexC, 6).find("ICBasyoWest")->readDefault, 1);
    EXPECT_EQ(checkset::ListFor(SwitchCategory::IndexC, 1).find("ICBasyoWest")->readDefault, 0);
    EXPECT_EQ(checkset::ListFor(SwitchCategory::Photo, 5).find("PHPhotoPixelsData")->readDefault, 80);
}

TEST(CheckSettingsStoreTest, OverlayHoldsTheGuidelineSettingsAndNeverWrites)
{
    clearAll();
    set("INDEX_C03/ICKojiNumberType", "2");
    set("INDEX_C03/ICReserve", "1");
    set("DRAWINGS03/DRZumenLayer", "1");
    set("MEET03/MEFileCharacterCheck", "1");

    CheckSwitchOverlay overlay;
    overlay.ApplyGuidelineDefaults(SwitchCategory::IndexC, 6);
    overlay.ApplyGuidelineDefaults(SwitchCategory::DrawingS, 5);
    overlay.ApplyGuidelineDefaults(SwitchCategory::Photo, 5, 3);
    EXPECT_EQ(overlay.Value("xmlchk/INDEX_C03", "ICKojiNumberType"), 3);
    EXPECT_EQ(overlay.Value("xmlchk/INDEX_C03", "ICReserve"), 0);
    EXPECT_EQ(overlay.Value("xmlchk/DRAWINGS03", "DRZumenLayer"), 0); // AllFileCheck missing: 0
    EXPECT_EQ(overlay.Value("xmlchk", "PHPhotoPixelsData"), 80);
    EXPECT_FALSE(overlay.Value("xmlchk/MEET03", "MEFileCharacterCheck").has_value());

    // A checker mid-run sees the guideline values while the file keeps the user's.
    set("ICDataCheck", "1");
    const CheckSwitches during = CheckSwitches::Load(SwitchCategory::IndexC, true, &overlay);
    EXPECT_EQ(during.Number(sw::ICKojiNumberType), 3);
    EXPECT_FALSE(during.On(sw::ICReserve));
    EXPECT_EQ(stored("INDEX_C03/ICKojiNumberType"), "2");
    EXPECT_EQ(stored("INDEX_C03/ICReserve"), "1");
    // Without the overlay (a category that does not conform) the user's values count.
    set("ICDataCheck", "0");
    const CheckSwitches own = CheckSwitches::Load(SwitchCategory::IndexC, true, nullptr);
    EXPECT_EQ(own.Number(sw::ICKojiNumberType), 2);
    EXPECT_TRUE(own.On(sw::ICReserve));

    // AllFileCheck 1 turns the character checks on under the guideline settings.
    set("AllFileCheck", "1");
    CheckSwitchOverlay withFiles;
    withFiles.ApplyGuidelineDefaults(SwitchCategory::DrawingS, 2);
    withFiles.ApplyGuidelineDefaults(SwitchCategory::Meet, 6);
    EXPECT_EQ(withFiles.Value("xmlchk/DRAWINGS02", "DRSpecCharacterCheck"), 1);
    EXPECT_EQ(withFiles.Value("xmlchk/DRAWINGS02", "DRZumenLayer"), 1);
    EXPECT_EQ(withFiles.Value("xmlchk/MEET03", "MEFileCharacterCheck"), 1);
    EXPECT_EQ(withFiles.Value("xmlchk/MEET03", "MEReserve"), 0);
    set("AllFileCheck", "0");
    CheckSwitchOverlay noFiles;
    noFiles.ApplyGuidelineDefaults(SwitchCategory::Meet, 6);
    EXPECT_EQ(noFiles.Value("xmlchk/MEET03", "MEFileCharacterCheck"), 0);
}

TEST(CheckSettingsStoreTest, SwitchesFollowTheAllRulesValue)
{
    clearAll();
    // No value at all: every default-on rule on, every default-off rule off.
    CheckSwitches s = CheckSwitches::Load(SwitchCategory::IndexC, false, nullptr);
    EXPECT_TRUE(s.AllRules());
    EXPECT_TRUE(s.On(sw::ICContensCheck));
    EXPECT_FALSE(s.On(sw::ICBasyoWest));
    EXPECT_EQ(s.Number(sw::ICKojiNumberType), 1);

    // All rules on: the user's 0 of a default-on rule is not read; default-off rules are.
    set("INDEX_C02/ICKojiNendo", "0");
    set("INDEX_C02/ICBasyoWest", "1");
    s = CheckSwitches::Load(SwitchCategory::IndexC, false, nullptr);
    EXPECT_TRUE(s.On(sw::ICKojiNendo));
    EXPECT_TRUE(s.On(sw::ICBasyoWest));

    // All rules off: each value as stored; text that is no number is off.
    set("ICDataCheck", "0");
    set("INDEX_C02/ICKojiName", "abc");
    set("INDEX_C02/ICKojiNumberType", "3");
    s = CheckSwitches::Load(SwitchCategory::IndexC, false, nullptr);
    EXPECT_FALSE(s.AllRules());
    EXPECT_FALSE(s.On(sw::ICKojiNendo));
    EXPECT_FALSE(s.On(sw::ICKojiName));
    EXPECT_TRUE(s.On(sw::ICKojiNumber));
    EXPECT_EQ(s.Number(sw::ICKojiNumberType), 3);
    for (const char* t : {"True", "-1", "2"}) {
        set("ICDataCheck", t);
        EXPECT_TRUE(CheckSwitches::Load(SwitchCategory::IndexC, false, nullptr).AllRules()) << t;
    }
    clearAll();
}

TEST(CheckSettingsStoreTest, EnsureListValuesWritesOnlyTheMissing)
{
    clearAll();
    set("MEET03/MEReserve", "1");
    set("MEET03/MESerialNo", "x");
    checkset::EnsureListValues(SwitchCategory::Meet, 6);
    EXPECT_EQ(stored("MEET03/MEReserve"), "1");
    EXPECT_EQ(stored("MEET03/MESerialNo"), "x");
    EXPECT_EQ(stored("MEET03/MEDataCheck"), "1");
    EXPECT_EQ(stored("MEET03/MEFileCharacterCheck"), "0");
    EXPECT_EQ(stored("MEET02/MEDataCheck"), "(missing)");
    checkset::EnsureListValues(SwitchCategory::Photo, 5);
    EXPECT_EQ(stored("PHPhotoPixelsData"), "80");
    EXPECT_EQ(stored("PHKojiNumberType"), "3");
    clearAll();
}
