// The checking program's result window through its real widgets, fed with
// fixture findings and record collections of every category.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

#include "ChooserService.h"
#include "Cp932.h"
#include "PromptService.h"
#include "ResultWindow.h"
#include "VerifyReportTables.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "basScreen.h"
#include "report/ui/frmDataCheckReportTree.h"
#include "report/ui/frmSelectSave.h"
#include "report/ui/frmSetCols.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::verify;
using report::frmDataCheckReportTree;
using report::frmSetCols;

namespace {

// Drives the result window with made-up findings and records and compares its tree, grids, column
// layouts, saved file and stored window place with fixed texts. The fixture builds one report
// input, whose tables alone depend on the editions passed in. Tests pick a list by the key of its
// tree node, which also makes the window store the layout of the list it leaves and load that of
// the list it opens. Modal dialogs are answered by a timer that has to be armed before the action
// that opens them. All stored values live in one settings section, emptied before each test.
const QString kSection = QString::fromLatin1(vsw::kSection);

// The third number of a finding is the serial number of its record: 20, 3, 2 belongs to meeting
// record 2, while 20, 1, 7 names a record that is deliberately not there. The message with a TAB
// and a comma tests the quoting of copied text.
report::ReportInputs fixture(const ReportVersions& v)
{
    auto logs = std::make_shared<CErrorLogs>();
    logs->Add(1, 0, 0, 99, "フォルダ構成が正しくありません");
    logs->Add(9, 3, 0, 99, "工事名称に使用できない文字 \"①\" が含まれています");
    logs->Add(20, 3, 2, 99, "打合せ簿名称が長すぎます,\t64 バイト以内");
    logs->Add(20, 7, 1, 99, "発行日付が工期外です");
    logs->Add(20, 1, 7, 99, "シリアル番号の記録がありません");
    logs->Add(31, 2, 1, 99, "写真ファイルがありません");
    logs->Add(30, 1, 0, 99, "発注年度がありません");
    report::ReportInputs in;
    in.rootCaption = "国道改良工事";
    in.jumps = false;
    in.findings = logs;
    // The map key is the serial number a finding refers to. The nine texts fill the record columns
    // in order, after the message column.
    in.records.kinds[2].insert(1, {{"1", "指示", "第1回打合せ", "", "山田太郎", "監督員", "2004-07-01", "", ""}, {}, {}});
    in.records.kinds[2].insert(2, {{"2", "協議", "第2回打合せ", "", "鈴木花子", "監督員", "2004-08-01", "", ""}, {}, {}});
    in.records.kinds[5].insert(1, {{"1", "P0000001.JPG"}, {}, {}});
    in.tables = VerifyReportTables(v);
    return in;
}

// Looks through the whole tree, children included, for the key kept in the user role, and gives
// null when no node has it.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Sets the current item and sends the click signal by hand, as no mouse is involved; both are
// needed to bring the window into the state a real click leaves. An unknown key fails before the
// tree is touched.
void click(frmDataCheckReportTree& w, const QString& key)
{
    QTreeWidgetItem* item = node(w.Tree(), key);
    ASSERT_NE(item, nullptr) << key.toStdString();
    w.Tree()->setCurrentItem(item);
    emit w.Tree()->itemClicked(item, 0);
    QApplication::processEvents();
}

// Call this before the action that opens the dialog, because that action does not return until the
// dialog closes. The title is compared by its beginning, so 列の設定 also finds the dialog whose title
// ends in (共通).
void whenModal(const QString& title, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, title, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->windowTitle().startsWith(title)) {
            // Stopped before the action runs: the action may process events itself, as render
            // does, and a running timer would then start it a second time on the same dialog.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

// Pending events are handled first so that the picture shows the finished layout. The file goes
// into the render folder, which is made if it is missing.
void render(QWidget& w, const QString& name)
{
    QDir().mkpath(ob::test::TreePath(OB_RENDER_DIR));
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(ob::test::TreePath(OB_RENDER_DIR "/") + name + ".png"));
}

struct ResultWindow : ::testing::Test {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedChooserService> chooser = std::make_shared<ScriptedChooserService>();
    QTemporaryDir dir;
    void SetUp() override
    {
        // The section is removed and written out at once, so the windows of the test start without
        // widths, hidden columns or a window place left by another test.
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        s.remove(kSection);
        s.sync();
        SetPromptService(prompts);
        SetChooserService(chooser);
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetChooserService(nullptr);
    }
};

} // namespace

TEST_F(ResultWindow, BrowsesListsAndKeepsColumnLayouts)
{
    frmDataCheckReportTree* w = CreateResultWindow(nullptr);
    // The third text is the edition of the photo file. With "02" the photo file has a 工事情報 node,
    // which the finding 30, 1, 0 falls into.
    w->SetReport(fixture({"03", "03", "02", false}));
    w->show();
    QApplication::processEvents();
    QStringList tools;
    // Separators have no object name worth comparing, so each is noted as a bar to check the
    // grouping of the tools too.
    for (QAction* a : w->findChild<QToolBar*>()->actions())
        tools << (a->isSeparator() ? "|" : a->objectName());
    EXPECT_EQ(tools, (QStringList{"IDM_CLOSE", "|", "IDM_SAVEDATA", "IDM_COPYDATA", "|", "IDM_EXPAND", "IDM_COLLAPSE",
                                  "|", "IDM_OPTION"}));
    EXPECT_EQ(w->SelectedKey(), "root");
    EXPECT_EQ(w->Tree()->topLevelItem(0)->text(0), "国道改良工事");
    EXPECT_EQ(w->Tree()->topLevelItem(0)->childCount(), 7);
    // Three findings carry tag 20, and the node keeps their count in a role of its own beside the
    // caption.
    EXPECT_EQ(node(w->Tree(), "meet")->data(0, Qt::UserRole + 3).toString(), "(3)");
    // Summary: 37 rows, counts with 個, photo's 工事情報 counted.
    EXPECT_EQ(w->SummaryGrid()->rowCount(), 37);
    EXPECT_EQ(w->SummaryGrid()->item(2, 3)->text(), "1個");
    EXPECT_EQ(w->SummaryGrid()->item(16, 4)->text(), "3個");
    EXPECT_EQ(w->SummaryGrid()->item(31, 2)->text(), "工事情報");
    EXPECT_EQ(w->SummaryGrid()->item(31, 3)->text(), "1個");
    EXPECT_EQ(w->SummaryGrid()->item(13, 2)->text(), "共通情報");
    render(*w, "verify_result_summary");
    // Choosing a category stays on the summary and colours its rows; row 28 belongs to the photo
    // file and row 2 does not. Saving and column settings are disabled there.
    click(*w, "photo");
    EXPECT_EQ(w->SummaryGrid()->item(28, 2)->background().color(), QColor(204, 255, 255));
    EXPECT_EQ(w->SummaryGrid()->item(2, 2)->background().color(), QColor(255, 255, 255));
    EXPECT_FALSE(w->Tool("IDM_SAVEDATA")->isEnabled());
    EXPECT_FALSE(w->Tool("IDM_OPTION")->isEnabled());

    // A group list: label and message; 工事情報 of an edition-02 photo file has its node.
    click(*w, "index2");
    EXPECT_TRUE(w->Tool("IDM_SAVEDATA")->isEnabled());
    ASSERT_EQ(w->FindingsGrid()->rowCount(), 1);
    EXPECT_EQ(w->FindingsGrid()->item(0, 0)->text(), "工事名称");
    render(*w, "verify_result_group");
    click(*w, "photo3");
    ASSERT_EQ(w->FindingsGrid()->rowCount(), 1);
    EXPECT_EQ(w->FindingsGrid()->item(0, 0)->text(), "工事情報");

    // The record list: each finding with its record, a TAB in a message shifting nothing.
    click(*w, "meet1");
    // Rows follow the order in which the findings were added and not the serial numbers: records
    // 2, 1 and the absent 7. The ten columns are the message and nine record fields.
    ASSERT_EQ(w->RecordGrid()->rowCount(), 3);
    EXPECT_EQ(w->RecordGrid()->columnCount(), 10);
    EXPECT_EQ(w->RecordGrid()->horizontalHeaderItem(1)->text(), "シリアル番号");
    EXPECT_EQ(w->RecordGrid()->item(0, 0)->text(), "[打合せ簿名称] 打合せ簿名称が長すぎます,\t64 バイト以内");
    EXPECT_EQ(w->RecordGrid()->item(0, 3)->text(), "第2回打合せ");
    EXPECT_EQ(w->RecordGrid()->item(1, 3)->text(), "第1回打合せ");
    EXPECT_EQ(w->RecordGrid()->item(2, 3)->text(), ""); // no record 7
    render(*w, "verify_result_records");

    // Copy of rows selected bottom-up gives them top-down, TAB-separated and quoted.
    w->RecordGrid()->setCurrentCell(1, 0);
    w->RecordGrid()->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 9), true);
    w->RecordGrid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 9), true);
    // Triggering a disabled action does nothing in Qt, so the tool is enabled by hand in case the
    // selection made from code has not done it.
    w->Tool("IDM_COPYDATA")->setEnabled(true);
    w->Tool("IDM_COPYDATA")->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("\"[打合せ簿名称] 打合せ簿名称が長すぎます,\t64 バイト以内\"\t2\t協議\t第2回打合せ")) << copied.toStdString();
    // One line end per copied row, so exactly the two selected rows were taken.
    EXPECT_EQ(copied.count("\r\n"), 2);

    // Stored widths below 10 pixels or beyond the screen are brought inside.
    click(*w, "meet0");
    // Written while another list is open: leaving meet1 stores its current widths and opening it
    // reads them, so an earlier write would be overwritten. The text holds column number,
    // visibility and width, and here 5 becomes 10 and 99999 becomes the screen width.
    WriteSetting(kSection, "MECol1", "1#VisibleTrue#5");
    WriteSetting(kSection, "MECol2", "2#VisibleTrue#99999");
    click(*w, "meet1");
    EXPECT_EQ(w->RecordGrid()->columnWidth(1), 10);
    EXPECT_EQ(w->RecordGrid()->columnWidth(2), GetScreenWidthPixels());
    // Ordinary widths again for the steps below; the 120 of column 2 comes back in the text stored
    // after that column is hidden.
    w->RecordGrid()->setColumnWidth(1, 50);
    w->RecordGrid()->setColumnWidth(2, 120);

    // A widened column is kept on leaving and found again on return.
    w->RecordGrid()->setColumnWidth(3, 222);
    click(*w, "meet0");
    EXPECT_EQ(SettingText(ReadSetting(kSection, "MECol3", "")), "3#VisibleTrue#222");
    click(*w, "meet1");
    EXPECT_EQ(w->RecordGrid()->columnWidth(3), 222);

    // 列の設定 hides 打合せ簿種類; the layout is stored under the program's section.
    int items = 0;
    // Item 2 of the list stands for column 2 of the grid, the message being item 0. The variable
    // is captured by reference, which works because the trigger below returns after the dialog has
    // closed.
    whenModal("列の設定", [&](QWidget* d) {
        auto* cols = static_cast<frmSetCols*>(d);
        items = cols->List()->topLevelItemCount();
        EXPECT_EQ(cols->List()->topLevelItem(5)->text(0), "作成者");
        EXPECT_EQ(cols->List()->topLevelItem(9)->text(0), "完了日付");
        cols->List()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        render(*cols, "verify_setcols_records");
        cols->Button("cmdOK")->click();
    });
    w->Tool("IDM_OPTION")->trigger();
    EXPECT_EQ(items, 10);
    // A hidden column keeps its width of 120, so showing it again can restore it, while the grid
    // drops from ten columns to nine.
    EXPECT_EQ(SettingText(ReadSetting(kSection, "MECol2", "")), "2#VisibleFalse#120");
    EXPECT_EQ(w->RecordGrid()->columnCount(), 9);

    // Saving every category through the chooser, starting in the documents folder.
    const QString file = dir.filePath("result.csv");
    // Both answers are prepared before the tool is triggered: the file name for the chooser and
    // the timer for the dialog that asks what to save.
    chooser->Answer(file);
    whenModal("チェック結果の保存方法", [&](QWidget* d) {
        render(*d, "verify_selectsave");
        auto* save = static_cast<report::frmSelectSave*>(d);
        save->AllList()->click();
        save->accept();
    });
    w->Tool("IDM_SAVEDATA")->trigger();
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].prompt, "表示されているチェックリストの保存");
    EXPECT_EQ(chooser->requests[0].defaultSuffix, "CSV");
    EXPECT_EQ(chooser->requests[0].startPath, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file is in code page 932 and has to be decoded before it can be compared with the
    // Unicode texts.
    const QString text = Cp932::decode(saved.readAll());
    EXPECT_TRUE(text.startsWith("[工事管理カテゴリのチェック結果]\r\n項目名,エラーメッセージ\r\n工事管理,フォルダ構成が正しくありません\r\n\r\n"
                                "(工事件名等) －－－－－\r\n"));
    EXPECT_TRUE(text.contains("打ち合わせ簿情報 －－－－－\r\nエラーメッセージ,シリアル番号,打合せ簿名称,"));
    EXPECT_TRUE(text.contains("工事情報 －－－－－\r\n項目名,エラーメッセージ\r\n工事情報,発注年度がありません\r\n"));
    EXPECT_TRUE(text.endsWith(QString(76, '*') + "\r\n\r\n\r\n"));

    // Closing stores the place; the next window opens there.
    w->move(40, 30);
    w->resize(700, 500);
    QApplication::processEvents();
    // Taken before closing, since the window may be gone once the deferred deletions have been
    // carried out; the pointer is not used after that.
    const QRect before = w->geometry();
    w->Tool("IDM_CLOSE")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SettingText(ReadSetting(kSection, "WndState", "")), "0");
    EXPECT_NE(SettingText(ReadSetting(kSection, "WndWidth", "")), "");
    // A second window on the same section stands for the next start of the program and takes its
    // size from the stored place.
    frmDataCheckReportTree again(nullptr, kSection);
    again.SetReport(fixture({"03", "03", "02", false}));
    EXPECT_EQ(again.size(), before.size());
}

TEST_F(ResultWindow, NothingToSaveAndPhotoColumnDialogs)
{
    frmDataCheckReportTree w(nullptr, kSection);
    w.SetCloseHides(false);
    // With photo edition "03" the summary has 41 rows, against 37 with "02" in the test above.
    report::ReportInputs in = fixture({"", "", "03", true});
    w.SetReport(in);
    w.show();
    EXPECT_EQ(w.SummaryGrid()->rowCount(), 41);
    // A run whose findings fall in no report group has nothing to save.
    frmDataCheckReportTree& none = *CreateResultWindow(nullptr);
    report::ReportInputs empty = fixture({"", "", "03", true});
    auto outside = std::make_shared<CErrorLogs>();
    // Tag 38 is in none of the report's groups, so the log is not empty and yet there is nothing
    // to write. The user gets a message, and the chooser is not opened.
    outside->Add(38, 0, 0, 99, "x");
    empty.findings = outside;
    none.SetReport(empty);
    none.SaveLog(1);
    none.close();
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, "保存するデータがありません。");
    EXPECT_TRUE(chooser->requests.empty());

    // Photo "03": 15 columns; the older edition 18.
    click(w, "photo4");
    int items = 0;
    whenModal("列の設定", [&](QWidget* d) {
        auto* cols = static_cast<frmSetCols*>(d);
        items = cols->List()->topLevelItemCount();
        EXPECT_EQ(cols->List()->topLevelItem(3)->text(0), "写真ファイル日本語名");
        // This column is in the list but unticked from the start, as no layout has been stored yet
        // in the emptied section.
        EXPECT_EQ(cols->List()->topLevelItem(3)->checkState(0), Qt::Unchecked);
        cols->Button("cmdCancel")->click();
    });
    w.Tool("IDM_OPTION")->trigger();
    EXPECT_EQ(items, 15);
    render(w, "verify_result_photo03");

    frmDataCheckReportTree older(nullptr, kSection);
    older.SetReport(fixture({"", "", "02", false}));
    click(older, "photo4");
    whenModal("列の設定", [&](QWidget* d) {
        auto* cols = static_cast<frmSetCols*>(d);
        items = cols->List()->topLevelItemCount();
        EXPECT_EQ(cols->List()->topLevelItem(17)->text(0), "請負者説明文");
        cols->Button("cmdCancel")->click();
    });
    older.Tool("IDM_OPTION")->trigger();
    EXPECT_EQ(items, 18);

    // A stored group-list width wider than the pane goes back to 200 and 300.
    WriteSetting(kSection, "ColWidth1", "5000");
    click(older, "index2");
    EXPECT_EQ(older.FindingsGrid()->columnWidth(0), 200);
    EXPECT_EQ(older.FindingsGrid()->columnWidth(1), 300);

    // Mode 2 of a group list: the two shared widths.
    bool common = false;
    whenModal("列の設定", [&](QWidget* d) {
        auto* cols = static_cast<frmSetCols*>(d);
        // The flag also proves that the dialog came up at all; without it the checks inside the
        // callback could be skipped unnoticed.
        common = cols->windowTitle().endsWith("(共通)");
        EXPECT_EQ(cols->List()->topLevelItemCount(), 2);
        EXPECT_FALSE(cols->Button("cmdUp")->isEnabled());
        render(*cols, "verify_setcols_common");
        cols->Button("cmdCancel")->click();
    });
    older.Tool("IDM_OPTION")->trigger();
    EXPECT_TRUE(common);
}
