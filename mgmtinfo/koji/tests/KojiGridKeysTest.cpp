// Keys held with Ctrl or Alt on the cells of the construction editor's
// grids, as X gives them (Ctrl+C is U+0003): every grid that starts an edit
// on a key keeps the cell's text, and what the editor saves holds no control
// character, also from a paste.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "InfoEditorTestSupport.h"
#include "KojiEditorFixture.h"
#include "KojiCodeFixture.h"
#include "KojiTestSupport.h"
#include "NumberBox.h"
#include "PromptService.h"
#include "WaitForState.h"
#include "XKeyEvents.h"
#include "basRegCtrl2.h"
#include "frmInputSokuten.h"
#include "frmKojiInfo.h"
#include "koji/mdlOB1DB.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using kojitest::spin;

struct KojiGridKeys : kojitest::KojiEditorFixture {
    void SetUp() override
    {
        KojiEditorFixture::SetUp();
        kojitest::fillCodeDatabases(install.app.path());
    }
    QString saved(const char* columns, const char* table)
    {
        return scalar(QStringLiteral("SELECT group_concat(%1, ',') FROM (SELECT * FROM %2 ORDER BY vno)")
                          .arg(QLatin1String(columns), QLatin1String(table)))
            .toString();
    }
    // A project that does not open ends the step here.
    void open(KojiEdition edition)
    {
        ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
        form = std::make_unique<frmKojiInfo>(edition);
        form->SetRuleTypeKoji(0);
        kojitest::showActive(form.get());
    }
    void saveAndClose()
    {
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
        ASSERT_TRUE(form->Edit());
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
};

// Each key on both cells of its own row of the work-type and address lists;
// a paste brings a tab, a line break and Ctrl+C's U+0003 along.
TEST_F(KojiGridKeys, KeysWithCtrlOrAltKeepTheListCellsText)
{
    const auto& cases = kojitest::cellKeyCases();
    const struct {
        KojiEdition edition;
        const char* name;
        const char* typedCode; // what the code column keeps of a typed "A"
    } editions[] = {{KojiEdition::Newer, "newer", ""}, {KojiEdition::Older, "older", "A"}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.name);
        folder = kojitest::makeProject(dir.path(), 6);
        for (int i = 0; i < int(cases.size()); ++i) {
            exec(QStringLiteral("INSERT INTO tKOJI_KOSYU (id, Kosyu, Koho, vno) VALUES (%1, '舗装工', '表層工', %1)")
                     .arg(i + 1));
            exec(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (%1, '1310%1', '東京都千代田区', %1)")
                     .arg(i + 1));
        }
        open(e.edition);
        QTableWidget* kosyu = grid("vfaKojiKosyu");
        QTableWidget* addr = grid("vfaKojiAddress");
        for (int i = 0; i < int(cases.size()); ++i) {
            page(0);
            kojitest::pressKeyOnCell(kosyu, i, 0, QPoint(1, i), cases[i], QString::fromUtf8("路盤\t工\n"), "路盤工", "A");
            kojitest::pressKeyOnCell(kosyu, i, 1, QPoint(0, i), cases[i],
                                     QString::fromUtf8("切削\x03オーバーレイ工\r\n"), "切削オーバーレイ工", "A");
            page(1);
            kojitest::pressKeyOnCell(addr, i, 0, QPoint(1, i), cases[i], "13\t103\n", "13103", e.typedCode);
            kojitest::pressKeyOnCell(addr, i, 1, QPoint(0, i), cases[i], QString::fromUtf8("港区\t芝公園\n"),
                                     "港区芝公園", "A");
        }
        saveAndClose();
        // In the order of the cases: Ctrl+C, Ctrl+V, Ctrl+X (the row is gone),
        // Ctrl+Z, Ctrl+A, Alt+Q, Ctrl+Shift+X, Shift+A.
        EXPECT_EQ(saved("Kosyu || '|' || Koho", "tKOJI_KOSYU"),
                  "舗装工|表層工,路盤工|切削オーバーレイ工,舗装工|表層工,舗装工|表層工,舗装工|表層工,舗装工|表層工,A|A");
        EXPECT_EQ(saved("AddrCode || '|' || Addr", "tKOJI_ADDR"),
                  QStringLiteral("13101|東京都千代田区,13103|港区芝公園,13104|東京都千代田区,13105|東京都千代田区,"
                                 "13106|東京都千代田区,13107|東京都千代田区,%1|A")
                      .arg(QLatin1String(e.typedCode)));
        EXPECT_EQ(kojitest::scalar(folder + "/index.dt",
                                   "SELECT count(*) FROM tKOJI_ADDR WHERE AddrCode GLOB '*[' || char(1, 31) || ']*' "
                                   "OR Addr GLOB '*[' || char(1, 31) || ']*'")
                      .toInt(),
                  0);
    }
}

// The route page's grids: a river code opens on its text, a left/right code
// on Ctrl with a digit (Ctrl+3 is ESC, Ctrl+8 DEL), and the station pop-up
// takes only a typed digit.
TEST_F(KojiGridKeys, KeysWithCtrlOrAltKeepTheRouteCodes)
{
    folder = kojitest::makeProject(dir.path(), 6);
    open(KojiEdition::Newer);
    page(3);
    button("cmdAddRosen")->click();
    QTableWidget* kasen = grid("vfaKasenCode");
    button("cmdAddKasenCode")->click(); // a second row to click on
    QApplication::focusWidget()->clearFocus();
    spin(5);
    for (const kojitest::CellKeyCase& c : kojitest::cellKeyCases()) {
        kasen->item(0, 1) ? kasen->item(0, 1)->setText("8503") : kasen->setItem(0, 1, new QTableWidgetItem("8503"));
        kojitest::pressKeyOnCell(kasen, 0, 1, QPoint(1, 1), c, "86\t04\n", "8604", "");
        EXPECT_EQ(form->Routes().mRosenInfo.at(0).KasenCode.value(0),
                  kojitest::cellAfterKey(c.effect, "8503", "8604", ""));
    }

    QTableWidget* lr = grid("vfaLRCode");
    button("cmdAddLRCode")->click();
    QApplication::focusWidget()->clearFocus();
    spin(5);
    for (const obtest::XKey& key : {obtest::kXCtrl3, obtest::kXCtrl8, obtest::kXAlt5, obtest::kXCtrl1}) {
        SCOPED_TRACE(key.name);
        lr->item(0, 1) ? lr->item(0, 1)->setText("03") : lr->setItem(0, 1, new QTableWidgetItem("03"));
        lr->setFocus();
        ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == lr; }));
        lr->setCurrentCell(0, 1);
        obtest::pressX(lr, key);
        QLineEdit* editor = kojitest::focusedCellLine();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), "03");
        EXPECT_EQ(editor->selectedText(), "03");
        QTest::mouseClick(lr->viewport(), Qt::LeftButton, {}, lr->visualRect(lr->model()->index(1, 1)).center());
        ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == lr; }));
        EXPECT_EQ(lr->item(0, 1)->text(), "03");
        EXPECT_EQ(lr->item(0, 2)->text(), QString::fromUtf8("中州"));
        EXPECT_EQ(form->Routes().mRosenInfo.at(0).LRCode.value(0), "03");
    }

    QTableWidget* st = grid("vfaPlaceSokuten");
    st->setItem(1, 1, new QTableWidgetItem("0012+005"));
    for (const obtest::XKey& key : {obtest::kXCtrl3, obtest::kXCtrl8, obtest::kXCtrl1, obtest::kXAlt5}) {
        SCOPED_TRACE(key.name);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        st->setFocus();
        st->setCurrentCell(1, 1);
        obtest::pressX(st, key);
        frmInputSokuten* p = nullptr;
        ASSERT_TRUE(obtest::waitFor([&] {
            p = form->findChild<frmInputSokuten*>();
            return p && p->isVisible();
        }));
        EXPECT_EQ(p->Box1()->text(), "0012") << "the cell's number, not the key's text";
        EXPECT_EQ(p->Box2()->text(), "005");
        p->CancelButton()->click();
        ASSERT_TRUE(obtest::waitFor([&] { return !p->isVisible(); }));
    }
    saveAndClose();
    EXPECT_EQ(kojitest::scalar(folder + "/index.dt",
                               "SELECT count(*) FROM tKOJI_ROSENINFO_SOKUTEN WHERE PlacePSn = '0012' AND PlacePSm = '005'")
                  .toInt(),
              1);
}

} // namespace
