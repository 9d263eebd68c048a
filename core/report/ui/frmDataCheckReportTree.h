#pragma once
// "チェック結果": the findings of one check run by category and element group,
// with the summary table, a group's findings list or a category's record
// table; saves them as CSV, copies rows and asks for a jump to the document.
// The window only binds the report model; closing it hides it.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "report/ReportModel.h"

class QAction;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ob::report {

class frmDataCheckReportTree : public QWidget {
    Q_OBJECT
public:
    // X11 window managers keep a window above its owner only when it is
    // marked transient for it, and Qt's xcb backend writes that mark for
    // dialog-type windows alone: a plain window falls behind its owner at the
    // owner's first click. The hints keep it resizable, minimisable and
    // maximisable; it stays modeless.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                  | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

    // Placement, splitter and column layouts are kept in the settings section.
    explicit frmDataCheckReportTree(QWidget* owner = nullptr, const QString& section = kReportSection);
    // Unloading: the shown table's layout and the placement are kept.
    ~frmDataCheckReportTree() override;

    // The findings and what they are read with; builds the tree and shows
    // the summary with the root selected.
    void SetReport(ReportInputs inputs);
    const ReportModel* Model() const { return model_.get(); }

    void CreateLog();
    void SaveLog(int saveType);
    void CopyLog();
    void JumpToFinding();
    void ExpandLevel(int level);
    void CollapseLevel(int level);
    void ShowColumnSettings();
    // Selects the node of key and handles it as a click.
    void SelectNode(const QString& key);
    QString SelectedKey() const;
    ReportViewMode ViewMode() const { return viewMode_; }
    // The rows of the list on screen, as the model gave them.
    const Grid& ShownGrid() const { return shown_; }

    QTreeWidget* Tree() const { return tvwMain_; }
    QTableWidget* SummaryGrid() const { return faReport0_; }
    QTableWidget* FindingsGrid() const { return faReport1_; }
    QTableWidget* RecordGrid() const { return faReport2_; }
    QAction* Tool(const QString& key) const;
    QMenu* PopupMenu() const { return popup_; }
    // False: closing the window closes it instead of hiding it (no ListHide).
    void SetCloseHides(bool hides) { closeHides_ = hides; }

    // The file the save writes to (the chooser service unless replaced; empty: cancelled).
    std::function<QString()> AskSaveFileName;
    // The save type (frmSelectSave unless replaced; nullopt: cancelled).
    std::function<std::optional<int>()> AskSaveType;

    // The splitter's left edge for a wanted one within a client width (twips).
    static int ClampSplitterLeft(int x, int clientWidth);

signals:
    // Hidden or minimised by the user (the list is out of sight), and shown
    // again from minimised by the window manager.
    void ListHide();
    void ListShow();
    void StartDataCheck();
    void Jump(const QString& palam1, const QString& palam2, const QString& palam3, const QString& palam4,
              const QString& palam5);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTools();
    void arrangeShowOnlyTools();
    void loadPlacement();
    void savePlacement();
    void setupSummary();
    void showSummary(const QString& categoryKey);
    void nodeClick(QTreeWidgetItem* item);
    void fillGrid(QTableWidget* table, const Grid& grid, bool recordTable);
    void fitRows(QTableWidget* table);
    void setupFindingsColumns();
    void setupRecordColumns();
    void saveColumnLayout();
    void closeByUser();
    void gridFocus(QTableWidget* grid, bool in);
    QTableWidget* shownTable() const;
    QString parentText() const;
    void applySplitter();
    void writeFile(const QString& file, const QString& text);

    int readInt(const QString& name, int def) const;

    QString section_;
    std::unique_ptr<ReportModel> model_;
    QToolBar* atbMain_;
    QMenu* popup_;
    QSplitter* splitter_;
    QTreeWidget* tvwMain_;
    QStackedWidget* stack_;
    QTableWidget* faReport0_;
    QTableWidget* faReport1_;
    QTableWidget* faReport2_;
    QTableWidget* activeGrid_ = nullptr;
    Grid shown_;
    QStringList columnDefinitions_;
    int recordKind_ = 0;
    ReportViewMode viewMode_ = ReportViewMode::Summary;
    bool recordTableShown_ = false;
    bool filling_ = false;
    bool splitterApplied_ = false;
    bool closeHides_ = true;
    bool minimised_ = false;
    std::vector<int> summaryBlockRows_; // first row of each summary block
};

} // namespace ob::report
