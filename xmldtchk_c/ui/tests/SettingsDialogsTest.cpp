// The check-settings dialog and the rule dialogs against the settings file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QApplication>

#include "PromptService.h"
#include "SettingsBlocked.h"
#include "basRegCtrl2.h"
#include "check/CheckSettingsStore.h"
#include "frmCheckRules.h"
#include "frmCheckXML.h"

using namespace ob;
using namespace ob::rules_ui;

namespace {

QString value(const QString& section, const QString& name)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.value(section + "/" + name).toString();
}
bool exists(const QString& section, const QString& name)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.contains(section + "/" + name);
}
void put(const QString& section, const QString& name, const QString& v)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.setValue(section + "/" + name, v);
}

void shot(QWidget& w, const QString& name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("OB_SCREENSHOT_DIR"));
    if (!dir.isEmpty())
        w.grab().save(dir + "/" + name + ".png");
}

struct SettingsDialogs : ::testing::Test {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    void SetUp() override
    {
        QSettings(SettingsFilePath(), QSettings::IniFormat).clear();
        SetPromptService(prompts);
    }
    void TearDown() override { SetPromptService(nullptr); }
};

void pressLeft(QWidget* w)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST_F(SettingsDialogs, OpensWithoutValuesAllConforming)
{
    frmCheckXML d;
    d.SetStandardTypeIndexC(6);
    d.SetStandardTypeDrawingS(5);
    d.SetStandardTypeDrawingF(5);
    d.SetStandardTypePhoto(5);
    for (int row = 0; row < 7; ++row) {
        EXPECT_TRUE(d.Rule(row)->isChecked()) << row;
        EXPECT_FALSE(d.UserSetting(row)->isEnabled()) << row;
    }
    EXPECT_FALSE(d.Rule(7)->isChecked());
    EXPECT_EQ(d.SelectAll()->checkState(), Qt::Checked);
    EXPECT_FALSE(d.FileContents()->isChecked());
    EXPECT_FALSE(d.Rule(4)->isEnabled()); // facility only for 2 and 7
    EXPECT_EQ(d.StandardName(0)->text(), "工事完成図書の電子納品要領(案) 平成16年6月 国土交通省");
    d.show();
    shot(d, "check_settings");
    // The stored facility value is written although its row is disabled.
    d.accept();
    EXPECT_EQ(value("xmlchk", "FCDataCheck"), "1");
    EXPECT_EQ(value("xmlchk", "PHDataCheck"), "0");
}

// OK that cannot save the rule switches says so and keeps the dialog open;
// the stored switches stay as they were. Once the file can be written OK
// saves and closes.
TEST_F(SettingsDialogs, OKThatCannotSaveSaysSoAndStaysOpen)
{
    ASSERT_TRUE(WriteSetting("xmlchk", "ICDataCheck", "1"));
    frmCheckXML d;
    d.show();
    ASSERT_TRUE(d.Rule(0)->isChecked());
    d.Rule(0)->click();
    {
        ob::test::SettingsBlocked blocked;
        ASSERT_TRUE(blocked.blocked());
        d.accept();
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text,
                  QStringLiteral("設定を保存できませんでした。ファイルがあるべき所にフォルダがあります。"));
        EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.Rule(0)->isChecked());
    }
    EXPECT_EQ(value("xmlchk", "ICDataCheck"), "1");
    d.accept();
    EXPECT_EQ(prompts->shown.size(), 1u);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(value("xmlchk", "ICDataCheck"), "0");
}

TEST_F(SettingsDialogs, ThreeStatesAndTheGrayedBoxTurnsChecked)
{
    for (const char* v : {"ICDataCheck", "MEDataCheck", "PLDataCheck", "OTDataCheck", "FCDataCheck", "DSDataCheck",
                          "DFDataCheck"})
        put("xmlchk", v, "0");
    frmCheckXML d;
    d.SetStandardTypeIndexC(7);
    // Row 7 is disabled, so it counts: grayed, not unchecked.
    EXPECT_EQ(d.SelectAll()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(d.UserSetting(0)->isEnabled());
    EXPECT_TRUE(d.UserSetting(4)->isEnabled());
    pressLeft(d.SelectAll());
    EXPECT_EQ(d.SelectAll()->checkState(), Qt::Checked);
    for (int row = 0; row < 8; ++row)
        EXPECT_TRUE(d.Rule(row)->isChecked()) << row;
    EXPECT_FALSE(d.UserSetting(0)->isEnabled());
    // Unticking through the box clears every row and opens their buttons.
    d.SelectAll()->click();
    EXPECT_EQ(d.SelectAll()->checkState(), Qt::Unchecked);
    EXPECT_FALSE(d.Rule(3)->isChecked());
    EXPECT_TRUE(d.UserSetting(3)->isEnabled());
    EXPECT_FALSE(d.UserSetting(7)->isEnabled());
    d.Rule(3)->click();
    EXPECT_EQ(d.SelectAll()->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(d.UserSetting(3)->isEnabled());
    d.accept();
    EXPECT_EQ(value("xmlchk", "OTDataCheck"), "1");
    EXPECT_EQ(value("xmlchk", "ICDataCheck"), "0");
}

TEST_F(SettingsDialogs, FileContentsWrittenAtOnceAndPutBackOnCancel)
{
    {
        frmCheckXML d;
        d.FileContents()->click();
        EXPECT_EQ(value("xmlchk", "AllFileCheck"), "1");
        d.reject();
        EXPECT_EQ(value("xmlchk", "AllFileCheck"), "0");
        EXPECT_FALSE(exists("xmlchk", "ICDataCheck"));
    }
    frmCheckXML d;
    d.FileContents()->click();
    d.accept();
    EXPECT_EQ(value("xmlchk", "AllFileCheck"), "1");
}

TEST_F(SettingsDialogs, SelectStandardSendsZerosAndTakesTheCodes)
{
    frmCheckXML d;
    d.SetStandardTypeIndexC(1);
    qint32 seen[4] = {-1, -1, -1, -1};
    d.SetSelectStandard([&](qint32& i, qint32& s, qint32& f, qint32& p) {
        seen[0] = i, seen[1] = s, seen[2] = f, seen[3] = p;
        i = 7, s = 6, f = 5, p = 5;
    });
    d.StandardSelect()->click();
    EXPECT_EQ(seen[0] + seen[1] + seen[2] + seen[3], 0);
    EXPECT_EQ(d.StandardTypeIndexC(), 7);
    EXPECT_TRUE(d.Rule(4)->isEnabled());
    EXPECT_EQ(d.StandardName(1)->text(), "CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省");
    // Unanswered: every code 0, the names stay.
    d.SetSelectStandard(nullptr);
    d.StandardSelect()->click();
    EXPECT_EQ(d.StandardTypeIndexC(), 0);
    EXPECT_FALSE(d.Rule(4)->isEnabled());
    EXPECT_EQ(d.StandardName(1)->text(), "CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省");
}

TEST_F(SettingsDialogs, RowsOpenTheirRuleDialog)
{
    put("xmlchk", "DFDataCheck", "0");
    put("xmlchk", "OTDataCheck", "0");
    frmCheckXML d;
    d.SetStandardTypeIndexC(0);
    d.SetStandardTypeDrawingF(6);
    QString caption, subKey;
    bool specVisible = true;
    d.BeforeRuleDialog = [&](QDialog& dialog) {
        auto& rules = static_cast<frmCheckRules&>(dialog);
        caption = rules.windowTitle();
        subKey = rules.SubKey();
        if (QCheckBox* spec = rules.Box("DRSpecDateCheck"))
            specVisible = !spec->isHidden();
        QMetaObject::invokeMethod(&rules, "reject", Qt::QueuedConnection);
    };
    d.UserSetting(6)->click();
    EXPECT_EQ(caption, "図面管理ファイル[完成図]のデータチェック設定");
    EXPECT_EQ(subKey, "DRAWINGF03");
    EXPECT_FALSE(specVisible);
    // Code 0 gives the newer others dialog.
    d.UserSetting(3)->click();
    EXPECT_EQ(subKey, "OTHRS03");
}

TEST_F(SettingsDialogs, RuleDialogLeftOutBoxesAreNeverWritten)
{
    put("xmlchk/DRAWINGS03", "DRFilePlace", "1");
    frmCheckRules d(RuleDialogKind::Drawing);
    d.SetIsDrawingS(true);
    d.LoadCheckSetting(6);
    EXPECT_EQ(d.SubKey(), "DRAWINGS03");
    EXPECT_FALSE(d.Tabs()->isTabEnabled(1));
    EXPECT_FALSE(d.Box("DRAddedZumenMark")->isEnabled());
    EXPECT_FALSE(d.Box("DRAddedZumenMark")->isChecked());
    EXPECT_TRUE(d.Box("DRTargetKosyu")->isEnabled());
    EXPECT_FALSE(d.Box("DRFilePlace")->isEnabled());
    EXPECT_EQ(d.GuidelineNameBox()->text(), "CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省");
    d.show();
    shot(d, "rules_drawing");
    d.accept();
    EXPECT_EQ(value("xmlchk/DRAWINGS03", "DRFilePlace"), "1"); // untouched
    EXPECT_FALSE(exists("xmlchk/DRAWINGS03", "DRAddedZumenMark"));
    EXPECT_FALSE(exists("xmlchk/DRAWINGS03", "DRBasyoSS"));
    EXPECT_EQ(value("xmlchk/DRAWINGS03", "DRTargetKosyu"), "1");

    // The older order-drawing edition has tab 2 and not the newer boxes.
    frmCheckRules older(RuleDialogKind::Drawing);
    older.SetIsDrawingS(true);
    older.LoadCheckSetting(3);
    EXPECT_TRUE(older.Tabs()->isTabEnabled(1));
    EXPECT_FALSE(older.Box("DRTargetKosyu")->isEnabled());
    EXPECT_TRUE(older.Box("DRBasyoNecessary")->isChecked()); // read default 1

    // Completion drawings never write the spec-file boxes.
    frmCheckRules f(RuleDialogKind::Drawing);
    f.LoadCheckSetting(5);
    f.accept();
    EXPECT_FALSE(exists("xmlchk/DRAWINGF03", "DRSpecDateCheck"));
    EXPECT_FALSE(exists("xmlchk/DRAWINGF03", "DRSpecCharacterCheck"));
    EXPECT_TRUE(exists("xmlchk/DRAWINGF03", "DRZumenLayer"));
}

TEST_F(SettingsDialogs, FileContentTicksFollowAllFileCheck)
{
    put("xmlchk", "AllFileCheck", "1");
    put("xmlchk/MEET03", "MEFileCharacterCheck", "0");
    {
        frmCheckRules d(RuleDialogKind::Meet);
        d.LoadCheckSetting(6);
        EXPECT_TRUE(d.Box("MEFileCharacterCheck")->isChecked());
        EXPECT_FALSE(d.Box("MEMeetNo")->isEnabled()); // the older edition's
        d.reject();
        EXPECT_EQ(value("xmlchk/MEET03", "MEFileCharacterCheck"), "0");
    }
    frmCheckRules d(RuleDialogKind::Meet);
    d.LoadCheckSetting(7);
    shot(d, "rules_meet");
    d.accept();
    EXPECT_EQ(value("xmlchk/MEET03", "MEFileCharacterCheck"), "1");
    // Code 0 works on the older sub-key for meetings.
    frmCheckRules old(RuleDialogKind::Meet);
    old.LoadCheckSetting(0);
    EXPECT_EQ(old.SubKey(), "MEET02");
    EXPECT_EQ(old.StandardType(), 1);
}

TEST_F(SettingsDialogs, IndexResetAndNumberType)
{
    put("xmlchk/INDEX_C02", "ICKojiNumber", "0");
    put("xmlchk/INDEX_C02", "ICKojiNumberType", "9");
    frmCheckRules d(RuleDialogKind::IndexC02);
    d.LoadCheckSetting(4); // an unknown code shows the name of 1
    EXPECT_EQ(d.StandardType(), 1);
    EXPECT_EQ(d.GuidelineNameBox()->text(), "工事完成図書の電子納品要領(案) 平成13年8月 国土交通省");
    EXPECT_EQ(d.NumberTypeList()->currentIndex(), -1);
    EXPECT_FALSE(d.NumberTypeList()->isEnabled());
    d.show();
    shot(d, "rules_index");
    d.Box("ICKojiDate")->setChecked(true);
    d.Box("ICKojiNendo")->setChecked(false);
    // Cancel at the question changes nothing.
    prompts->answers.push_back(vbCancel);
    d.Reset();
    EXPECT_FALSE(d.Box("ICKojiNendo")->isChecked());
    prompts->answers.push_back(vbOK);
    d.Reset();
    EXPECT_EQ(prompts->shown.back().text, "'工事件名等' の設定をリセットします。");
    EXPECT_EQ(prompts->shown.back().title, "リセット");
    EXPECT_TRUE(d.Box("ICKojiNendo")->isChecked());
    EXPECT_FALSE(d.Box("ICKojiDate")->isChecked()); // cleared though its default is 1
    EXPECT_TRUE(d.Box("ICKojiNumber")->isChecked());
    EXPECT_TRUE(d.NumberTypeList()->isEnabled());
    EXPECT_EQ(d.NumberTypeList()->currentIndex(), 0);
    d.accept();
    EXPECT_EQ(value("xmlchk/INDEX_C02", "ICKojiNumberType"), "1");
    EXPECT_EQ(value("xmlchk/INDEX_C02", "ICKojiDate"), "0");

    frmCheckRules newer(RuleDialogKind::IndexC03);
    newer.LoadCheckSetting(7);
    EXPECT_EQ(newer.NumberTypeList()->currentIndex(), 2);
    EXPECT_EQ(newer.SubKey(), "INDEX_C03");
}

TEST_F(SettingsDialogs, EveryDialogShape)
{
    const struct {
        RuleDialogKind kind;
        int code;
        const char* sub;
        const char* shotName;
    } cases[] = {{RuleDialogKind::Plan, 6, "PLAN03", "rules_plan"},
                 {RuleDialogKind::Othrs02, 2, "OTHRS02", "rules_othrs02"},
                 {RuleDialogKind::Othrs03, 0, "OTHRS03", "rules_othrs03"},
                 {RuleDialogKind::Facility, 7, "FACILITY03", "rules_facility"},
                 {RuleDialogKind::Facility, 2, "FACILITY02", nullptr},
                 {RuleDialogKind::IndexC03, 6, "INDEX_C03", nullptr}};
    for (const auto& c : cases) {
        frmCheckRules d(c.kind);
        d.LoadCheckSetting(c.code);
        EXPECT_EQ(d.SubKey(), c.sub);
        if (c.shotName) {
            d.show();
            shot(d, c.shotName);
        }
    }
    frmCheckRules fac(RuleDialogKind::Facility);
    fac.LoadCheckSetting(2);
    EXPECT_FALSE(fac.Box("FCFileNameJP")->isEnabled());
    EXPECT_TRUE(fac.Box("FCContensCheck")->isHidden());
}
