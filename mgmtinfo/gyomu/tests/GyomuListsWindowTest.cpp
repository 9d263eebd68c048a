// The design-services editors' picker buttons and registration import driven
// through their real dialogs: the design-field, keyword and address pickers
// and the 21-row "読み込み確認". With OB_RENDER_DIR set each dialog is written
// out as PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ChooserService.h"
#include "GyomuListPickers.h"
#include "GyomuImportSupport.h"
#include "GyomuTecrisImport.h"
#include "PromptService.h"
#include "frmCorinsC.h"
#include "frmSelectCode.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

QString identity(const QString& text, int)
{
    return text;
}

void render(QWidget* w, const QString& name)
{
    const QString out = qEnvironmentVariable("OB_RENDER_DIR");
    if (!out.isEmpty())
        w->grab().save(out + "/" + name + ".png");
}

// Runs act on the next modal dialog of type T once it is up.
template <class T> void whenModal(std::function<void(T*)> act, int tries = 0)
{
    QTimer::singleShot(tries == 0 ? 0 : 10, [act, tries] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            act(dialog);
            return;
        }
        if (tries < 300)
            whenModal<T>(act, tries + 1);
    });
}

void clickItem(QListWidget* list, const QString& text, bool twice = false)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QString current(QListWidget* list)
{
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text() : QString();
}

void press(QDialog* dialog, const char* button)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

struct GyomuListWindows : ::testing::Test {
    kojitest::TempInstallation install;
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedChooserService> chooser = std::make_shared<ScriptedChooserService>();
    QWidget owner;

    void SetUp() override
    {
        SetPromptService(prompts);
        SetChooserService(chooser);
        ASSERT_TRUE(gyomutest::openDesignProject(dir.path()));
        sql::Database address;
        address.open(CodeDatabasePath(CodeDatabase::Address));
        address.exec("INSERT INTO tAddress1 (code1, Address1) VALUES ('51', '関東地方整備局')");
        address.exec("INSERT INTO tAddress2 (Code1, code2, Address2, c1, c2, c3) VALUES "
                     "('51', '001', '東京国道事務所', '13101', '13102', '13103')");
        owner.setWindowTitle("業務情報");
        owner.show();
    }
    void TearDown() override
    {
        mdlOB1DB::ReleaseDataLayer();
        SetChooserService(nullptr);
        SetPromptService(nullptr);
    }
    QString lastPrompt() const { return prompts->shown.empty() ? QString() : prompts->shown.back().text; }
};

} // namespace

TEST_F(GyomuListWindows, DesignFieldPickerCascadesAndPresets)
{
    mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::Tecris, true);
    GyomuListPickers pickers(&owner, GyomuEdition::Newer, identity);
    QStringList codes(3);

    // One click on a division whose lower levels hold one entry each chooses all four.
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        EXPECT_EQ(d->objectName(), "frmSelectBunya");
        EXPECT_EQ(d->windowTitle(), "業務分野コードの選択");
        EXPECT_FALSE(d->SelectButton()->isEnabled());
        clickItem(d->List(0), "02: 道路");
        EXPECT_EQ(current(d->List(1)), "1: "); // a Null name shows its code alone
        EXPECT_EQ(current(d->List(3)), "3: 道路網");
        EXPECT_TRUE(d->SelectButton()->isEnabled());
        render(d, "frmSelectBunya");
        press(d, "cmdAdd");
    });
    EXPECT_EQ(pickers.AddFieldCode(codes), 0);
    EXPECT_EQ(codes, (QStringList{"0210103", "", ""}));
    EXPECT_FALSE(pickers.BunyaPicker()->isVisible());

    // Level by level, the last by double click; the same code again changes nothing.
    for (int round = 0; round < 2; ++round) {
        whenModal<frmSelectCode>([](frmSelectCode* d) {
            EXPECT_EQ(current(d->List(0)), QString()); // a new use starts cleared
            clickItem(d->List(0), "01: 河川");
            clickItem(d->List(1), "1: 河川計画");
            clickItem(d->List(2), "001: 調査");
            clickItem(d->List(3), "2: 護岸", true);
        });
        EXPECT_EQ(pickers.AddFieldCode(codes), round == 0 ? 1 : -1);
    }
    EXPECT_EQ(codes, (QStringList{"0210103", "0110012", ""}));

    // An edit opens on the row's code; the close box hides it and keeps the row.
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        EXPECT_EQ(current(d->List(2)), "001: 調査");
        EXPECT_EQ(current(d->List(3)), "2: 護岸");
        d->close();
    });
    EXPECT_FALSE(pickers.EditFieldCode(codes, 1));
    EXPECT_FALSE(pickers.BunyaPicker()->Selected());
    EXPECT_FALSE(pickers.BunyaPicker()->isVisible());
    EXPECT_EQ(codes.at(1), "0110012");

    // An empty row may be edited; that is how the older form fills its rows.
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        clickItem(d->List(0), "01: 河川");
        clickItem(d->List(1), "1: 河川計画");
        clickItem(d->List(2), "001: 調査");
        clickItem(d->List(3), "1: 堤防");
        press(d, "cmdAdd");
    });
    EXPECT_TRUE(pickers.EditFieldCode(codes, 2));
    EXPECT_EQ(codes.at(2), "0110011");
}

TEST_F(GyomuListWindows, KeywordPickerAndItsPresets)
{
    mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::Tecris, true);
    GyomuListPickers pickers(&owner, GyomuEdition::Older, identity);
    QStringList words{"bridge", "なし", "", "", ""};

    // A preset is found in any group whatever the case of its letters.
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        EXPECT_EQ(d->objectName(), "frmSelectKeyword");
        EXPECT_EQ(current(d->List(0)), "02: 道路");
        EXPECT_EQ(current(d->List(1)), "K10: Bridge");
        render(d, "frmSelectKeyword");
        press(d, "cmdAdd");
    });
    EXPECT_TRUE(pickers.EditKeyword(words, 0));
    EXPECT_EQ(words.at(0), "Bridge");

    // A text no group holds: the first group, no keyword, nothing to choose.
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        EXPECT_EQ(current(d->List(0)), "01: 河川");
        EXPECT_EQ(current(d->List(1)), QString());
        EXPECT_FALSE(d->SelectButton()->isEnabled());
        press(d, "cmdAdd"); // disabled: nothing happens
        EXPECT_TRUE(d->isVisible());
        press(d, "cmdClose");
    });
    EXPECT_FALSE(pickers.EditKeyword(words, 1));
    EXPECT_EQ(words.at(1), "なし");

    // Adding by double click; the older form drops a sixth keyword.
    words = QStringList{"a", "b", "c", "d", ""};
    for (int round = 0; round < 2; ++round) {
        whenModal<frmSelectCode>([](frmSelectCode* d) {
            clickItem(d->List(0), "01: 河川");
            clickItem(d->List(1), "K02: 堤防", true);
        });
        EXPECT_EQ(pickers.AddKeyword(words), round == 0 ? 4 : -1);
    }
    words[0] = "x";
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        clickItem(d->List(0), "02: 道路");
        clickItem(d->List(1), "K11: 舗装", true);
    });
    EXPECT_EQ(pickers.AddKeyword(words), -1);
    EXPECT_EQ(words, (QStringList{"x", "b", "c", "d", "堤防"}));
}

TEST_F(GyomuListWindows, AddressesRowsAndMessages)
{
    GyomuListPickers pickers(&owner, GyomuEdition::Newer, identity);
    QVector<TextPair> rows{{"13101", "東京都千代田区"}, {}};

    // The picker starts from the last complete row; a jurisdiction adds a row per code.
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        EXPECT_EQ(current(d->List(0)), "13: 東京都");
        EXPECT_EQ(current(d->List(1)), "101: 千代田区");
        clickItem(d->List(0), "--: 関東地方整備局"); // its single entry selects itself
        press(d, "cmdAdd");
    });
    EXPECT_EQ(pickers.AddAddress(rows), 3);
    EXPECT_EQ(rows, (QVector<TextPair>{{"13101", "東京都千代田区"}, {"13101", "東京国道事務所管内"}, {"13102", ""},
                                       {"13103", ""}}));

    // Edit, delete and the messages of a missing row.
    whenModal<frmSelectCode>([](frmSelectCode* d) {
        clickItem(d->List(0), "13: 東京都");
        clickItem(d->List(1), "101: 千代田区");
        press(d, "cmdAdd");
    });
    EXPECT_TRUE(pickers.EditAddress(rows, 1));
    EXPECT_EQ(rows.at(1), (TextPair{"13101", "東京都千代田区"}));
    EXPECT_TRUE(pickers.DeleteAddress(rows, 0));
    EXPECT_EQ(rows.size(), 3);
    const size_t before = prompts->shown.size();
    QStringList codes(3);
    EXPECT_FALSE(pickers.EditAddress(rows, -1));
    EXPECT_FALSE(pickers.EditFieldCode(codes, 3));
    EXPECT_FALSE(pickers.DeleteRow(GyomuList::Keyword, codes, 5));
    ASSERT_EQ(prompts->shown.size(), before + 3);
    EXPECT_EQ(prompts->shown[before].text, "編集したい行を選択してください。");
    EXPECT_EQ(prompts->shown[before + 1].text, "行を選択してください。");
    EXPECT_EQ(prompts->shown[before + 2].text, "削除したい行を選択してください。");
    EXPECT_EQ(prompts->shown[before + 2].icon(), vbExclamation);

    // A code database that does not open: the file message, no picker.
    QFile::remove(CodeDatabasePath(CodeDatabase::Tecris));
    EXPECT_EQ(pickers.AddKeyword(codes), -1);
    EXPECT_EQ(lastPrompt(), "ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。");
    EXPECT_EQ(prompts->shown.back().title, "業務情報");
}

TEST_F(GyomuListWindows, RegistrationFileThroughTheConfirmationDialog)
{
    const QString path = dir.path() + "/KEIYAKU.FD";
    QStringList lines(54);
    lines[7] = "E-1";
    lines[9] = "0410";
    lines[13] = "測量業務";
    lines[31] = "13101";
    lines[33] = "12345";
    lines[34] = "川A";
    lines[41] = "0110011";
    lines[44] = "K01";
    lines[45] = "K99";
    lines[53] = "2";
    kojitest::writeCp932(path, lines);

    GyomuRecord record;
    record.values.insert("GyomuNo", "手入力");
    GyomuRecordImportTarget target(record, GyomuEdition::Newer, {"調査", "設計"});
    chooser->Answer(path);
    whenModal<frmCorinsC>([](frmCorinsC* d) {
        EXPECT_EQ(d->objectName(), "frmTecris");
        EXPECT_EQ(d->windowTitle(), "読み込み確認");
        ASSERT_EQ(d->RowCount(), 21);
        EXPECT_FALSE(d->findChild<QLabel*>("lblSystemNameLabel")->isVisible());
        auto* top = d->findChild<QCheckBox*>("chkTitle_20");
        auto* first = d->findChild<QCheckBox*>("chkTitle_0");
        EXPECT_LT(top->y(), first->y()); // row 20 on top
        EXPECT_TRUE(top->isChecked());
        EXPECT_EQ(d->Data(20), "4.1.0");
        EXPECT_EQ(d->Data(10), "設計");
        auto* unknownKeyword = d->findChild<QCheckBox*>("chkTitle_15");
        EXPECT_FALSE(unknownKeyword->isEnabled());
        EXPECT_EQ(d->findChild<QLabel*>("lblDetails_15")->text(), "(読み込みデータがありません)");
        for (QCheckBox* c : d->findChildren<QCheckBox*>())
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->text().toStdString();
        render(d, "frmTecris");
        first->setChecked(false);
        press(d, "cmdOK");
    });
    EXPECT_TRUE(ReadGyomuRegistrationFile(&owner, GyomuEdition::Newer, false, identity, target));
    EXPECT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(record.values.value("GyomuNo"), "手入力"); // unticked
    EXPECT_EQ(record.values.value("GyomuName"), "測量業務");
    EXPECT_EQ(record.values.value("TecrisVersion"), "4.1.0");
    EXPECT_EQ(record.GyomuNaiyo, "2");
    EXPECT_EQ(record.Addr, (QVector<TextPair>{{"13101", "東京都千代田区"}}));
    EXPECT_EQ(record.BunyaCode, QStringList{"0110011"});
    EXPECT_EQ(record.Keyword, QStringList{"護岸"});
    ASSERT_EQ(record.Routes.size(), 1);
    EXPECT_EQ(record.Routes.at(0).RosenCode, "12345");

    // The close box only hides the dialog: nothing is taken.
    const GyomuRecord before = record;
    chooser->Answer(path);
    whenModal<frmCorinsC>([](frmCorinsC* d) { d->close(); });
    EXPECT_FALSE(ReadGyomuRegistrationFile(&owner, GyomuEdition::Newer, false, identity, target));
    EXPECT_EQ(record.Addr, before.Addr);
    EXPECT_EQ(record.Routes.size(), 1);

    // A cancelled file dialog: nothing, no message.
    const size_t shown = prompts->shown.size();
    EXPECT_FALSE(ReadGyomuRegistrationFile(&owner, GyomuEdition::Newer, true, identity, target));
    EXPECT_EQ(prompts->shown.size(), shown);
}

TEST_F(GyomuListWindows, RegistrationFilesThatCannotBeRead)
{
    GyomuRecord record;
    GyomuRecordImportTarget target(record, GyomuEdition::Older);
    // A CORINS file of its two header lines only.
    const QString corins = dir.path() + "/G.CFD";
    kojitest::writeCp932(corins, {"CORINS,GYOMU,6.0", ""});
    chooser->Answer(corins);
    EXPECT_FALSE(ReadGyomuRegistrationFile(&owner, GyomuEdition::Older, true, identity, target));
    EXPECT_EQ(lastPrompt(), "CORINS ファイルからデータの読み込みに失敗しました。\r\n"
                            "ファイル '" + corins + "' には読み込む工事のデータがありません。");
    EXPECT_EQ(prompts->shown.back().title, "CORINS データ読み込み");
    // A TECRIS file that is not there: one message, naming it.
    chooser->Answer(dir.path() + "/TECRIS.FD");
    EXPECT_FALSE(ReadGyomuRegistrationFile(&owner, GyomuEdition::Older, false, identity, target));
    EXPECT_EQ(lastPrompt(), "ファイル '" + dir.path() + "/TECRIS.FD' が見つかりません。");
    EXPECT_EQ(prompts->shown.back().title, "TECRIS データ読み込み");
    EXPECT_EQ(prompts->shown.size(), 2u);
    // A folder chosen: told as a folder, in one message.
    const QString folder = dir.path() + "/KANRYO.FD";
    ASSERT_TRUE(QDir().mkpath(folder));
    chooser->Answer(folder);
    EXPECT_FALSE(ReadGyomuRegistrationFile(&owner, GyomuEdition::Older, false, identity, target));
    EXPECT_EQ(lastPrompt(), "'" + folder + "' はフォルダのため読み込めません。");
    EXPECT_EQ(prompts->shown.size(), 3u);
    EXPECT_TRUE(record.Addr.isEmpty());
}
