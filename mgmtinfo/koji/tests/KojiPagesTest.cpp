// The editor's route, place, list and orderer pages driven through their
// widgets: routes and their grids with the station pop-up, the boundary's
// moves and warning, the pickers, the list rows and the mail link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "AddressCodeGrid.h"
#include "DesktopShell.h"
#include "ExportedAddresses.h"
#include "GuiTestInput.h"
#include "WaitForState.h"
#include "KojiCodeFixture.h"
#include "InfoEditorTestSupport.h"
#include "KojiEditorFixture.h"
#include "KojiTestSupport.h"
#include "NumberBox.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmInputSokuten.h"
#include "frmKojiInfo.h"
#include "frmSelectCode.h"
#include "koji/mdlOB1DB.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using obtest::typeText;

using kojitest::noticeCount;
using kojitest::spin;

struct KojiPages : kojitest::KojiEditorFixture {
    std::shared_ptr<RecordingDesktopShell> desktop = std::make_shared<RecordingDesktopShell>();

    void SetUp() override
    {
        KojiEditorFixture::SetUp();
        SetDesktopShell(desktop);
        desktop->answer = true;
        kojitest::fillCodeDatabases(install.app.path());
        folder = kojitest::makeProject(dir.path(), 6);
    }
    void TearDown() override
    {
        KojiEditorFixture::TearDown();
        SetDesktopShell(nullptr);
    }
    QTabBar* routeTabs() { return child<QTabBar>("tabRosenInfo"); }
    QStringList tabTexts()
    {
        QStringList out;
        for (int i = 0; i < routeTabs()->count(); ++i)
            out << routeTabs()->tabText(i);
        return out;
    }
    QString cellText(QTableWidget* g, int row, int col)
    {
        const QTableWidgetItem* item = g->item(row, col);
        return item ? item->text() : QString();
    }
    // Acts on the picker once its modal loop runs, then clicks the button.
    void throughPicker(QPushButton* opener, std::function<void(frmSelectCode*)> act)
    {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<frmSelectCode*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            act(picker);
            acted = true;
            // A failed expectation inside act leaves the picker open: close it so
            // the test fails instead of waiting in the modal loop.
            if (picker->isVisible())
                picker->reject();
        });
        opener->click();
        EXPECT_TRUE(acted);
    }
    static void choose(frmSelectCode* picker, int level, const QString& text)
    {
        QListWidget* list = picker->List(level);
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }
    // Types into the station grid's current cell through the pop-up.
    frmInputSokuten* popup() { return form->findChild<frmInputSokuten*>(); }
    // Waits, bounded, for the pop-up to stand open with its first box holding
    // the text; "" waits only for it to stand open.
    bool popupShows(const QString& first)
    {
        return obtest::waitFor([&] {
            frmInputSokuten* p = popup();
            return p && p->isVisible() && (first.isEmpty() || p->Box1()->text() == first);
        });
    }
};

TEST_F(KojiPages, RoutesAddDeleteAndTheirTabs)
{
    exec("INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '一', '1', 1), (2, '二', '2', 2)");
    open();
    page(3);
    EXPECT_EQ(tabTexts(), (QStringList{"1", "2"}));
    auto* rosen = child<QComboBox>("cboKojiRosen");
    EXPECT_EQ(rosen->currentText(), "一");

    button("cmdAddRosen")->click();
    EXPECT_EQ(tabTexts(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(routeTabs()->currentIndex(), 2);
    EXPECT_TRUE(rosen->currentText().isEmpty());
    EXPECT_TRUE(child<QComboBox>("cboDivision")->currentText().isEmpty());
    for (const char* name : {"vfaKasenCode", "vfaLRCode"}) {
        EXPECT_EQ(grid(name)->rowCount(), 1) << name;
        EXPECT_EQ(cellText(grid(name), 0, 0), "1 ") << name;
    }
    EXPECT_EQ(grid("vfaPlaceSokuten")->rowCount(), 2);
    EXPECT_EQ(cellText(grid("vfaPlaceSokuten"), 0, 1), "起点側");
    EXPECT_EQ(cellText(grid("vfaPlaceSokuten"), 0, 2), "終点側");
    EXPECT_EQ(cellText(grid("vfaPlaceSokuten"), 1, 0), "1 ");
    rosen->setEditText("三");
    rosen->setFocus();
    routeTabs()->setFocus();
    spin(5);

    // No keeps every route.
    routeTabs()->setCurrentIndex(1);
    prompts->Answer(vbNo);
    button("cmdDelRosen")->click();
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().title, "水系-路線情報の削除");
    EXPECT_TRUE(prompts->shown.back().text.startsWith("水系-路線情報 「2」 番のデータを削除します。\r\n"));
    EXPECT_EQ(tabTexts().size(), 3);

    prompts->Answer(vbYes);
    button("cmdDelRosen")->click();
    EXPECT_EQ(tabTexts(), (QStringList{"1", "2"}));
    EXPECT_EQ(routeTabs()->currentIndex(), 0);
    EXPECT_EQ(rosen->currentText(), "一");
    routeTabs()->setCurrentIndex(1);
    EXPECT_EQ(rosen->currentText(), "三");

    routeTabs()->setCurrentIndex(0);
    prompts->Answer(vbYes);
    button("cmdDelRosen")->click();
    EXPECT_EQ(rosen->currentText(), "三");
    prompts->Answer(vbYes);
    button("cmdDelRosen")->click();
    spin(5);
    EXPECT_FALSE(routeTabs()->isVisible());
    EXPECT_TRUE(child<QLabel>("lblSuikeiInfo")->isVisible());
    EXPECT_FALSE(rosen->isEnabled());
    EXPECT_FALSE(grid("vfaKasenCode")->isEnabled());
    EXPECT_FALSE(button("cmdDelRosen")->isEnabled());
    EXPECT_FALSE(button("cmdAddKasenCode")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), button("cmdAddRosen"));
    EXPECT_EQ(form->Routes().mRosenCount, 0);
}

TEST_F(KojiPages, CodeGridsNamesRowsAndTabSwitches)
{
    open();
    page(3);
    button("cmdAddRosen")->click();
    button("cmdAddRosen")->click();
    routeTabs()->setCurrentIndex(0);
    QTableWidget* lr = grid("vfaLRCode");
    const struct {
        const char* typed;
        const char* code;
        const char* name;
    } cases[] = {{"1", "1", "左岸"}, {"03", "03", "中州"}, {"05", "05", ""}};
    for (const auto& c : cases) {
        lr->setFocus();
        lr->setCurrentCell(0, 1);
        QTest::keyClick(lr, Qt::Key_F2);
        auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setEditText(QString::fromUtf8(c.typed));
        EXPECT_EQ(cellText(lr, 0, 2), QString::fromUtf8(c.name)) << "while typing " << c.typed;
        QTest::keyClick(editor, Qt::Key_Return);
        spin(5);
        EXPECT_EQ(cellText(lr, 0, 1), QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(cellText(lr, 0, 2), QString::fromUtf8(c.name)) << c.typed;
    }
    // 03 chosen from the list.
    lr->setCurrentCell(0, 1);
    QTest::keyClick(lr, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->model()->index(2, 1).data().toString(), "中洲");
    combo->setCurrentIndex(2);
    QTest::keyClick(combo, Qt::Key_Return);
    spin(5);
    EXPECT_EQ(cellText(lr, 0, 2), "中州");

    // River codes: 行追加 edits a new row; Delete on the only row empties it.
    QTableWidget* kasen = grid("vfaKasenCode");
    kasen->setFocus();
    QTest::keyClick(kasen, Qt::Key_8); // a typed key starts editing with it
    typeText(QApplication::focusWidget(), "503");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    spin(5);
    EXPECT_EQ(cellText(kasen, 0, 1), "8503");
    EXPECT_TRUE(button("cmdDelKasenCode")->isEnabled() || kasen->rowCount() == 1);
    button("cmdAddKasenCode")->click();
    EXPECT_EQ(kasen->rowCount(), 2);
    EXPECT_EQ(cellText(kasen, 1, 0), "2 ");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    typeText(QApplication::focusWidget(), "8504");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    spin(5);

    // Tab 2 and back: route 1 keeps its codes.
    routeTabs()->setCurrentIndex(1);
    EXPECT_TRUE(cellText(kasen, 0, 1).isEmpty());
    EXPECT_TRUE(cellText(lr, 0, 1).isEmpty());
    routeTabs()->setCurrentIndex(0);
    EXPECT_EQ(cellText(kasen, 0, 1), "8503");
    EXPECT_EQ(cellText(kasen, 1, 1), "8504");
    EXPECT_EQ(cellText(lr, 0, 1), "03");
    EXPECT_EQ(form->Routes().mRosenInfo.at(0).LRCode, QStringList{"03"});
    EXPECT_TRUE(form->Routes().mRosenInfo.at(1).KasenCode.value(0).isEmpty());

    kasen->setFocus();
    kasen->setCurrentCell(0, 1);
    QTest::keyClick(kasen, Qt::Key_Delete);
    EXPECT_EQ(kasen->rowCount(), 1);
    EXPECT_EQ(cellText(kasen, 0, 1), "8504");
    EXPECT_EQ(cellText(kasen, 0, 0), "1 ");
    button("cmdDelKasenCode")->click();
    EXPECT_EQ(kasen->rowCount(), 1);
    EXPECT_TRUE(cellText(kasen, 0, 1).isEmpty());
    EXPECT_FALSE(button("cmdDelKasenCode")->isEnabled());
}

TEST_F(KojiPages, StationPopupWritesValuesAndEmptyCellsClear)
{
    open();
    page(3);
    button("cmdAddRosen")->click();
    QTableWidget* st = grid("vfaPlaceSokuten");
    st->setFocus();
    st->setCurrentCell(1, 1);
    // "1" opens the pop-up holding 1; 2 follows it.
    QTest::keyClick(st, Qt::Key_1);
    ASSERT_TRUE(popupShows("1"));
    frmInputSokuten* p = popup();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->Box1()->text(), "1");
    typeText(QApplication::focusWidget(), "2");
    EXPECT_EQ(p->Box1()->text(), "12");
    p->Box2()->setFocus();
    typeText(p->Box2(), "5");
    p->OkButton()->click();
    spin(5);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(cellText(st, 1, 1), "0012+005");
    EXPECT_EQ(st->currentColumn(), 2); // on to the end side
    const PlaceRange stored = form->Routes().mRosenInfo.at(0).Sokuten.at(0);
    EXPECT_EQ(stored.Sn, "0012");
    EXPECT_EQ(stored.Sm, "005");

    // Distance posts: 12 and 50 → 012+050; a negative number keeps its width.
    QTableWidget* km = grid("vfaPlaceKyorihyo");
    km->setFocus();
    km->setCurrentCell(1, 1);
    QTest::keyClick(km, Qt::Key_Return);
    ASSERT_TRUE(popupShows(""));
    EXPECT_EQ(popup()->Palam1Len(), 3);
    popup()->SetPalam1("12");
    popup()->SetPalam2("50");
    popup()->OkButton()->click();
    EXPECT_EQ(cellText(km, 1, 1), "012+050");
    km->setCurrentCell(1, 2);
    form->activateWindow(); // the editor has the activation back from the pop-up
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(km, '-');
    ASSERT_TRUE(popupShows("-"));
    typeText(QApplication::focusWidget(), "5");
    popup()->SetPalam2("20");
    popup()->OkButton()->click();
    EXPECT_EQ(cellText(km, 1, 2), "-05+020");

    // Confirming both parts empty leaves an empty cell, and the side clears.
    st->setFocus();
    st->setCurrentCell(1, 1);
    QTest::keyClick(st, Qt::Key_Space);
    ASSERT_TRUE(popupShows("0012"));
    popup()->SetPalam1("");
    popup()->SetPalam2("");
    popup()->OkButton()->click();
    EXPECT_TRUE(cellText(st, 1, 1).isEmpty());
    EXPECT_TRUE(form->Routes().mRosenInfo.at(0).Sokuten.at(0).Sn.isEmpty());
    EXPECT_TRUE(form->Routes().mRosenInfo.at(0).Sokuten.at(0).Sm.isEmpty());

    // Delete on a value empties the cell and that side.
    st->setCurrentCell(1, 2);
    QTest::keyClick(st, Qt::Key_Return);
    ASSERT_TRUE(popupShows(""));
    popup()->SetPalam1("7");
    popup()->SetPalam2("1");
    popup()->OkButton()->click();
    EXPECT_EQ(form->Routes().mRosenInfo.at(0).Sokuten.at(0).En, "0007");
    st->setCurrentCell(1, 2);
    QTest::keyClick(st, Qt::Key_Delete);
    EXPECT_TRUE(cellText(st, 1, 2).isEmpty());
    EXPECT_TRUE(form->Routes().mRosenInfo.at(0).Sokuten.at(0).En.isEmpty());

    // 行追加 opens the pop-up for the new row; 行削除 removes the current one.
    button("cmdAddSokuten")->click();
    spin(20);
    EXPECT_EQ(st->rowCount(), 3);
    EXPECT_EQ(cellText(st, 2, 0), "2 ");
    ASSERT_TRUE(popup()->isVisible());
    popup()->CancelButton()->click();
    EXPECT_TRUE(button("cmdDelSokuten")->isEnabled());
    button("cmdDelSokuten")->click();
    EXPECT_EQ(st->rowCount(), 2);
    EXPECT_EQ(form->Routes().mRosenInfo.at(0).Sokuten.size(), 1);
}

// A side confirmed with one part empty is written with that part as zeros,
// so that it is kept; the save stores it in the route and in tKOJI.
TEST_F(KojiPages, StationPopupPadsAnEmptyPartAndTheSideIsSaved)
{
    exec("INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '一', '1', 1)");
    exec("INSERT INTO tKOJI_ROSENINFO_SOKUTEN (PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, vno) "
         "VALUES (1, 1, '0012', '005', '0030', '010', 1)");
    open();
    page(3);
    QTableWidget* st = grid("vfaPlaceSokuten");
    QTableWidget* km = grid("vfaPlaceKyorihyo");
    EXPECT_EQ(cellText(st, 1, 1), "0012+005");
    const struct {
        QTableWidget* grid;
        int col;
        const char* first;
        const char* second;
        const char* cell;
    } cases[] = {
        {st, 1, "20", "", "0020+000"}, // a stored 0012+005 edited to 20, plus part cleared
        {st, 2, "", "7", "0000+007"},
        {km, 1, "12", "", "012+000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        c.grid->setFocus();
        c.grid->setCurrentCell(1, c.col);
        QTest::keyClick(c.grid, Qt::Key_Return);
        spin(20);
        ASSERT_TRUE(popup()->isVisible());
        popup()->SetPalam1(QString::fromUtf8(c.first));
        popup()->SetPalam2(QString::fromUtf8(c.second));
        popup()->OkButton()->click();
        spin(5);
        EXPECT_EQ(cellText(c.grid, 1, c.col), QString::fromUtf8(c.cell));
    }
    const PlaceRange stored = form->Routes().mRosenInfo.at(0).Sokuten.at(0);
    EXPECT_EQ(stored.Sn, "0020");
    EXPECT_EQ(stored.Sm, "000");
    EXPECT_EQ(stored.En, "0000");
    EXPECT_EQ(stored.Em, "007");

    button("cmdOK")->click();
    spin(60);
    ASSERT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT PlacePSn || '+' || PlacePSm || ' ' || PlacePEn || '+' || PlacePEm "
                     "FROM tKOJI_ROSENINFO_SOKUTEN WHERE RosenID = 1")
                  .toString(),
              "0020+000 0000+007");
    EXPECT_EQ(scalar("SELECT PlaceMSn || '+' || PlaceMSm FROM tKOJI_ROSENINFO_KYORIHYO WHERE RosenID = 1").toString(),
              "012+000");
    // The first range of route 1 is what the index file's 測点 is written from.
    EXPECT_EQ(scalar("SELECT PlacePSn || '+' || PlacePSm || ' ' || PlacePEn || '+' || PlacePEm FROM tKOJI").toString(),
              "0020+000 0000+007");
    EXPECT_EQ(scalar("SELECT PlaceMSn || '+' || PlaceMSm FROM tKOJI").toString(), "012+000");
}

// A stored negative part opens the pop-up with its sign, so that confirming
// it untouched writes back what was there: the route, tKOJI and the index
// file's 測点 keep "-005".
TEST_F(KojiPages, StationPopupKeepsTheSignOfAStoredPart)
{
    exec("INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '一', '1', 1)");
    exec("INSERT INTO tKOJI_ROSENINFO_SOKUTEN (PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, vno) "
         "VALUES (1, 1, '-005', '020', '0010', '-05', 1)");
    exec("INSERT INTO tKOJI_ROSENINFO_KYORIHYO (PlaceMID, RosenID, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, vno) "
         "VALUES (1, 1, '-12', '300', '', '', 1)");
    open();
    page(3);
    QTableWidget* st = grid("vfaPlaceSokuten");
    QTableWidget* km = grid("vfaPlaceKyorihyo");
    const struct {
        QTableWidget* grid;
        int col;
        const char* first;
        const char* second;
        const char* cell;
    } cases[] = {
        {st, 1, "-005", "020", "-005+020"},
        {st, 2, "0010", "-05", "0010+-05"},
        {km, 1, "-12", "300", "-12+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(cellText(c.grid, 1, c.col), QString::fromUtf8(c.cell));
        c.grid->setFocus();
        c.grid->setCurrentCell(1, c.col);
        QTest::keyClick(c.grid, Qt::Key_Return);
        ASSERT_TRUE(obtest::waitFor([this] { return popup()->isVisible(); }));
        EXPECT_EQ(popup()->Box1()->text(), QString::fromUtf8(c.first));
        EXPECT_EQ(popup()->Box2()->text(), QString::fromUtf8(c.second));
        popup()->OkButton()->click();
        EXPECT_TRUE(obtest::waitFor([&] { return !popup()->isVisible(); }));
        EXPECT_EQ(cellText(c.grid, 1, c.col), QString::fromUtf8(c.cell));
    }
    EXPECT_EQ(noticeCount(*prompts), 0);
    button("cmdOK")->click();
    ASSERT_TRUE(obtest::waitFor([this] { return form->Edit(); }));
    EXPECT_EQ(scalar("SELECT PlacePSn || '+' || PlacePSm || ' ' || PlacePEn || '+' || PlacePEm "
                     "FROM tKOJI_ROSENINFO_SOKUTEN WHERE RosenID = 1")
                  .toString(),
              "-005+020 0010+-05");
    EXPECT_EQ(scalar("SELECT PlaceMSn || '+' || PlaceMSm FROM tKOJI_ROSENINFO_KYORIHYO WHERE RosenID = 1").toString(),
              "-12+300");
    EXPECT_EQ(scalar("SELECT PlacePSn || '+' || PlacePSm || ' ' || PlacePEn || '+' || PlacePEm FROM tKOJI").toString(),
              "-005+020 0010+-05");
}

// Text an input method commits into a list grid starts the cell's edit with
// that text, as a typed key does.
TEST_F(KojiPages, InputMethodTextStartsEditingInTheListGrids)
{
    open();
    const struct {
        int page;
        const char* grid;
        int col;
        const char* text;
    } cases[] = {
        {0, "vfaKojiKosyu", 0, "土工"},
        {1, "vfaKojiAddress", 1, "千代田区"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        page(c.page);
        QTableWidget* g = grid(c.grid);
        g->setFocus();
        g->setCurrentCell(0, c.col);
        spin(5);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.text));
        QApplication::sendEvent(g, &commit);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.text));
        QTest::keyClick(editor, Qt::Key_Return);
        spin(5);
        EXPECT_EQ(cellText(g, 0, c.col), QString::fromUtf8(c.text));
    }
}

// A level whose own query gives no entries shows an empty list: nothing of
// the level read before stays to be picked.
TEST_F(KojiPages, PickerLevelWithoutEntriesIsEmpty)
{
    kojitest::runScript(install.app.path() + "/Order3.dat", {}, {"INSERT INTO tOrder1 (Code1, Order1) VALUES ('2', '県')"});
    open();
    page(4);
    throughPicker(button("cmdOrder"), [&](frmSelectCode* p) {
        choose(p, 0, "国");
        // The single middle class selected itself and filled the small classes.
        ASSERT_NE(p->List(1)->currentItem(), nullptr);
        EXPECT_EQ(p->List(1)->currentItem()->text(), "国土交通省");
        EXPECT_EQ(p->List(2)->count(), 2);
        choose(p, 0, "県");
        EXPECT_EQ(p->List(1)->count(), 0);
        EXPECT_EQ(p->List(2)->count(), 0);
        EXPECT_EQ(p->List(3)->count(), 0);
        EXPECT_FALSE(p->SelectButton()->isEnabled());
        p->reject();
    });
    EXPECT_TRUE(child<QLineEdit>("txtOrderCode")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("txtOrderL")->text().isEmpty());
}

// The address picker on the Address.dat the build stages.
TEST_F(KojiPages, AddressPickerOnTheShippedCodes)
{
    QFile::remove(install.app.path() + "/Address.dat");
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", install.app.path() + "/Address.dat"));
    open();
    page(1);
    QTableWidget* addr = grid("vfaKojiAddress");
    throughPicker(button("cmdAddAddress"), [&](frmSelectCode* p) {
        EXPECT_EQ(p->List(0)->count(), 47);
        EXPECT_EQ(p->List(0)->item(0)->text(), "01: 北海道");
        EXPECT_EQ(p->List(0)->item(46)->text(), "47: 沖縄県");
        choose(p, 0, "13: 東京都");
        EXPECT_EQ(p->List(1)->item(0)->text(), "000: （全域）");
        EXPECT_EQ(p->List(1)->item(1)->text(), "101: 千代田区");
        // 浜松市 with its wards as in force from 2024-01-01.
        choose(p, 0, "22: 静岡県");
        QStringList hamamatsu;
        for (int i = 0; i < p->List(1)->count(); ++i)
            if (p->List(1)->item(i)->text().contains("浜松市"))
                hamamatsu << p->List(1)->item(i)->text();
        EXPECT_EQ(hamamatsu, (QStringList{"130: 浜松市", "138: 浜松市中央区", "139: 浜松市浜名区", "140: 浜松市天竜区"}));
        choose(p, 0, "13: 東京都");
        choose(p, 1, "101: 千代田区");
        if (const QString out = qEnvironmentVariable("OB_RENDER_DIR"); !out.isEmpty())
            p->grab().save(out + "/frmSelectAddress-shipped.png");
        p->SelectButton()->click();
    });
    EXPECT_EQ(cellText(addr, 0, 0), "13101");
    EXPECT_EQ(cellText(addr, 0, 1), "東京都千代田区");
    // The whole prefecture: its code and name alone; a ward: city and ward.
    const struct {
        const char* level1;
        const char* level2;
        const char* code;
        const char* name;
    } cases[] = {
        {"47: 沖縄県", "000: （全域）", "47000", "沖縄県"},
        {"01: 北海道", "101: 札幌市中央区", "01101", "北海道札幌市中央区"},
        {"22: 静岡県", "138: 浜松市中央区", "22138", "静岡県浜松市中央区"},
    };
    int row = 1;
    for (const auto& c : cases) {
        addr->setCurrentCell(row, 0);
        throughPicker(button("cmdAddAddress"), [&](frmSelectCode* p) {
            choose(p, 0, QString::fromUtf8(c.level1));
            choose(p, 1, QString::fromUtf8(c.level2));
            p->SelectButton()->click();
        });
        EXPECT_EQ(cellText(addr, row, 0), QString::fromUtf8(c.code));
        EXPECT_EQ(cellText(addr, row, 1), QString::fromUtf8(c.name));
        ++row;
    }
}

// Every address row holds its own code and the grid shows a run's code once,
// a name without a code with a mark. The actions on the rows around a run,
// through the widgets in both editions, never put a name under another code,
// and what the grid shows is what the export writes: a code shown where the
// export starts a 住所情報, a blank where it writes the name into the one
// above (also across an empty row), the mark on each name the export's
// question is about. What OK saves and what the editor shows when opened
// again agree, and a name left without a code stays without one.
TEST_F(KojiPages, AddressActionsAroundARunKeepEachNameUnderItsOwnCode)
{
    const QString app = install.app.path();
    QFile::remove(app + "/Address.dat");
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", app + "/Address.dat"));
    QTableWidget* addr = nullptr;
    auto pick = [&](const char* municipality) {
        throughPicker(button("cmdAddAddress"), [&](frmSelectCode* p) {
            choose(p, 0, "13: 東京都");
            choose(p, 1, QString::fromUtf8(municipality));
            p->SelectButton()->click();
        });
    };
    auto type = [&](int row, int col, const QString& text) { kojitest::typeIntoCell(addr, row, col, text); };
    auto del = [&](int row, int col) { kojitest::deleteCell(addr, row, col); };
    auto empty = [&](int row) { kojitest::emptyRow(addr, row); };
    // The groups a user reads off the grid: a shown code starts one, the
    // mark one without a code, a blank code cell adds its name to the one
    // above.
    auto readGroups = [&](bool codePerName) {
        QList<QPair<QString, QStringList>> groups;
        for (int r = 0; r < addr->rowCount(); ++r) {
            const QString code = ShownAddressCodeOf(addr, r).trimmed();
            const QString name = cellText(addr, r, 1).trimmed();
            if (code.isEmpty() && (name.isEmpty() || groups.isEmpty()))
                continue;
            if (code.isEmpty()) {
                if (groups.last().second == QStringList{QString()})
                    groups.last().second = QStringList{name};
                else
                    groups.last().second << name;
                continue;
            }
            groups.append({code == QStringLiteral("未登録") ? QString() : code, {name}});
        }
        QStringList out;
        for (const auto& [code, names] : groups) {
            if (!codePerName)
                out << code + ":" + names.join(',');
            else
                for (const QString& name : names)
                    out << code + ":" + name;
        }
        return out;
    };
    const char* const noCode = "工事情報の住所情報に住所コードの登録されてないデータがあります。";
    const char* const noName = "工事情報の住所情報に住所の登録されてないデータがあります。";
    struct Case {
        const char* what;
        const char* savedBefore; // rows in the shape the earlier build saved, or nothing
        std::function<void()> act;
        QStringList shown;
        QString saved;
        QStringList written; // the newer edition's 住所情報, "code:name,name"
        std::vector<const char*> asked;
    };
    const Case cases[] = {
        {"picks of one code show it once", nullptr,
         [&] { pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区"); },
         {"13101|東京都千代田区", "13102|東京都中央区", "|東京都中央区"},
         "13101|東京都千代田区,13102|東京都中央区,13102|東京都中央区",
         {"13101:東京都千代田区", "13102:東京都中央区,東京都中央区"}, {}},
        {"the run's head removed with 削除", nullptr,
         [&] {
             pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区");
             type(2, 1, "東京都中央区銀座");
             addr->setCurrentCell(1, 0);
             button("cmdDelAddress")->click();
         },
         {"13101|東京都千代田区", "13102|東京都中央区銀座"}, "13101|東京都千代田区,13102|東京都中央区銀座",
         {"13101:東京都千代田区", "13102:東京都中央区銀座"}, {}},
        {"Delete on the run head's code", nullptr,
         [&] { pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区"); del(1, 0); },
         {"13101|東京都千代田区", "未登録|東京都中央区", "13102|東京都中央区"},
         "13101|東京都千代田区,|東京都中央区,13102|東京都中央区",
         {"13101:東京都千代田区", ":東京都中央区", "13102:東京都中央区"}, {noCode}},
        {"Delete on a further row's code", nullptr,
         [&] { pick("101: 千代田区"); pick("101: 千代田区"); del(1, 0); },
         {"13101|東京都千代田区", "未登録|東京都千代田区"}, "13101|東京都千代田区,|東京都千代田区",
         {"13101:東京都千代田区", ":東京都千代田区"}, {noCode}},
        {"an address into a run's row whose name was emptied", nullptr,
         [&] {
             pick("101: 千代田区"); pick("101: 千代田区"); pick("101: 千代田区");
             type(2, 1, "東京都千代田区丸の内");
             del(1, 1);
             pick("102: 中央区");
         },
         {"13101|東京都千代田区", "13102|東京都中央区", "13101|東京都千代田区丸の内"},
         "13101|東京都千代田区,13102|東京都中央区,13101|東京都千代田区丸の内",
         {"13101:東京都千代田区", "13102:東京都中央区", "13101:東京都千代田区丸の内"}, {}},
        {"a name and the next code emptied", nullptr,
         [&] {
             pick("101: 千代田区"); pick("102: 中央区"); pick("103: 港区"); pick("104: 新宿区");
             del(1, 1);
             del(2, 0);
         },
         {"13101|東京都千代田区", "13102|", "未登録|東京都港区", "13104|東京都新宿区"},
         "13101|東京都千代田区,13102|,|東京都港区,13104|東京都新宿区",
         {"13101:東京都千代田区", "13102:", ":東京都港区", "13104:東京都新宿区"}, {noName, noCode}},
        {"a name typed under a coded row", nullptr,
         [&] { pick("101: 千代田区"); type(1, 1, "東京都千代田区丸の内"); },
         {"13101|東京都千代田区", "未登録|東京都千代田区丸の内"}, "13101|東京都千代田区,|東京都千代田区丸の内",
         {"13101:東京都千代田区", ":東京都千代田区丸の内"}, {noCode}},
        // The CORINS import adds a place given without a code so.
        {"a place without a code under a coded row", nullptr,
         [&] { pick("101: 千代田区"); form->AddAddressRow({}, "静岡県浜松市中央区"); },
         {"13101|東京都千代田区", "未登録|静岡県浜松市中央区"}, "13101|東京都千代田区,|静岡県浜松市中央区",
         {"13101:東京都千代田区", ":静岡県浜松市中央区"}, {noCode}},
        {"the run's head edited with 編集", nullptr,
         [&] {
             pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区");
             addr->setCurrentCell(1, 0);
             throughPicker(button("cmdEditAddress"), [&](frmSelectCode* p) {
                 choose(p, 0, "13: 東京都");
                 choose(p, 1, "103: 港区");
                 p->SelectButton()->click();
             });
         },
         {"13101|東京都千代田区", "13103|東京都港区", "13102|東京都中央区"},
         "13101|東京都千代田区,13103|東京都港区,13102|東京都中央区",
         {"13101:東京都千代田区", "13103:東京都港区", "13102:東京都中央区"}, {}},
        {"a code typed over the run's head", nullptr,
         [&] { pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区"); type(1, 0, "13103"); },
         {"13101|東京都千代田区", "13103|東京都中央区", "13102|東京都中央区"},
         "13101|東京都千代田区,13103|東京都中央区,13102|東京都中央区",
         {"13101:東京都千代田区", "13103:東京都中央区", "13102:東京都中央区"}, {}},
        // The export writes both names under one code: the second row shows
        // no code of its own, before the save (the empty row between) and
        // after it (the save leaves the empty row out).
        {"an empty row in the middle", nullptr,
         [&] { pick("101: 千代田区"); pick("102: 中央区"); pick("101: 千代田区"); empty(1); },
         {"13101|東京都千代田区", "|東京都千代田区"}, "13101|東京都千代田区,13101|東京都千代田区",
         {"13101:東京都千代田区,東京都千代田区"}, {}},
        // Further names of a run as the earlier build kept them, without the
        // code: shown, written and saved again under it.
        {"a run saved by the earlier build",
         "(1, '13101', '東京都千代田区', 1), (2, '', '東京都千代田区丸の内', 2), (3, '13102', '東京都中央区', 3)",
         [] {},
         {"13101|東京都千代田区", "|東京都千代田区丸の内", "13102|東京都中央区"},
         "13101|東京都千代田区,13101|東京都千代田区丸の内,13102|東京都中央区",
         {"13101:東京都千代田区,東京都千代田区丸の内", "13102:東京都中央区"}, {}},
    };
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        const bool older = edition == KojiEdition::Older;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (older ? ", older" : ", newer"));
            QTemporaryDir projects;
            folder = older ? kojitest::makeProject(projects.path(), 1, 2) : kojitest::makeProject(projects.path(), 6);
            // The export reads the photo data's counts into the index file.
            ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/photo.tpl", folder + "/photo.dt"));
            QFile(folder + "/photo.dt").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            if (c.savedBefore)
                exec(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES ") + c.savedBefore);
            open(edition);
            page(1);
            addr = grid("vfaKojiAddress");
            c.act();
            EXPECT_EQ(kojitest::shownAddressRows(addr), c.shown);
            kojitest::renderGrid(addr, older ? "older" : "newer", &c - cases);
            const QStringList readBefore = readGroups(older);
            child<QPushButton>("cmdOK")->click();
            ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
            ASSERT_TRUE(form->Edit());
            EXPECT_EQ(scalar("SELECT group_concat(AddrCode || '|' || Addr, ',') FROM "
                             "(SELECT AddrCode, Addr FROM tKOJI_ADDR ORDER BY vno)")
                          .toString(),
                      c.saved);
            form.reset();
            mdlOB1DB::CloseProjectDatabase();

            // The export's question and what it writes, read against the grid,
            // with the installation's DTDs.
            kojitest::TempInstallation::use(kojitest::stagedApp());
            QStringList asked;
            for (const char* text : c.asked)
                asked << QString::fromUtf8(text);
            EXPECT_EQ(kojitest::ExportQuestions(folder), asked);
            QStringList written;
            for (const QString& group : c.written) {
                const QString code = group.section(':', 0, 0);
                if (!older)
                    written << group;
                else
                    for (const QString& name : group.section(':', 1).split(','))
                        written << code + ":" + name;
            }
            QString failure;
            const QStringList exported =
                kojitest::ExportedAddressGroups(folder, projects.path() + "/deliverable", &failure);
            EXPECT_EQ(failure.toStdString(), "");
            EXPECT_EQ(exported, written);
            EXPECT_EQ(readBefore, exported);
            kojitest::TempInstallation::use(app);

            // Opened again, the grid shows what it showed and what was written.
            open(edition);
            page(1);
            addr = grid("vfaKojiAddress");
            EXPECT_EQ(kojitest::shownAddressRows(addr), c.shown);
            EXPECT_EQ(readGroups(older), exported);
            form.reset();
            mdlOB1DB::CloseProjectDatabase();
        }
    }
}

// The mark is only painted: editing the cell that shows it starts from the
// empty code the row holds, and ending the edit unchanged stores no mark.
TEST_F(KojiPages, TheMarkOfANameWithoutACodeIsNoText)
{
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        SCOPED_TRACE(edition == KojiEdition::Newer ? "newer" : "older");
        folder = kojitest::makeProject(dir.path(), 6);
        open(edition);
        page(1);
        QTableWidget* addr = grid("vfaKojiAddress");
        form->AddAddressRow("13101", "東京都千代田区");
        form->AddAddressRow("", "東京都千代田区丸の内");
        ASSERT_EQ(ShownAddressCodeOf(addr, 1), "未登録");
        form->activateWindow();
        addr->setFocus();
        ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == addr; }));
        addr->setCurrentCell(1, 0);
        QTest::keyClick(addr, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), "");
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == addr; }));
        EXPECT_EQ(cellText(addr, 1, 0), "");
        EXPECT_EQ(ShownAddressCodeOf(addr, 1), "未登録");
        child<QPushButton>("cmdOK")->click();
        ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
        EXPECT_EQ(scalar("SELECT group_concat(AddrCode || '|' || Addr, ',') FROM "
                         "(SELECT AddrCode, Addr FROM tKOJI_ADDR ORDER BY vno)")
                      .toString(),
                  "13101|東京都千代田区,|東京都千代田区丸の内");
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// What a code cell shows depends on the rows above it: a change of one row
// repaints the code cells below it too, so that the screen never keeps a
// blank where a code or the mark now stands.
TEST_F(KojiPages, AChangedAddressRowRepaintsTheCodesBelowIt)
{
    struct PaintRegions : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    };
    const struct {
        const char* what;
        const char* rows;  // tKOJI_ADDR (id, AddrCode, Addr, vno), saved by this version
        int row;           // the code cell emptied with Delete
        int below;         // the row whose code cell must be painted again
        const char* shown; // what that code cell then shows
    } cases[] = {
        {"the head's code emptied",
         "(1, '13101', '千代田区', 1), (2, '13101', '丸の内', 2), (3, '13101', '大手町', 3)", 0, 1, "13101"},
        {"a further row's code emptied",
         "(1, '13101', '千代田区', 1), (2, '13101', '丸の内', 2), (3, '13101', '大手町', 3)", 1, 2, "13101"},
        // The row emptied wholly: the run goes on across it and the empty
        // row after it to the last row.
        {"a code without a name emptied between a run's rows",
         "(1, '13101', '千代田区', 1), (2, '13102', '', 2), (3, '', '', 3), (4, '13101', '大手町', 4)", 1, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM tKOJI_ADDR");
        exec(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES ") + c.rows);
        exec("DELETE FROM tSYSOPTION WHERE DataType = 4");
        exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (4, 4, x'0100000000000000', '住所コード設定')");
        open();
        page(1);
        QTableWidget* addr = grid("vfaKojiAddress");
        ASSERT_TRUE(obtest::waitFor([&] { return addr->isVisible(); }));
        PaintRegions paints;
        addr->viewport()->installEventFilter(&paints);
        addr->setFocus();
        addr->setCurrentCell(c.row, 0);
        QApplication::processEvents();
        paints.painted = {};
        QTest::keyClick(addr, Qt::Key_Delete);
        const QRect below = addr->visualRect(addr->model()->index(c.below, 0));
        EXPECT_TRUE(obtest::waitFor([&] { return paints.painted.contains(below); }));
        EXPECT_EQ(ShownAddressCodeOf(addr, c.below).toStdString(), c.shown);
        addr->viewport()->removeEventFilter(&paints);
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

TEST_F(KojiPages, PopupPartsAndClose)
{
    open();
    auto* p = new frmInputSokuten(form.get());
    int clicks = 0, hides = 0;
    QStringList sent;
    p->InfoNo = 7;
    p->Click = [&](int infoNo, const QString& a, const QString& b) {
        ++clicks;
        sent = {QString::number(infoNo), a, b};
    };
    p->Hide = [&] { ++hides; };
    p->ShowWithKey(QPoint(10, 10), {});
    spin(20);
    typeText(p->Box1(), "-3");
    EXPECT_EQ(p->Box1()->text(), "-3");
    typeText(p->Box1(), "-"); // a second minus is refused
    EXPECT_EQ(p->Box1()->text(), "-3");
    p->Box1()->selectAll();
    typeText(p->Box1(), "-"); // unless the selection holds the first
    EXPECT_EQ(p->Box1()->text(), "-");
    typeText(p->Box1(), "3");
    p->Box2()->setFocus();
    spin(5);
    EXPECT_EQ(p->Box1()->text(), "-003");
    p->OkButton()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sent, (QStringList{"7", "-003", ""}));
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(p->Box1()->text().isEmpty()); // fresh for the next showing

    p->ShowWithKey(QPoint(10, 10), {});
    spin(20);
    p->CancelButton()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hides, 2);

    // Below the cell, kept on the screen, above it at the bottom.
    const QRect screen(0, 0, 800, 600);
    EXPECT_EQ(frmInputSokuten::PlaceBelow(QRect(100, 100, 80, 20), QSize(200, 30), screen), QPoint(100, 120));
    EXPECT_EQ(frmInputSokuten::PlaceBelow(QRect(700, 100, 80, 20), QSize(200, 30), screen), QPoint(600, 120));
    EXPECT_EQ(frmInputSokuten::PlaceBelow(QRect(100, 580, 80, 20), QSize(200, 30), screen), QPoint(100, 550));
}

TEST_F(KojiPages, PopupOkSendsTheTypedTextOfABoxWithoutALength)
{
    open();
    auto* p = new frmInputSokuten(form.get());
    QStringList sent;
    p->Click = [&](int, const QString& a, const QString& b) { sent = {a, b}; };
    struct Case {
        int len1, len2;
        const char *text1, *text2;
        QStringList expected;
    } cases[] = {
        // No length: OK sends the text as typed rather than dropping it.
        {0, 0, "12345", "6789", {"12345", "6789"}},
        {0, 3, "-77", "5", {"-77", "005"}},
        {4, 0, "12", "0042", {"0012", "0042"}},
        {4, 3, "", "", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3+%4").arg(c.len1).arg(c.len2).arg(c.text1, c.text2).toStdString());
        sent.clear();
        p->ShowWithKey(QPoint(10, 10), {});
        spin(20);
        p->SetPalam1Len(c.len1);
        p->SetPalam2Len(c.len2);
        p->SetPalam1(QString::fromLatin1(c.text1));
        p->SetPalam2(QString::fromLatin1(c.text2));
        p->OkButton()->click();
        EXPECT_EQ(sent, c.expected);
    }
}

TEST_F(KojiPages, CoordinatesMoveOnWarnAndAskAtOk)
{
    open();
    page(2);
    auto* wDo = child<QLineEdit>("txtPlaceDWDo");
    auto* wFun = child<QLineEdit>("txtPlaceDWFun");
    auto* wByou = child<QLineEdit>("txtPlaceDWByou");
    auto* eDo = child<QLineEdit>("txtPlaceDEDo");
    auto* eFun = child<QLineEdit>("txtPlaceDEFun");
    auto* eByou = child<QLineEdit>("txtPlaceDEByou");
    struct Case {
        QLineEdit* box;
        const char* keys;
        QLineEdit* focusAfter; // nullptr: still in the box
        const char* text;
    } cases[] = {
        // A box left is formatted: 20 reads 020 once the focus moved on.
        {wDo, "13", nullptr, "13"}, {wDo, "135", wFun, "135"}, {wDo, "20", wFun, "020"},
        {wDo, "999", nullptr, "999"}, {wDo, "9999", wFun, "9999"}, {wDo, "-5", nullptr, "-5"},
        {wFun, "7", wByou, "07"},   {wFun, "5", nullptr, "5"},     {wFun, "59", wByou, "59"},
    };
    for (const Case& c : cases) {
        c.box->setFocus();
        c.box->clear();
        spin(2);
        typeText(c.box, QString::fromUtf8(c.keys));
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.text)) << c.keys;
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter ? c.focusAfter : c.box) << c.keys;
    }
    // Backspace in an empty east-degrees box goes back into west seconds.
    wByou->setText("15");
    eDo->clear();
    eDo->setFocus();
    spin(5);
    QTest::keyClick(eDo, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), wByou);
    EXPECT_EQ(wByou->text(), "1");

    auto* caution = child<QLabel>("lblCaution");
    auto fill = [&](QLineEdit* d, QLineEdit* m, QLineEdit* s, const char* dv, const char* mv, const char* sv) {
        d->setText(dv);
        m->setText(mv);
        s->setText(sv);
    };
    fill(wDo, wFun, wByou, "135", "30", "00");
    fill(eDo, eFun, eByou, "135", "20", "00");
    eByou->setFocus();
    wDo->setFocus();
    spin(5);
    EXPECT_TRUE(caution->isVisible());
    EXPECT_EQ(caution->text(), "※西側経度が東側経度より大きくなっています。");
    fill(eDo, eFun, eByou, "135", "40", "00");
    eFun->setFocus();
    wDo->setFocus();
    spin(5);
    EXPECT_FALSE(caution->isVisible());

    // 対象地域なし: every side 9999 99 99, no warning, OK saves without the question.
    fill(eDo, eFun, eByou, "100", "00", "00");
    eFun->setFocus();
    wDo->setFocus();
    spin(5);
    EXPECT_TRUE(caution->isVisible());
    button("cmdResetKyokai")->click();
    EXPECT_FALSE(caution->isVisible());
    EXPECT_EQ(child<QLineEdit>("txtPlaceDSDo")->text(), "9999");
    EXPECT_EQ(child<QLineEdit>("txtPlaceDNByou")->text(), "99");
    const size_t before = prompts->shown.size();
    button("cmdOK")->click();
    spin(40);
    EXPECT_EQ(prompts->shown.size(), before);
    EXPECT_EQ(scalar("SELECT PlaceDW FROM tKOJI").toString(), "99999999");
}

TEST_F(KojiPages, ListsThroughThePickers)
{
    open();
    page(0);
    QTableWidget* kosyu = grid("vfaKojiKosyu");
    auto pickKosyu = [&](const char* kind, const char* method) {
        throughPicker(button("cmdAddKosyu"), [&](frmSelectCode* p) {
            choose(p, 0, QString::fromUtf8(kind));
            choose(p, 1, QString::fromUtf8(method));
            p->SelectButton()->click();
        });
    };
    pickKosyu("01: 土工", "001: 掘削");
    EXPECT_EQ(cellText(kosyu, 0, 0), "土工");
    EXPECT_EQ(cellText(kosyu, 0, 1), "掘削");
    kosyu->setCurrentCell(3, 1);
    pickKosyu("01: 土工", "001: 掘削"); // listed: nothing, the current cell stays
    EXPECT_EQ(kosyu->currentRow(), 3);
    EXPECT_TRUE(cellText(kosyu, 1, 0).isEmpty());
    pickKosyu("02: 舗装工", "001: アスファルト舗装");
    EXPECT_EQ(cellText(kosyu, 1, 1), "アスファルト舗装");
    EXPECT_EQ(kosyu->currentRow(), 1);
    // 編集 pre-selects the row's pair and replaces it.
    throughPicker(button("cmdEditKosyu"), [&](frmSelectCode* p) {
        EXPECT_EQ(p->List(0)->currentItem()->text(), "02: 舗装工");
        choose(p, 0, "01: 土工");
        choose(p, 1, "002: 盛土");
        p->SelectButton()->click();
    });
    EXPECT_EQ(cellText(kosyu, 1, 1), "盛土");
    // Enter without a pick does nothing; Esc cancels and changes nothing.
    throughPicker(button("cmdAddKosyu"), [&](frmSelectCode* p) {
        EXPECT_FALSE(p->SelectButton()->isEnabled());
        QTest::keyClick(p->List(0), Qt::Key_Return);
        EXPECT_TRUE(p->isVisible());
        QTest::keyClick(p->List(0), Qt::Key_Escape);
        EXPECT_FALSE(p->isVisible());
    });
    EXPECT_EQ(kosyu->rowCount(), 5);
    // Delete deletes the row; back to five rows.
    kosyu->setFocus();
    kosyu->setCurrentCell(0, 0);
    QTest::keyClick(kosyu, Qt::Key_Delete);
    EXPECT_EQ(kosyu->rowCount(), 5);
    EXPECT_EQ(cellText(kosyu, 0, 1), "盛土");
    kosyu->setCurrentCell(-1, -1);
    button("cmdDelKoshu")->click();
    EXPECT_EQ(prompts->shown.back().text, "削除したい行を選択してください。");
    button("cmdEditKosyu")->click();
    EXPECT_EQ(prompts->shown.back().text, "編集したい行を選択してください。");

    page(1);
    QTableWidget* addr = grid("vfaKojiAddress");
    throughPicker(button("cmdAddAddress"), [&](frmSelectCode* p) {
        choose(p, 0, "13: 東京都");
        choose(p, 1, "101: 千代田区");
        p->SelectButton()->click();
    });
    // A jurisdiction: three rows, the name on the first, 13101 shown once.
    throughPicker(button("cmdAddAddress"), [&](frmSelectCode* p) {
        EXPECT_EQ(p->List(1)->currentItem()->text(), "101: 千代田区"); // the last address pre-selected
        choose(p, 0, "--: 関東地方整備局");
        choose(p, 1, "001: 東京国道事務所");
        p->SelectButton()->click();
    });
    const QStringList codes = {cellText(addr, 0, 0), cellText(addr, 1, 0), cellText(addr, 2, 0), cellText(addr, 3, 0)};
    EXPECT_EQ(codes, (QStringList{"13101", "13101", "13102", "13103"}));
    const QStringList shownCodes = {ShownAddressCodeOf(addr, 0), ShownAddressCodeOf(addr, 1),
                                    ShownAddressCodeOf(addr, 2), ShownAddressCodeOf(addr, 3)};
    EXPECT_EQ(shownCodes, (QStringList{"13101", "", "13102", "13103"}));
    EXPECT_EQ(cellText(addr, 0, 1), "東京都千代田区");
    EXPECT_EQ(cellText(addr, 1, 1), "東京国道事務所管内");
    EXPECT_TRUE(cellText(addr, 2, 1).isEmpty());
    // Delete empties the selected cells and keeps the row.
    addr->setFocus();
    addr->setCurrentCell(3, 0);
    QTest::keyClick(addr, Qt::Key_Delete);
    EXPECT_EQ(addr->rowCount(), 4);
    EXPECT_TRUE(cellText(addr, 3, 0).isEmpty());

    // The orderer: levels two to four into the classes; person and mail stay.
    page(4);
    child<QLineEdit>("txtOrderChargeName")->setText("担当");
    child<QLineEdit>("txtOrderChargeEmail")->setText("a@example.jp");
    throughPicker(button("cmdOrder"), [&](frmSelectCode* p) {
        EXPECT_EQ(p->windowTitle(), "発注者選択");
        choose(p, 0, "国");
        choose(p, 2, "関東地方整備局");
        choose(p, 3, "東京国道事務所");
        p->SelectButton()->click();
    });
    EXPECT_EQ(child<QLineEdit>("txtOrderCode")->text(), "10101001");
    EXPECT_EQ(child<QLineEdit>("txtOrderCodeGyomu")->text(), "20001");
    EXPECT_EQ(child<QLineEdit>("txtOrderL")->text(), "国土交通省");
    EXPECT_EQ(child<QLineEdit>("txtOrderM")->text(), "関東地方整備局");
    EXPECT_EQ(child<QLineEdit>("txtOrderS")->text(), "東京国道事務所");
    EXPECT_EQ(child<QLineEdit>("txtOrderName")->text(), "国土交通省関東地方整備局東京国道事務所");
    EXPECT_EQ(child<QLineEdit>("txtOrderChargeName")->text(), "担当");
    // Picking again shows the current orderer selected.
    throughPicker(button("cmdOrder"), [&](frmSelectCode* p) {
        EXPECT_EQ(p->List(3)->currentItem()->text(), "東京国道事務所");
        p->reject();
    });

    // The mail label opens the encoded address; an empty one nothing.
    child<QLineEdit>("txtOrderChargeEmail")->setText("a@example.jp?cc=b@example.jp");
    QLabel* mail = child<QLabel>("lblOrder11");
    QTest::mouseClick(mail, Qt::LeftButton);
    ASSERT_FALSE(desktop->openedUrls.empty());
    EXPECT_EQ(desktop->openedUrls.back(), "mailto:a@example.jp%3Fcc=b@example.jp");
    child<QLineEdit>("txtOrderChargeEmail")->clear();
    const size_t urls = desktop->openedUrls.size();
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_EQ(desktop->openedUrls.size(), urls);

    // Route name through its picker: only the shown route changes.
    page(3);
    button("cmdAddRosen")->click();
    button("cmdAddRosen")->click();
    throughPicker(button("cmdEditRosen"), [&](frmSelectCode* p) {
        choose(p, 0, "1: 河川");
        p->SelectButton()->click();
    });
    EXPECT_EQ(child<QComboBox>("cboKojiRosen")->currentText(), "河川一級水系利根川");
    EXPECT_EQ(form->Routes().mRosenInfo.at(1).Rosen, "河川一級水系利根川");
    EXPECT_TRUE(form->Routes().mRosenInfo.at(0).Rosen.isEmpty());

    // OK: the tables hold it.
    button("cmdOK")->click();
    spin(40);
    EXPECT_EQ(scalar("SELECT count(*) FROM tKOJI_ADDR").toInt(), 3);
    EXPECT_EQ(scalar("SELECT Koho FROM tKOJI_KOSYU WHERE vno = 1").toString(), "盛土");
    EXPECT_EQ(scalar("SELECT OrderCode FROM tKOJI").toString(), "10101001");
    EXPECT_EQ(scalar("SELECT Rosen FROM tKOJI_ROSENINFO WHERE vno = 2").toString(), "河川一級水系利根川");
}

TEST_F(KojiPages, OlderEditionPicksTheRouteNameAndHasNoResetCommand)
{
    open(KojiEdition::Older);
    EXPECT_EQ(button("cmdResetKyokai"), nullptr);
    EXPECT_EQ(routeTabs(), nullptr);
    throughPicker(button("cmdEditRosen"), [&](frmSelectCode* p) {
        EXPECT_EQ(p->objectName(), "frmSelectRosen");
        choose(p, 0, "1: 河川");
        p->SelectButton()->click();
    });
    EXPECT_EQ(child<QComboBox>("cboKojiRosen")->currentText(), "河川一級水系利根川");
    // The same code is pre-selected the next time.
    throughPicker(button("cmdEditRosen"), [&](frmSelectCode* p) {
        EXPECT_TRUE(p->SelectButton()->isEnabled());
        p->reject();
    });
    button("cmdOK")->click();
    spin(40);
    EXPECT_EQ(scalar("SELECT KojiRosen FROM tKOJI").toString(), "河川一級水系利根川");
}

TEST_F(KojiPages, MissingCodeDatabaseShowsTheMessageAndNoPicker)
{
    QFile::remove(install.app.path() + "/Address.dat");
    open();
    page(1);
    button("cmdAddAddress")->click();
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, "ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。");
    EXPECT_EQ(prompts->shown.back().title, form->windowTitle());
    EXPECT_TRUE(child<QTableWidget>("vfaKojiAddress")->item(0, 0) == nullptr
                || child<QTableWidget>("vfaKojiAddress")->item(0, 0)->text().isEmpty());
}

TEST_F(KojiPages, RenderPages)
{
    const QString out = qEnvironmentVariable("OB_RENDER_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "OB_RENDER_DIR not set";
    open();
    page(3);
    form->grab().save(out + "/route-none.png");
    button("cmdAddRosen")->click();
    child<QComboBox>("cboKojiRosen")->setEditText("利根川");
    QTableWidget* st = grid("vfaPlaceSokuten");
    st->setFocus();
    st->setCurrentCell(1, 1);
    QTest::keyClick(st, Qt::Key_1);
    spin(30);
    form->grab().save(out + "/route-one.png");
    popup()->grab().save(out + "/popup.png");
    popup()->CancelButton()->click();
    page(2);
    child<QLineEdit>("txtPlaceDWDo")->setText("136");
    for (const char* n : {"txtPlaceDWFun", "txtPlaceDWByou", "txtPlaceDEFun", "txtPlaceDEByou"})
        child<QLineEdit>(n)->setText("00");
    child<QLineEdit>("txtPlaceDEDo")->setText("135");
    form->CheckKyokaiOrder();
    form->grab().save(out + "/place-warning.png");
    for (PickerKind kind : {PickerKind::Order, PickerKind::Address, PickerKind::Kosyu, PickerKind::Rosen}) {
        frmSelectCode* p = form->pickerFor(kind);
        ASSERT_NE(p, nullptr);
        p->show();
        spin(10);
        p->grab().save(out + "/" + p->objectName() + ".png");
        p->hide();
    }
}

} // namespace


