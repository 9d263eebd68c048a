// The check report window driven along the user's path, offscreen.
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
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include <QFontMetrics>
#include <QTableWidget>

#include "Cp932.h"
#include "CountTreeDelegate.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "basScreen.h"
#include "frmDataCheckReportTree.h"
#include "frmSelectSave.h"
#include "frmSetCols.h"
#include "report/ReportTexts.h"

using namespace ob;
using namespace ob::report;

namespace {

void shot(QWidget& w, const char* name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("OB_SCREENSHOT_DIR"));
    if (!dir.isEmpty())
        w.grab().save(dir + "/" + name + ".png");
}

QTreeWidgetItem* node(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

ReportInputs inputs()
{
    auto logs = std::make_shared<CErrorLogs>();
    logs->Add(1, 0, 0, 99, "フォルダ構成が正しくありません");
    logs->Add(11, 4, 4, 99, "工事名称に使用できない文字 \"①\" が含まれています");
    logs->Add(11, 2, 2, 99, "工事番号が入力されていません");
    logs->Add(12, 1, 0, 99, "起点側測点-nの値が範囲外です");
    logs->Add(23, 3, 5, 99, "打合せ簿名称が長すぎます, 64 バイト以内");
    logs->Add(23, 8, 0, 99, "発行日付が工期外です");
    logs->Add(22, 1, 0, 99, "ソフトウェア名がありません");
    ReportInputs in;
    in.codes = {1, 0, 2, 0, 2, 2, 0, 0};
    in.rootCaption = "河川改修工事";
    in.findings = logs;
    in.records.kinds[2].insert(5, ReportRecord{{"5", "協議", "第5回打合せ", "", "M-5", "山田太郎", "監督員",
                                                "2020-01-10", "", ""},
                                               "5",
                                               {}});
    return in;
}

struct ReportWindow : ::testing::Test {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    QTemporaryDir dir;
    void SetUp() override
    {
        QSettings(SettingsFilePath(), QSettings::IniFormat).clear();
        SetPromptService(prompts);
    }
    void TearDown() override { SetPromptService(nullptr); }
};

} // namespace

TEST_F(ReportWindow, TreeSummaryListsJumpCopyAndClose)
{
    frmDataCheckReportTree w;
    w.SetReport(inputs());
    w.show();
    QApplication::processEvents();
    // The root is selected with the summary; categories with findings open.
    EXPECT_EQ(w.SelectedKey(), "root");
    EXPECT_EQ(w.ViewMode(), ReportViewMode::Summary);
    EXPECT_FALSE(w.Tool("IDM_SAVEDATA")->isEnabled());
    EXPECT_TRUE(node(w.Tree(), "index")->isExpanded());
    EXPECT_FALSE(node(w.Tree(), "plan")->isExpanded());
    EXPECT_EQ(node(w.Tree(), "meet")->data(0, kCountTextRole).toString(), "(3)");
    EXPECT_EQ(node(w.Tree(), "root")->data(0, kCountTextRole).toString(), "");
    EXPECT_EQ(w.SummaryGrid()->item(2, 3)->text(), "1個");
    EXPECT_EQ(w.SummaryGrid()->rowSpan(2, 1), 9);
    shot(w, "report_summary");

    // A category node colours its block.
    QTreeWidgetItem* meet = node(w.Tree(), "meet");
    w.Tree()->setCurrentItem(meet);
    emit w.Tree()->itemClicked(meet, 0);
    EXPECT_EQ(w.SummaryGrid()->item(2 + 9 + 1 + 3 + 1, 2)->background().color(), QColor(204, 255, 255));
    EXPECT_EQ(w.SummaryGrid()->item(2, 2)->background().color(), QColor(255, 255, 255));

    // A group node: its findings with the item names.
    QTreeWidgetItem* title = node(w.Tree(), "index11");
    w.Tree()->setCurrentItem(title);
    emit w.Tree()->itemClicked(title, 0);
    EXPECT_EQ(w.ViewMode(), ReportViewMode::FindingsList);
    ASSERT_EQ(w.FindingsGrid()->rowCount(), 2);
    EXPECT_EQ(w.FindingsGrid()->item(0, 0)->text(), "工事名称");
    EXPECT_TRUE(w.Tool("IDM_SAVEDATA")->isEnabled());
    shot(w, "report_findings");

    // Double click on the second row asks for the jump with its item number.
    std::vector<QStringList> jumps;
    QObject::connect(&w, &frmDataCheckReportTree::Jump, [&](const QString& a, const QString& b, const QString& c,
                                                            const QString& d, const QString& e) {
        jumps.push_back({a, b, c, d, e});
    });
    w.FindingsGrid()->setCurrentCell(1, 0);
    emit w.FindingsGrid()->cellDoubleClicked(1, 0);
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0][0], "index");
    EXPECT_EQ(jumps[0][1], "2");

    // Copy: the selected rows TAB-separated, quoting the one with a quote.
    w.FindingsGrid()->selectAll();
    w.CopyLog();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "工事名称\t\"工事名称に使用できない文字 \"\"①\"\" が含まれています\"\r\n"
              "工事番号\t工事番号が入力されていません\r\n");

    // The meeting record table: message column and record values.
    QTreeWidgetItem* meetTable = node(w.Tree(), "meet23");
    w.Tree()->setCurrentItem(meetTable);
    emit w.Tree()->itemClicked(meetTable, 0);
    EXPECT_EQ(w.ViewMode(), ReportViewMode::RecordTable);
    ASSERT_EQ(w.RecordGrid()->rowCount(), 2);
    EXPECT_EQ(w.RecordGrid()->item(0, 0)->text(), "[打合せ簿名称] 打合せ簿名称が長すぎます, 64 バイト以内");
    EXPECT_EQ(w.RecordGrid()->item(0, 3)->text(), "第5回打合せ");
    EXPECT_EQ(w.RecordGrid()->horizontalHeaderItem(5)->text(), "打合せ簿番号");
    shot(w, "report_records");
    w.RecordGrid()->setCurrentCell(0, 0);
    emit w.RecordGrid()->cellDoubleClicked(0, 0);
    ASSERT_EQ(jumps.size(), 2);
    EXPECT_EQ(jumps[1][0], "meet");
    EXPECT_EQ(jumps[1][1], "5");
    // A row without record number asks for nothing.
    w.RecordGrid()->setCurrentCell(1, 0);
    emit w.RecordGrid()->cellDoubleClicked(1, 0);
    EXPECT_EQ(jumps.size(), 2);

    // A user's column width is kept when the node is left.
    w.RecordGrid()->setColumnWidth(0, 333);
    w.SelectNode("meet0");
    EXPECT_EQ(SettingText(ReadSetting("xmlchk", "MECol2_0", "")), "0#VisibleTrue#333");

    // Collapse climbs to the category and shows the summary.
    w.CollapseLevel(1);
    EXPECT_EQ(w.SelectedKey(), "meet");
    EXPECT_FALSE(node(w.Tree(), "meet")->isExpanded());

    // Closing hides and says so.
    int hides = 0;
    QObject::connect(&w, &frmDataCheckReportTree::ListHide, [&] { ++hides; });
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(hides, 1);
}

// Every label of the summary shows whole in the rows of its block, the
// photo category's note of five lines among them.
TEST_F(ReportWindow, SummaryLabelsShowWhole)
{
    frmDataCheckReportTree w;
    w.SetReport(inputs());
    w.resize(900, 700);
    w.show();
    QApplication::processEvents();
    QTableWidget* t = w.SummaryGrid();
    QStringList labels;
    for (int r = 2; r < t->rowCount(); ++r) {
        const QTableWidgetItem* label = t->item(r, 1);
        if (!label || label->text().isEmpty())
            continue;
        labels << label->text().section(u'\n', 0, 0);
        int height = 0;
        for (int s = r; s < r + t->rowSpan(r, 1); ++s)
            height += t->rowHeight(s);
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, t->columnWidth(1), 100000),
                                               Qt::AlignCenter | Qt::TextWordWrap, label->text());
        EXPECT_GE(height, needed.height()) << label->text().toStdString();
        EXPECT_LE(needed.width(), t->columnWidth(1)) << label->text().toStdString();
    }
    EXPECT_TRUE(labels.contains("写真管理")) << labels.join(u'|').toStdString();
    const QTableWidgetItem* photo = nullptr;
    for (int r = 2; r < t->rowCount(); ++r)
        if (t->item(r, 1) && t->item(r, 1)->text().startsWith("写真管理"))
            photo = t->item(r, 1);
    ASSERT_NE(photo, nullptr);
    t->scrollToItem(photo);
    shot(w, "report_summary_photo");
}

// Every node shows its caption and its count whole: a caption longer than the
// tree pane ("ソフトメーカ用TAG…") scrolls sideways instead of being cut.
TEST_F(ReportWindow, TreeCaptionsShowWhole)
{
    frmDataCheckReportTree w;
    w.SetReport(inputs());
    w.resize(900, 700);
    w.show();
    QTreeWidget* tree = w.Tree();
    tree->expandAll();
    // A narrow tree pane, as the user may drag it.
    w.findChild<QSplitter*>()->setSizes({90, 800});
    QApplication::processEvents();
    const QFontMetrics metrics(tree->font());
    int checked = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect row = tree->visualItemRect(*it);
        if (row.isEmpty())
            continue;
        const QString count = (*it)->data(0, ob::kCountTextRole).toString();
        const int needed = metrics.horizontalAdvance((*it)->text(0))
                           + (count.isEmpty() ? 0 : ob::CountTreeDelegate::kGapPixels + metrics.horizontalAdvance(count));
        EXPECT_GE(tree->columnWidth(0) - row.left() - tree->iconSize().width(), needed) << (*it)->text(0).toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 3);
    shot(w, "report_tree");
}

TEST_F(ReportWindow, SavesShownListAndAllFindingsAsCp932)
{
    frmDataCheckReportTree w;
    w.SetReport(inputs());
    w.show();
    const QString file = dir.filePath("result.csv");
    w.AskSaveFileName = [&] { return file; };
    w.SelectNode("index11");
    w.SaveLog(0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Cp932::encode("[工事管理]\r\n項目名,エラーメッセージ\r\n"
                                         "工事名称,\"工事名称に使用できない文字 \"\"①\"\" が含まれています\"\r\n"
                                         "工事番号,工事番号が入力されていません\r\n\r\n"));
    f.close();
    w.SaveLog(1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), CsvFileBytes(AllFindingsText(*w.Model())));
    f.close();
    EXPECT_EQ(w.SelectedKey(), "index11"); // the selection stays

    // A file that cannot be written keeps the old one and says why.
    w.AskSaveFileName = [&] { return dir.filePath("missing/result.csv"); };
    w.SaveLog(1);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.startsWith("チェック結果を保存できませんでした。"));

    // Nothing to save.
    frmDataCheckReportTree empty;
    ReportInputs none;
    none.findings = std::make_shared<CErrorLogs>();
    empty.SetReport(none);
    empty.SaveLog(1);
    EXPECT_EQ(prompts->shown.back().text, "保存するデータがありません。");
    EXPECT_EQ(prompts->shown.back().title, "データがありません");
}

TEST_F(ReportWindow, ClampSplitterLeft)
{
    EXPECT_EQ(frmDataCheckReportTree::ClampSplitterLeft(0, 12000), 2500);
    EXPECT_EQ(frmDataCheckReportTree::ClampSplitterLeft(-5, 12000), 2500);
    EXPECT_EQ(frmDataCheckReportTree::ClampSplitterLeft(11000, 12000), 9500);
    EXPECT_EQ(frmDataCheckReportTree::ClampSplitterLeft(4000, 12000), 4000);
    EXPECT_EQ(frmDataCheckReportTree::ClampSplitterLeft(100, 4000), 2000);
}

TEST_F(ReportWindow, SetColsModeOneClampsMovesAndWarnsOnce)
{
    frmSetCols d;
    d.SetMode(1);
    d.SetStandardVersion({1, 0, 2, 0, 2, 2, 0, 0});
    d.InitList(3, {"0#VisibleTrue#300", "1#VisibleTrue#50", "3#VisibleFalse#5"}, "[施工計画書 - 施工計画書情報]");
    EXPECT_EQ(d.windowTitle(), "列の設定 [施工計画書 - 施工計画書情報]");
    QTreeWidget* list = d.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(1), "10");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "シリアル番号");
    EXPECT_FALSE(d.Button("cmdUp")->isEnabled());
    EXPECT_TRUE(d.Button("cmdDown")->isEnabled());
    shot(d, "setcols_mode1");

    // Moving the first column down carries its tick and width.
    d.Button("cmdDown")->click();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    EXPECT_EQ(list->topLevelItem(1)->text(0), "エラーメッセージ");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "300");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "シリアル番号");
    // The last column down changes nothing.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_FALSE(d.Button("cmdDown")->isEnabled());
    d.Button("cmdDown")->click();
    EXPECT_EQ(list->topLevelItem(2)->text(1), "10");

    // Hiding every shown column warns once and disables OK.
    list->setCurrentItem(list->topLevelItem(0));
    d.Button("cmdHide")->click();
    EXPECT_EQ(d.WarningsShown(), 0);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(d.WarningsShown(), 1);
    EXPECT_FALSE(d.Button("cmdOK")->isEnabled());
    EXPECT_EQ(prompts->shown.back().text, frmSetCols::kWarning);
    EXPECT_EQ(prompts->shown.back().title, "表示列の設定");
    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(d.Button("cmdOK")->isEnabled());

    // Clearing the width stores 0.
    list->setCurrentItem(list->topLevelItem(0));
    d.WidthBox()->clear();
    d.Button("cmdOK")->click();
    ASSERT_TRUE(d.Edit());
    EXPECT_EQ(d.ListData(0), "1#VisibleFalse#0");
    EXPECT_EQ(d.ListData(1), "0#VisibleFalse#300");
    EXPECT_EQ(d.ListData(2), "3#VisibleTrue#10");
}

TEST_F(ReportWindow, SetColsStoredNarrowWidthAndModeTwo)
{
    frmSetCols one;
    one.SetMode(1);
    one.SetStandardVersion({1, 0, 2, 0, 2, 2, 0, 0});
    one.InitList(2, {"0#VisibleTrue#300", "1#VisibleTrue#50", "2#VisibleTrue#50", "3#VisibleFalse#5",
                     "4#VisibleTrue#50", "5#VisibleTrue#50", "6#VisibleTrue#50", "7#VisibleTrue#50",
                     "8#VisibleTrue#50", "9#VisibleTrue#50", "10#VisibleTrue#50"},
                 "[x]");
    one.Button("cmdOK")->click();
    EXPECT_EQ(one.ListData(3), "3#VisibleFalse#10");

    frmSetCols two;
    two.SetMode(2);
    two.InitList(0, {"200", "5"}, "[工事管理 - 工事件名等]");
    EXPECT_EQ(two.windowTitle(), "列の設定 [工事管理 - 工事件名等](共通)");
    EXPECT_EQ(two.List()->topLevelItem(1)->text(0), "エラーメッセージ");
    EXPECT_EQ(two.List()->topLevelItem(1)->text(1), "5");
    for (const char* b : {"cmdUp", "cmdDown", "cmdShow", "cmdHide"})
        EXPECT_FALSE(two.Button(b)->isEnabled()) << b;
    shot(two, "setcols_mode2");
    two.Button("cmdOK")->click();
    EXPECT_EQ(two.ListData(0), "200");
    EXPECT_EQ(two.ListData(1), "5");

    frmSetCols none;
    none.SetMode(1);
    none.InitList(0, {"a"}, "[x]");
    EXPECT_EQ(none.List()->topLevelItemCount(), 0);
    none.Button("cmdOK")->click();
    EXPECT_EQ(none.ListData(0), "a");
}

TEST_F(ReportWindow, SelectSave)
{
    frmSelectSave d;
    shot(d, "selectsave");
    EXPECT_TRUE(d.NowList()->isChecked());
    d.accept();
    EXPECT_TRUE(d.Edit());
    EXPECT_EQ(d.SaveType(), 0);
    frmSelectSave all;
    all.AllList()->click();
    all.accept();
    EXPECT_EQ(all.SaveType(), 1);
    frmSelectSave cancelled;
    cancelled.reject();
    EXPECT_FALSE(cancelled.Edit());
}

namespace {
void whenModal(const QString& title, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, title, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->windowTitle().startsWith(title)) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}
} // namespace

TEST_F(ReportWindow, ColumnSettingsOfRecordTableAndFindingsList)
{
    WriteSetting("xmlchk", "MECol2_3", "3#VisibleFalse#5");
    frmDataCheckReportTree w;
    w.SetReport(inputs());
    w.show();
    w.SelectNode("meet23");
    EXPECT_EQ(w.RecordGrid()->columnCount(), 10); // 打合せ簿名称 hidden
    QString shownWidth;
    whenModal("列の設定", [&](QWidget* d) {
        auto* cols = static_cast<frmSetCols*>(d);
        EXPECT_EQ(cols->windowTitle(), "列の設定 [打合せ簿 - 打合せ簿情報]");
        shownWidth = cols->List()->topLevelItem(3)->text(1);
        // Show it again and confirm.
        cols->List()->setCurrentItem(cols->List()->topLevelItem(3));
        cols->Button("cmdShow")->click();
        cols->Button("cmdOK")->click();
    });
    w.Tool("IDM_OPTION")->trigger();
    EXPECT_EQ(shownWidth, "10");
    EXPECT_EQ(SettingText(ReadSetting("xmlchk", "MECol2_3", "")), "3#VisibleTrue#10");
    EXPECT_EQ(w.RecordGrid()->columnCount(), 11);
    EXPECT_EQ(w.RecordGrid()->horizontalHeaderItem(3)->text(), "打合せ簿名称");
    EXPECT_EQ(w.RecordGrid()->item(0, 3)->text(), "第5回打合せ");

    // The findings list's two widths.
    w.SelectNode("index11");
    whenModal("列の設定", [&](QWidget* d) {
        auto* cols = static_cast<frmSetCols*>(d);
        EXPECT_TRUE(cols->windowTitle().endsWith("(共通)"));
        cols->List()->setCurrentItem(cols->List()->topLevelItem(1));
        cols->WidthBox()->setText("420");
        cols->Button("cmdOK")->click();
    });
    w.Tool("IDM_OPTION")->trigger();
    EXPECT_EQ(w.FindingsGrid()->columnWidth(1), 420);
    EXPECT_EQ(SettingText(ReadSetting("xmlchk", "ColWidth2", "")), "420");
}

// At the first window size every heading of a record table reads whole;
// a width the user set is kept as set.
TEST_F(ReportWindow, FirstSizeShowsEveryRecordHeadingWhole)
{
    frmDataCheckReportTree w;
    w.SetReport(inputs());
    w.show();
    w.SelectNode("meet23");
    QHeaderView* head = w.RecordGrid()->horizontalHeader();
    ASSERT_GT(head->count(), 1);
    EXPECT_EQ(w.RecordGrid()->horizontalHeaderItem(1)->text(), "シリアル番号");
    for (int c = 0; c < head->count(); ++c)
        EXPECT_GE(head->sectionSize(c), head->sectionSizeHint(c)) << w.RecordGrid()->horizontalHeaderItem(c)->text().toStdString();
    shot(w, "report_first_size");

    WriteSetting("xmlchk", "MECol2_1", "1#VisibleTrue#20");
    frmDataCheckReportTree again;
    again.SetReport(inputs());
    again.show();
    again.SelectNode("meet23");
    EXPECT_EQ(again.RecordGrid()->columnWidth(1),
              std::max(20, again.RecordGrid()->horizontalHeader()->minimumSectionSize()));
}

TEST_F(ReportWindow, FirstPlacementAndToolStates)
{
    frmDataCheckReportTree w;
    // First use: 12100 x 9000 twips.
    EXPECT_EQ(w.width(), TwipsToPixelsX(12100));
    EXPECT_EQ(w.height(), TwipsToPixelsY(9000));
    w.SetReport(inputs());
    w.show();
    w.SelectNode("index11");
    QApplication::setActiveWindow(&w);
    w.FindingsGrid()->setFocus();
    QApplication::processEvents();
    if (w.FindingsGrid()->hasFocus()) {
        EXPECT_TRUE(w.Tool("IDM_COPYDATA")->isEnabled());
        EXPECT_TRUE(w.Tool("IDM_JUMP")->isEnabled());
        w.Tree()->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(w.Tool("IDM_COPYDATA")->isEnabled());
    }
    // The root shows the summary: nothing to save or arrange.
    w.SelectNode("root");
    EXPECT_FALSE(w.Tool("IDM_SAVEDATA")->isEnabled());
    EXPECT_FALSE(w.Tool("IDM_OPTION")->isEnabled());
}

namespace {

// The centre of a row's check box, where the list's style draws it.
QPoint checkBoxCentre(QTreeWidget* list, QTreeWidgetItem* item)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(item);
    option.rect.setWidth(list->columnWidth(0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = item->checkState(0);
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

} // namespace

// Every row's check box ticked and unticked by the mouse and by Space, and
// every row's width typed: the list keeps its rows, the buttons follow the
// row in hand, and OK gives each row's state and width.
TEST_F(ReportWindow, SetColsEveryRowTickedUntickedAndEditedByMouseAndKeys)
{
    frmSetCols d;
    d.SetMode(1);
    d.SetStandardVersion({1, 0, 2, 0, 2, 2, 0, 0});
    d.InitList(3, {"0#VisibleTrue#300", "1#VisibleTrue#50", "3#VisibleTrue#60"}, "[x]");
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTreeWidget* list = d.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        QTreeWidgetItem* item = list->topLevelItem(row);
        list->setCurrentItem(item);
        for (Qt::CheckState expected : {Qt::Unchecked, Qt::Checked}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxCentre(list, item));
            ASSERT_EQ(list->topLevelItemCount(), 3);
            EXPECT_EQ(item->checkState(0), expected);
            EXPECT_EQ(d.Button("cmdHide")->isEnabled(), expected == Qt::Checked);
        }
        list->setFocus();
        for (Qt::CheckState expected : {Qt::Unchecked, Qt::Checked}) {
            QTest::keyClick(list, Qt::Key_Space);
            ASSERT_EQ(list->topLevelItemCount(), 3);
            EXPECT_EQ(item->checkState(0), expected);
        }
        d.WidthBox()->selectAll();
        QTest::keyClicks(d.WidthBox(), QString::number(70 + row));
        EXPECT_EQ(item->text(1), QString::number(70 + row));
    }
    // The middle row unticked by the mouse, the last by Space.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxCentre(list, list->topLevelItem(1)));
    list->setCurrentItem(list->topLevelItem(2));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    d.Button("cmdOK")->click();
    ASSERT_TRUE(d.Edit());
    EXPECT_EQ(d.ListData(0), "0#VisibleTrue#70");
    EXPECT_EQ(d.ListData(1), "1#VisibleFalse#71");
    EXPECT_EQ(d.ListData(2), "3#VisibleFalse#72");
}
