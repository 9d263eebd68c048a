// The design-services editors driven through their widgets: opened by Info
// from the component factory on a design.dt project, the OK run with its
// questions, save and histories, the read-only and portal modes, and every
// page of both editions shown whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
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

#include "ComponentFactory.h"
#include "GuiTestInput.h"
#include "GyomuTestSupport.h"
#include "IMgmtInfo.h"
#include "KojiCodeFixture.h"
#include "KojiTestSupport.h"
#include "PromptService.h"
#include "frmGyomuInfo.h"
#include "koji/mdlOB1DB.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using kojitest::spin;
using obtest::typeText;

int noticeCount(const ScriptedPromptService& prompts)
{
    int n = 0;
    for (const Prompt& p : prompts.shown)
        n += p.title == QStringLiteral("文字の自動変換");
    return n;
}

// Runs step on the modal window the next Show or exec opens, polling until it
// is up.
void onModal(std::function<void(QWidget*)> step, QWidget* notThis = nullptr)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [step, notThis, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == notThis || !modal->isVisible()) {
            QTimer::singleShot(10, *poll);
            return;
        }
        step(modal);
    };
    QTimer::singleShot(10, *poll);
}

struct GyomuWindow : ::testing::Test {
    kojitest::TempInstallation install;
    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::unique_ptr<frmGyomuInfo> form;

    void SetUp() override
    {
        SetPromptService(prompts);
        WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), QStringLiteral("1"));
        kojitest::fillCodeDatabases(install.app.path());
        kojitest::runScript(install.app.path() + "/Tecris.dat", {},
                            {"INSERT INTO tGyomuNaiyo (id, Name, viewno) VALUES ('1', '調査設計', 1), "
                             "('2', '地質調査', 2), ('3', '測量', 3), ('4', 'その他', 4)"});
        mdlOB1DB::InitializeDataLayer();
    }
    void TearDown() override
    {
        form.reset();
        mdlOB1DB::ReleaseDataLayer();
        SetPromptService(nullptr);
    }
    QString file() const { return folder + "/design.dt"; }
    void exec(const QString& sql)
    {
        sql::Database db;
        db.open(file());
        db.exec(sql);
    }
    QVariant scalar(const QString& sql) { return kojitest::scalar(file(), sql); }
    QString history(const QString& table)
    {
        return kojitest::scalar(install.app.path() + "/Data/DsgnInfo.dat",
                                QStringLiteral("SELECT group_concat(Name, ',') FROM (SELECT Name FROM %1 ORDER BY ViewNo)").arg(table))
            .toString();
    }
    frmGyomuInfo& open(GyomuEdition edition, bool show = true)
    {
        folder = gyomutest::makeDesignProject(dir.path(), edition == GyomuEdition::Newer ? 4 : 2);
        EXPECT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
        mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::DsgnInfo, true);
        return reopen(edition, show);
    }
    frmGyomuInfo& reopen(GyomuEdition edition, bool show = true)
    {
        form = std::make_unique<frmGyomuInfo>(edition);
        form->Load();
        if (show) {
            form->show();
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        return *form;
    }
    template <class T> T* child(const char* name) { return form->findChild<T*>(QLatin1String(name)); }
    QTabWidget* tabs() { return child<QTabWidget>("tabGyomuInfo"); }
    void typeAndLeave(QWidget* box, const QString& text, QWidget* next)
    {
        box->setFocus();
        spin(5);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        typeText(box, text);
        next->setFocus();
        spin(5);
    }
    void clickOkAndWait()
    {
        child<QPushButton>("cmdOK")->setFocus();
        child<QPushButton>("cmdOK")->click();
        spin(60);
    }
};

// Every page of both editions shows whole: no visible control reaches past
// its page. With OB_RENDER_DIR set the pages are also written out as PNG.
TEST_F(GyomuWindow, EveryPageShowsWhole)
{
    const QString out = qEnvironmentVariable("OB_RENDER_DIR");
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
        for (int page = 0; page < tabs()->count(); ++page) {
            tabs()->setCurrentIndex(page);
            spin(10);
            QWidget* shown = tabs()->currentWidget();
            for (QWidget* w : shown->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->parentWidget() != shown)
                    continue;
                EXPECT_TRUE(shown->rect().contains(w->geometry()))
                    << w->objectName().toStdString() << " page " << page;
            }
            for (QLabel* l : shown->findChildren<QLabel*>())
                if (l->isVisible() && !l->wordWrap()) {
                    EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
                }
            if (!out.isEmpty())
                form->grab().save(QStringLiteral("%1/%2-%3.png").arg(out, form->objectName()).arg(page + 1));
        }
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

} // namespace
