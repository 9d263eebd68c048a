// The user's path through the check report with the real components: check,
// read the report, save it, hide and show it again, and change the settings
// so that the next check applies the user's own rule.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <sqlite3.h>

#include "ChooserService.h"
#include "CountTreeDelegate.h"
#include "DeskRegisterHost.h"
#include "DocumentList.h"
#include "MainViews.h"
#include "mdlDBAccess.h"
#include "text/mdlStringConv.h"
#include "Cp932.h"
#include "IProjectDatabase.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlAppCommon.h"

namespace {

QString makeProject(const QString& parent)
{
    return obtest::makeTemplateProject(parent, 6, {"DRAWINGS", "MEET", "PLAN", "DRAWINGF", "PHOTO", "OTHRS"});
}

using obtest::spin;

QWidget* topLevel(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title && w->isVisible())
            return w;
    return nullptr;
}

// Runs action on the modal dialog whose title begins with title as soon as it shows (bounded).
void whenModal(const QString& title, std::function<void(QWidget*)> action)
{
    obtest::whenModalMatching(
        "'" + title + "…'", [title](QWidget* w) { return w->windowTitle().startsWith(title); }, std::move(action));
}

QTreeWidgetItem* node(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Meeting records without their dates: the check finds them in the meeting table.
QString makeMeetingProject(const QString& parent)
{
    const QString folder = parent + "/meet";
    EXPECT_TRUE(ob::mdlDBAccess::CreateProjectFolders(folder));
    EXPECT_TRUE(ob::mdlDBAccess::OpenProject(folder));
    ob::GuidelineSettings g = ob::mdlDBAccess::GetGuidelineSettings();
    g.IndexC = 6;
    g.DrawingS = 5;
    g.DrawingF = 5;
    g.Photo = 5;
    ob::mdlDBAccess::SetGuidelineSettings(g);
    ob::sql::Database& db = *ob::mdlDBAccess::ProjectDatabase();
    db.exec(QStringLiteral("DELETE FROM tKOJI"));
    db.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiName) VALUES (1, ?1)"), {QStringLiteral("県道改良工事")});
    ob::MainViews v(ob::DefaultRegisterHost());
    ob::TreeViewModel tree;
    ob::ListViewModel list;
    v.meet.AddDocument(3, &tree, &list, QStringLiteral("協議一"));
    v.meet.AddDocument(3, &tree, &list, QStringLiteral("協議二"));
    ob::mdlDBAccess::CloseProject();
    return folder;
}

struct CheckReportPath : ::testing::Test {
    QTemporaryDir dir;
    std::shared_ptr<ob::ScriptedPromptService> prompts = std::make_shared<ob::ScriptedPromptService>();
    std::shared_ptr<ob::ScriptedChooserService> chooser = std::make_shared<ob::ScriptedChooserService>();
    std::unique_ptr<ob::frmMain> window;
    obtest::ModalGuard guard;

    void SetUp() override
    {
        ob::SetPromptService(prompts);
        ob::SetChooserService(chooser);
        window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
        window->show();
        spin(20);
        window->OpenProjectFolder(makeProject(dir.path()));
        ASSERT_EQ(window->ProjectOpen(), 1);
        spin(20);
    }
    void TearDown() override
    {
        window->close();
        window.reset();
        ob::SetChooserService(nullptr);
        ob::SetPromptService(nullptr);
    }
    void run(const QString& key)
    {
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    int titleCount()
    {
        QWidget* report = topLevel("チェック結果");
        if (!report)
            return -1;
        auto* tree = report->findChild<QTreeWidget*>();
        const QString count = node(tree, "index11")->data(0, ob::kCountTextRole).toString();
        return count.isEmpty() ? 0 : count.mid(1, count.size() - 2).toInt();
    }
};

} // namespace

TEST_F(CheckReportPath, ReadSaveHideShowAndChangeTheRules)
{
    run("TOOL_DATACHK");
    QWidget* report = topLevel("チェック結果");
    ASSERT_NE(report, nullptr) << "the result window opens after a check with findings";
    EXPECT_TRUE(window->Tool("TOOL_CHKLIST")->isChecked());
    auto* tree = report->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "河川改修工事");
    const int before = titleCount();
    ASSERT_GT(before, 0);

    // A group node lists its findings.
    QTreeWidgetItem* title = node(tree, "index11");
    tree->setCurrentItem(title);
    emit tree->itemClicked(title, 0);
    QTableWidget* list = nullptr;
    for (QTableWidget* t : report->findChildren<QTableWidget*>())
        if (t->isVisible())
            list = t;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), before);
    const QString png = QString::fromLocal8Bit(qgetenv("OB_SCREENSHOT_DIR"));
    if (!png.isEmpty())
        report->grab().save(png + "/report_from_main.png");

    // Save every finding through the save-choice dialog and the chooser.
    const QString file = dir.filePath("all.csv");
    chooser->Answer(file);
    bool chosen = false;
    whenModal("チェック結果の保存方法", [&](QWidget* d) {
        d->findChildren<QRadioButton*>().at(1)->setChecked(true);
        chosen = true;
        static_cast<QDialog*>(d)->accept();
    });
    for (QAction* a : report->findChildren<QAction*>())
        if (a->objectName() == "IDM_SAVEDATA")
            a->trigger();
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].kind, ob::ChooserKind::SaveFile);
    EXPECT_EQ(chooser->requests[0].prompt, "表示されているチェックリストの保存");
    EXPECT_EQ(chooser->requests[0].filter, "CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*");
    EXPECT_EQ(chooser->requests[0].owner, report);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = ob::Cp932::decode(saved.readAll());
    EXPECT_TRUE(text.startsWith("[工事管理カテゴリのチェック結果]\r\n(")) << text.left(200).toStdString();
    EXPECT_TRUE(text.endsWith(QString(76, '*') + "\r\n\r\n\r\n"));

    // Closing hides it and releases the tool; the tool shows it again.
    report->close();
    EXPECT_FALSE(report->isVisible());
    EXPECT_FALSE(window->Tool("TOOL_CHKLIST")->isChecked());
    window->Tool("TOOL_CHKLIST")->setChecked(true);
    run("TOOL_CHKLIST");
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(tree->currentItem(), title); // the same tree and selection

    // The user's own rules for the index: 発注年度 no longer required.
    whenModal("データチェック設定", [&](QWidget* d) {
        auto boxes = d->findChildren<QCheckBox*>();
        QCheckBox* indexRow = nullptr;
        for (QCheckBox* b : boxes)
            if (b->text() == "要領(案)に準拠する") {
                indexRow = b;
                break;
            }
        indexRow->click();
        whenModal("工事情報の提出データチェック設定", [](QWidget* r) {
            for (QCheckBox* b : r->findChildren<QCheckBox*>())
                if (b->objectName() == "ICKojiNendo")
                    b->setChecked(false);
            static_cast<QDialog*>(r)->accept();
            whenModal("データチェック設定", [](QWidget* d2) { static_cast<QDialog*>(d2)->accept(); });
        });
        QList<QPushButton*> users;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "ユーザー設定...")
                users << b;
        users.first()->click();
    });
    run("TOOL_DATACHKSET");
    EXPECT_EQ(ob::SettingText(ob::ReadSetting("xmlchk", "ICDataCheck", "")), "0");
    EXPECT_EQ(ob::SettingText(ob::ReadSetting("xmlchk/INDEX_C03", "ICKojiNendo", "")), "0");

    run("TOOL_DATACHK");
    EXPECT_EQ(titleCount(), before - 1);
}

// The result window stays over the main window without holding it, and a
// new check opens it where the user left it.
TEST_F(CheckReportPath, TheReportStaysOverTheMainWindowWhereTheUserLeftIt)
{
    run("TOOL_DATACHK");
    QWidget* report = topLevel("チェック結果");
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->windowHandle(), nullptr);
    EXPECT_EQ(report->windowHandle()->transientParent(), window->windowHandle());
    // X11 gets the transient mark from Qt only for a dialog-type window: a
    // plain window with a transient parent still falls behind the main
    // window. Resizable, minimisable and maximisable all the same.
    EXPECT_EQ(report->windowHandle()->type(), Qt::Dialog);
    const Qt::WindowFlags flags = report->windowHandle()->flags();
    for (const Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                      Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags.testFlag(hint)) << std::hex << hint;
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_EQ(report->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isEnabled());

    const QPoint left(240, 160);
    report->move(left);
    ASSERT_TRUE(obtest::waitFor([&] { return report->pos() == left; }));
    for (int check = 1; check <= 2; ++check) {
        SCOPED_TRACE(check);
        run("TOOL_DATACHK");
        QWidget* again = topLevel("チェック結果");
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(obtest::waitFor([&] { return again->pos() == left; }))
            << again->pos().x() << "," << again->pos().y();
        EXPECT_EQ(again->windowHandle()->transientParent(), window->windowHandle());
        EXPECT_EQ(again->windowHandle()->type(), Qt::Dialog);
        EXPECT_TRUE(window->Tool("TOOL_CHKLIST")->isChecked());
    }
}

// A minimised result window is out of sight as a hidden one: the tool goes
// up, one press brings the window back, and the window manager restoring it
// presses the tool again.
TEST_F(CheckReportPath, TheToolFollowsTheMinimisedReport)
{
    run("TOOL_DATACHK");
    QWidget* report = topLevel("チェック結果");
    ASSERT_NE(report, nullptr);
    QWindow* handle = report->windowHandle();
    ASSERT_NE(handle, nullptr);
    QAction* tool = window->Tool("TOOL_CHKLIST");
    ASSERT_TRUE(tool->isChecked());

    // Through the window, as the window manager does: the widget hears it
    // from the window system only.
    handle->showMinimized();
    EXPECT_TRUE(obtest::waitFor([&] { return !tool->isChecked(); }));
    tool->trigger(); // one press
    EXPECT_TRUE(obtest::waitFor([&] { return report->isVisible() && !report->isMinimized(); }));
    EXPECT_TRUE(tool->isChecked());

    handle->showMinimized();
    ASSERT_TRUE(obtest::waitFor([&] { return !tool->isChecked(); }));
    handle->showNormal(); // restored from the task bar
    EXPECT_TRUE(obtest::waitFor([&] { return tool->isChecked(); }));
    tool->trigger(); // one press hides it
    EXPECT_TRUE(obtest::waitFor([&] { return !report->isVisible(); }));
    EXPECT_FALSE(tool->isChecked());
}

TEST(CheckReportJump, AMeetingFindingSelectsItsRecordAndHidesTheReport)
{
    QTemporaryDir dir;
    auto prompts = std::make_shared<ob::ScriptedPromptService>();
    ob::SetPromptService(prompts);
    ob::mdlDBAccess::InitDatabaseEngine(false);
    ob::mdlStringConv::CreateStringConverter();
    const QString folder = makeMeetingProject(dir.path());
    auto window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
    window->resize(1000, 700);
    window->show();
    spin(10);
    window->OpenProjectFolder(folder);
    spin(10);
    window->Dispatcher().ToolClick("TOOL_DATACHK");
    window->Dispatcher().DispatchToolKey();
    QWidget* report = topLevel("チェック結果");
    ASSERT_NE(report, nullptr);
    auto* tree = report->findChild<QTreeWidget*>();
    QTreeWidgetItem* meet = node(tree, "meet23");
    ASSERT_NE(meet, nullptr);
    tree->setCurrentItem(meet);
    emit tree->itemClicked(meet, 0);
    QTableWidget* table = nullptr;
    for (QTableWidget* t : report->findChildren<QTableWidget*>())
        if (t->isVisible())
            table = t;
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->rowCount(), 0);
    // The last row is about the second meeting record.
    const int last = table->rowCount() - 1;
    EXPECT_EQ(table->item(last, 3)->text(), "協議二");
    const QString png = QString::fromLocal8Bit(qgetenv("OB_SCREENSHOT_DIR"));
    if (!png.isEmpty())
        report->grab().save(png + "/report_meeting_records.png");
    table->setCurrentCell(last, 0);
    // The jump notice was switched off earlier (its own test is in the
    // document commands' tests).
    ob::WriteSetting(QStringLiteral("xmlchk"), QStringLiteral("UnvisibleMessage"), 1);
    emit table->cellDoubleClicked(last, 0);
    obtest::waitFor([&] {
        const QTreeWidgetItem* current = window->DocumentView()->currentItem();
        return current && ob::ItemKey(current) == "docmeet2" && !report->isVisible();
    });
    ob::WriteSetting(QStringLiteral("xmlchk"), QStringLiteral("UnvisibleMessage"), 0);
    const QTreeWidgetItem* row = window->DocumentView()->currentItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ob::ItemKey(row), "docmeet2");
    EXPECT_FALSE(report->isVisible());
    EXPECT_FALSE(window->Tool("TOOL_CHKLIST")->isChecked());
    // The tool shows it again.
    window->Tool("TOOL_CHKLIST")->setChecked(true);
    window->Dispatcher().ToolClick("TOOL_CHKLIST");
    window->Dispatcher().DispatchToolKey();
    EXPECT_TRUE(report->isVisible());
    window->CloseCurrentProject();
    window.reset();
    ob::SetPromptService(nullptr);
}
