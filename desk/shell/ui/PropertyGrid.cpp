/*
 * Shows rows of three columns and runs the editing of the third, the value. edit() asks the owner
 * through beforeEdit, the delegate builds an editor that suits the row's list, setModelData hands
 * the text to confirmEdit, which asks validateEdit before storing it, and closeEditor then emits
 * afterEdit. Grid and delegate share state across these calls: editRow_ and editCol_ name the open
 * cell, typingStartsEdit_ tells setEditorData to start empty, and navigationKey_ holds an arrow
 * key until the editor has closed.
 */
#include "PropertyGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

#include "CellTyping.h"
#include "FieldRuleTable.h"
#include "MainViewRules.h"
#include "TextBoxGuard.h"
#include "basScreen.h"
#include "text/TextRules.h"

namespace ob {

namespace {
constexpr int kRowDataRole = Qt::UserRole + 21;
constexpr int kCellDataRole = Qt::UserRole + 22;
constexpr int kRawTextRole = Qt::UserRole + 23; // the text with its CR LF line breaks
} // namespace

// Entries are separated by bars, a leading bar makes the list editable, and a tab divides the
// stored code from its description. "|1\tRoad|2\tRiver" gives an editable list with codes "1" and
// "2", shown as "1  Road" and "2  River".
ComboListSpec ComboListSpec::Parse(const QString& list)
{
    ComboListSpec spec;
    if (list.isEmpty())
        return spec;
    if (list == QLatin1String("..."))
    {
        spec.kind = Button;
        return spec;
    }
    QString body = list;
    spec.kind = ChooseOnly;
    if (body.startsWith(QLatin1Char('|'))) {
        spec.kind = Editable;
        body.remove(0, 1);
    }
    for (const QString& item : body.split(QLatin1Char('|'))) {
        // Both lists grow by one per entry, so the same index always means the same entry in each.
        const qsizetype tab = item.indexOf(QLatin1Char('\t'));
        spec.codes << (tab < 0 ? item : item.left(tab));
        spec.displays << (tab < 0 ? item : item.left(tab) + QStringLiteral("  ") + item.mid(tab + 1));
    }
    return spec;
}

// Editors of the value column by the row's list.
class PropertyGridDelegate : public QStyledItemDelegate {
public:
    explicit PropertyGridDelegate(PropertyGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The current value cell of a row edited in a window of its own shows its button.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The button is only painted, not a widget; mousePressEvent finds clicks with the same
        // rectangle. During an edit the editor brings a real button instead.
        if (index != grid_->currentIndex() || grid_->IsEditing())
            return;
        const QRect button = grid_->CellButtonRect();
        if (button.isEmpty())
            return;
        QStyleOptionButton opt;
        opt.rect = button;
        opt.text = QStringLiteral("...");
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        opt.palette = option.palette;
        grid_->style()->drawControl(QStyle::CE_PushButton, &opt, painter, grid_);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const ComboListSpec spec = ComboListSpec::Parse(grid_->ComboListForRow(index.row()));
        const QString text = grid_->CellText(index.row(), index.column());
        switch (spec.kind) {
        case ComboListSpec::Editable:
        case ComboListSpec::ChooseOnly: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(spec.kind == ComboListSpec::Editable);
            // Typed text must not become a list entry; setModelData takes it from the edit field.
            // The code goes in as item data, by which setEditorData finds the entry.
            combo->setInsertPolicy(QComboBox::NoInsert);
            for (int i = 0; i < spec.codes.size(); ++i)
                combo->addItem(spec.displays[i], spec.codes[i]);
            return combo;
        }
        case ComboListSpec::Button: {
            auto* box = new QWidget(parent);
            box->setAutoFillBackground(true);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* line = new QLineEdit(box);
            // setEditorData and setModelData find the line by this name, because the editor they
            // get is the surrounding box.
            line->setObjectName(QStringLiteral("text"));
            // A station, distance-post or lat/long value is digits: the cell
            // takes a full-width digit as the digit, however it comes.
            const std::optional<qint32> editor = EditorKindOf(grid_->CellData(index.row(), index.column()).toString());
            if (editor == EditorStation || editor == EditorKiloPost || editor == EditorLatLong)
                TakeNumbers(line);
            auto* button = new QToolButton(box);
            button->setText(QStringLiteral("..."));
            layout->addWidget(line, 1);
            layout->addWidget(button);
            // The view gives the focus to the box, which passes it on so that keys reach the line.
            box->setFocusProxy(line);
            const int row = index.row();
            const int col = index.column();
            // Closing without a commit drops whatever was typed, and it comes before the signal,
            // so the owner's window opens with no cell editor left. Row and column are copied
            // because closeEditor resets the grid's own record of them.
            QObject::connect(button, &QToolButton::clicked, grid_, [this, box, row, col] {
                grid_->closeEditor(box, QAbstractItemDelegate::RevertModelCache);
                emit grid_->cellButtonClick(row, col);
            });
            return box;
        }
        case ComboListSpec::None:
            break;
        }
        // Only a value that already has several lines gets the multi-line editor.
        if (text.contains(QLatin1Char('\n'))) {
            auto* multi = new QPlainTextEdit(parent);
            multi->setTabChangesFocus(true);
            return multi;
        }
        return new QLineEdit(parent);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // A key typed on a selected cell starts the edit and replaces the
        // value; in a choose-only list the key picks an entry instead.
        auto* chooseOnly = qobject_cast<QComboBox*>(editor);
        // From here on the pointer is set only for a list that takes no typing.
        if (chooseOnly && chooseOnly->isEditable())
            chooseOnly = nullptr;
        const QString text = grid_->typingStartsEdit_ && !chooseOnly ? QString()
                                                                      : grid_->CellText(index.row(), index.column());
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The search is by code, not by shown text. A value outside an editable list is put
            // into its edit field as it stands.
            const int i = combo->findData(text);
            if (i >= 0)
                combo->setCurrentIndex(i);
            else if (combo->isEditable())
                combo->setEditText(text);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            multi->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
        } else if (auto* inner = editor->findChild<QLineEdit*>(QStringLiteral("text"))) {
            inner->setText(text);
        }
    }

    // Stores through confirmEdit rather than the model, so that the owner can refuse the value and
    // the raw text is kept along with the shown one. After a refusal the cell keeps its old text.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int i = combo->currentIndex();
            // An untouched entry "1  Road" must be stored as its code "1", but if the user types
            // "5" over it the texts differ and "5" itself is stored.
            const bool typed = combo->isEditable() && (i < 0 || combo->currentText() != combo->itemText(i));
            const QVariant code = i >= 0 ? combo->itemData(i) : QVariant();
            text = typed || !code.isValid() ? combo->currentText() : code.toString();
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            // Lines stay lines; a pasted tab or other control character goes.
            text = TextRules::linesWithoutControlCharacters(multi->toPlainText());
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            text = line->text();
        } else if (auto* inner = editor->findChild<QLineEdit*>(QStringLiteral("text"))) {
            text = inner->text();
        }
        bool cancel = false;
        grid_->confirmEdit(index.row(), index.column(), text, &cancel);
    }

    // Up and Down end a single-line edit as confirmed and move the current row.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        // Lists and multi-line editors need the arrow keys for themselves.
        if (editor && event->type() == QEvent::KeyPress && !qobject_cast<QComboBox*>(editor) &&
            !qobject_cast<QPlainTextEdit*>(editor)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Up || key == Qt::Key_Down) &&
                static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                // Set before closeEditor is emitted, since the grid moves the current row there.
                // The commit also has to precede the close, while the editor still holds the text.
                grid_->navigationKey_ = key;
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    PropertyGrid* grid_;
};

PropertyGrid::PropertyGrid(QWidget* parent) : QTableWidget(parent)
{
    // A view does not own its delegate; the grid deletes this one as its parent.
    setItemDelegate(new PropertyGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone); // multi-line values show all their lines
    // Without this, the style's minimum section size could keep rows taller than MinRowHeight asks
    // for.
    verticalHeader()->setMinimumSectionSize(1);
    setTabKeyNavigation(false);
    RefuseControlCharactersInCellEditors(this);
    ClearGrid();
}

void PropertyGrid::ClearGrid()
{
    clear();
    // The lists are keyed by row number and would otherwise attach themselves to unrelated rows of
    // the next fill.
    rowLists_.clear();
    comboList_.clear();
    setRowCount(0);
    setColumnCount(3);
    QPalette pal = palette();
    setGridStyle(Qt::SolidLine);
    setPalette(pal);
}

int PropertyGrid::MinRowHeight() const
{
    return std::max(1, TwipsToPixelsY(kMinRowHeightTwips));
}

int PropertyGrid::MaxRowHeight() const
{
    return MinRowHeight() * kMaxRowHeightFactor;
}

void PropertyGrid::SetRowCount(int rows)
{
    rowLists_.clear();
    setRowCount(std::max(rows, 0));
    setColumnCount(3);
    // A table cell without an item is editable by default, so every cell gets its item, with
    // proper flags, at once. Texts in rows that already existed are kept.
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < 3; ++c)
            cell(r, c);
        setRowHeight(r, MinRowHeight());
    }
}

// Creates a missing item on demand and returns null outside the table, so the setters built on it
// ignore a bad row or column.
QTableWidgetItem* PropertyGrid::cell(int row, int col)
{
    QTableWidgetItem* it = item(row, col);
    if (!it && row >= 0 && row < rowCount() && col >= 0 && col < columnCount()) {
        it = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (col == 2)
            flags |= Qt::ItemIsEditable;
        it->setFlags(flags);
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(row, col, it);
    }
    return it;
}

QString PropertyGrid::CellText(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    if (!it)
        return {};
    // The raw text comes first, so a caller gets back exactly what it stored: "a\r\nb" is shown as
    // "a\nb" but returned unchanged.
    const QVariant raw = it->data(kRawTextRole);
    return raw.isValid() ? raw.toString() : it->text();
}

void PropertyGrid::SetCellText(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = cell(row, col)) {
        // Line breaks are stored as CR LF; the cell shows plain lines.
        it->setData(kRawTextRole, text);
        it->setData(Qt::DisplayRole, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

QVariant PropertyGrid::CellData(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->data(kCellDataRole) : QVariant();
}

void PropertyGrid::SetCellData(int row, int col, const QVariant& data)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setData(kCellDataRole, data);
}

QVariant PropertyGrid::RowData(int row) const
{
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->data(kRowDataRole) : QVariant();
}

void PropertyGrid::SetRowData(int row, const QVariant& data)
{
    if (QTableWidgetItem* it = cell(row, 0))
        it->setData(kRowDataRole, data);
}

void PropertyGrid::SetCellColors(int row, int col, const QColor& back, const QColor& fore)
{
    if (QTableWidgetItem* it = cell(row, col)) {
        it->setBackground(back);
        it->setForeground(fore);
    }
}

void PropertyGrid::SetRowComboList(int row, const QString& list)
{
    // An empty list does not mean "no list": the row falls back to the list of the whole grid.
    if (list.isEmpty())
        rowLists_.remove(row);
    else
        rowLists_.insert(row, list);
}

QString PropertyGrid::ComboListForRow(int row) const
{
    return rowLists_.value(row, comboList_);
}

void PropertyGrid::AutoSizeRows()
{
    if (columnCount() < 3)
        return;
    const QFontMetrics fm(font());
    for (int r = 0; r < rowCount(); ++r) {
        const QString text = CellText(r, 2);
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        // Counts line breaks only, not wrapped lines. With a line spacing of 15, one line asks for
        // 21 pixels and three lines for 57, before the limits apply.
        const int wanted = lines * fm.lineSpacing() + (lines > 1 ? 12 : 6);
        setRowHeight(r, std::clamp(wanted, MinRowHeight(), MaxRowHeight()));
    }
}

void PropertyGrid::FitFixedColumns()
{
    resizeColumnToContents(0);
    resizeColumnToContents(1);
}

bool PropertyGrid::StartEditing()
{
    const QModelIndex index = currentIndex();
    // AllEditTriggers passes the trigger check in edit(), so beforeEdit is still asked and can
    // refuse.
    return index.isValid() && edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool PropertyGrid::StartEditingWithKey(QKeyEvent* key)
{
    // The edit opens without an event, so typingStartsEdit_ stays false, the old value is loaded
    // and the key has to be passed on by hand.
    if (!StartEditing())
        return false;
    if (QWidget* editor = indexWidget(currentIndex()))
        EnterKeyIntoCellEditor(editor, key);
    return true;
}

bool PropertyGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Other columns and an edit already under way go to the base class without asking the owner.
    if (!index.isValid() || index.column() != 2 || state() == QAbstractItemView::EditingState)
        return QTableWidget::edit(index, trigger, event);
    if (trigger == QAbstractItemView::SelectedClicked || trigger == QAbstractItemView::CurrentChanged)
        return false;
    // Only the triggers that start an edit ask the owner first.
    if (trigger != QAbstractItemView::AllEditTriggers && !(editTriggers() & trigger))
        return QTableWidget::edit(index, trigger, event);
    // The handler writes through a pointer to this local, so beforeEdit needs a direct connection;
    // the same holds for validateEdit.
    bool cancel = false;
    emit beforeEdit(index.row(), index.column(), &cancel);
    if (cancel)
        return false;
    editRow_ = index.row();
    editCol_ = index.column();
    editText_ = CellText(editRow_, editCol_);
    // The key goes into an empty editor, as in every spreadsheet grid; F2
    // and a double click keep the value to edit.
    if (trigger == QAbstractItemView::AnyKeyPressed && event) {
        if (event->type() == QEvent::KeyPress)
            typingStartsEdit_ = !CellTypedText(static_cast<QKeyEvent*>(event)).isEmpty();
        else if (event->type() == QEvent::InputMethod)
            typingStartsEdit_ = !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty() ||
                                !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    }
    // The base call creates and fills the editor, so typingStartsEdit_ has to be set before it. It
    // is cleared right after, or a later refill of the editor would blank the value.
    const bool opened = QTableWidget::edit(index, trigger, event);
    typingStartsEdit_ = false;
    if (!opened) {
        // Nothing opened, so a later closeEditor must not report afterEdit for this cell.
        editRow_ = editCol_ = -1;
        return false;
    }
    return true;
}

// Ends an open edit as if the user had confirmed it, for callers about to read the cells. True
// means that an editor was open and closed, not that validateEdit accepted the value.
bool PropertyGrid::CommitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState || editRow_ < 0 || editCol_ < 0)
        return false;
    QWidget* editor = indexWidget(model()->index(editRow_, editCol_));
    if (!editor)
        return false;
    committingOpen_ = true;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    committingOpen_ = false;
    return true;
}

void PropertyGrid::confirmEdit(int row, int col, const QString& text, bool* cancel)
{
    // Emitted before the cell changes, so a handler that calls CellText still reads the old value.
    emit validateEdit(row, col, cancel);
    if (*cancel)
        return;
    editText_ = text;
    SetCellText(row, col, text);
}

void PropertyGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Copied and reset before the base call, so that a second close during it, or from an
    // afterEdit handler, does not report the same edit twice.
    const int row = editRow_;
    const int col = editCol_;
    editRow_ = editCol_ = -1;
    // Tab ends an edit as Enter does; the next cell is never opened by itself.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableWidget::closeEditor(editor, hint);
    if (row >= 0)
        emit afterEdit(row, col);
    // Runs after afterEdit, so the owner has dealt with the old row before the current one
    // changes. The key is reset first because setCurrentCell sets off handlers of its own. Up in
    // row 0 gives -1 and stays put.
    if (navigationKey_ != 0) {
        const int next = currentRow() + (navigationKey_ == Qt::Key_Up ? -1 : 1);
        navigationKey_ = 0;
        if (next >= 0 && next < rowCount())
            setCurrentCell(next, currentColumn());
    }
}

QRect PropertyGrid::CellButtonRect() const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || index.column() != 2 || ComboListForRow(index.row()) != QLatin1String("..."))
        return {};
    const QRect cell = visualRect(index);
    // At least as wide as the cell is high, but never wider than the cell. A cell from x 100, 200
    // wide and 20 high, with dots 9 wide, gets a button of 20 at x 280 to 299. In a tall cell it
    // stays one minimum row high, at the top.
    const int w = std::min(cell.width(), std::max(cell.height(), fontMetrics().horizontalAdvance(QStringLiteral("...")) + 10));
    return QRect(cell.right() - w + 1, cell.top(), w, std::min(cell.height(), MinRowHeight()));
}

void PropertyGrid::mousePressEvent(QMouseEvent* event)
{
    // Read before the base class moves the current cell, so a click counts as the button only
    // where it was already painted; on another row the first click just selects.
    const QModelIndex index = currentIndex();
    if (event->button() == Qt::LeftButton && state() != QAbstractItemView::EditingState &&
        CellButtonRect().contains(event->position().toPoint())) {
        event->accept();
        emit cellButtonClick(index.row(), index.column());
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void PropertyGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Fires only when the row changes, while rowColChange below follows every move. A missing cell
    // is passed as -1. The current index is already the new one here, so handlers should take the
    // old cell from the arguments.
    if (current.row() != previous.row())
        emit beforeRowColChange(previous.row(), previous.column(), current.row(), current.column());
    QTableWidget::currentChanged(current, previous);
    emit rowColChange();
}

} // namespace ob
