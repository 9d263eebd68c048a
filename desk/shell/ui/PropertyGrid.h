#pragma once
// The three-column property grid the registers fill: column 0 the requirement
// mark, 1 the caption (both fixed, never edited), 2 the value. Each value
// cell carries data (the editor kind) and each row data (its field entry).
// The drop-down list of a row is a text in the grid's list syntax:
//   "|a|b"   editable, with a drop-down of a and b (input history)
//   "a|b"    choose one of a and b only
//   "..."    a cell button that asks for the row's editor window
//   items "code<TAB>name" show both columns and store the code
// An edit runs: beforeEdit (may cancel) -> validateEdit (only when the user
// confirmed; Escape skips it) -> afterEdit.

#include <QHash>
#include <QTableWidget>

namespace ob {

struct ComboListSpec {
    enum Kind { None, Editable, ChooseOnly, Button } kind = None;
    QStringList codes;    // stored values
    QStringList displays; // shown texts

    static ComboListSpec Parse(const QString& list);
};

class PropertyGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr double kMinRowHeightTwips = 270;
    static constexpr int kMaxRowHeightFactor = 8;

    explicit PropertyGrid(QWidget* parent = nullptr);

    // Empties the grid and gives it the standard look (three columns, two fixed).
    void ClearGrid();
    // N rows of three empty cells, each 270 twips high.
    void SetRowCount(int rows);

    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);
    QVariant CellData(int row, int col) const;
    void SetCellData(int row, int col, const QVariant& data);
    QVariant RowData(int row) const;
    void SetRowData(int row, const QVariant& data);
    void SetCellColors(int row, int col, const QColor& back, const QColor& fore);

    // The list of the edit that starts next (the registers set it when the
    // current row changes); a row's own list wins over it.
    QString ComboList() const { return comboList_; }
    void SetComboList(const QString& list) { comboList_ = list; }
    void SetRowComboList(int row, const QString& list);
    QString ComboListForRow(int row) const;

    int MinRowHeight() const;
    int MaxRowHeight() const;
    // Fits every row to its value text (one line per line of text), within
    // the minimum and the maximum.
    void AutoSizeRows();
    void FitFixedColumns();

    // Starts editing the current value cell (as typing or a double click does).
    bool StartEditing();
    // The same for a key the grid's typing leaves alone: one held with Ctrl
    // or Alt opens the value as it was, selected, and a Ctrl key then acts
    // in the editor (EnterKeyIntoCellEditor). False when no edit opened.
    bool StartEditingWithKey(QKeyEvent* key);
    // The editor's text of the last confirmed edit.
    QString EditText() const { return editText_; }
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // True while afterEdit runs for an edit that Up or Down ended: the grid
    // moves its current row by that key itself.
    bool EditEndedByNavigation() const { return navigationKey_ != 0; }
    // Ends an open edit as Enter does (validateEdit, then afterEdit), for a
    // command, a refill or a close that would otherwise drop the typed text.
    // False when no edit was open.
    bool CommitOpenEditor();
    // True while afterEdit runs for an edit that CommitOpenEditor ended: the
    // current cell stays where it is.
    bool EditEndedByCommit() const { return committingOpen_; }
    // Where the current value cell shows its button, in viewport pixels;
    // empty when the cell has none.
    QRect CellButtonRect() const;

signals:
    void beforeEdit(int row, int col, bool* cancel);
    void validateEdit(int row, int col, bool* cancel);
    void afterEdit(int row, int col);
    void cellButtonClick(int row, int col);
    void beforeRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void rowColChange();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class PropertyGridDelegate;
    QTableWidgetItem* cell(int row, int col);
    void confirmEdit(int row, int col, const QString& text, bool* cancel);

    QString comboList_;
    QHash<int, QString> rowLists_;
    QString editText_;
    int editRow_ = -1;
    int editCol_ = -1;
    int navigationKey_ = 0;
    bool committingOpen_ = false;
    bool typingStartsEdit_ = false; // while an edit opens on a typed key
};

} // namespace ob
