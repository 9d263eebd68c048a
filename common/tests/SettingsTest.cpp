/*
 * Checks that settings are kept as text in an INI file and that the registry-style calls work on
 * the same store. A value set under a registry key path is found again by ReadSetting, because the
 * path is split into root, product and section. The registry test expects its key to be absent at
 * first, so it needs a settings file without values from an earlier run.
 */
#include <gtest/gtest.h>

#include "SettingsBlocked.h"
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
    // The default given on reading is a bool, yet a QString comes back: the type is lost on
    // writing, and true is kept as True with a capital T.
    WriteSetting("TestSection", "Flag", true);
    const QVariant v = ReadSetting("TestSection", "Flag", false);
    EXPECT_EQ(v.typeId(), QMetaType::QString);
    EXPECT_EQ(v.toString(), "True");
    WriteSetting("TestSection", "Number", 12);
    EXPECT_EQ(ReadSetting("TestSection", "Number", 0).toString(), "12");
    WriteSetting("TestSection", "Japanese", QStringLiteral("工事データ"));
    EXPECT_EQ(ReadSetting("TestSection", "Japanese", "").toString(), QStringLiteral("工事データ"));
}

// A write the settings file cannot take answers false and is not kept
// anywhere to surface later: the old value is what is read once the file can
// be reached again, and the next write that succeeds stores only its own.
TEST(Settings, AWriteThatCannotBeSavedAnswersFalseAndKeepsTheOldValue)
{
    ASSERT_TRUE(WriteSetting("TestSection", "Kept", "old"));
    {
        // The block lasts until the closing brace; the calls after it reach the file again.
        ob::test::SettingsBlocked blocked;
        ASSERT_TRUE(blocked.blocked());
        EXPECT_FALSE(WriteSetting("TestSection", "Kept", "new"));
        EXPECT_EQ(SettingsNotSavedText(),
                  QStringLiteral("設定を保存できませんでした。ファイルがあるべき所にフォルダがあります。"));
    }
    EXPECT_EQ(ReadSetting("TestSection", "Kept", "").toString(), "old");
    // Storing another name must not bring the failed value along, so Kept is read once more
    // afterwards.
    EXPECT_TRUE(WriteSetting("TestSection", "Other", "x"));
    EXPECT_EQ(ReadSetting("TestSection", "Kept", "").toString(), "old");
    EXPECT_EQ(SettingsNotSavedText(), QStringLiteral("設定を保存できませんでした。"));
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

TEST(Settings, RegistryKeyPaths)
{
    // SOFTWARE is dropped, the next part is the root, the two after it form the product and the
    // rest the section. A path that ends before the section is not valid, nor is one with a ..
    // part.
    const QString key = "SOFTWARE\\Talvern Corporation\\darovoza\\2.0\\xmlchk\\INDEX_C02";
    const RegKeyPath k = RegKeyPath::parse(key);
    EXPECT_EQ(k.root, "Talvern Corporation");
    EXPECT_EQ(k.product, "darovoza/2.0");
    EXPECT_EQ(k.section, "xmlchk/INDEX_C02");
    EXPECT_FALSE(RegKeyPath::parse("SOFTWARE\\Talvern Corporation\\darovoza").valid());
    EXPECT_FALSE(RegKeyPath::parse("a/../b/c/d").valid());

    EXPECT_FALSE(QueryRegValue(key, "Rule").isValid());
    EXPECT_FALSE(KeyExists(key));
    EXPECT_TRUE(KeyExists(key, 0));
    // The first write to a key that was not there answers 1, the next one 2.
    EXPECT_EQ(SetRegValue(key, "Rule", 1), 1);
    EXPECT_EQ(SetRegValue(key, "Other", true), 2);
    EXPECT_EQ(SetRegValue(key, "Dword", 5, REG_KIND_DWORD), 0);
    EXPECT_FALSE(QueryRegValue(key, "Dword").isValid());
    EXPECT_TRUE(KeyExists(key));
    EXPECT_EQ(QueryRegValue(key, "Other").toString(), "True");
    // The same value through the section form the rest of the system reads.
    EXPECT_EQ(ReadSetting("darovoza/2.0", "xmlchk/INDEX_C02", "Rule", 0).toString(), "1");
    EXPECT_EQ(SetRegValue(key, "", "dflt"), 2);
    EXPECT_EQ(QueryRegValue(key, "").toString(), "dflt");
    EXPECT_EQ(SetRegValue(key, "Bin", QByteArray("\x01\x02", 2), REG_KIND_BINARY), 0);
    EXPECT_EQ(QueryRegValue(key, "Bin").toByteArray(), QByteArray("\x01\x02", 2));

    // The first two bytes make one Japanese letter, and the text ends at the NUL, so tail is left
    // out.
    EXPECT_EQ(AnsiBytesToString(QByteArray("\x82\xA0z\0tail", 8)), QStringLiteral("あz"));
}
