// Taking a CORINS or TECRIS file into the construction-information editors
// through their buttons, the file chooser and "読み込み確認".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "ChooserService.h"
#include "InfoEditorTestSupport.h"
#include "KojiEditorFixture.h"
#include "KojiTestSupport.h"
#include "PromptService.h"
#include "RegistrationTestSupport.h"
#include "frmCorinsC.h"
#include "frmKojiInfo.h"
#include "koji/mdlOB1DB.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using kojitest::spin;

struct RegistrationImport : kojitest::KojiEditorFixture {
    std::shared_ptr<ScriptedChooserService> chooser = std::make_shared<ScriptedChooserService>();
    // What the confirmation dialog showed, and the last one seen.
    QString shownName, shownVersion, nameCaption;
    std::array<QString, kImportEntryCount> shown;
    std::array<bool, kImportEntryCount> enabled{};
    bool dialogSeen = false;
    int dialogCount = 0;
    // The context of the dialog polls: a poll still waiting when the test
    // ends goes with the fixture rather than run into the next test.
    QObject polls;

    void SetUp() override
    {
        KojiEditorFixture::SetUp();
        SetChooserService(chooser);
        kojitest::makeImportCodeDatabases();
        folder = kojitest::makeProject(dir.path(), 6);
    }
    void TearDown() override
    {
        KojiEditorFixture::TearDown();
        SetChooserService(nullptr);
    }
    // Shown without waiting for it to be active.
    frmKojiInfo& open(KojiEdition edition)
    {
        EXPECT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
        form = std::make_unique<frmKojiInfo>(edition);
        form->SetRuleTypeKoji(0);
        form->show();
        return *form;
    }

    // Clicks the button; when the dialog comes up, records it, unticks the
    // entries given and presses OK (or キャンセル).
    void import(const char* button, const QList<int>& untick, bool ok = true, const QList<int>& tick = {})
    {
        dialogSeen = false;
        QTimer::singleShot(0, &polls, [this, untick, ok, tick] { answerDialog(untick, ok, tick, 0); });
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        spin(5);
    }
    void answerDialog(QList<int> untick, bool ok, QList<int> tick, int tries)
    {
        auto* dialog = qobject_cast<frmCorinsC*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries < 200)
                QTimer::singleShot(10, &polls, [=, this] { answerDialog(untick, ok, tick, tries + 1); });
            return;
        }
        dialogSeen = true;
        ++dialogCount;
        // Every caption and value shows whole; with OB_RENDER_DIR set the
        // dialog is written out as PNG.
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible()) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
        for (QCheckBox* c : dialog->findChildren<QCheckBox*>())
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->text().toStdString();
        const QString out = qEnvironmentVariable("OB_RENDER_DIR");
        if (!out.isEmpty())
            dialog->grab().save(QStringLiteral("%1/frmCorinsC-%2-%3.png")
                                    .arg(out, QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                    .arg(dialogCount));
        shownName = dialog->SystemName();
        shownVersion = dialog->SystemVersion();
        nameCaption = dialog->findChild<QLabel*>("lblSystemNameLabel")->text();
        for (int e = 0; e < kImportEntryCount; ++e) {
            shown[size_t(e)] = dialog->findChild<QLabel*>(QStringLiteral("lblDetails_%1").arg(e))->text();
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("chkTitle_%1").arg(e));
            enabled[size_t(e)] = box->isEnabled();
            if (untick.contains(e))
                box->setChecked(false);
            if (tick.contains(e))
                box->setChecked(true);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? "cmdOK" : "cmdCancel"), Qt::LeftButton);
    }
    QString corinsFile(const QString& header = "CORINS,KOJI,5.0.0")
    {
        const QString path = dir.path() + "/KOJI.CFD";
        kojitest::writeCp932(
            path, {header, "",
                   kojitest::corinsLine({{3, "河川改修工事"}, {4, "多摩川"}, {6, "12345678"}, {18, "東京建設"},
                                         {22, "01"}, {24, "02"}, {26, "101"}, {31, "13101"}, {32, "千代田区"},
                                         {34, "中央区"}, {58, "20040401"}, {59, "20050331"}}),
                   kojitest::corinsLine({{3, "二件目"}})});
        return path;
    }
    QString fieldText(const char* name)
    {
        if (auto* box = child<QLineEdit>(name))
            return box->text();
        return child<QComboBox>(name)->currentText();
    }
};

TEST_F(RegistrationImport, CorinsIntoNewerEditorThenSaved)
{
    open(KojiEdition::Newer);
    child<QLineEdit>("txtKojiName")->setText("元の名称");
    chooser->Answer(corinsFile());
    import("cmdReadFileC", {1});
    ASSERT_TRUE(dialogSeen);
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_TRUE(chooser->requests[0].filter.startsWith("CORINS ファイル (*.CFD)|"));
    EXPECT_EQ(nameCaption, "システム名 :");
    EXPECT_EQ(shownName, "CORINS");
    EXPECT_EQ(shownVersion, "5.0.0");
    EXPECT_EQ(shown[1], "河川改修工事"); // the first record only
    EXPECT_EQ(shown[13], "千代田区, 中央区");
    EXPECT_EQ(shown[19], "5.0.0");

    EXPECT_EQ(fieldText("txtKojiName"), "元の名称"); // unticked
    EXPECT_EQ(fieldText("cboKojiBunya"), "河川");
    EXPECT_EQ(fieldText("cboKojiGyosyu"), "土木一式工事");
    // The version is class 1, digits and ".": it is taken as the file has it.
    EXPECT_EQ(fieldText("cboCorinsVer"), "5.0.0");
    EXPECT_EQ(fieldText("txtOrderCode"), "12345678");
    EXPECT_EQ(fieldText("txtOrderL"), "関東農政局");
    EXPECT_EQ(fieldText("txtOrderM"), "利根川水系事業所");
    EXPECT_EQ(fieldText("txtOrderS"), "工事課");
    EXPECT_EQ(fieldText("cboCompName"), "東京建設");
    EXPECT_EQ(child<QDateEdit>("dtpKojiBegin")->date(), QDate(2004, 4, 1));
    EXPECT_EQ(child<QDateEdit>("dtpKojiEnd")->date(), QDate(2005, 3, 31));
    EXPECT_EQ(kojitest::scalar(folder + "/index.dt", "SELECT count(*) FROM tKOJI").toInt(), 0);

    child<QPushButton>("cmdOK")->click();
    spin(60);
    ASSERT_TRUE(form->Edit());
    const QString file = folder + "/index.dt";
    EXPECT_EQ(kojitest::scalar(file, "SELECT KojiName FROM tKOJI").toString(), "元の名称");
    EXPECT_EQ(kojitest::scalar(file, "SELECT KojiBunya FROM tKOJI").toString(), "河川");
    EXPECT_EQ(kojitest::scalar(file, "SELECT OrderName3 FROM tKOJI").toString(), "工事課");
    EXPECT_EQ(kojitest::scalar(file, "SELECT CompName FROM tKOJI").toString(), "東京建設");
    EXPECT_EQ(kojitest::scalar(file, "SELECT KojiBegin FROM tKOJI").toString(), "20040401");
    EXPECT_EQ(kojitest::scalar(file, "SELECT CorinsVersion FROM tKOJI").toString(), "5.0.0");
}

// Work-type and address entries are split at their first blank and added as
// rows after the rows already there; a route entry of the newer editor adds a
// route after the existing ones.
TEST_F(RegistrationImport, RowsAndRouteAreAddedToTheLists)
{
    open(KojiEdition::Newer);
    auto* kosyu = child<QTableWidget>("vfaKojiKosyu");
    auto* addr = child<QTableWidget>("vfaKojiAddress");
    auto* routes = child<QTabBar>("tabRosenInfo");
    ASSERT_TRUE(kosyu && addr && routes);
    form->AddKosyuRow(QStringLiteral("既存工種"), QStringLiteral("既存工法"));
    const int routesBefore = routes->count();

    chooser->Answer(corinsFile());
    import("cmdReadFileC", {});
    ASSERT_TRUE(dialogSeen);

    // Each entry split at its first blank; each part goes in as it is saved,
    // without the blank.
    EXPECT_EQ(kojitest::filledRows(kosyu), (QStringList{"既存工種|既存工法", "河川土工|掘削工"}));
    EXPECT_EQ(kojitest::filledRows(addr), (QStringList{"13101|千代田区", "|中央区"}));

    ASSERT_TRUE(enabled[0]);
    EXPECT_EQ(routes->count(), routesBefore + 1);
    EXPECT_EQ(routes->currentIndex(), routes->count() - 1);
}

TEST_F(RegistrationImport, TecrisIntoOlderEditor)
{
    open(KojiEdition::Older);
    const QString path = dir.path() + "/KEIYAKU.FD";
    QStringList lines(54);
    lines[13] = "  測量業務  ";
    lines[29] = "20040401";
    lines[30] = "20041301"; // no such date: offered as no data
    lines[34] = "川A";
    lines[36] = "川B";
    kojitest::writeCp932(path, lines);
    const QDate end = child<QDateEdit>("dtpKojiEnd")->date();
    chooser->Answer(path);
    import("cmdReadFileT", {});
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(chooser->requests[0].filter.startsWith("TECRIS ファイル (*.FD)|"));
    EXPECT_EQ(nameCaption, "");
    EXPECT_EQ(shown[12], "(読み込みデータがありません)");
    EXPECT_FALSE(enabled[12]);
    EXPECT_FALSE(enabled[19]);
    EXPECT_EQ(fieldText("txtKojiName"), "測量業務");
    EXPECT_EQ(fieldText("cboKojiRosen"), "川A,川B");
    EXPECT_EQ(child<QDateEdit>("dtpKojiBegin")->date(), QDate(2004, 4, 1));
    EXPECT_EQ(child<QDateEdit>("dtpKojiEnd")->date(), end);
}

// A TECRIS region of a whole prefecture reaches the address list as the
// prefecture's name, as the address picker gives it.
TEST_F(RegistrationImport, TecrisWholePrefectureIsThePrefectureName)
{
    const QString address = CodeDatabasePath(CodeDatabase::Address);
    QFile::remove(address);
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", address));
    open(KojiEdition::Newer);
    const QString path = dir.path() + "/KANRYO.FD";
    QStringList lines(54);
    lines[13] = "測量業務";
    lines[31] = "47000";
    kojitest::writeCp932(path, lines);
    chooser->Answer(path);
    import("cmdReadFileT", {});
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(shown[9], "47000 沖縄県");
    auto* addr = child<QTableWidget>("vfaKojiAddress");
    QStringList rows;
    for (int r = 0; r < addr->rowCount(); ++r)
        if (addr->item(r, 0) && !addr->item(r, 0)->text().isEmpty())
            rows << addr->item(r, 0)->text() + QLatin1Char('|') + (addr->item(r, 1) ? addr->item(r, 1)->text() : "");
    EXPECT_EQ(rows, QStringList{"47000|沖縄県"});
}

// A TECRIS file written before 浜松市 reorganised its wards: the former
// ward's code is kept and the user is told to pick the present one; without
// the address entry ticked nothing is told.
TEST_F(RegistrationImport, TecrisFormerWardCodeIsKeptAndTold)
{
    const QString address = CodeDatabasePath(CodeDatabase::Address);
    QFile::remove(address);
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", address));
    open(KojiEdition::Newer);
    const QString path = dir.path() + "/KANRYO.FD";
    QStringList lines(54);
    lines[13] = "測量業務";
    lines[31] = "22131";
    kojitest::writeCp932(path, lines);
    chooser->Answer(path);
    import("cmdReadFileT", {});
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(shown[9], "22131 ");
    auto* addr = child<QTableWidget>("vfaKojiAddress");
    QStringList codes;
    for (int r = 0; r < addr->rowCount(); ++r)
        if (addr->item(r, 0) && !addr->item(r, 0)->text().isEmpty())
            codes << addr->item(r, 0)->text();
    EXPECT_EQ(codes, QStringList{"22131"});
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].title, "TECRIS データ読み込み");
    EXPECT_EQ(prompts->shown[0].icon(), int(vbInformation));
    EXPECT_EQ(prompts->shown[0].text,
              "地域コード '22131' は現在のコード一覧にないため、地域名を読み込めませんでした。\r\n"
              "コードはそのまま読み込みました。区や市町村の再編で変わったコードです。現在の地域を選び直してください。");
    // The region left unticked: nothing taken, nothing told.
    chooser->Answer(path);
    import("cmdReadFileT", {9});
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(prompts->shown.size(), 1u);
}

// CORINS place codes given without a name: each ticked one is kept with an
// empty address and the user is told once, naming the codes; a named place or
// an unticked entry tells nothing.
TEST_F(RegistrationImport, CorinsPlaceCodeWithoutNameIsKeptAndTold)
{
    struct Case {
        KojiEdition edition;
        QMap<int, QString> places; // fields 31 to 34: start code, name, end code, name
        QList<int> untick;
        QStringList rows; // the address list's "code|name" rows that are not empty
        const char* told; // the codes as the notice names them; none when empty
    };
    const Case cases[] = {
        {KojiEdition::Newer, {{31, "22131"}, {33, "22137"}}, {}, {"22131|", "22137|"}, "'22131'、'22137'"},
        {KojiEdition::Older, {{31, "22131"}, {33, "13101"}, {34, "千代田区"}}, {}, {"22131|", "13101|千代田区"}, "'22131'"},
        {KojiEdition::Newer, {{31, "22131"}, {33, "13101"}, {34, "千代田区"}}, {9}, {"13101|千代田区"}, ""},
        {KojiEdition::Newer, {{31, "13101"}, {32, "千代田区"}}, {}, {"13101|千代田区"}, ""},
        // Start and end in one municipality, a blank before either code: the
        // end keeps the code, a run of names under one code (which the list
        // shows once and the export writes under that code).
        {KojiEdition::Newer, {{31, "22138"}, {32, "静岡県浜松市中央区"}, {33, " 22138"}, {34, "静岡県浜松市中央区鍛冶町"}},
         {}, {"22138|静岡県浜松市中央区", "22138|静岡県浜松市中央区鍛冶町"}, ""},
        {KojiEdition::Older, {{31, "22138"}, {33, " 22138 "}, {34, "静岡県浜松市中央区"}}, {},
         {"22138|", "22138|静岡県浜松市中央区"}, "'22138'"},
    };
    const QString path = dir.path() + "/PLACE.CFD";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.join(", ").toStdString());
        QMap<int, QString> fields = c.places;
        fields.insert(3, "河川改修工事");
        kojitest::writeCp932(path, {"CORINS,KOJI,5.0.0", "", kojitest::corinsLine(fields)});
        prompts->shown.clear();
        open(c.edition);
        chooser->Answer(path);
        import("cmdReadFileC", c.untick);
        ASSERT_TRUE(dialogSeen);
        if (c.places.value(32).isEmpty()) {
            EXPECT_EQ(shown[9], c.places.value(31) + " ");
        }
        EXPECT_EQ(kojitest::filledRows(child<QTableWidget>("vfaKojiAddress")), c.rows);
        QList<Prompt> notices;
        for (const Prompt& p : prompts->shown)
            if (p.title == "CORINS データ読み込み")
                notices << p;
        if (*c.told) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_EQ(notices[0].icon(), int(vbInformation));
            EXPECT_EQ(notices[0].text, QStringLiteral("住所コード %1 の住所が CORINS ファイルにないため、住所を読み込めませんでした。\r\n"
                                                      "コードはそのまま読み込みました。住所を選び直してください。")
                                           .arg(QString::fromUtf8(c.told)));
        } else {
            EXPECT_TRUE(notices.isEmpty());
        }
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// A place's code and name are taken apart, each without the blanks around it
// (full-width ones too), whatever blanks the file puts around them: the
// address list shows what is then saved, and what is told names the code as
// it was taken. A code that is not five digits is told as such and saved as
// told, neither cut nor closed up, in both editions; of an
// unlisted TECRIS region only a code the address list took out is said to
// have changed.
TEST_F(RegistrationImport, PlaceCodesAreTakenApartWithoutBlanks)
{
    const QString nameless = QStringLiteral("CORINS データ読み込み|住所コード '%1' の住所が CORINS ファイルにないため、"
                                            "住所を読み込めませんでした。\r\nコードはそのまま読み込みました。住所を選び直してください。");
    const QString oddCorins = QStringLiteral("CORINS データ読み込み|住所コード '%1' は 5 桁の数字ではありません。\r\n"
                                             "読み込んだ住所コードを確かめて、住所を選び直してください。");
    const QString oddTecris = QStringLiteral("TECRIS データ読み込み|住所コード '%1' は 5 桁の数字ではありません。\r\n"
                                             "読み込んだ住所コードを確かめて、住所を選び直してください。");
    const QString changed = QStringLiteral("TECRIS データ読み込み|地域コード '%1' は現在のコード一覧にないため、"
                                           "地域名を読み込めませんでした。\r\nコードはそのまま読み込みました。"
                                           "区や市町村の再編で変わったコードです。現在の地域を選び直してください。");
    const QString unknown = QStringLiteral("TECRIS データ読み込み|地域コード '%1' はコード一覧にない不明なコードのため、"
                                           "地域名を読み込めませんでした。\r\nコードはそのまま読み込みました。地域を選び直してください。");
    // What the conversion of a code in full-width digits tells, by the entry.
    const QString widened = QStringLiteral("文字の自動変換|要領・基準(案)に沿わない文字が入力されたため自動変換されました。\n\n詳細:\n"
                                           "施工場所 始点: 全角の英数字・記号を半角に変換しました: %1\n");
    struct Case {
        KojiEdition edition;
        bool corins;
        QString code, name; // CORINS fields 31 and 32, TECRIS lines 32 and 33
        QString rows;       // the address list's and the saved "code|name" rows
        QStringList told;   // "title|text" of every box
        bool convertOff = false; // Options/AutoConvert 0
    };
    const Case cases[] = {
        {KojiEdition::Newer, true, " 22131 ", "", "22131|", {nameless.arg("22131")}},
        {KojiEdition::Older, true, " 22138", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}},
        {KojiEdition::Newer, true, "22131", " 浜松市中区 ", "22131|浜松市中区", {}},
        {KojiEdition::Newer, true, "　22138　", "　静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}},
        {KojiEdition::Older, true, "\t22138 ", "", "22138|", {nameless.arg("22138")}},
        {KojiEdition::Newer, true, " 2213", "静岡県", "2213|静岡県", {oddCorins.arg("2213")}},
        {KojiEdition::Newer, true, "2213 ", "", "2213|", {oddCorins.arg("2213")}},
        // A code that is not five digits is saved as the box names it: a
        // blank inside it stays, and it is never cut into a real code.
        {KojiEdition::Newer, true, " 2 2131", "静岡県", "2 2131|静岡県", {oddCorins.arg("2 2131")}},
        {KojiEdition::Older, true, " 2 2131", "静岡県", "2 2131|静岡県", {oddCorins.arg("2 2131")}},
        {KojiEdition::Older, true, "221310", "静岡県", "221310|静岡県", {oddCorins.arg("221310")}},
        {KojiEdition::Newer, false, "221310", "", "221310|", {oddTecris.arg("221310")}},
        {KojiEdition::Older, false, " 2 2131", "", "2 2131|", {oddTecris.arg("2 2131")}},
        {KojiEdition::Newer, true, "99999", "", "99999|", {nameless.arg("99999")}},
        {KojiEdition::Newer, false, " 22131 ", "", "22131|", {changed.arg("22131")}},
        {KojiEdition::Older, false, "　22137", "", "22137|", {changed.arg("22137")}},
        {KojiEdition::Newer, false, "99999", "", "99999|", {unknown.arg("99999")}},
        {KojiEdition::Newer, false, "13999", "", "13999|", {unknown.arg("13999")}},
        {KojiEdition::Newer, false, "2213", "", "2213|", {oddTecris.arg("2213")}},
        {KojiEdition::Older, false, "22138", "", "22138|静岡県浜松市中央区", {}},
        {KojiEdition::Newer, false, "22131", "　浜松市中区", "22131|浜松市中区", {}},
        // A name line of blanks only names nothing: the code is looked up as
        // for an empty line.
        {KojiEdition::Newer, false, "22138", "　", "22138|静岡県浜松市中央区", {}},
        {KojiEdition::Older, false, "22131", "　　", "22131|", {changed.arg("22131")}},
        // Full-width digits are made half-width before the five-digit test:
        // a five-digit code is converted and told so, any other is taken
        // half-width as the box names it.
        {KojiEdition::Newer, true, "２２１３８", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {widened.arg("２→2、１→1、３→3、８→8")}},
        {KojiEdition::Older, true, "　２２１３８", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {widened.arg("２→2、１→1、３→3、８→8")}},
        {KojiEdition::Newer, true, "２２１３８", "", "22138|", {widened.arg("２→2、１→1、３→3、８→8"), nameless.arg("22138")}},
        {KojiEdition::Older, true, "２２１３", "静岡県", "2213|静岡県", {oddCorins.arg("2213")}},
        {KojiEdition::Newer, true, "２　２１３１", "静岡県", "2 2131|静岡県", {oddCorins.arg("2 2131")}},
        {KojiEdition::Newer, true, "２２１３８１", "静岡県", "221381|静岡県", {oddCorins.arg("221381")}},
        {KojiEdition::Newer, false, "２２１３８", "", "22138|静岡県浜松市中央区", {widened.arg("２→2、１→1、３→3、８→8")}},
        {KojiEdition::Older, false, "２２１３８", "浜松市中央区", "22138|浜松市中央区", {widened.arg("２→2、１→1、３→3、８→8")}},
        {KojiEdition::Older, false, "２２１３７", "", "22137|", {widened.arg("２→2、１→1、３→3、７→7"), changed.arg("22137")}},
        {KojiEdition::Newer, false, "９９９９９", "", "99999|", {widened.arg("９→9"), unknown.arg("99999")}},
        {KojiEdition::Newer, false, "２２１３１０", "", "221310|", {oddTecris.arg("221310")}},
        // With the conversion off nothing is made half-width or cut: the
        // code is taken whole, as the file gives it, and told as not five
        // digits; a code already five digits stays as it is.
        {KojiEdition::Newer, true, "２２１３８", "静岡県浜松市中央区", "２２１３８|静岡県浜松市中央区",
         {oddCorins.arg("２２１３８")}, true},
        {KojiEdition::Older, true, "　２２１３８", "", "２２１３８|", {oddCorins.arg("２２１３８")}, true},
        {KojiEdition::Older, true, "２２１３", "静岡県", "２２１３|静岡県", {oddCorins.arg("２２１３")}, true},
        {KojiEdition::Newer, false, "２２１３８", "", "２２１３８|静岡県浜松市中央区", {oddTecris.arg("２２１３８")}, true},
        {KojiEdition::Older, false, "２２１３８", "浜松市中央区", "２２１３８|浜松市中央区", {oddTecris.arg("２２１３８")}, true},
        {KojiEdition::Newer, true, "22138", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}, true},
    };
    const QString address = CodeDatabasePath(CodeDatabase::Address);
    QFile::remove(address);
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", address));
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2' '%3' %4")
                         .arg(c.corins ? "CORINS" : "TECRIS", c.code, c.name,
                              c.edition == KojiEdition::Newer ? "newer" : "older")
                         .toStdString());
        QString path;
        if (c.corins) {
            path = dir.path() + "/PLACE.CFD";
            kojitest::writeCp932(path, {"CORINS,KOJI,5.0.0", "",
                                        kojitest::corinsLine({{3, "河川改修工事"}, {31, c.code}, {32, c.name}})});
        } else {
            path = dir.path() + "/KANRYO.FD";
            QStringList lines(54);
            lines[13] = "測量業務";
            lines[31] = c.code;
            lines[32] = c.name;
            kojitest::writeCp932(path, lines);
        }
        folder = kojitest::makeProject(dir.path(), 6);
        prompts->shown.clear();
        WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                     c.convertOff ? QStringLiteral("0") : QStringLiteral("1"));
        open(c.edition);
        chooser->Answer(path);
        import(c.corins ? "cmdReadFileC" : "cmdReadFileT", {});
        ASSERT_TRUE(dialogSeen);
        EXPECT_EQ(kojitest::filledRows(child<QTableWidget>("vfaKojiAddress")), QStringList{c.rows});
        QStringList told;
        for (const Prompt& p : prompts->shown)
            told << p.title + "|" + p.text;
        EXPECT_EQ(told, c.told) << told.join(QLatin1Char('\n')).toStdString();
        child<QPushButton>("cmdOK")->click();
        spin(60);
        ASSERT_TRUE(form->Edit());
        EXPECT_EQ(kojitest::scalar(folder + "/index.dt", "SELECT group_concat(AddrCode || '|' || Addr, ',') FROM "
                                                         "(SELECT AddrCode, Addr FROM tKOJI_ADDR ORDER BY vno)")
                      .toString(),
                  c.rows);
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// A value over its field's byte maximum is cut as typing would cut it, and
// the user is told which field and how, as when leaving the field.
TEST_F(RegistrationImport, CutValueIsTold)
{
    {
        sql::Database db;
        db.open(CodeDatabasePath(CodeDatabase::Corins));
        db.exec("INSERT INTO tBunya VALUES ('03', '河川海岸砂防及び地すべり対策関連工事', 2)");
    }
    open(KojiEdition::Newer);
    const QString path = dir.path() + "/LONG.CFD";
    kojitest::writeCp932(path, {"CORINS,KOJI,5.0.0", "", kojitest::corinsLine({{3, "短い名称"}, {22, "03"}})});
    chooser->Answer(path);
    import("cmdReadFileC", {});
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(shown[2], "河川海岸砂防及び地すべり対策関連工事");
    EXPECT_EQ(fieldText("cboKojiBunya"), "河川海岸砂防及び地すべり対策関連");
    EXPECT_EQ(fieldText("txtKojiName"), "短い名称");
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].title, "文字の自動変換");
    EXPECT_EQ(prompts->shown[0].text, "要領・基準(案)に沿わない文字が入力されたため自動変換されました。\n\n詳細:\n"
                                      "工事分野: 最大の長さ (32 バイト) を超えた部分を削除しました。\n");
}

// Control characters and DEL in a CORINS file never reach the editor or the
// database: they are taken out as the file is taken in, the user is told
// once which entries lost which characters by their codes, and a name made
// only of them is offered as no data, so that it cannot empty the name the
// project has.
TEST_F(RegistrationImport, RefusedCharactersOfAFileAreTakenOutAndTold)
{
    struct Case {
        KojiEdition edition;
        QString name; // field 3
        QString shownName;
        QString storedName;
        QString notice;
    };
    const Case cases[] = {
        {KojiEdition::Newer, "河川\u0003改修\u007F工事", "河川改修工事", "河川改修工事",
         "CORINS ファイルの値から使用できない文字を削除しました。\r\n"
         "工事名称: 制御文字 (U+0003)、制御文字 (U+007F)\r\n"
         "施工場所 始点: 制御文字 (U+007F)、制御文字 (U+001F)\r\n"
         "工事箇所: 制御文字 (U+001F)"},
        {KojiEdition::Older, "河川\u0003改修\u007F工事", "河川改修工事", "河川改修工事",
         "CORINS ファイルの値から使用できない文字を削除しました。\r\n"
         "工事名称: 制御文字 (U+0003)、制御文字 (U+007F)\r\n"
         "施工場所 始点: 制御文字 (U+007F)、制御文字 (U+001F)\r\n"
         "工事箇所: 制御文字 (U+001F)"},
        {KojiEdition::Newer, "\u0001\u0002\u007F", "(読み込みデータがありません)", "元の名称",
         "CORINS ファイルの値から使用できない文字を削除しました。\r\n"
         "工事名称: 制御文字 (U+0001)、制御文字 (U+0002)、制御文字 (U+007F)\r\n"
         "施工場所 始点: 制御文字 (U+007F)、制御文字 (U+001F)\r\n"
         "工事箇所: 制御文字 (U+001F)"},
    };
    const QString path = dir.path() + "/CONTROL.CFD";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedName.toStdString());
        kojitest::writeCp932(path, {"CORINS,KOJI,5.0.0", "",
                                    kojitest::corinsLine({{3, c.name}, {31, "131\u007F01"}, {32, "千代田\u001F区"}})});
        prompts->shown.clear();
        open(c.edition);
        child<QLineEdit>("txtKojiName")->setText("元の名称");
        chooser->Answer(path);
        import("cmdReadFileC", {});
        ASSERT_TRUE(dialogSeen);
        EXPECT_EQ(shown[1], c.shownName);
        EXPECT_EQ(enabled[1], c.storedName != "元の名称");
        EXPECT_EQ(shown[9], "13101 千代田区");
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].title, "CORINS データ読み込み");
        EXPECT_EQ(prompts->shown[0].icon(), int(vbInformation));
        EXPECT_EQ(prompts->shown[0].text, c.notice);
        EXPECT_EQ(fieldText("txtKojiName"), c.storedName);
        EXPECT_EQ(kojitest::filledRows(child<QTableWidget>("vfaKojiAddress")), QStringList{"13101|千代田区"});

        child<QPushButton>("cmdOK")->click();
        spin(60);
        ASSERT_TRUE(form->Edit());
        const QString file = folder + "/index.dt";
        EXPECT_EQ(kojitest::scalar(file, "SELECT KojiName FROM tKOJI").toString(), c.storedName);
        EXPECT_EQ(kojitest::scalar(file, "SELECT AddrCode || '|' || Addr FROM tKOJI_ADDR").toString(), "13101|千代田区");
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
        folder = kojitest::makeProject(dir.path(), 6);
    }
}

TEST_F(RegistrationImport, CancelAndFailuresChangeNothing)
{
    open(KojiEdition::Newer);
    child<QLineEdit>("txtKojiName")->setText("元の名称");
    // Cancel in the chooser: no dialog, no message.
    import("cmdReadFileC", {});
    EXPECT_FALSE(dialogSeen);
    EXPECT_TRUE(prompts->shown.empty());
    // キャンセル in the confirmation.
    chooser->Answer(corinsFile());
    import("cmdReadFileC", {}, false);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(fieldText("txtKojiName"), "元の名称");
    // A version without ".": no CORINS file, told by the import alone.
    const QString noVersion = corinsFile("CORINS,KOJI,5");
    chooser->Answer(noVersion);
    import("cmdReadFileC", {});
    EXPECT_FALSE(dialogSeen);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, "CORINS ファイルからデータの読み込みに失敗しました。\r\n"
                                      "ファイル '" + noVersion + "' は CORINS のファイルではありません。");
    EXPECT_EQ(prompts->shown[0].title, "CORINS データ読み込み");
    // A CORINS file with no record.
    const QString empty = dir.path() + "/EMPTY.CFD";
    kojitest::writeCp932(empty, {"CORINS,KOJI,5.0", ""});
    chooser->Answer(empty);
    import("cmdReadFileC", {});
    EXPECT_FALSE(dialogSeen);
    ASSERT_EQ(prompts->shown.size(), 2u);
    // TECRIS: a missing file, told once, by its name.
    chooser->Answer(dir.path() + "/TECRIS.FD");
    import("cmdReadFileT", {});
    ASSERT_EQ(prompts->shown.size(), 3u);
    EXPECT_EQ(prompts->shown[2].title, "TECRIS データ読み込み");
    EXPECT_EQ(prompts->shown[2].text, "ファイル '" + dir.path() + "/TECRIS.FD' が見つかりません。");
    EXPECT_EQ(fieldText("txtKojiName"), "元の名称");
    // キャンセル of the editor after an import stores nothing.
    chooser->Answer(corinsFile());
    import("cmdReadFileC", {});
    EXPECT_EQ(fieldText("txtKojiName"), "河川改修工事");
    child<QPushButton>("cmdCancel")->click();
    spin(30);
    EXPECT_EQ(kojitest::scalar(folder + "/index.dt", "SELECT count(*) FROM tKOJI").toInt(), 0);
}

// A chosen file that holds no registration of the button's kind (empty, a
// text or a picture, a file of the other kind, one cut short) is told in one
// warning that names it, in both editions; nothing changes. A file cut where
// what stands is still whole enough is offered as read.
TEST_F(RegistrationImport, AFileOfAnotherKindIsToldByName)
{
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        for (const kojitest::ChosenFile& c : kojitest::chosenFiles()) {
            SCOPED_TRACE(std::string(c.corins ? "CORINS " : "TECRIS ") + c.what +
                         (edition == KojiEdition::Newer ? ", newer" : ", older"));
            const QString path = dir.path() + "/" + c.name;
            kojitest::writeBytes(path, c.bytes);
            prompts->shown.clear();
            open(edition);
            child<QLineEdit>("txtKojiName")->setText("元の名称");
            chooser->Answer(path);
            import(c.corins ? "cmdReadFileC" : "cmdReadFileT", {}, false);
            EXPECT_EQ(dialogSeen, c.told == kojitest::ChosenFileTold::Offered);
            kojitest::expectChosenFileTold(*prompts, c, path);
            EXPECT_EQ(fieldText("txtKojiName"), "元の名称");
            EXPECT_EQ(kojitest::filledRows(child<QTableWidget>("vfaKojiAddress")), QStringList());
            form.reset();
            mdlOB1DB::CloseProjectDatabase();
        }
    }
}

// A name chosen that is no file to read (a folder, a FIFO, a file without
// the right to read it, one gone since it was chosen) is told in one
// sentence that names it, never as a file that cannot be overwritten; a FIFO
// is not waited on, nothing is written and the editor stays as it was.
TEST_F(RegistrationImport, ANameThatIsNoFileIsToldInOneSentence)
{
    const QString folderPath = dir.path() + "/KOJI.CFD";
    ASSERT_TRUE(QDir().mkpath(folderPath));
    const QString fifo = dir.path() + "/KANRYO.FD";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString unreadable = dir.path() + "/LOCKED.CFD";
    kojitest::writeBytes(unreadable, "CORINS,KOJI,5.0.0\r\n");
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
    const bool asRoot = ::geteuid() == 0; // reads whatever the permissions say
    const struct Case {
        const char* what;
        bool corins;
        KojiEdition edition;
        QString path, told;
    } cases[] = {
        {"a folder", true, KojiEdition::Newer, folderPath,
         "CORINS データ読み込み|'" + folderPath + "' はフォルダのため読み込めません。"},
        {"a folder", false, KojiEdition::Older, folderPath,
         "TECRIS データ読み込み|'" + folderPath + "' はフォルダのため読み込めません。"},
        {"a FIFO", false, KojiEdition::Newer, fifo,
         "TECRIS データ読み込み|'" + fifo + "' は通常のファイルではないため読み込めません。"},
        {"a FIFO", true, KojiEdition::Older, fifo,
         "CORINS データ読み込み|'" + fifo + "' は通常のファイルではないため読み込めません。"},
        {"gone since chosen", false, KojiEdition::Newer, dir.path() + "/HENKO.FD",
         "TECRIS データ読み込み|ファイル '" + dir.path() + "/HENKO.FD' が見つかりません。"},
        {"no right to read", true, KojiEdition::Newer, unreadable,
         asRoot ? QString() : "CORINS データ読み込み|'" + unreadable + "' を読み込めません。読み取りの権限がありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.corins ? "CORINS " : "TECRIS ") + c.what);
        if (c.told.isEmpty())
            continue;
        prompts->shown.clear();
        open(c.edition);
        child<QLineEdit>("txtKojiName")->setText("元の名称");
        chooser->Answer(c.path);
        import(c.corins ? "cmdReadFileC" : "cmdReadFileT", {}, false);
        EXPECT_FALSE(dialogSeen);
        QStringList told;
        for (const Prompt& p : prompts->shown)
            told << p.title + "|" + p.text;
        EXPECT_EQ(told, QStringList{c.told}) << told.join('\n').toStdString();
        for (const Prompt& p : prompts->shown)
            EXPECT_EQ(p.icon(), int(vbExclamation));
        EXPECT_EQ(fieldText("txtKojiName"), "元の名称");
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
    // Nothing was written to what was chosen.
    EXPECT_TRUE(QDir(folderPath).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/HENKO.FD"));
}

TEST_F(RegistrationImport, WithoutCorinsCodesEmptyEntriesWriteEmptyText)
{
    QFile::remove(CodeDatabasePath(CodeDatabase::Corins));
    open(KojiEdition::Newer);
    child<QComboBox>("cboKojiBunya")->setEditText("前の分野");
    chooser->Answer(corinsFile());
    // Tick the unset work-field entry: it writes an empty text.
    import("cmdReadFileC", {}, true, {2});
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(enabled[2]);
    EXPECT_EQ(shown[2], "");
    EXPECT_EQ(fieldText("cboKojiBunya"), "");
}

} // namespace

// The registration files lie on the user's own disk: each chooser starts in
// the documents folder, then where the last file of its kind was chosen,
// also in an editor of the other edition opened later, and back in the
// documents folder once that folder has gone. CORINS and TECRIS keep their
// folders apart.
TEST_F(RegistrationImport, ChoosersStartInDocumentsThenTheLastFolderOfTheirKind)
{
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    WriteSetting(QStringLiteral("Options"), QStringLiteral("CorinsFileFolder"), QString());
    WriteSetting(QStringLiteral("Options"), QStringLiteral("TecrisFileFolder"), QString());
    const QString kept = dir.path() + QStringLiteral("/登録ファイル");
    ASSERT_TRUE(QDir().mkpath(kept));
    const QString cfd = kept + QStringLiteral("/KOJI.CFD");
    ASSERT_TRUE(QFile::copy(corinsFile(), cfd));
    const QString fd = kept + QStringLiteral("/KEIYAKU.FD");
    QStringList tecris(54);
    tecris[13] = QStringLiteral("測量業務");
    kojitest::writeCp932(fd, tecris);
    const struct Step {
        const char* what;
        KojiEdition edition;
        bool newForm;    // an editor opened afresh
        bool removeKept; // the kept folder removed before
        const char* button;
        QString answer;  // empty: cancelled
        QString start;
    } steps[] = {
        {"CORINS first", KojiEdition::Newer, true, false, "cmdReadFileC", cfd, documents},
        {"CORINS again", KojiEdition::Newer, false, false, "cmdReadFileC", {}, kept},
        {"TECRIS keeps its own", KojiEdition::Newer, false, false, "cmdReadFileT", {}, documents},
        {"CORINS in the older editor", KojiEdition::Older, true, false, "cmdReadFileC", {}, kept},
        {"TECRIS first", KojiEdition::Older, false, false, "cmdReadFileT", fd, documents},
        {"TECRIS in the newer editor", KojiEdition::Newer, true, false, "cmdReadFileT", {}, kept},
        {"the kept folder gone", KojiEdition::Newer, true, true, "cmdReadFileC", {}, documents},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.removeKept) {
            ASSERT_TRUE(QDir(kept).removeRecursively());
        }
        if (step.newForm) {
            form.reset();
            open(step.edition);
        }
        if (!step.answer.isEmpty())
            chooser->Answer(step.answer);
        const size_t before = chooser->requests.size();
        import(step.button, {}, false);
        ASSERT_EQ(chooser->requests.size(), before + 1);
        EXPECT_EQ(chooser->requests.back().startPath, step.start);
        EXPECT_EQ(dialogSeen, !step.answer.isEmpty());
    }
}
