/*
 * Checks how option texts are clamped, stored and reset tab by tab, and how the label template
 * list follows a file under the program folder. Values pass through the settings store, so what
 * one step writes is what a later step reads back. The template test points the program path at a
 * temporary folder and puts the saved path back at its end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OptionValues.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"
#include "mdlAppDataFolder.h"
#include "mdlFileTemplate.h"

using namespace ob;

TEST(OptionValues, NumbersAreClampedAndEmptyTextKeepsTheStoredValue)
{
    struct Case {
        const char* text;
        bool numeric;
        int value;
    };
    // The limits show as 10 and 999: "3" is raised to 10 and "1000" lowered to 999. For "" and
    // "abc" the result is false and their 0 is not compared.
    const Case cases[] = {{"3", true, 10}, {"25", true, 25}, {"999", true, 999}, {"1000", true, 999},
                          {"", false, 0},  {"abc", false, 0}};
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(ClampedSpinValue(QString::fromLatin1(c.text), kBackupIntervalLimits, &v), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }

    WriteSetting("Options", "BackupInterval", 40);
    OptionValues v = ReadOptionValues();
    EXPECT_EQ(v.backupInterval, "40");
    // An empty interval leaves the stored 40 alone, while the "3" below is raised to 10 and the
    // attachment size "20" to 50 on writing.
    v.backupInterval = QString();
    WriteOptionValues(v);
    EXPECT_EQ(ReadSetting("Options", "BackupInterval", "").toString(), "40");
    v.backupInterval = "3";
    v.attachmentSize = "20";
    WriteOptionValues(v);
    EXPECT_EQ(ReadSetting("Options", "BackupInterval", "").toString(), "10");
    EXPECT_EQ(ReadSetting("Options", "MailToAttach", "").toString(), "50");
}

TEST(OptionValues, DefaultsAndResetPerTab)
{
    EXPECT_EQ(DefaultBackupFolder(), UserDataFolder());
    OptionValues v;
    v.autoConvert = v.showFirstOpen = false;
    v.autoConvertCurrentOff = true;
    v.backup = true;
    v.backupInterval = "55";
    v.backupPlace = "/tmp";
    v.attachmentMessage = false;
    v.attachmentSize = "800";
    v.virusCheckCommand = "/bin/true";
    const OptionValues common = ResetTab(v, "Common");
    EXPECT_TRUE(common.autoConvert && common.showFirstOpen && common.selectPhotoEditor);
    EXPECT_TRUE(common.autoConvertCurrentOff); // the project's switch keeps its state
    EXPECT_TRUE(common.backup);
    // A reset touches its own tab only: here the interval becomes 20 while the attachment size
    // stays at 800, which the Mail reset turns into 500.
    const OptionValues backup = ResetTab(v, "Backup");
    EXPECT_FALSE(backup.backup);
    EXPECT_EQ(backup.backupInterval, "20");
    EXPECT_EQ(backup.backupPlace, UserDataFolder());
    EXPECT_EQ(backup.attachmentSize, "800");
    const OptionValues mail = ResetTab(v, "Mail");
    EXPECT_TRUE(mail.attachmentMessage);
    EXPECT_EQ(mail.attachmentSize, "500");
    EXPECT_EQ(ResetTab(v, "VirusCheck").virusCheckCommand, QString());
}

TEST(FileTemplates, LabelTemplateListedOnlyWhenItExists)
{
    const QString saved = AppPath();
    QTemporaryDir app;
    WriteSetting("Common", "Path", app.path());
    ResetAppCommonCache();
    // The stale count and the three entries show that the call clears both outputs, and that
    // finding no template still returns true.
    int count = 5;
    std::vector<FileTemplateEntry> list(3);
    EXPECT_TRUE(GetLabelTemplates(count, list));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(list.empty());
    QDir().mkpath(app.path() + "/Style");
    QFile f(app.path() + "/Style/KDEFAULT.VKD");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(GetLabelTemplates(count, list));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].title, QStringLiteral("国土交通省 工事完成図書の電子納品要領(案)"));
    EXPECT_EQ(list[0].path, app.path() + "/Style/KDEFAULT.VKD");
    EXPECT_EQ(list[0].number, 1);
    WriteSetting("Common", "Path", saved);
    ResetAppCommonCache();
}
