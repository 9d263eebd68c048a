// The design-services editors driven through their widgets: opened by Info
// from the component factory on a design.dt project, the OK run with its
// questions, save and histories, the read-only and portal modes, and every
// page of both editions shown whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "AddressCodeGrid.h"
#include "ChooserService.h"
#include "ComponentFactory.h"
#include "GuiTestInput.h"
#include "GyomuEditorFixture.h"
#include "GyomuPickerFixture.h"
#include "GyomuTestSupport.h"
#include "IMgmtInfo.h"
#include "KojiCodeFixture.h"
#include "InfoEditorTestSupport.h"
#include "KojiTestSupport.h"
#include "PromptService.h"
#include "RegistrationTestSupport.h"
#include "TextArrival.h"
#include "TextBoxWalk.h"
#include "WaitForState.h"
#include "frmGyomuInfo.h"
#include "koji/mdlOB1DB.h"
#include "master/MasterPaths.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using kojitest::noticeCount;
using kojitest::spin;
using kojitest::typeAndLeave;
using obtest::typeText;

// Runs step on the modal window the next Show or exec opens, polling until it
// is up, for five seconds at most. Each poll sets up the next one: nothing
// holds itself alive once the window came or the time ran out.
void onModal(std::function<void(QWidget*)> step, QWidget* notThis = nullptr, int tries = 0)
{
    QTimer::singleShot(10, [step = std::move(step), notThis, tries]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        const bool up = modal && modal != notThis && modal->isVisible();
        // Focus changes reach the fields only in the active window.
        if (up && modal->isActiveWindow()) {
            step(modal);
            return;
        }
        if (up)
            modal->activateWindow();
        if (tries < 500)
            onModal(std::move(step), notThis, tries + 1);
        else
            ADD_FAILURE() << "no modal window came up";
    });
}

// Clicks a button whose click opens a modal window, step driving that window.
void clickInto(QPushButton* button, std::function<void(QWidget*)> step)
{
    QWidget* current = QApplication::activeModalWidget();
    onModal(std::move(step), current);
    button->click();
    // Back in the window that opened it, once that is active again.
    if (current) {
        current->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(current));
    }
}

// A level-list picker: in each list the first item that holds the text given
// for it, then its select button.
void choose(QWidget* picker, const QStringList& items)
{
    for (int l = 0; l < items.size(); ++l) {
        auto* list = picker->findChild<QListWidget*>(QStringLiteral("lstData%1").arg(l + 1));
        ASSERT_NE(list, nullptr) << picker->objectName().toStdString();
        const auto found = list->findItems(items.at(l), Qt::MatchContains);
        ASSERT_FALSE(found.isEmpty()) << items.at(l).toStdString();
        list->setCurrentItem(found.first());
    }
    const QString out = qEnvironmentVariable("OB_RENDER_DIR");
    if (!out.isEmpty())
        picker->grab().save(QStringLiteral("%1/%2.png").arg(out, picker->objectName()));
    picker->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
}

template <class T> T* childOf(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

// The station pop-up, once its grid opened it.
QWidget* sokutenPopup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmInputSokuten") && w->isVisible())
            return w;
    return nullptr;
}

QStringList tecrisFileLines(const QMap<int, QString>& values)
{
    QStringList lines;
    for (int n = 1; n <= 54; ++n)
        lines << values.value(n);
    return lines;
}

// What a CORINS or TECRIS import did with the area row (row 5): the text it
// offered, whether the row could be and was ticked, and the address list's
// "code|name" rows that are not empty afterwards.
struct AreaRowTaken {
    QString shown;
    bool offered = false;
    QStringList rows;
};

struct GyomuWindow : gyomutest::GyomuEditorFixture {
    QString history(const QString& table)
    {
        return kojitest::scalar(DsgnInfoDatabasePath(),
                                QStringLiteral("SELECT group_concat(Name, ',') FROM (SELECT Name FROM %1 ORDER BY ViewNo)").arg(table))
            .toString();
    }
    void clickOkAndWait()
    {
        child<QPushButton>("cmdOK")->setFocus();
        child<QPushButton>("cmdOK")->click();
        spin(60);
    }
    // Reads file through the import button, ticking or clearing the area row.
    AreaRowTaken takeAreaRow(const char* button, const QString& file, GyomuEdition edition, bool tick)
    {
        prompts->shown.clear();
        chooser->Answer(file);
        open(edition);
        AreaRowTaken taken;
        clickInto(child<QPushButton>(button), [&](QWidget* dialog) {
            taken.shown = childOf<QLabel>(dialog, "lblDetails_5")->text();
            auto* area = childOf<QCheckBox>(dialog, "chkTitle_5");
            taken.offered = area->isEnabled() && area->isChecked();
            area->setChecked(tick);
            childOf<QPushButton>(dialog, "cmdOK")->click();
        });
        taken.rows = kojitest::filledRows(child<QTableWidget>("vfaGyomuAddress"));
        return taken;
    }
};

// A text dropped into a box the focus is not in, from another program, is
// converted as the same text typed there and left would be, and told.
TEST_F(GyomuWindow, ADroppedTextIsConvertedAsTypedText)
{
    open(GyomuEdition::Newer);
    prompts->shown.clear();
    auto* box = child<QLineEdit>("txtGyomuName");
    kojitest::showPageOf(tabs(), box);
    box->nextInFocusChain()->setFocus();
    spin(5);
    obtest::bringText(box, QStringLiteral("ｷﾞｮｳﾑ"), obtest::Arrival::Drop);
    clickOkAndWait();
    ASSERT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT GyomuName FROM tGYOMU").toString(), QStringLiteral("ギョウム"));
    EXPECT_EQ(kojitest::noticeCount(*prompts), 1);
}

// Every page of both editions shows whole: no visible control reaches past
// its page. With OB_RENDER_DIR set the pages are also written out as PNG.
TEST_F(GyomuWindow, EveryPageShowsWhole)
{
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        folder = gyomutest::makeDesignProject(dir.path(), edition == GyomuEdition::Newer ? 4 : 2);
        exec("INSERT INTO tGYOMU (id, GyomuNo, GyomuName, CompName, PlaceDW, PlaceDE, GyomuBegin, GyomuEnd, GyomuNaiyo) "
             "VALUES (1, '1234567890', '一般国道1号 橋梁詳細設計業務', '山田設計株式会社', '1400000', '1395959', "
             "'20240401', '20250331', 2)");
        exec("INSERT INTO tGYOMU_ROSEN (id, RosenCode, Rosen, RoadDivision, vno) VALUES (1, '11001', '利根川', '1', 1)");
        exec("INSERT INTO tGYOMU_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '千代田区', 1)");
        exec("INSERT INTO tGYOMU_KEYWORD (id, Keyword, vno) VALUES (1, '橋梁', 1)");
        ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
        reopen(edition);
        kojitest::expectPagesShowWhole(form.get(), tabs());
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// Both editions open through the component on a folder that holds only
// design.dt, with the code databases of the design-services edition open
// while they show and the jump of the caller's item number.
TEST_F(GyomuWindow, InfoOpensTheEditionItsDesignCodeChooses)
{
    struct Case {
        int indexD;
        const char* form;
        int cursor;
        const char* focused;
        int page;
    } cases[] = {
        {4, "frmGyomuInfo2", 39, "txtPlaceDWDo", 1},
        {5, "frmGyomuInfo2", 55, nullptr, 0},
        {2, "frmGyomuInfo", 19, "vfaGyomuRosen", 1},
        {0, "frmGyomuInfo", 10, nullptr, 0},
    };
    for (const Case& c : cases) {
        folder = gyomutest::makeDesignProject(dir.path(), c.indexD);
        auto info = CreateObjectAs<IMgmtInfo>(QStringLiteral("obmgmtinfo.Info"));
        ASSERT_TRUE(info);
        QMainWindow owner;
        owner.show();
        info->SetDataFile(folder + "/index.dt");
        QString seen, focus;
        int page = -1;
        onModal([&](QWidget* editor) {
            seen = editor->objectName();
            QTimer::singleShot(30, editor, [&, editor] {
                focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                page = childOf<QTabWidget>(editor, "tabGyomuInfo")->currentIndex();
                childOf<QPushButton>(editor, "cmdCancel")->click();
            });
        });
        info->Show(&owner, c.cursor);
        EXPECT_EQ(seen, QLatin1String(c.form)) << c.indexD;
        EXPECT_EQ(page, c.page) << c.indexD;
        if (c.focused) {
            EXPECT_EQ(focus, QLatin1String(c.focused)) << c.indexD;
        }
    }
}

// What a user does on the 2004 form, through the component: a name, an
// address and a field code and keyword by their pickers, "対象地域なし", a
// route with a picked code and a station range through the pop-up, a TECRIS
// file with its first row unticked; OK stores it all, the contractor joins
// the history, and the next Show shows it again.
TEST_F(GyomuWindow, UserPathOfThe2004Form)
{
    folder = gyomutest::makeDesignProject(dir.path(), 4);
    const QString tecrisFile = dir.path() + "/KEIYAKU.FD";
    kojitest::writeCp932(tecrisFile, tecrisFileLines({{8, "E-1"}, {10, "0410"}, {15, "D-77"},
                                                      {50, "概要の文"}}));
    chooser->Answer(tecrisFile);
    auto info = CreateObjectAs<IMgmtInfo>(QStringLiteral("obmgmtinfo.Info"));
    ASSERT_TRUE(info);
    QMainWindow owner;
    owner.show();
    info->SetDataFile(folder + "/index.dt");
    bool done = false;
    onModal([&](QWidget* editor) {
        auto* tabs = childOf<QTabWidget>(editor, "tabGyomuInfo");
        auto* name = childOf<QLineEdit>(editor, "txtGyomuName");
        name->setFocus();
        typeText(name, QStringLiteral("橋梁詳細設計業務"));
        clickInto(childOf<QPushButton>(editor, "cmdAddAddress"),
                  [](QWidget* picker) { choose(picker, {"東京都", "千代田区"}); });
        tabs->setCurrentIndex(1);
        childOf<QPushButton>(editor, "cmdResetKyokai")->click();
        tabs->setCurrentIndex(2);
        childOf<QPushButton>(editor, "cmdAddRosen")->click();
        clickInto(childOf<QPushButton>(editor, "cmdEditRosen"),
                  [](QWidget* picker) { choose(picker, {"河川", "一級水系", "利根川"}); });
        auto* stations = childOf<QTableWidget>(editor, "vfaPlaceSokuten");
        stations->setFocus();
        stations->setCurrentCell(1, 1);
        QTest::keyClick(stations, Qt::Key_1);
        spin(20);
        if (QWidget* popup = sokutenPopup()) {
            auto boxes = popup->findChildren<QLineEdit*>();
            ASSERT_GE(boxes.size(), 2);
            boxes[0]->setText("12");
            boxes[1]->setText("5");
            childOf<QPushButton>(popup, "cmdOK")->click();
        }
        tabs->setCurrentIndex(3);
        auto* comp = childOf<QComboBox>(editor, "cboCompName");
        comp->setFocus();
        typeText(comp, QStringLiteral("山田設計株式会社"));
        tabs->setCurrentIndex(4);
        clickInto(childOf<QPushButton>(editor, "cmdAddBunyaCode"),
                  [](QWidget* picker) { choose(picker, {"河川", "河川計画", "調査", "堤防"}); });
        clickInto(childOf<QPushButton>(editor, "cmdAddKeyword"), [](QWidget* picker) { choose(picker, {"河川", "護岸"}); });
        clickInto(childOf<QPushButton>(editor, "cmdReadFileT"), [](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmTecris"));
            if (const QString out = qEnvironmentVariable("OB_RENDER_DIR"); !out.isEmpty())
                dialog->grab().save(out + QStringLiteral("/frmTecris.png"));
            childOf<QCheckBox>(dialog, "chkTitle_0")->setChecked(false);
            childOf<QPushButton>(dialog, "cmdOK")->click();
        });
        childOf<QPushButton>(editor, "cmdOK")->setFocus();
        childOf<QPushButton>(editor, "cmdOK")->click();
        done = true;
    });
    info->Show(&owner, 0);
    ASSERT_TRUE(done);
    EXPECT_EQ(scalar("SELECT GyomuName || '|' || GyomuCode || '|' || GyomuGaiyo || '|' || CompName || '|' || PlaceDW "
                     "FROM tGYOMU").toString(),
              QStringLiteral("橋梁詳細設計業務|D-77|概要の文|山田設計株式会社|99999999"));
    EXPECT_EQ(scalar("SELECT GyomuNo FROM tGYOMU").toString(), QStringLiteral("0")); // row 0 unticked
    EXPECT_EQ(scalar("SELECT AddrCode || ':' || Addr FROM tGYOMU_ADDR").toString(), QStringLiteral("13101:東京都千代田区"));
    EXPECT_EQ(scalar("SELECT RosenCode || ':' || Rosen FROM tGYOMU_ROSEN").toString(), QStringLiteral("11001:河川一級水系利根川"));
    EXPECT_EQ(scalar("SELECT PlacePSn || '+' || PlacePSm FROM tGYOMU").toString(), QStringLiteral("0012+005"));
    EXPECT_EQ(scalar("SELECT BunyaCode FROM tGYOMU_BUNYACODE").toString(), QStringLiteral("0110011"));
    EXPECT_EQ(scalar("SELECT Keyword FROM tGYOMU_KEYWORD").toString(), QStringLiteral("護岸"));
    EXPECT_EQ(history("tCompName"), QStringLiteral("山田設計株式会社"));

    QString shownName, shownRoute;
    onModal([&](QWidget* editor) {
        shownName = childOf<QLineEdit>(editor, "txtGyomuName")->text();
        shownRoute = childOf<QLineEdit>(editor, "txtGyomuRosenCode")->text();
        childOf<QPushButton>(editor, "cmdCancel")->click();
    });
    info->Show(&owner, 0);
    EXPECT_EQ(shownName, QStringLiteral("橋梁詳細設計業務"));
    EXPECT_EQ(shownRoute, QStringLiteral("11001"));
}

// The older form likewise: an address, the route grid, a field code and a
// keyword by their pickers, a TECRIS file, the station boxes, a negative
// degree padded with its sign so the range question names it.
TEST_F(GyomuWindow, UserPathOfTheOlderForm)
{
    folder = gyomutest::makeDesignProject(dir.path(), 2);
    const QString tecrisFile = dir.path() + "/KEIYAKU.FD";
    kojitest::writeCp932(tecrisFile, tecrisFileLines({{15, "D-88"}, {50, "概要"}}) /* the older design code keeps its digits */);
    chooser->Answer(tecrisFile);
    auto info = CreateObjectAs<IMgmtInfo>(QStringLiteral("obmgmtinfo.Info"));
    ASSERT_TRUE(info);
    QMainWindow owner;
    owner.show();
    info->SetDataFile(folder + "/index.dt");
    prompts->Answer(vbOK); // save in spite of the range question
    bool done = false;
    onModal([&](QWidget* editor) {
        auto* tabs = childOf<QTabWidget>(editor, "tabGyomuInfo");
        auto* name = childOf<QLineEdit>(editor, "txtGyomuName");
        name->setFocus();
        typeText(name, QStringLiteral("測量業務"));
        clickInto(childOf<QPushButton>(editor, "cmdAddAddress"),
                  [](QWidget* picker) { choose(picker, {"東京都", "中央区"}); });
        clickInto(childOf<QPushButton>(editor, "cmdReadFileT"),
                  [](QWidget* dialog) { childOf<QPushButton>(dialog, "cmdOK")->click(); });
        tabs->setCurrentIndex(1);
        clickInto(childOf<QPushButton>(editor, "cmdAddRosen"),
                  [](QWidget* picker) { choose(picker, {"河川", "一級水系", "利根川"}); });
        tabs->setCurrentIndex(2);
        auto* psn = childOf<QLineEdit>(editor, "txtPlacePSn");
        psn->setFocus();
        typeText(psn, "12");
        auto* west = childOf<QLineEdit>(editor, "txtPlaceDWDo");
        west->setFocus();
        typeText(west, "-5");
        childOf<QLineEdit>(editor, "txtPlaceDWFun")->setFocus();
        spin(5);
        EXPECT_EQ(west->text(), QStringLiteral("-05"));
        EXPECT_EQ(psn->text(), QStringLiteral("0012"));
        tabs->setCurrentIndex(4);
        childOf<QTableWidget>(editor, "vfaBunyaCode")->setCurrentCell(0, 0);
        clickInto(childOf<QPushButton>(editor, "cmdBunyaCode"),
                  [](QWidget* picker) { choose(picker, {"河川", "河川計画", "調査", "護岸"}); });
        childOf<QTableWidget>(editor, "vfaKeyword")->setCurrentCell(0, 0);
        clickInto(childOf<QPushButton>(editor, "cmdKeyword"), [](QWidget* picker) { choose(picker, {"道路", "舗装"}); });
        childOf<QPushButton>(editor, "cmdOK")->setFocus();
        childOf<QPushButton>(editor, "cmdOK")->click();
        done = true;
    });
    info->Show(&owner, 0);
    ASSERT_TRUE(done);
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_TRUE(prompts->shown.back().text.contains(QStringLiteral("・西経(度)が 0 度を下回っています。")));
    EXPECT_EQ(scalar("SELECT GyomuName || '|' || PlacePSn || '|' || PlaceDW FROM tGYOMU").toString(),
              QStringLiteral("測量業務|0012|-050000"));
    EXPECT_EQ(scalar("SELECT RosenCode || ':' || Rosen FROM tGYOMU_ROSEN").toString(), QStringLiteral("11001:河川一級水系利根川"));
    EXPECT_EQ(scalar("SELECT BunyaCode FROM tGYOMU_BUNYACODE").toString(), QStringLiteral("0110012"));
    EXPECT_EQ(scalar("SELECT Keyword FROM tGYOMU_KEYWORD").toString(), QStringLiteral("舗装"));
    EXPECT_EQ(scalar("SELECT AddrCode || ':' || Addr FROM tGYOMU_ADDR").toString(), QStringLiteral("13102:東京都中央区"));
    EXPECT_EQ(scalar("SELECT GyomuCode || '|' || GyomuGaiyo FROM tGYOMU").toString(), QStringLiteral("88|概要"));

    QString shownName, shownRoute;
    onModal([&](QWidget* editor) {
        shownName = childOf<QLineEdit>(editor, "txtGyomuName")->text();
        shownRoute = childOf<QTableWidget>(editor, "vfaGyomuRosen")->item(0, 0)->text();
        childOf<QPushButton>(editor, "cmdCancel")->click();
    });
    info->Show(&owner, 0);
    EXPECT_EQ(shownName, QStringLiteral("測量業務"));
    EXPECT_EQ(shownRoute, QStringLiteral("11001"));
}

// OK: a notice held by the button shows once; Cancel in the range question
// keeps the form; a save refused by the database keeps form, input and
// histories; the next OK saves and extends the histories.
TEST_F(GyomuWindow, OkRunQuestionsFailedSaveAndHistories)
{
    open(GyomuEdition::Newer);
    auto* comp = child<QComboBox>("cboCompName");
    auto* west = child<QLineEdit>("txtPlaceDWDo");
    tabs()->setCurrentIndex(1);
    typeAndLeave(west, QStringLiteral("181"), child<QLineEdit>("txtPlaceDWFun"));
    // The field left last before OK converts: its notice waits for the click.
    tabs()->setCurrentIndex(3);
    typeAndLeave(comp, QStringLiteral("①設計"), child<QPushButton>("cmdOK"));
    EXPECT_EQ(comp->currentText(), QStringLiteral("(1)設計"));
    prompts->Answer(vbOK);     // the notice
    prompts->Answer(vbCancel); // the range question
    child<QPushButton>("cmdOK")->click();
    spin(150);
    EXPECT_EQ(noticeCount(*prompts), 1);
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_TRUE(prompts->shown.back().text.contains(QStringLiteral("・西経(度)が 180 度を超えています。")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Edit());
    EXPECT_EQ(scalar("SELECT count(*) FROM tGYOMU").toInt(), 0);

    exec("CREATE TRIGGER refuse BEFORE INSERT ON tGYOMU_ADDR BEGIN SELECT RAISE(ABORT, 'refused'); END");
    form->AddAddressRow("13101", QStringLiteral("千代田区"));
    prompts->shown.clear();
    prompts->Answer(vbOK);
    clickOkAndWait();
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("業務情報の保存に失敗しました。"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Edit());
    EXPECT_EQ(comp->currentText(), QStringLiteral("(1)設計"));
    EXPECT_EQ(scalar("SELECT count(*) FROM tGYOMU").toInt(), 0);
    EXPECT_EQ(history("tCompName"), QString());

    exec("DROP TRIGGER refuse");
    prompts->Answer(vbOK);
    clickOkAndWait();
    EXPECT_TRUE(form->Edit());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(scalar("SELECT CompName || '|' || PlaceDW FROM tGYOMU").toString(), QStringLiteral("(1)設計|1810000"));
    EXPECT_EQ(history("tCompName"), QStringLiteral("(1)設計"));
    // Reopened read-only once the appends are done.
    EXPECT_TRUE(mdlOB1DB::CodeDbReadOnly(mdlOB1DB::CodeDb::DsgnInfo));
}

TEST_F(GyomuWindow, CancelAndTheCloseBoxWriteNothing)
{
    open(GyomuEdition::Older);
    typeAndLeave(child<QLineEdit>("txtGyomuName"), QStringLiteral("名称"), child<QLineEdit>("txtGyomuCode"));
    child<QPushButton>("cmdCancel")->click();
    EXPECT_FALSE(form->isVisible());
    reopen(GyomuEdition::Older);
    typeAndLeave(child<QLineEdit>("txtGyomuName"), QStringLiteral("名称"), child<QLineEdit>("txtGyomuCode"));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Edit());
    EXPECT_EQ(scalar("SELECT count(*) FROM tGYOMU").toInt(), 0);
}

// Esc drops typed values only after the question the construction editor
// asks; with nothing changed it closes at once. Both form editions.
TEST_F(GyomuWindow, EscAsksBeforeDroppingChanges)
{
    kojitest::expectEscAsksBeforeDroppingChanges<GyomuWindow, GyomuEdition>(
        *this, QStringLiteral("業務情報"), "txtGyomuName",
        {
            {GyomuEdition::Newer, nullptr, 0, true},
            {GyomuEdition::Older, nullptr, 0, true},
            {GyomuEdition::Newer, "txtGyomuName", vbNo, false},
            {GyomuEdition::Older, "txtGyomuName", vbNo, false},
            {GyomuEdition::Older, "txtReserve", vbYes, true},
            {GyomuEdition::Newer, "txtOrderName", vbYes, true},
        },
        [this] { return scalar("SELECT count(*) FROM tGYOMU").toString(); }, QStringLiteral("0"));
}

// Read-only disables every input and OK; writing False again only recolours.
// Portal mode leaves the person in charge, the e-mail address and OK, and
// OK then saves what was loaded with those two changed.
TEST_F(GyomuWindow, ReadOnlyAndPortalModes)
{
    folder = gyomutest::makeDesignProject(dir.path(), 4);
    exec("INSERT INTO tGYOMU (id, GyomuName, OrderChargeName, GyomuBegin, GyomuEnd) "
         "VALUES (1, '長い業務名称', '佐藤', '20240401', '20250331')");
    ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
    reopen(GyomuEdition::Newer);
    form->SetReadOnly(true);
    for (const char* name : {"txtGyomuName", "cboTecrisVer", "vfaGyomuAddress", "cmdAddAddress", "dtpGyomuBegin",
                             "txtPlaceDWDo", "cmdResetKyokai", "cmdAddRosen", "txtOrderChargeName", "cmdOK",
                             "cmdReadFileT", "cmdReadFileC", "txtReserve"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(child<QPushButton>("cmdCancel")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("txtGyomuName")->toolTip(), QStringLiteral("長い業務名称"));
    EXPECT_EQ(child<QDateEdit>("dtpGyomuBegin")->toolTip(), QStringLiteral("2024/04/01"));
    const QColor locked = child<QLineEdit>("txtGyomuName")->palette().color(QPalette::Base);
    form->SetReadOnly(false);
    EXPECT_FALSE(child<QLineEdit>("txtGyomuName")->isEnabled());
    EXPECT_NE(child<QLineEdit>("txtGyomuName")->palette().color(QPalette::Base), locked);

    reopen(GyomuEdition::Newer);
    form->SetIsPortal(true);
    EXPECT_TRUE(form->IsPortal());
    EXPECT_FALSE(form->ReadOnly());
    for (const char* name : {"txtOrderChargeName", "txtOrderChargeEmail", "cmdOK"})
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
    for (const char* name : {"txtGyomuName", "txtOrderName", "cmdOrder", "cboCompName"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    tabs()->setCurrentIndex(3);
    typeAndLeave(child<QLineEdit>("txtOrderChargeName"), QStringLiteral("鈴木"), child<QLineEdit>("txtOrderChargeEmail"));
    clickOkAndWait();
    EXPECT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT GyomuName || '|' || OrderChargeName || '|' || GyomuBegin FROM tGYOMU").toString(),
              QStringLiteral("長い業務名称|鈴木|20240401"));
}

// A load that stopped half way opens read-only, so OK cannot write a
// half-filled form over the child tables.
TEST_F(GyomuWindow, HalfLoadOpensReadOnly)
{
    folder = gyomutest::makeDesignProject(dir.path(), 4);
    exec("INSERT INTO tGYOMU (id, GyomuName) VALUES (1, '名称')");
    exec("INSERT INTO tGYOMU_KEYWORD (id, Keyword, vno) VALUES (1, '橋梁', 1)");
    exec("DROP TABLE tGYOMU_BUNYACODE");
    ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
    reopen(GyomuEdition::Newer);
    EXPECT_TRUE(form->ReadOnly());
    EXPECT_FALSE(child<QPushButton>("cmdOK")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("txtGyomuName")->text(), QStringLiteral("名称"));
    EXPECT_EQ(scalar("SELECT count(*) FROM tGYOMU_KEYWORD").toInt(), 1);
}

// Field rules on leaving: an empty business number and contractor code
// become "0"; reserve lines after an empty line are kept; the older design
// code refuses letters; main contents by position.
TEST_F(GyomuWindow, FieldsOnLeaving)
{
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        open(edition);
        auto* no = child<QLineEdit>("txtGyomuNo");
        typeAndLeave(no, QString(), child<QLineEdit>("txtGyomuCode"));
        no->clear();
        no->setFocus();
        spin(5);
        child<QLineEdit>("txtGyomuCode")->setFocus();
        spin(5);
        EXPECT_EQ(no->text(), QStringLiteral("0"));
        // The older name takes 90 bytes from the keyboard, the newer 254.
        auto* name = child<QLineEdit>("txtGyomuName");
        typeAndLeave(name, QString(50, QChar(0x3042)), no);
        EXPECT_EQ(name->text().size(), edition == GyomuEdition::Newer ? 50 : 45);
        if (auto* version = child<QComboBox>("cboTecrisVer")) {
            typeAndLeave(version, QStringLiteral("4.0"), no);
            EXPECT_EQ(version->currentText(), QStringLiteral("40"));
        }
        typeAndLeave(child<QLineEdit>("txtGyomuCode"), QStringLiteral("A1b2"), no);
        EXPECT_EQ(child<QLineEdit>("txtGyomuCode")->text(),
                  edition == GyomuEdition::Newer ? QStringLiteral("A1B2") : QStringLiteral("12"));
        tabs()->setCurrentIndex(3);
        auto* code = child<QComboBox>("cboCompCode");
        code->setFocus();
        spin(5);
        code->setEditText(QString());
        child<QComboBox>("cboCompName")->setFocus();
        spin(5);
        EXPECT_EQ(code->currentText(), QStringLiteral("0"));
        tabs()->setCurrentIndex(5);
        auto* reserve = child<QPlainTextEdit>("txtReserve");
        reserve->setFocus();
        spin(5);
        reserve->setPlainText(QStringLiteral("A\n\nB"));
        child<QPushButton>("cmdOK")->setFocus();
        spin(5);
        EXPECT_EQ(reserve->toPlainText(), QStringLiteral("A\nB\n"));
        tabs()->setCurrentIndex(4);
        child<QComboBox>("cboGyomuNaiyo")->setCurrentIndex(1);
        clickOkAndWait();
        EXPECT_TRUE(form->Edit());
        EXPECT_EQ(scalar("SELECT GyomuNo || '|' || CompCode || '|' || GyomuNaiyo FROM tGYOMU").toString(),
                  QStringLiteral("0|0|2"));
        EXPECT_EQ(scalar("SELECT group_concat(Reserve, ',') FROM tGYOMU_RESERVE").toString(), QStringLiteral("A,B"));
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// The 2004 form's name boxes take what their byte rules allow; a longer
// stored value shows whole and is kept when left untouched, and a TECRIS
// file's names are taken whole.
TEST_F(GyomuWindow, NamesShowWholeStoredAndImported)
{
    const QString name(100, QChar(0x6A4B));  // 橋 × 100: 200 bytes
    const QString office(70, QChar(0x5C40)); // 局 × 70
    folder = gyomutest::makeDesignProject(dir.path(), 4);
    exec(QStringLiteral("INSERT INTO tGYOMU (GyomuNo, GyomuName, OrderName, CompCode) VALUES ('1', '%1', '%2', '0')")
             .arg(name, office));
    ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
    mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::DsgnInfo, true);
    reopen(GyomuEdition::Newer);
    auto* nameBox = child<QLineEdit>("txtGyomuName");
    auto* officeBox = child<QLineEdit>("txtOrderName");
    EXPECT_EQ(nameBox->maxLength(), 254);
    EXPECT_EQ(officeBox->maxLength(), 254);
    EXPECT_EQ(nameBox->text(), name);
    EXPECT_EQ(officeBox->text(), office);
    nameBox->setFocus();
    spin(5);
    child<QLineEdit>("txtGyomuCode")->setFocus();
    spin(5);
    clickOkAndWait();
    ASSERT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT GyomuName FROM tGYOMU").toString(), name);
    EXPECT_EQ(scalar("SELECT OrderName FROM tGYOMU").toString(), office);
    EXPECT_EQ(noticeCount(*prompts), 0);

    // From a TECRIS file into the emptied boxes.
    const QString imported(120, QChar(0x8A2D)); // 設 × 120: 240 bytes
    const QString importedOffice(80, QChar(0x6240));
    const QString tecrisFile = dir.path() + "/KEIYAKU.FD";
    kojitest::writeCp932(tecrisFile, tecrisFileLines({{10, "0410"}, {14, imported}, {18, importedOffice}}));
    chooser->Answer(tecrisFile);
    reopen(GyomuEdition::Newer);
    nameBox = child<QLineEdit>("txtGyomuName");
    officeBox = child<QLineEdit>("txtOrderName");
    nameBox->clear();
    officeBox->clear();
    clickInto(child<QPushButton>("cmdReadFileT"), [](QWidget* dialog) { childOf<QPushButton>(dialog, "cmdOK")->click(); });
    EXPECT_EQ(nameBox->text(), imported);
    EXPECT_EQ(officeBox->text(), importedOffice);
    clickOkAndWait();
    ASSERT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT GyomuName FROM tGYOMU").toString(), imported);
    EXPECT_EQ(scalar("SELECT OrderName FROM tGYOMU").toString(), importedOffice);
}

// A registration file's values are taken as leaving their fields takes them:
// what that changed, a cut at the byte maximum among it, is told in one
// notice, a line per change in row order named by the row, as when typing.
TEST_F(GyomuWindow, ImportedCutValueIsTold)
{
    const QString longName(50, QChar(0x3042));  // あ × 50: 100 bytes
    const QString longGaiyo(301, QChar(0x6982)); // 概 × 301: 602 bytes
    struct Case {
        GyomuEdition edition;
        QString name, code, details;
    };
    // The older name takes 90 bytes and its design code digits only.
    const Case cases[] = {
        {GyomuEdition::Older, QString(45, QChar(0x3042)), QStringLiteral("12"),
         QStringLiteral("設計書コード: 使用できない文字を削除しました: A、b\n"
                        "業務名称: 最大の長さ (90 バイト) を超えた部分を削除しました。\n"
                        "業務概要: 最大の長さ (600 バイト) を超えた部分を削除しました。\n")},
        {GyomuEdition::Newer, longName, QStringLiteral("A1B2"),
         QStringLiteral("設計書コード: 英小文字を大文字に変換しました: b→B\n"
                        "業務概要: 最大の長さ (600 バイト) を超えた部分を削除しました。\n")},
    };
    const QString tecrisFile = dir.path() + "/KANRYO.FD";
    kojitest::writeCp932(tecrisFile, tecrisFileLines({{14, longName}, {15, "A1b2"}, {50, longGaiyo}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition == GyomuEdition::Newer ? "newer" : "older");
        prompts->shown.clear();
        chooser->Answer(tecrisFile);
        open(c.edition);
        clickInto(child<QPushButton>("cmdReadFileT"), [](QWidget* dialog) { childOf<QPushButton>(dialog, "cmdOK")->click(); });
        EXPECT_EQ(child<QLineEdit>("txtGyomuName")->text(), c.name);
        EXPECT_EQ(child<QLineEdit>("txtGyomuCode")->text(), c.code);
        EXPECT_EQ(child<QPlainTextEdit>("txtGyomuGaiyo")->toPlainText(), QString(300, QChar(0x6982)));
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].title, QStringLiteral("文字の自動変換"));
        EXPECT_EQ(prompts->shown[0].text,
                  QStringLiteral("要領・基準(案)に沿わない文字が入力されたため自動変換されました。\n\n詳細:\n") + c.details);
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// A TECRIS file written before 浜松市 reorganised its wards gives a former
// ward's code with no name: the area row offers the code so that it can be
// ticked, the code reaches the address list with an empty name, and the user
// is told to pick the present region. A current code is named as before and
// nothing is told; the row left unticked takes and tells nothing.
TEST_F(GyomuWindow, FormerWardCodeIsTakenAndTold)
{
    struct Case {
        GyomuEdition edition;
        const char* code;
        bool tick;
        const char* shown;
        QStringList rows; // the address list's "code|name" rows that are not empty
        bool told;
    };
    const Case cases[] = {
        {GyomuEdition::Newer, "22131", true, "22131", {"22131|"}, true},
        {GyomuEdition::Older, "22137", true, "22137", {"22137|"}, true},
        {GyomuEdition::Newer, "22138", true, "静岡県浜松市中央区", {"22138|静岡県浜松市中央区"}, false},
        {GyomuEdition::Older, "22138", true, "静岡県浜松市中央区", {"22138|静岡県浜松市中央区"}, false},
        {GyomuEdition::Newer, "22131", false, "22131", {}, false},
    };
    const QString address = install.app.path() + "/Address.dat";
    QFile::remove(address);
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", address));
    const QString tecrisFile = dir.path() + "/KANRYO.FD";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.edition == GyomuEdition::Newer ? " newer" : " older") +
                     (c.tick ? "" : " unticked"));
        kojitest::writeCp932(tecrisFile, tecrisFileLines({{14, QStringLiteral("測量業務")}, {32, c.code}}));
        const AreaRowTaken taken = takeAreaRow("cmdReadFileT", tecrisFile, c.edition, c.tick);
        EXPECT_EQ(taken.shown, QString::fromUtf8(c.shown));
        EXPECT_TRUE(taken.offered);
        EXPECT_EQ(taken.rows, c.rows);
        if (c.told) {
            ASSERT_EQ(prompts->shown.size(), 1u);
            EXPECT_EQ(prompts->shown[0].title, QStringLiteral("TECRIS データ読み込み"));
            EXPECT_EQ(prompts->shown[0].icon(), int(vbInformation));
            EXPECT_EQ(prompts->shown[0].text,
                      QStringLiteral("地域コード '%1' は現在のコード一覧にないため、地域名を読み込めませんでした。\r\n"
                                     "コードはそのまま読み込みました。区や市町村の再編で変わったコードです。"
                                     "現在の地域を選び直してください。")
                          .arg(QString::fromUtf8(c.code)));
        } else {
            EXPECT_TRUE(prompts->shown.empty());
        }
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// A CORINS file whose start place has a code and no name: the area row offers
// the code so that it can be ticked, the code reaches the address list with an
// empty name, and the user is told to pick the address. A named place is
// taken as before and nothing is told; the row left unticked takes and tells
// nothing.
TEST_F(GyomuWindow, CorinsPlaceCodeWithoutNameIsTakenAndTold)
{
    struct Case {
        GyomuEdition edition;
        const char* code;
        const char* name;
        bool tick;
        const char* shown;
        QStringList rows; // the address list's "code|name" rows that are not empty
        bool told;
    };
    const Case cases[] = {
        {GyomuEdition::Newer, "22131", "", true, "22131", {"22131|"}, true},
        {GyomuEdition::Older, "22137", "", true, "22137", {"22137|"}, true},
        {GyomuEdition::Newer, "13101", "千代田区", true, "千代田区", {"13101|千代田区"}, false},
        {GyomuEdition::Newer, "22131", "", false, "22131", {}, false},
    };
    const QString corinsFile = dir.path() + "/G.CFD";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.edition == GyomuEdition::Newer ? " newer" : " older") +
                     (c.tick ? "" : " unticked"));
        kojitest::writeCp932(corinsFile, {"CORINS,GYOMU,6.0", "",
                                          kojitest::corinsLine({{3, "河川業務"}, {31, c.code}, {32, c.name}})});
        const AreaRowTaken taken = takeAreaRow("cmdReadFileC", corinsFile, c.edition, c.tick);
        EXPECT_EQ(taken.shown, QString::fromUtf8(c.shown));
        EXPECT_TRUE(taken.offered);
        EXPECT_EQ(taken.rows, c.rows);
        if (c.told) {
            ASSERT_EQ(prompts->shown.size(), 1u);
            EXPECT_EQ(prompts->shown[0].title, QStringLiteral("CORINS データ読み込み"));
            EXPECT_EQ(prompts->shown[0].icon(), int(vbInformation));
            EXPECT_EQ(prompts->shown[0].text,
                      QStringLiteral("住所コード '%1' の住所が CORINS ファイルにないため、住所を読み込めませんでした。\r\n"
                                     "コードはそのまま読み込みました。住所を選び直してください。")
                          .arg(QString::fromUtf8(c.code)));
        } else {
            EXPECT_TRUE(prompts->shown.empty());
        }
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// An area code is taken without the blanks around it (full-width ones too)
// before any rule: the address list shows and saves the whole code, and what
// is told names the code as taken. A code that is not five digits is told as
// such and saved as told, neither cut nor closed up. Of an
// unlisted TECRIS region only a code the address list took out is said to
// have changed.
TEST_F(GyomuWindow, AreaCodeIsTakenWithoutBlanksAndTold)
{
    const QString nameless = QStringLiteral("CORINS データ読み込み|住所コード '%1' の住所が CORINS ファイルにないため、"
                                            "住所を読み込めませんでした。\r\nコードはそのまま読み込みました。住所を選び直してください。");
    const QString odd = QStringLiteral("%1 データ読み込み|住所コード '%2' は 5 桁の数字ではありません。\r\n"
                                       "読み込んだ住所コードを確かめて、住所を選び直してください。");
    const QString changed = QStringLiteral("TECRIS データ読み込み|地域コード '%1' は現在のコード一覧にないため、"
                                           "地域名を読み込めませんでした。\r\nコードはそのまま読み込みました。"
                                           "区や市町村の再編で変わったコードです。現在の地域を選び直してください。");
    const QString unknown = QStringLiteral("TECRIS データ読み込み|地域コード '%1' はコード一覧にない不明なコードのため、"
                                           "地域名を読み込めませんでした。\r\nコードはそのまま読み込みました。地域を選び直してください。");
    // What the conversion of a code in full-width digits tells.
    const QString widened = QStringLiteral("文字の自動変換|要領・基準(案)に沿わない文字が入力されたため自動変換されました。\n\n詳細:\n"
                                           "住所コード: 全角の英数字・記号を半角に変換しました: %1\n");
    struct Case {
        GyomuEdition edition;
        bool corins;
        QString code, name; // CORINS fields 31 and 32, TECRIS lines 32 and 33
        QString shown;      // row 5 of the dialog
        QString rows;       // the address list's and the saved "code|name" rows
        QStringList told;   // "title|text" of every box
        bool convertOff = false; // Options/AutoConvert 0
    };
    const Case cases[] = {
        {GyomuEdition::Newer, true, " 22131 ", "", "22131", "22131|", {nameless.arg("22131")}},
        {GyomuEdition::Older, true, " 22138", "静岡県浜松市中央区", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}},
        {GyomuEdition::Newer, true, "　22138　", " 静岡県浜松市中央区　", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}},
        {GyomuEdition::Newer, true, "22131", "浜松市中区", "浜松市中区", "22131|浜松市中区", {}},
        {GyomuEdition::Older, true, " 2213", "静岡県", "静岡県", "2213|静岡県", {odd.arg("CORINS", "2213")}},
        // A code that is not five digits is saved as the box names it: a
        // blank inside it stays, and it is never cut into a real code.
        {GyomuEdition::Newer, true, "221311", "静岡県", "静岡県", "221311|静岡県", {odd.arg("CORINS", "221311")}},
        {GyomuEdition::Older, true, " 2 2131", "静岡県", "静岡県", "2 2131|静岡県", {odd.arg("CORINS", "2 2131")}},
        {GyomuEdition::Newer, false, " 2 2131", "", "2 2131", "2 2131|", {odd.arg("TECRIS", "2 2131")}},
        {GyomuEdition::Older, false, "221310", "", "221310", "221310|", {odd.arg("TECRIS", "221310")}},
        {GyomuEdition::Newer, true, "99999", "", "99999", "99999|", {nameless.arg("99999")}},
        {GyomuEdition::Newer, false, " 22131 ", "", "22131", "22131|", {changed.arg("22131")}},
        {GyomuEdition::Older, false, "　22131　", "", "22131", "22131|", {changed.arg("22131")}},
        {GyomuEdition::Newer, false, "99999", "", "99999", "99999|", {unknown.arg("99999")}},
        {GyomuEdition::Newer, false, "2213", "", "2213", "2213|", {odd.arg("TECRIS", "2213")}},
        {GyomuEdition::Older, false, "　22138", "", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}},
        {GyomuEdition::Newer, false, "22131", "　浜松市中区", "浜松市中区", "22131|浜松市中区", {}},
        // A name line of blanks only names nothing: the code is looked up as
        // for an empty line, never dropped with the blanks.
        {GyomuEdition::Newer, false, "22138", "　", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}},
        {GyomuEdition::Older, false, "22131", "　　", "22131", "22131|", {changed.arg("22131")}},
        // Full-width digits are made half-width before the five-digit test:
        // a five-digit code is converted and told so, any other is taken
        // half-width as the box names it.
        {GyomuEdition::Newer, true, "２２１３８", "静岡県浜松市中央区", "静岡県浜松市中央区", "22138|静岡県浜松市中央区",
         {widened.arg("２→2、１→1、３→3、８→8")}},
        {GyomuEdition::Older, true, "２２１３８", "", "２２１３８", "22138|",
         {widened.arg("２→2、１→1、３→3、８→8"), nameless.arg("22138")}},
        {GyomuEdition::Newer, true, "２　２１３１", "静岡県", "静岡県", "2 2131|静岡県", {odd.arg("CORINS", "2 2131")}},
        {GyomuEdition::Older, false, "２２１３８", "", "静岡県浜松市中央区", "22138|静岡県浜松市中央区",
         {widened.arg("２→2、１→1、３→3、８→8")}},
        {GyomuEdition::Newer, false, "２２１３７", "", "２２１３７", "22137|",
         {widened.arg("２→2、１→1、３→3、７→7"), changed.arg("22137")}},
        {GyomuEdition::Older, false, "２２１３", "", "２２１３", "2213|", {odd.arg("TECRIS", "2213")}},
        // With the conversion off nothing is made half-width or cut: the
        // code is taken whole, as the file gives it, and told as not five
        // digits; a code already five digits stays as it is.
        {GyomuEdition::Newer, true, "２２１３８", "静岡県浜松市中央区", "静岡県浜松市中央区", "２２１３８|静岡県浜松市中央区",
         {odd.arg("CORINS", "２２１３８")}, true},
        {GyomuEdition::Older, true, "　２２１３８", "", "２２１３８", "２２１３８|", {odd.arg("CORINS", "２２１３８")}, true},
        {GyomuEdition::Newer, false, "２２１３８", "", "静岡県浜松市中央区", "２２１３８|静岡県浜松市中央区",
         {odd.arg("TECRIS", "２２１３８")}, true},
        {GyomuEdition::Older, false, "２２１３", "", "２２１３", "２２１３|", {odd.arg("TECRIS", "２２１３")}, true},
        {GyomuEdition::Older, true, "22138", "静岡県浜松市中央区", "静岡県浜松市中央区", "22138|静岡県浜松市中央区", {}, true},
    };
    const QString address = install.app.path() + "/Address.dat";
    QFile::remove(address);
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", address));
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2' '%3' %4")
                         .arg(c.corins ? "CORINS" : "TECRIS", c.code, c.name,
                              c.edition == GyomuEdition::Newer ? "newer" : "older")
                         .toStdString());
        QString path;
        if (c.corins) {
            path = dir.path() + "/G.CFD";
            kojitest::writeCp932(path, {"CORINS,GYOMU,6.0", "",
                                        kojitest::corinsLine({{3, "河川業務"}, {31, c.code}, {32, c.name}})});
        } else {
            path = dir.path() + "/KANRYO.FD";
            kojitest::writeCp932(path, tecrisFileLines({{14, QStringLiteral("測量業務")}, {32, c.code}, {33, c.name}}));
        }
        WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                     c.convertOff ? QStringLiteral("0") : QStringLiteral("1"));
        const AreaRowTaken taken = takeAreaRow(c.corins ? "cmdReadFileC" : "cmdReadFileT", path, c.edition, true);
        EXPECT_EQ(taken.shown, c.shown);
        EXPECT_TRUE(taken.offered);
        EXPECT_EQ(taken.rows, QStringList{c.rows});
        QStringList told;
        for (const Prompt& p : prompts->shown)
            told << p.title + "|" + p.text;
        EXPECT_EQ(told, c.told) << told.join(QLatin1Char('\n')).toStdString();
        clickOkAndWait();
        ASSERT_TRUE(form->Edit());
        EXPECT_EQ(scalar("SELECT group_concat(AddrCode || '|' || Addr, ',') FROM "
                         "(SELECT AddrCode, Addr FROM tGYOMU_ADDR ORDER BY vno)")
                      .toString(),
                  c.rows);
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// As in the construction editors: a chosen file that holds no registration
// of the button's kind is told in one warning that names it, in both
// editions, and nothing changes; a file cut where what stands is still whole
// enough is offered as read.
TEST_F(GyomuWindow, AFileOfAnotherKindIsToldByName)
{
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        for (const kojitest::ChosenFile& c : kojitest::chosenFiles()) {
            SCOPED_TRACE(std::string(c.corins ? "CORINS " : "TECRIS ") + c.what +
                         (edition == GyomuEdition::Newer ? ", newer" : ", older"));
            const QString path = dir.path() + "/" + c.name;
            kojitest::writeBytes(path, c.bytes);
            prompts->shown.clear();
            chooser->Answer(path);
            open(edition);
            child<QLineEdit>("txtGyomuName")->setText("元の名称");
            // A confirmation that comes up is noted and cancelled, any other
            // window that comes up modal is noted and closed, and past the
            // bound every dialog still up is closed: the click always
            // returns. The watch ends with the click.
            bool offered = false;
            QStringList others;
            bool pastBound = false;
            QElapsedTimer clock;
            clock.start();
            QWidget* const editor = QApplication::activeModalWidget();
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != editor) {
                    if (dialog->objectName() == "frmTecris") {
                        offered = true;
                        childOf<QPushButton>(dialog, "cmdCancel")->click();
                    } else {
                        others << dialog->objectName();
                        dialog->close();
                    }
                } else if (clock.elapsed() > obtest::kStateBoundMs) {
                    pastBound = true;
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* d = qobject_cast<QDialog*>(w); d && d != editor && d->isVisible())
                            d->reject();
                }
            });
            watch.start(10);
            child<QPushButton>(c.corins ? "cmdReadFileC" : "cmdReadFileT")->click();
            watch.stop();
            EXPECT_FALSE(pastBound);
            EXPECT_EQ(others, QStringList());
            EXPECT_EQ(offered, c.told == kojitest::ChosenFileTold::Offered);
            kojitest::expectChosenFileTold(*prompts, c, path);
            EXPECT_EQ(child<QLineEdit>("txtGyomuName")->text(), "元の名称");
            EXPECT_EQ(kojitest::filledRows(child<QTableWidget>("vfaGyomuAddress")), QStringList());
            form.reset();
            mdlOB1DB::CloseProjectDatabase();
        }
    }
}

// As in the construction editor: every address row holds its own code, the
// grid shows a run's code once where the rows are grouped, as the export
// groups them (also across an empty row), and a name without a code with a
// mark. The actions on the rows around a run, in both editions, never put a
// name under another code: the grid, the saved rows and the grid opened
// again agree.
TEST_F(GyomuWindow, AddressActionsAroundARunKeepEachNameUnderItsOwnCode)
{
    const QString address = install.app.path() + "/Address.dat";
    QFile::remove(address);
    ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/Address.dat", address));
    QTableWidget* addr = nullptr;
    auto pick = [&](const char* municipality) {
        clickInto(child<QPushButton>("cmdAddAddress"),
                  [&](QWidget* picker) { choose(picker, {"13: 東京都", QString::fromUtf8(municipality)}); });
    };
    auto del = [&](int row, int col) { kojitest::deleteCell(addr, row, col); };
    auto empty = [&](int row) { kojitest::emptyRow(addr, row); };
    auto type = [&](int row, int col, const QString& text) { kojitest::typeIntoCell(addr, row, col, text); };
    auto text = [&](int r, int c) {
        const QTableWidgetItem* item = addr->item(r, c);
        return item ? item->text() : QString();
    };
    // The groups a user reads off the grid: a shown code starts one, the
    // mark one without a code, a blank code cell adds its name to the one
    // above.
    auto readGroups = [&] {
        QList<QPair<QString, QStringList>> groups;
        for (int r = 0; r < addr->rowCount(); ++r) {
            const QString code = ShownAddressCodeOf(addr, r).trimmed();
            const QString name = text(r, 1).trimmed();
            if (code.isEmpty() && (name.isEmpty() || groups.isEmpty()))
                continue;
            if (code.isEmpty())
                groups.last().second << name;
            else
                groups.append({code == QStringLiteral("未登録") ? QString() : code, {name}});
        }
        QStringList out;
        for (const auto& [code, names] : groups)
            out << code + ":" + names.join(',');
        return out;
    };
    struct Case {
        const char* what;
        const char* savedBefore; // rows in the shape the earlier build saved, or nothing
        std::function<void()> act;
        QStringList shown;
        QString saved;
        QStringList groups; // "code:name,name", as the construction export groups such rows
    };
    const Case cases[] = {
        {"picks of one code show it once", nullptr,
         [&] { pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区"); },
         {"13101|東京都千代田区", "13102|東京都中央区", "|東京都中央区"},
         "13101|東京都千代田区,13102|東京都中央区,13102|東京都中央区",
         {"13101:東京都千代田区", "13102:東京都中央区,東京都中央区"}},
        {"the run's head removed with 削除", nullptr,
         [&] {
             pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区");
             type(2, 1, "東京都中央区銀座");
             addr->setCurrentCell(1, 0);
             child<QPushButton>("cmdDelAddress")->click();
         },
         {"13101|東京都千代田区", "13102|東京都中央区銀座"}, "13101|東京都千代田区,13102|東京都中央区銀座",
         {"13101:東京都千代田区", "13102:東京都中央区銀座"}},
        {"Delete on the run head's code", nullptr,
         [&] { pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区"); del(1, 0); },
         {"13101|東京都千代田区", "未登録|東京都中央区", "13102|東京都中央区"},
         "13101|東京都千代田区,|東京都中央区,13102|東京都中央区",
         {"13101:東京都千代田区", ":東京都中央区", "13102:東京都中央区"}},
        {"Delete on a further row's code", nullptr,
         [&] { pick("101: 千代田区"); pick("101: 千代田区"); del(1, 0); },
         {"13101|東京都千代田区", "未登録|東京都千代田区"}, "13101|東京都千代田区,|東京都千代田区",
         {"13101:東京都千代田区", ":東京都千代田区"}},
        {"an address into a run's row whose name was emptied", nullptr,
         [&] {
             pick("101: 千代田区"); pick("101: 千代田区"); pick("101: 千代田区");
             del(1, 1);
             pick("102: 中央区");
         },
         {"13101|東京都千代田区", "13102|東京都中央区", "13101|東京都千代田区"},
         "13101|東京都千代田区,13102|東京都中央区,13101|東京都千代田区",
         {"13101:東京都千代田区", "13102:東京都中央区", "13101:東京都千代田区"}},
        {"a name typed under a coded row", nullptr,
         [&] { pick("101: 千代田区"); type(1, 1, "東京都千代田区丸の内"); },
         {"13101|東京都千代田区", "未登録|東京都千代田区丸の内"}, "13101|東京都千代田区,|東京都千代田区丸の内",
         {"13101:東京都千代田区", ":東京都千代田区丸の内"}},
        // The CORINS and TECRIS imports add an area given without a code so.
        {"a place without a code under a coded row", nullptr,
         [&] { pick("101: 千代田区"); form->AddAddressRow({}, "静岡県浜松市中央区"); },
         {"13101|東京都千代田区", "未登録|静岡県浜松市中央区"}, "13101|東京都千代田区,|静岡県浜松市中央区",
         {"13101:東京都千代田区", ":静岡県浜松市中央区"}},
        {"the run's head edited with 編集", nullptr,
         [&] {
             pick("101: 千代田区"); pick("102: 中央区"); pick("102: 中央区");
             addr->setCurrentCell(1, 0);
             clickInto(child<QPushButton>("cmdEditAddress"),
                       [&](QWidget* picker) { choose(picker, {"13: 東京都", "103: 港区"}); });
         },
         {"13101|東京都千代田区", "13103|東京都港区", "13102|東京都中央区"},
         "13101|東京都千代田区,13103|東京都港区,13102|東京都中央区",
         {"13101:東京都千代田区", "13103:東京都港区", "13102:東京都中央区"}},
        {"an empty row in the middle", nullptr,
         [&] { pick("101: 千代田区"); pick("102: 中央区"); pick("101: 千代田区"); empty(1); },
         {"13101|東京都千代田区", "|東京都千代田区"}, "13101|東京都千代田区,13101|東京都千代田区",
         {"13101:東京都千代田区,東京都千代田区"}},
        {"a run saved by the earlier build",
         "(1, '13101', '東京都千代田区', 1), (2, '', '東京都千代田区丸の内', 2), (3, '13102', '東京都中央区', 3)",
         [] {},
         {"13101|東京都千代田区", "|東京都千代田区丸の内", "13102|東京都中央区"},
         "13101|東京都千代田区,13101|東京都千代田区丸の内,13102|東京都中央区",
         {"13101:東京都千代田区,東京都千代田区丸の内", "13102:東京都中央区"}},
    };
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (edition == GyomuEdition::Newer ? ", newer" : ", older"));
            if (c.savedBefore) {
                folder = gyomutest::makeDesignProject(dir.path(), edition == GyomuEdition::Newer ? 4 : 2);
                exec(QStringLiteral("INSERT INTO tGYOMU_ADDR (id, AddrCode, Addr, vno) VALUES ") + c.savedBefore);
                ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
                mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::DsgnInfo, true);
                reopen(edition);
            } else {
                open(edition);
            }
            addr = child<QTableWidget>("vfaGyomuAddress");
            c.act();
            EXPECT_EQ(kojitest::shownAddressRows(addr), c.shown);
            kojitest::renderGrid(addr, edition == GyomuEdition::Newer ? "newer" : "older", &c - cases);
            EXPECT_EQ(readGroups(), c.groups);
            clickOkAndWait();
            ASSERT_TRUE(form->Edit());
            EXPECT_EQ(scalar("SELECT group_concat(AddrCode || '|' || Addr, ',') FROM "
                             "(SELECT AddrCode, Addr FROM tGYOMU_ADDR ORDER BY vno)")
                          .toString(),
                      c.saved);
            form.reset();
            // Opened again, the grid shows what it showed.
            reopen(edition);
            addr = child<QTableWidget>("vfaGyomuAddress");
            EXPECT_EQ(kojitest::shownAddressRows(addr), c.shown);
            EXPECT_EQ(readGroups(), c.groups);
            form.reset();
            mdlOB1DB::CloseProjectDatabase();
        }
    }
}

// The 2004 form's station pop-up confirmed with the plus part empty: the
// side reads 0012+000 and is saved so.
TEST_F(GyomuWindow, StationSideWithAnEmptyPartIsSaved)
{
    open(GyomuEdition::Newer);
    tabs()->setCurrentIndex(2);
    child<QPushButton>("cmdAddRosen")->click();
    auto* stations = child<QTableWidget>("vfaPlaceSokuten");
    stations->setFocus();
    stations->setCurrentCell(1, 1);
    QTest::keyClick(stations, Qt::Key_1);
    spin(20);
    QWidget* popup = sokutenPopup();
    ASSERT_NE(popup, nullptr);
    auto boxes = popup->findChildren<QLineEdit*>();
    ASSERT_GE(boxes.size(), 2);
    boxes[0]->setText("12");
    boxes[1]->clear();
    childOf<QPushButton>(popup, "cmdOK")->click();
    spin(5);
    ASSERT_NE(stations->item(1, 1), nullptr);
    EXPECT_EQ(stations->item(1, 1)->text(), QStringLiteral("0012+000"));
    // A negative end side reopens with its sign and is confirmed unchanged.
    for (int round = 0; round < 2; ++round) {
        stations->setFocus();
        stations->setCurrentCell(1, 2);
        QTest::keyClick(stations, Qt::Key_Return);
        spin(20);
        ASSERT_TRUE(popup->isVisible());
        if (round == 0) {
            boxes[0]->setText("-5");
            boxes[1]->setText("20");
        } else {
            EXPECT_EQ(boxes[0]->text(), QStringLiteral("-005"));
            EXPECT_EQ(boxes[1]->text(), QStringLiteral("020"));
        }
        childOf<QPushButton>(popup, "cmdOK")->click();
        spin(5);
        EXPECT_EQ(stations->item(1, 2)->text(), QStringLiteral("-005+020"));
    }
    clickOkAndWait();
    ASSERT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT PlacePSn || '+' || PlacePSm FROM tGYOMU").toString(), QStringLiteral("0012+000"));
    EXPECT_EQ(scalar("SELECT PlacePSn || '+' || PlacePSm || ' ' || PlacePEn || '+' || PlacePEm "
                     "FROM tGYOMU_ROSENINFO_SOKUTEN")
                  .toString(),
              QStringLiteral("0012+000 -005+020"));
}

// Text an input method commits into the keyword grid and the address-name
// column starts the cell's edit with it.
TEST_F(GyomuWindow, InputMethodTextStartsEditingInTheListGrids)
{
    open(GyomuEdition::Newer);
    const struct {
        const char* grid;
        int col;
        const char* text;
    } cases[] = {{"vfaKeyword", 0, "護岸"}, {"vfaGyomuAddress", 1, "千代田区"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        auto* g = child<QTableWidget>(c.grid);
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->widget(i)->isAncestorOf(g))
                tabs()->setCurrentIndex(i);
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
        ASSERT_NE(g->item(0, c.col), nullptr);
        EXPECT_EQ(g->item(0, c.col)->text(), QString::fromUtf8(c.text));
    }
}

// Routes of the 2004 form: deleting the second of three after Yes leaves
// tabs 1 and 2 with the former third second; No changes nothing; the last
// deletion leaves the hint and disabled fields.
TEST_F(GyomuWindow, RouteTabsAddAndDelete)
{
    open(GyomuEdition::Newer);
    tabs()->setCurrentIndex(2);
    auto* code = child<QLineEdit>("txtGyomuRosenCode");
    for (const char* c : {"00001", "00002", "00003"}) {
        child<QPushButton>("cmdAddRosen")->click();
        typeAndLeave(code, QLatin1String(c), child<QLineEdit>("txtGyomuRosen"));
    }
    auto* strip = child<QTabBar>("tabRosenInfo");
    strip->setCurrentIndex(1);
    EXPECT_EQ(code->text(), QStringLiteral("00002"));
    prompts->Answer(vbNo);
    child<QPushButton>("cmdDelRosen")->click();
    EXPECT_EQ(strip->count(), 3);
    prompts->Answer(vbYes);
    child<QPushButton>("cmdDelRosen")->click();
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->tabText(1), QStringLiteral("2"));
    EXPECT_EQ(strip->currentIndex(), 0);
    strip->setCurrentIndex(1);
    EXPECT_EQ(code->text(), QStringLiteral("00003"));
    for (int i = 0; i < 2; ++i) {
        prompts->Answer(vbYes);
        child<QPushButton>("cmdDelRosen")->click();
    }
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(child<QLabel>("lblSuikeiInfo")->isVisible());
    EXPECT_FALSE(code->isEnabled());
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_EQ(form->Routes().mRosenCount, 0);
}

// The older route grid: a pair already listed is not added again, the first
// empty row is filled before one is appended, and deleting never leaves
// fewer than five rows.
TEST_F(GyomuWindow, OlderRouteGrid)
{
    open(GyomuEdition::Older);
    auto* grid = child<QTableWidget>("vfaGyomuRosen");
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(form->AddRosenRow("11001", QStringLiteral("利根川")), 0);
    EXPECT_EQ(form->AddRosenRow("11001", QStringLiteral("利根川")), -1);
    for (int i = 1; i <= 5; ++i)
        form->AddRosenRow(QStringLiteral("1100%1").arg(i + 1), QStringLiteral("川"));
    EXPECT_EQ(grid->rowCount(), 6);
    grid->setCurrentCell(2, 0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("11004"));
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(form->AddRosenRow("11009", QStringLiteral("川")), 4);
}

// The boundary boxes of the 2004 form as they are typed into and left: the
// no-area nines wait for their last digit, a full value moves on, Backspace
// in an empty box goes back into the one before; the caution follows.
TEST_F(GyomuWindow, BoundaryBoxesTypingAndCaution)
{
    open(GyomuEdition::Newer);
    tabs()->setCurrentIndex(1);
    auto* land = child<QComboBox>("cboLand");
    auto* dw = child<QLineEdit>("txtPlaceDWDo");
    auto* dwFun = child<QLineEdit>("txtPlaceDWFun");
    auto* dwByou = child<QLineEdit>("txtPlaceDWByou");
    dw->setFocus();
    spin(5);
    QTest::keyClicks(dw, "999");
    EXPECT_EQ(QApplication::focusWidget(), dw);
    QTest::keyClick(dw, Qt::Key_9);
    EXPECT_EQ(QApplication::focusWidget(), dwFun);
    EXPECT_EQ(dw->text(), QStringLiteral("9999"));
    QTest::keyClick(dwFun, Qt::Key_7);
    EXPECT_EQ(QApplication::focusWidget(), dwByou);
    EXPECT_EQ(dwFun->text(), QStringLiteral("07"));
    // Back through the empty seconds into the minutes, whose last digit goes.
    QTest::keyClick(dwByou, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), dwFun);
    EXPECT_EQ(dwFun->text(), QStringLiteral("0"));
    dw->clear();
    dw->setFocus();
    spin(5);
    land->setEditText("01");
    QTest::keyClick(dw, Qt::Key_Backspace);
    EXPECT_EQ(land->currentText(), QStringLiteral("0"));

    // West 140°00'00" beyond east 139°59'59"; west 170 and east -170 are in order.
    auto setSide = [this](const char* side, const QString& d, const QString& m, const QString& sec) {
        child<QLineEdit>(QByteArray("txtPlace") + side + "Do")->setText(d);
        child<QLineEdit>(QByteArray("txtPlace") + side + "Fun")->setText(m);
        child<QLineEdit>(QByteArray("txtPlace") + side + "Byou")->setText(sec);
    };
    setSide("DW", "140", "00", "00");
    setSide("DE", "139", "59", "59");
    form->UpdateBoundaryCaution();
    EXPECT_EQ(child<QLabel>("lblCaution")->text(), QStringLiteral("※西側経度が東側経度より大きくなっています。"));
    EXPECT_TRUE(child<QLabel>("lblCaution")->isVisible());
    setSide("DW", "170", "00", "00");
    setSide("DE", "-170", "00", "00");
    form->UpdateBoundaryCaution();
    EXPECT_FALSE(child<QLabel>("lblCaution")->isVisible());
    child<QPushButton>("cmdResetKyokai")->click();
    EXPECT_FALSE(child<QLabel>("lblCaution")->isVisible());
    EXPECT_TRUE(form->CheckBoundaryRanges().isEmpty());
    EXPECT_EQ(child<QLineEdit>("txtPlaceDSDo")->text(), QStringLiteral("9999"));
}

// The older form shows 3 field codes and 5 keywords of the 5 and 7 stored;
// editing the second of each keeps every stored row, the edits in place.
TEST_F(GyomuWindow, OlderFormKeepsTheRowsItDoesNotShow)
{
    folder = gyomutest::makeDesignProject(dir.path(), 2);
    for (int i = 1; i <= 5; ++i)
        exec(QStringLiteral("INSERT INTO tGYOMU_BUNYACODE (id, BunyaCode, vno) VALUES (%1, 'B%1', %1)").arg(i));
    for (int i = 1; i <= 7; ++i)
        exec(QStringLiteral("INSERT INTO tGYOMU_KEYWORD (id, Keyword, vno) VALUES (%1, 'K%1', %1)").arg(i));
    ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
    reopen(GyomuEdition::Older);
    auto* codes = child<QTableWidget>("vfaBunyaCode");
    auto* words = child<QTableWidget>("vfaKeyword");
    EXPECT_EQ(codes->rowCount(), 3);
    EXPECT_EQ(words->rowCount(), 5);
    codes->item(1, 0)->setText("0110011");
    words->item(1, 0)->setText(QStringLiteral("護岸"));
    clickOkAndWait();
    ASSERT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT group_concat(BunyaCode, ',') FROM (SELECT BunyaCode FROM tGYOMU_BUNYACODE ORDER BY vno)")
                  .toString(),
              QStringLiteral("B1,0110011,B3,B4,B5"));
    EXPECT_EQ(scalar("SELECT group_concat(Keyword, ',') FROM (SELECT Keyword FROM tGYOMU_KEYWORD ORDER BY vno)").toString(),
              QStringLiteral("K1,護岸,K3,K4,K5,K6,K7"));
}

} // namespace

// The design-services editors' choosers follow the rule of every chooser of
// files on the user's own disk: the documents folder first, then the folder
// where the last file of the same kind was chosen, also in the other form.
TEST_F(GyomuWindow, RegistrationChoosersStartInDocumentsThenTheLastFolder)
{
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    WriteSetting(QStringLiteral("Options"), QStringLiteral("CorinsFileFolder"), QString());
    WriteSetting(QStringLiteral("Options"), QStringLiteral("TecrisFileFolder"), QString());
    const QString kept = dir.path() + QStringLiteral("/登録ファイル");
    ASSERT_TRUE(QDir().mkpath(kept));
    const QString tecrisFile = kept + QStringLiteral("/KEIYAKU.FD");
    kojitest::writeCp932(tecrisFile, tecrisFileLines({{10, "0410"}, {14, QStringLiteral("橋梁詳細設計業務")}}));
    open(GyomuEdition::Newer);
    child<QPushButton>("cmdReadFileT")->click(); // cancelled
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests.back().startPath, documents);
    chooser->Answer(tecrisFile);
    clickInto(child<QPushButton>("cmdReadFileT"), [](QWidget* dialog) { childOf<QPushButton>(dialog, "cmdCancel")->click(); });
    ASSERT_EQ(chooser->requests.size(), 2u);
    EXPECT_EQ(chooser->requests.back().startPath, documents);
    child<QPushButton>("cmdReadFileC")->click();
    ASSERT_EQ(chooser->requests.size(), 3u);
    EXPECT_EQ(chooser->requests.back().startPath, documents); // CORINS keeps its own
    reopen(GyomuEdition::Older);
    child<QPushButton>("cmdReadFileT")->click();
    ASSERT_EQ(chooser->requests.size(), 4u);
    EXPECT_EQ(chooser->requests.back().startPath, kept);
}
