// The checking program's settings dialogs through their real widgets against
// the settings file, and from the wizard's method page along the user's path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "Cp932.h"
#include "IndexFixture.h"
#include "PromptService.h"
#include "RuleThresholdBox.h"
#include "VerifyMain.h"
#include "VerifyRuleDialogs.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "frmCheckRules.h"
#include "frmCheckXMLWis.h"
#include "rules/CErrorLogs.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::verify;
using fixture::write;

namespace {

// Raw stored text; "-" when the value is absent.
QString stored(const char* name)
{
    // Opens the settings file anew for each call, so the answer is what was really stored and not
    // what a dialog still holds. The dash keeps an absent value apart from an empty one.
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.value(QLatin1String(vsw::kSection) + u'/' + QLatin1String(name), QStringLiteral("-")).toString();
}
// Goes through the program's own writer, while the reading helpers look into the file directly.
void store(const char* name, const QString& value) { WriteVerifySetting(QLatin1String(name), value); }

// Used to show that a section has stayed empty, such as the xmlchk section after a dialog has
// stored its values.
QStringList sectionKeys(const QString& section)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.beginGroup(section);
    return s.allKeys();
}

// Gives a snapshot that can be compared as a whole, so a test can prove that Cancel changed, added
// and removed nothing. The keys are the bare switch names, without the section.
QMap<QString, QString> sectionValues()
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.beginGroup(QLatin1String(vsw::kSection));
    QMap<QString, QString> m;
    for (const QString& k : s.allKeys())
        m[k] = s.value(k).toString();
    return m;
}

// The boxes of a page in their order (hidden ones included).
QList<QCheckBox*> pageBoxes(frmCheckRules& d, int tab)
{
    // Needed where an index must tell boxes apart because two of them share one object name. Boxes
    // nested deeper in the page are left out.
    return d.Tabs()->widget(tab)->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
}

// Gives each test an empty store and a scripted prompt service. Tests that walk through a table
// call SetUp again for each row, so that one row's stored values cannot reach the next.
class SettingDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same prompt object is installed again on a repeated call, so the questions it has
        // recorded stay in it; a test that counts them has to clear the list itself.
        SetPromptService(prompts);
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        s.remove(QLatin1String(vsw::kSection));
        s.remove(QStringLiteral("xmlchk"));
        s.sync();
    }
    void TearDown() override { SetPromptService(nullptr); }
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
};

// One row for each dialog that does not depend on an edition. The names are switch names, which
// serve both as keys in the settings file and as names for finding a box.
struct Plain {
    VerifyDialogKind kind;
    const char* caption;
    QStringList tabs;
    const char* contents;          // the hidden contents switch
    const char* sample;            // a box whose default is 1
    const char* characters;        // the forbidden-character box (null: none)
};

// The index dialog has no forbidden-character box, hence its null; the tests check for that before
// they use the name. The tab texts are compared exactly, trailing blanks included.
const Plain kPlain[] = {
    {VerifyDialogKind::IndexC, "工事管理ファイルのデータチェック設定",
     {"工事情報", "場所/施設情報 ", "発注者/請負者情報 ", "予備"}, vsw::ICContensCheck, vsw::ICKojiName, nullptr},
    {VerifyDialogKind::Meet, "打合せ簿管理ファイルのデータチェック設定", {"打合せ簿情報", "オリジナルファイル情報", "その他"},
     vsw::MEContensCheck, vsw::MEMeetName, vsw::MEFileCharacterCheck},
    {VerifyDialogKind::Plan, "施工計画書管理ファイルのデータチェック設定",
     {"施工計画書情報", "オリジナルファイル情報", "その他"}, vsw::PLContensCheck, vsw::PLPlanName,
     vsw::PLFileCharacterCheck},
    {VerifyDialogKind::Othrs, "その他管理ファイルのデータチェック設定", {"その他資料情報", "オリジナルファイル情報", "その他"},
     vsw::OTContensCheck, vsw::OTDataName, vsw::OTFileCharacterCheck},
    {VerifyDialogKind::Facility, "設備図書管理ファイルのデータチェック設定",
     {"設備図書情報", "オリジナルファイル情報", "その他"}, vsw::FCContensCheck, vsw::FCFacilityName,
     vsw::FCFileCharacterCheck},
};

} // namespace

TEST_F(SettingDialogsTest, PlainDialogsShowTheStoreAndResetOnlyThroughOk)
{
    for (const Plain& p : kPlain) {
        SCOPED_TRACE(p.caption);
        SetUp();
        // Each value is set against its default, so a box that shows it must have read the store,
        // and a later reset makes a visible change.
        store(p.contents, "0");
        store(p.sample, "0");
        if (p.characters)
            store(p.characters, "1");
        // Taken after the preparation and before the dialog exists, so whatever the dialog writes
        // would show up as a difference.
        const auto before = sectionValues();
        frmCheckRules d(p.kind);
        d.LoadCheckSetting(0);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(p.caption));
        QStringList tabs;
        for (int i = 0; i < d.Tabs()->count(); ++i)
            tabs << d.Tabs()->tabText(i);
        EXPECT_EQ(tabs, p.tabs);
        // Zero until a button has closed the dialog; Cancel below makes it 1.
        EXPECT_EQ(d.GetAction(), 0);
        EXPECT_EQ(d.ResetButton()->text(), QStringLiteral("初期値(&R)"));
        // The dialog is not shown in this test, so isVisible would be false for every widget.
        // isHidden tells whether the widget itself was hidden.
        EXPECT_TRUE(d.HelpButton()->isHidden());
        EXPECT_TRUE(d.OkButton()->isDefault());
        EXPECT_TRUE(d.GuidelineNameBox()->isHidden());
        QCheckBox* contents = d.Box(p.contents);
        EXPECT_TRUE(contents->isHidden());
        EXPECT_FALSE(contents->isChecked());
        EXPECT_FALSE(d.Box(p.sample)->isChecked());
        if (p.characters) {
            EXPECT_TRUE(d.Box(p.characters)->isChecked());
        }

        // Reset asks first; Cancel on the question keeps the boxes.
        prompts->answers = {vbCancel};
        d.ResetButton()->click();
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, QStringLiteral("チェックの設定を初期の状態に戻します。よろしいですか?"));
        EXPECT_EQ(prompts->shown[0].title, d.windowTitle());
        EXPECT_EQ(prompts->shown[0].style, vbOKCancel | vbQuestion);
        EXPECT_FALSE(d.Box(p.sample)->isChecked());
        // Reset then Cancel writes nothing.
        prompts->answers = {vbOK};
        d.ResetButton()->click();
        // The reset reaches the hidden contents box as well, which the user could not tick by
        // hand.
        EXPECT_TRUE(contents->isChecked());
        EXPECT_TRUE(d.Box(p.sample)->isChecked());
        d.CancelButton()->click();
        EXPECT_EQ(d.GetAction(), 1);
        EXPECT_EQ(sectionValues(), before);
        // The next row expects exactly one question after its first reset, and SetUp does not
        // empty this list.
        prompts->shown.clear();
    }
}

TEST_F(SettingDialogsTest, ResetAndOkWriteEveryDefaultHiddenBoxesIncluded)
{
    // Each row names a switch and its default, which is what the file must hold after reset and
    // OK.
    struct Row {
        VerifyDialogKind kind;
        const char* name;
        const char* afterOk;
    };
    const Row rows[] = {
        {VerifyDialogKind::IndexC, vsw::ICContensCheck, "1"},
        {VerifyDialogKind::IndexC, vsw::ICKojiDate, "0"},
        {VerifyDialogKind::IndexC, vsw::ICKojiNumberType, "1"},
        {VerifyDialogKind::IndexC, vsw::ICBasyoWest, "1"},
        {VerifyDialogKind::IndexC, vsw::ICReserve, "0"},
        {VerifyDialogKind::Meet, vsw::MEFileNameJP, "0"},
        {VerifyDialogKind::Meet, vsw::MEMeetName, "1"},
        {VerifyDialogKind::Meet, vsw::MEContensCheck, "1"},
        {VerifyDialogKind::Plan, vsw::PLSoftWareName, "1"},
        {VerifyDialogKind::Othrs, vsw::OTReserve, "0"},
        {VerifyDialogKind::Facility, vsw::FCFileNameJP, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        // Every value stored the other way, and a number type outside the list.
        store(r.name, QString::fromLatin1(r.afterOk) == u"1" ? "0" : "1");
        // Comes after the row's own value and replaces it when the row is about the number type:
        // that row starts from 2, the second entry, and has to end at 1.
        store(vsw::ICKojiNumberType, "2");
        frmCheckRules d(r.kind);
        d.LoadCheckSetting(0);
        // The other kinds of dialog have no such box and give null, which counts as not enabled
        // here. In the index dialog the box exists but is disabled, and reset still stores its
        // "0".
        EXPECT_EQ(d.Box(vsw::ICKojiDate) ? d.Box(vsw::ICKojiDate)->isEnabled() : false, false);
        prompts->answers = {vbOK};
        d.Reset();
        d.OkButton()->click();
        EXPECT_EQ(stored(r.name), QString::fromLatin1(r.afterOk));
        // The values go into the program's own section alone; the other section cleared by SetUp
        // stays empty.
        EXPECT_TRUE(sectionKeys(QStringLiteral("xmlchk")).isEmpty());
        EXPECT_FALSE(sectionValues().contains(QLatin1String(vsw::ICDataCheck)));
    }
}

TEST_F(SettingDialogsTest, FileContentSwitchTicksTheForbiddenCharacterBox)
{
    // The switch counts as on for 1, for a negative number and even for text that is no number.
    const char* const onValues[] = {"1", "abc", "-1"};
    for (const Plain& p : kPlain) {
        if (!p.characters)
            continue;
        // The box is stored as "0" each time, so a tick can come from the file content switch
        // alone.
        for (const char* on : onValues) {
            SCOPED_TRACE(std::string(p.caption) + " AllFileCheck=" + on);
            SetUp();
            store(vsw::AllFileCheck, on);
            store(p.characters, "0");
            {
                // The first dialog shows the tick and is cancelled: showing it has not changed the
                // store. The second one is closed with OK, and then the tick is written as "1".
                frmCheckRules d(p.kind);
                d.LoadCheckSetting(0);
                EXPECT_TRUE(d.Box(p.characters)->isChecked());
                d.CancelButton()->click();
                EXPECT_EQ(stored(p.characters), "0");
            }
            frmCheckRules d(p.kind);
            d.LoadCheckSetting(0);
            d.OkButton()->click();
            EXPECT_EQ(stored(p.characters), "1");
        }
    }
    SetUp();
    // The opposite case: with the switch at 0, the box shows its own stored value.
    store(vsw::AllFileCheck, "0");
    store(vsw::MEFileCharacterCheck, "0");
    frmCheckRules d(VerifyDialogKind::Meet);
    d.LoadCheckSetting(0);
    EXPECT_FALSE(d.Box(vsw::MEFileCharacterCheck)->isChecked());
}

TEST_F(SettingDialogsTest, AStoredTextThatIsNoNumberLeavesTheBoxAsMade)
{
    // The same text "abc" gives different results for two boxes, since each keeps the state it was
    // constructed with. A number is applied: 0 unticks the contents box, and 2 leaves the other
    // one unticked.
    struct Row {
        const char* name;
        const char* storedValue;
        bool ticked;
    };
    const Row rows[] = {
        {vsw::MEContensCheck, "abc", true},  // made ticked
        {vsw::MEMeetName, "abc", false},     // made unticked
        {vsw::MEContensCheck, "0", false},
        {vsw::MEMeetName, "2", false},       // a number a box cannot show
        {vsw::MEMeetName, "1", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "=" + r.storedValue);
        SetUp();
        store(r.name, r.storedValue);
        frmCheckRules d(VerifyDialogKind::Meet);
        d.LoadCheckSetting(0);
        EXPECT_EQ(d.Box(r.name)->isChecked(), r.ticked);
    }
}

TEST_F(SettingDialogsTest, NumberTypeListTakesOnlyOneToThree)
{
    // The store counts from 1 and the list from 0, so a stored 2 is shown as index 1. A value
    // outside 1 to 3 selects nothing (-1), and OK then writes a default: 1 for the index file, 3
    // for the photo file in edition 1.
    struct Row {
        VerifyDialogKind kind;
        int edition;
        const char* name;
        const char* storedValue;
        int shown;
        const char* afterOk;
    };
    const Row rows[] = {
        {VerifyDialogKind::IndexC, 0, vsw::ICKojiNumberType, "0", -1, "1"},
        {VerifyDialogKind::IndexC, 0, vsw::ICKojiNumberType, "4", -1, "1"},
        {VerifyDialogKind::IndexC, 0, vsw::ICKojiNumberType, "text", -1, "1"},
        {VerifyDialogKind::IndexC, 0, vsw::ICKojiNumberType, "2", 1, "2"},
        {VerifyDialogKind::Photo, 1, vsw::PHKojiNumberType, "7", -1, "3"},
        {VerifyDialogKind::Photo, 0, vsw::PHKojiNumberType, "1", 0, "1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "=" + r.storedValue);
        SetUp();
        store(r.name, r.storedValue);
        frmCheckRules d(r.kind);
        d.LoadCheckSetting(r.edition);
        EXPECT_EQ(d.NumberTypeList()->currentIndex(), r.shown);
        d.OkButton()->click();
        EXPECT_EQ(stored(r.name), r.afterOk);
    }
    frmCheckRules index(VerifyDialogKind::IndexC);
    // The third entry is worded differently in the two dialogs, so the lists must not be merged
    // into one.
    EXPECT_EQ(index.NumberTypeList()->itemText(2), QStringLiteral("3. 半角英数文字"));
    frmCheckRules photo(VerifyDialogKind::Photo);
    EXPECT_EQ(photo.NumberTypeList()->itemText(2), QStringLiteral("3. 半角英数字"));
}

namespace {

// Sets the kind before loading, because the two kinds keep some values under different switch
// names. An edition given as text is turned into the code the dialog takes.
std::unique_ptr<frmCheckRules> drawing(bool order, const QString& dtd)
{
    auto d = std::make_unique<frmCheckRules>(VerifyDialogKind::Drawing);
    d->SetIsDrawingS(order);
    d->LoadCheckSetting(DrawingEditionCode(dtd));
    return d;
}

} // namespace

TEST_F(SettingDialogsTest, DrawingDialogFollowsKindAndEdition)
{
    // Two things vary independently: the kind decides the caption and the specification box, the
    // edition decides whether the place page or the 2004 boxes can be used.
    struct Row {
        bool order;
        const char* dtd;
        const char* caption;
        bool specShown;
        bool placeTab;
        bool newBoxes; // the 2004 boxes available
    };
    const Row rows[] = {
        {true, "03", "図面管理ファイル[発注図面]のデータチェック設定", true, false, true},
        {false, "03", "図面管理ファイル[完成図面]のデータチェック設定", false, false, true},
        {true, "", "図面管理ファイル[発注図面]のデータチェック設定", true, true, false},
        {false, "02", "図面管理ファイル[完成図面]のデータチェック設定", false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.caption) + " " + r.dtd);
        SetUp();
        // Switched on so that the specification character box is ticked wherever it is offered;
        // for completion drawings it is hidden and has to stay unticked.
        store(vsw::AllFileCheck, "1");
        // The store has separate names for the two kinds, but the dialog's boxes are looked up
        // below by their DS names for both.
        const char* place = r.order ? vsw::DSBasyoSS : vsw::DFBasyoSS;
        const char* filePlace = r.order ? vsw::DSFilePlace : vsw::DFFilePlace;
        const char* kosyu = r.order ? vsw::DSTargetKosyu : vsw::DFTargetKosyu;
        // The place switches start at 1 and the work type at 0, so the flip below gives 0 and 1
        // where a box can be reached, and any other box shows its old value.
        store(place, "1");
        store(filePlace, "1");
        store(kosyu, "0");
        auto d = drawing(r.order, r.dtd);
        d->show();
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(r.caption));
        EXPECT_EQ(!d->Box(vsw::DSSpecCharacterCheck)->isHidden(), r.specShown);
        EXPECT_EQ(d->Box(vsw::DSSpecCharacterCheck)->isChecked(), r.specShown); // AllFileCheck
        EXPECT_TRUE(d->Box(vsw::DSZumenLayer)->isChecked());
        EXPECT_FALSE(d->Box(vsw::DSDateCheck)->isChecked());
        EXPECT_EQ(d->Tabs()->isTabEnabled(1), r.placeTab);
        EXPECT_EQ(d->Box(vsw::DSFilePlace)->isEnabled(), r.placeTab);
        EXPECT_EQ(d->Box(vsw::DSTargetKosyu)->isEnabled(), r.newBoxes);
        EXPECT_EQ(d->Box(vsw::DSAddLayerName)->isEnabled(), r.newBoxes);
        // The user changes every box he can reach.
        for (int tab = 0; tab < d->Tabs()->count(); ++tab)
            if (d->Tabs()->isTabEnabled(tab))
                for (QCheckBox* b : pageBoxes(*d, tab))
                    if (!b->isHidden() && b->isEnabled())
                        b->setChecked(!b->isChecked());
        d->OkButton()->click();
        const auto values = sectionValues();
        // What the edition does not have stays as stored.
        EXPECT_EQ(stored(place), r.placeTab ? "0" : "1");
        EXPECT_EQ(stored(filePlace), r.placeTab ? "0" : "1");
        EXPECT_EQ(stored(kosyu), r.newBoxes ? "1" : "0");
        // The layer note is stored under one name for both kinds, so its presence depends on the
        // edition and not on the kind.
        EXPECT_EQ(values.contains(QLatin1String(r.order ? vsw::DSAddLayerNote : vsw::DSAddLayerNote)), r.newBoxes);
        // The completion drawings never write the order drawings' own switches.
        EXPECT_EQ(values.contains(QLatin1String(vsw::DSSpecDateCheck)), r.order);
        EXPECT_EQ(values.contains(QLatin1String(vsw::DSSpecCharacterCheck)), r.order);
        // The drawing name is stored under the name of the dialog's own kind and must not appear
        // under the other one.
        EXPECT_EQ(values.contains(QLatin1String(vsw::DSZumenName)), r.order);
        EXPECT_EQ(values.contains(QLatin1String(vsw::DFZumenName)), !r.order);
        d->hide();
    }
}

TEST_F(SettingDialogsTest, BaseNecessaryHasABoxOnTwoPages)
{
    store(vsw::DSBaseNecessary, "0");
    auto d = drawing(true, "");
    // Both boxes carry the same object name, so they are fetched by page and position. The two
    // assertions after this catch a page whose boxes have been rearranged.
    QCheckBox* placeBox = pageBoxes(*d, 1)[4];
    QCheckBox* baseBox = pageBoxes(*d, 2)[1];
    ASSERT_EQ(placeBox->objectName(), QLatin1String(vsw::DSBaseNecessary));
    ASSERT_EQ(baseBox->objectName(), QLatin1String(vsw::DSBaseNecessary));
    EXPECT_FALSE(placeBox->isChecked());
    EXPECT_FALSE(baseBox->isChecked());
    prompts->answers = {vbOK};
    d->Reset();
    // Reset ticks the box on the place page and leaves the other one unticked. The "1" stored by
    // OK therefore shows that the place page decides in the older edition.
    EXPECT_TRUE(placeBox->isChecked());
    EXPECT_FALSE(baseBox->isChecked());
    d->OkButton()->click();
    EXPECT_EQ(stored(vsw::DSBaseNecessary), "1");

    // The 2004 edition stores the base-point page's box.
    store(vsw::DSBaseNecessary, "1");
    // In this edition the place page is disabled and its box still holds the tick from the store,
    // so the "0" written by OK must come from the other page.
    auto n = drawing(true, "03");
    pageBoxes(*n, 2)[1]->setChecked(false);
    n->OkButton()->click();
    EXPECT_EQ(stored(vsw::DSBaseNecessary), "0");
}

TEST_F(SettingDialogsTest, NewLayerSwitchesAreSharedByBothKinds)
{
    // Set in the dialog for completion drawings and read back in the one for order drawings: a
    // change in either dialog takes effect for both.
    auto f = drawing(false, "03");
    f->Box(vsw::DSAddLayerName)->setChecked(true);
    f->OkButton()->click();
    EXPECT_EQ(stored(vsw::DSAddLayerName), "1");
    auto s = drawing(true, "03");
    EXPECT_TRUE(s->Box(vsw::DSAddLayerName)->isChecked());
}

namespace {

// Builds the photo dialog with its settings loaded but does not show it; a test that depends on
// focus or visibility has to show it itself.
std::unique_ptr<frmCheckRules> photo(const QString& dtd)
{
    auto d = std::make_unique<frmCheckRules>(VerifyDialogKind::Photo);
    d->LoadCheckSetting(PhotoEditionCode(dtd));
    return d;
}

} // namespace

TEST_F(SettingDialogsTest, PhotoNameBoxesFollowTheirClassification)
{
    // The store holds a pair that the dialog does not allow: the name check on while its
    // classification is off. Loading unticks and disables the name box, and OK writes the
    // corrected "0".
    store(vsw::PHPhotoBunrui, "0");
    store(vsw::PHPhotoBunruiData, "1");
    auto d = photo("03");
    QCheckBox* bunrui = d->Box(vsw::PHPhotoBunrui);
    QCheckBox* bunruiName = d->Box(vsw::PHPhotoBunruiData);
    EXPECT_FALSE(bunrui->isChecked());
    EXPECT_FALSE(bunruiName->isChecked());
    EXPECT_FALSE(bunruiName->isEnabled());
    // Division: ticked with its name box; unticking the division unticks and
    // disables the name, ticking the name ticks the division.
    QCheckBox* kubun = d->Box(vsw::PHPhotoKubun);
    QCheckBox* kubunName = d->Box(vsw::PHPhotoKubunData);
    EXPECT_TRUE(kubun->isChecked());
    EXPECT_TRUE(kubunName->isChecked());
    kubun->click();
    EXPECT_FALSE(kubunName->isChecked());
    EXPECT_FALSE(kubunName->isEnabled());
    kubun->click();
    EXPECT_TRUE(kubunName->isEnabled());
    // Unticking the division disables its name box, and a click on a disabled button does nothing
    // in Qt. The box is enabled by hand so that the click can show the other direction: ticking
    // the name ticks the division.
    kubun->setChecked(false);
    kubunName->setEnabled(true);
    kubunName->click();
    EXPECT_TRUE(kubun->isChecked());
    d->OkButton()->click();
    EXPECT_EQ(stored(vsw::PHPhotoBunrui), "0");
    EXPECT_EQ(stored(vsw::PHPhotoBunruiData), "0");
    EXPECT_EQ(stored(vsw::PHPhotoKubunData), "1");
}

TEST_F(SettingDialogsTest, PhotoThresholdKeysUpDownAndStore)
{
    auto d = photo("03");
    d->show();
    RuleThresholdBox* t = d->Threshold();
    QLineEdit* txt = t->Edit();
    QCheckBox* pixels = d->Box(vsw::PHPhotoPixels);
    // The value 80 is the default, as nothing is stored. The threshold and the box for reference
    // drawings can be used once the pixel check is ticked.
    EXPECT_EQ(txt->text(), "80");
    EXPECT_FALSE(t->isEnabled());
    EXPECT_FALSE(d->Box(vsw::PHPhotoDraPixels)->isEnabled());
    pixels->click();
    EXPECT_TRUE(t->isEnabled());
    EXPECT_TRUE(d->Box(vsw::PHPhotoDraPixels)->isEnabled());

    // Each row gives the text at the start, the keys typed, the text before the field is left and
    // the text afterwards. Limits are applied on leaving, so a 5 may stand while typing and then
    // becomes 10.
    struct Row {
        const char* before;
        const char* keys;
        const char* whileTyping;
        const char* afterLeaving;
    };
    const Row rows[] = {
        {"0", "5", "5", "10"},      // a 0 is replaced, 5 is held to 10
        {"80", "a-+", "80", "80"},  // letters and signs are refused
        {"", "", "", "80"},         // emptied: the up-down's value
        {"3", "\b", "", "80"},      // backspace is taken
        {"120", "7", "120", "120"}, // three digits at most
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.before + "\" + \"" + r.keys + "\"");
        t->SetText(QString::fromLatin1(r.before));
        txt->setFocus();
        // Typing over a selection would replace the whole text. With the selection gone and the
        // cursor at the end, the keys add to the text that is there.
        txt->deselect();
        txt->end(false);
        for (const char* k = r.keys; *k; ++k) {
            // Backspace is no printable character and is sent as a key of its own.
            if (*k == '\b')
                QTest::keyClick(txt, Qt::Key_Backspace);
            else
                QTest::keyClicks(txt, QString(QLatin1Char(*k)));
        }
        EXPECT_EQ(txt->text(), QString::fromLatin1(r.whileTyping));
        // Sent straight to the field, so the check on leaving runs without depending on how the
        // platform moves the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(txt, &out);
        EXPECT_EQ(txt->text(), QString::fromLatin1(r.afterLeaving));
    }

    // The up-down keeps its own value and stops at its ends.
    t->UpButton()->click();
    EXPECT_EQ(txt->text(), "90");
    t->DownButton()->click();
    t->DownButton()->click();
    EXPECT_EQ(txt->text(), "70");
    // Six steps lead from 70 to 10, and the others must change nothing. Upwards, 98 steps reach
    // 990 and the next one stops at 999 instead of 1000, so 120 clicks are more than enough.
    for (int i = 0; i < 20; ++i)
        t->DownButton()->click();
    EXPECT_EQ(t->UpDownValue(), 10);
    for (int i = 0; i < 120; ++i)
        t->UpButton()->click();
    EXPECT_EQ(t->UpDownValue(), 999);
    EXPECT_EQ(txt->text(), "999");

    // Unticking the pixel check keeps the reference drawings' box as it is.
    d->Box(vsw::PHPhotoDraPixels)->setChecked(true);
    pixels->click();
    // The reference drawings' box keeps its tick, unlike the name boxes above, which lose theirs
    // along with their classification.
    EXPECT_TRUE(d->Box(vsw::PHPhotoDraPixels)->isChecked());
    EXPECT_FALSE(t->isEnabled());
    EXPECT_NE(txt->palette().color(QPalette::Base), d->palette().color(QPalette::Base));
    d->hide();

    // A stored 1200 is shown as it is; OK holds it to 999.
    store(vsw::PHPhotoPixelsData, "1200");
    auto e = photo("03");
    EXPECT_EQ(e->Threshold()->Edit()->text(), "1200");
    e->OkButton()->click();
    EXPECT_EQ(stored(vsw::PHPhotoPixelsData), "999");
}

TEST_F(SettingDialogsTest, PhotoPagesAndCaptionsFollowTheEdition)
{
    // Both defaults are on, so stored zeros tell a value that was kept from one that was set back
    // to its default.
    store(vsw::PHPhotoDraTitle, "0");
    store(vsw::PHKojiName, "0");
    // The first edition has the project page but hides the reference drawing title; the later ones
    // do the reverse. One flag per row is therefore enough for both.
    struct Row {
        const char* dtd;
        bool kojiPage;
        const char* kubunCaption;
    };
    const Row rows[] = {
        {"1.0", true, "写真区分を必須記入にする(&K)"},
        {"03", false, "写真-大分類が「工事」の場合には、写真区分を必須記入にする(&K)"},
        {"", false, "写真-大分類が「工事」の場合には、写真区分を必須記入にする(&K)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dtd);
        auto d = photo(r.dtd);
        d->show();
        EXPECT_EQ(d->Tabs()->isTabVisible(0), r.kojiPage);
        // With the project page hidden, the dialog has to open on the second page, whose index
        // stays 1 because hiding a tab does not renumber the others.
        EXPECT_EQ(d->Tabs()->currentIndex(), r.kojiPage ? 0 : 1);
        EXPECT_EQ(d->Box(vsw::PHPhotoKubun)->text(), QString::fromUtf8(r.kubunCaption));
        EXPECT_EQ(d->Box(vsw::PHPhotoDraTitle)->isHidden(), r.kojiPage);
        EXPECT_FALSE(d->Box(vsw::PHKojiName)->isChecked());
        // Nothing is stored afresh between the rows, so each edition also has to hand the two
        // zeros on to the next.
        d->OkButton()->click();
        // Hidden pages and boxes still store what they hold.
        EXPECT_EQ(stored(vsw::PHPhotoDraTitle), "0");
        EXPECT_EQ(stored(vsw::PHKojiName), "0");
        EXPECT_EQ(stored(vsw::PHPhotoPixelsData), "80");
    }
    // Reset in the first edition ticks the hidden box too.
    auto d = photo("1.0");
    prompts->answers = {vbOK};
    d->Reset();
    EXPECT_TRUE(d->Box(vsw::PHPhotoDraTitle)->isChecked());
    // Index 2 is the third entry, the default number type of the photo file.
    EXPECT_EQ(d->NumberTypeList()->currentIndex(), 2);
}

// ---- from the wizard ----

namespace {

// Runs `act` on the modal dialog the click opens, then lets it close.
void onDialog(QPushButton* button, const std::function<void(frmCheckRules&)>& act)
{
    bool seen = false;
    // Queued before the click, because the click does not return while the modal dialog is open.
    // The callback then runs in the dialog's event loop, which also keeps the captured references
    // valid.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmCheckRules*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        act(*d);
        // If the action has already pressed OK, the dialog is closed and its result stands.
        // Otherwise it is rejected here, as the click below would wait for ever.
        if (d->isVisible())
            d->reject();
    });
    button->click();
    // Fails if the button opened no dialog, in which case none of the checks in the action have
    // run.
    EXPECT_TRUE(seen);
}

// Expects the wizard to be on the method page, two clicks away from the finished run. It gives -1
// when there is no run or no log, which cannot be mistaken for a run with no findings.
int findingsOfARun(frmCheckXMLWis& w)
{
    w.cmdNext->click(); // confirmation
    w.cmdNext->click(); // run
    EXPECT_EQ(w.ActivePage(), frmCheckXMLWis::kFinish);
    return w.LastRun() && w.LastRun()->ErrorLogs() ? w.LastRun()->ErrorLogs()->Count() : -1;
}

} // namespace

TEST_F(SettingDialogsTest, WhatTheUserConfirmsChangesTheNextRun)
{
    QTemporaryDir dir;
    const QString index = dir.filePath("medium/INDEX_C.XML");
    write(index, Cp932::encode(fixture::IndexXml(QStringLiteral("1234"), QString())));
    write(dir.filePath("medium/DRAWINGS/DRAWINGS.XML"), "<drawingdata DTD_version=\"03\"/>");
    // Kept outside the blocks, since the first wizard is gone by the time the second run is
    // compared with it.
    int ownRules = -1;
    {
        auto w = StartVerify({"obverify", index}, false);
        // Starts at 1 and so leaves the index file's box alone; of the others, box 1, the drawing
        // file, stays ticked.
        for (int i = 1; i < 8; ++i)
            if (w->chkXMLFile[i]->isVisible() && w->chkXMLFile[i]->isChecked() != (i == 1))
                w->chkXMLFile[i]->click();
        w->cmdNext->click();
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kMethod);
        // Checked as the guideline says: no settings to edit.
        EXPECT_FALSE(w->cmdSetting[0]->isEnabled());
        EXPECT_FALSE(w->cmdSetting[2]->isEnabled()); // its file is not checked
        // A ticked box means that the file is checked by the guideline's rules. Clicking it
        // unticks it, and that makes the settings button usable.
        w->chkFileSetting[0]->click();
        ASSERT_TRUE(w->cmdSetting[0]->isEnabled());
        onDialog(w->cmdSetting[0], [](frmCheckRules& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("工事管理ファイルのデータチェック設定"));
            QCheckBox* box = d.Box(vsw::ICKojiNaiyou);
            EXPECT_EQ(box->text(), QStringLiteral("工事内容を必須記入にする(&U)"));
            // The box is on by default, so the click unticks it and OK stores "0".
            box->click();
            d.OkButton()->click();
        });
        EXPECT_EQ(stored(vsw::ICKojiNaiyou), "0");
        // The 2004 drawing file's own boxes are stored.
        w->chkFileSetting[1]->click();
        onDialog(w->cmdSetting[1], [](frmCheckRules& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("図面管理ファイル[発注図面]のデータチェック設定"));
            QCheckBox* box = d.Box(vsw::DSTargetKosyu);
            EXPECT_EQ(box->text(), QStringLiteral("対象工種（数値）を必須記入にする(&N)"));
            ASSERT_TRUE(box->isEnabled());
            box->click();
            d.OkButton()->click();
        });
        EXPECT_EQ(stored(vsw::DSTargetKosyu), "0");
        // Back to the guideline for the drawing file, so the switch changed above has no influence
        // on the number of findings in this run.
        w->chkFileSetting[1]->click();
        // Ticking the method box takes the button away again.
        EXPECT_FALSE(w->cmdSetting[1]->isEnabled());
        ownRules = findingsOfARun(*w);
        w->hide();
    }
    {
        // The same files as the first run: the drawing file under the guideline's
        // rules in both, so only the index file's rules differ.
        auto w = StartVerify({"obverify", index}, false);
        for (int i = 1; i < 8; ++i)
            if (w->chkXMLFile[i]->isVisible() && w->chkXMLFile[i]->isChecked() != (i == 1))
                w->chkXMLFile[i]->click();
        w->cmdNext->click();
        // A new wizard starts with the guideline for both files, although switches of the user's
        // own are still in the store.
        ASSERT_TRUE(w->chkFileSetting[0]->isChecked());
        ASSERT_TRUE(w->chkFileSetting[1]->isChecked());
        const int guideline = findingsOfARun(*w);
        // The missing 工事内容 is a finding only under the guideline's rules.
        EXPECT_EQ(guideline, ownRules + 1);
        w->hide();
    }
    // The run under the guideline ignored the user's switch but did not overwrite it.
    EXPECT_EQ(stored(vsw::ICKojiNaiyou), "0");
}

TEST_F(SettingDialogsTest, RendersEveryDialog)
{
    QDir().mkpath(ob::test::TreePath(OB_RENDER_DIR));
    // One picture per row. The edition is the code the dialog takes and not the text of the DTD
    // version, and the tab is chosen to show a certain page.
    struct Shot {
        VerifyDialogKind kind;
        int edition;
        int drawingKind; // -1 none, 1 order, 0 completion
        int tab;
        const char* file;
    };
    const Shot shots[] = {
        {VerifyDialogKind::IndexC, 0, -1, 1, "index"},
        {VerifyDialogKind::Meet, 0, -1, 1, "meet"},
        {VerifyDialogKind::Plan, 0, -1, 1, "plan"},
        {VerifyDialogKind::Othrs, 0, -1, 1, "othrs"},
        {VerifyDialogKind::Facility, 0, -1, 1, "facility"},
        {VerifyDialogKind::Drawing, 1, 1, 0, "drawingS_03"},
        {VerifyDialogKind::Drawing, 0, 1, 1, "drawingS_older"},
        {VerifyDialogKind::Drawing, 1, 0, 0, "drawingF_03"},
        {VerifyDialogKind::Drawing, 0, 0, 3, "drawingF_older"},
        {VerifyDialogKind::Photo, 0, -1, 0, "photo_first"},
        {VerifyDialogKind::Photo, 1, -1, 1, "photo_later"},
        {VerifyDialogKind::Photo, 1, -1, 2, "photo_later_page2"},
    };
    for (const Shot& s : shots) {
        frmCheckRules d(s.kind);
        // The kind is set before the settings are loaded, as in the drawing helper; the other
        // dialogs have no such choice and are marked with -1.
        if (s.drawingKind >= 0)
            d.SetIsDrawingS(s.drawingKind == 1);
        d.LoadCheckSetting(s.edition);
        d.Tabs()->setCurrentIndex(s.tab);
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(ob::test::TreePath(OB_RENDER_DIR "/settings_%1.png").arg(QLatin1String(s.file))));
        // Every caption is whole.
        for (QCheckBox* b : d.findChildren<QCheckBox*>())
            if (b->isVisible()) {
                // A box narrower than its size hint would cut its caption off. Boxes on the pages
                // behind are not visible and are passed over, which is why the photo dialog has a
                // row for each of two pages in its later edition.
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            }
        d.hide();
    }
}
