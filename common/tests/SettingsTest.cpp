#include <gtest/gtest.h>

#include "basRegCtrl2.h"

using namespace ob;

TEST(Settings, MissingGivesDefaultEmptyGivesEmpty)
{
    EXPECT_EQ(ReadSetting("TestSection", "Missing", 42).toInt(), 42);
    WriteSetting("TestSection", "Empty", QString());
    EXPECT_EQ(ReadSetting("TestSection", "Empty", "dflt").toString(), QString());
}

TEST(Settings, WritesTextForms)
{
    WriteSetting("TestSection", "Flag", true);
    const QVariant v = ReadSetting("TestSection", "Flag", false);
    EXPECT_EQ(v.typeId(), QMetaType::QString);
    EXPECT_EQ(v.toString(), "True");
    WriteSetting("TestSection", "Number", 12);
    EXPECT_EQ(ReadSetting("TestSection", "Number", 0).toString(), "12");
    WriteSetting("TestSection", "Japanese", QStringLiteral("工事データ"));
    EXPECT_EQ(ReadSetting("TestSection", "Japanese", "").toString(), QStringLiteral("工事データ"));
}

TEST(Settings, KeyNamesAreCaseSensitive)
{
    WriteSetting("TestSection", "CaseKey", "x");
    EXPECT_EQ(ReadSetting("TestSection", "casekey", "none").toString(), "none");
}

TEST(Settings, FileLiesUnderTheTestConfigFolder)
{
    EXPECT_TRUE(SettingsFilePath().endsWith("/config/Talvern Corporation/darovoza/2.0.ini"))
        << SettingsFilePath().toStdString();
}
