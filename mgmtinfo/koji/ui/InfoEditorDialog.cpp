/*
 * Gives the information editors their shared behaviour: filling and reading fields, moving the
 * focus, opening cell editors and code pickers, and closing with or without saving. eventFilter is
 * the hub; it turns focus, key, input method and drop events of the fields into calls of the field
 * handlers, and watches the command buttons and the mail label. Notices about converted text share
 * noticeTimer_ and noticePending_: a conversion starts the timer, a command button taking the
 * focus stops it and holds the notice, and startOk or runPicker shows what is held. OK passes
 * through startOk and okTimer_ to okTick, while cancel stops both timers. buildFrame wires the
 * buttons, so the pages with their own buttons must exist before it runs.
 */
#include "InfoEditorDialog.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BoxRun.h"
#include "CellTyping.h"
#include "EvenLines.h"
#include "PromptService.h"
#include "TextBoxGuard.h"
#include "basMoveForm.h"
#include "basStandardCtrl.h"
#include "koji/KojiHistory.h"
#include "koji/KojiKyokaiRules.h"
#include "koji/KojiRecord.h"
#include "text/TextRules.h"
#include "text/ValueIntake.h"
#include "InfoEditorUi.h"
#include "frmSelectCode.h"
#include "koji/KojiStringConv.h"

namespace ob::mgmtinfo {

InfoEditorDialog::InfoEditorDialog(QWidget* parent, int noticeDelay) : QDialog(parent)
{
    // CustomizeWindowHint switches off the default title bar buttons, so just the title and the
    // close box named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The main program guards its process's boxes; the editors do not
    // count on their host for it.
    RefuseControlCharactersInTextBoxes();
    // Starting a running timer begins its interval anew, so several conversions in quick
    // succession lead to one notice after the last of them.
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(noticeDelay);
    connect(&noticeTimer_, &QTimer::timeout, this, [] { mdlStringConv::ShowConversionNotice(); });
    // okTick runs from the event loop about 10 ms after startOk, when the handling of the click
    // has returned; a cancel in between stops it.
    okTimer_.setSingleShot(true);
    okTimer_.setInterval(10);
    connect(&okTimer_, &QTimer::timeout, this, [this] {
        okTimer_.stop();
        okTick();
    });
}

// A null pointer or a widget of another kind gives an empty string, which a caller cannot tell
// from an empty field.
QString InfoEditorDialog::FieldText(const QWidget* w)
{
    if (auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->toPlainText();
    return {};
}

namespace {
// The text a field was last given by the editor (stored, imported, picked or
// converted), so that leaving it untouched keeps it as it stands.
const char* const kShownText = "obShownText";
} // namespace

void InfoEditorDialog::SetFieldText(QWidget* w, const QString& given)
{
    // setText passes no validator and no paste guard: a value stored by an
    // earlier build, picked or imported would keep what a box refuses and
    // be saved again with it. A box of lines keeps its line ends.
    const QString text = WithoutRefusedCharacters(
        given, qobject_cast<QPlainTextEdit*>(w) ? LineBreaks::AsTheyCame : LineBreaks::Refused);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        // A box's length limits typing only: a longer stored or imported
        // value shows whole, and the field's byte rule decides once the
        // user edits it.
        if (text.size() > box->maxLength())
            box->setMaxLength(int(text.size()));
        box->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        combo->setEditText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
    }
    // The cleaned text is remembered, not the given one: otherwise a value that lost a refused
    // character would differ from its box at once and count as touched.
    if (w)
        w->setProperty(kShownText, text);
}

// Compares texts and does not track edits: a field changed and then typed back to its old text
// counts as untouched. A field that SetFieldText has not filled has no remembered text and counts
// as touched.
bool InfoEditorDialog::UntouchedSinceShown(const QWidget* control)
{
    if (!control)
        return false;
    const QVariant shown = control->property(kShownText);
    return shown.isValid() && FieldText(control) == shown.toString();
}

QLineEdit* InfoEditorDialog::NewLineField(const char* name, int maxLength)
{
    // Made without a parent, as are the other New... fields: the layout or widget the caller puts
    // it into takes it over.
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        LimitText(box, maxLength);
    return box;
}

QComboBox* InfoEditorDialog::NewComboField(const char* name, bool editable)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    if (editable) {
        // The default policy would add the typed text to the list when Enter is pressed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // No completion: a completed, selected tail would count against the byte limit.
        combo->setCompleter(nullptr);
    }
    return combo;
}

QPushButton* InfoEditorDialog::NewCommandButton(const char* name, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Answers nullptr for a combo that cannot be edited and for a box of several lines, so callers
// must check the result.
QLineEdit* InfoEditorDialog::LineEditOf(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return nullptr;
}

// The two limits are independent: no filter leaves the keys free, and a byte count of 0 or less
// sets no length. A control without an edit line is left as it is.
void InfoEditorDialog::RestrictTyping(QWidget* control, std::optional<KeyFilterKind> filter, int bytes)
{
    QLineEdit* box = LineEditOf(control);
    if (!box)
        return;
    if (filter)
        InstallKeyFilter(box, *filter);
    if (bytes > 0)
        InstallInputByteLimit(box, bytes);
    // A number box's value is as long as its keys let it be: a paste of more
    // digits is refused like the key that would have gone past the limit.
    // Free text keeps what its conversion cuts and tells on leaving.
    if (filter && bytes > 0)
        LimitBroughtBytes(box, bytes);
}

// The same dark red as the square that buildFrame puts beside its note on required items
// (#800000); change both together, or the note no longer explains the captions.
QColor InfoEditorDialog::RequiredColour()
{
    return QColor(0x80, 0x00, 0x00);
}

namespace {
// This date is the marker for "not set" and also the minimum of the date fields, so a real
// 1900/01/01 cannot be told from an empty date.
const QDate kNotSetDate(1900, 1, 1);

// A calendar opened on a date not set shows this month, not the month of
// the "not set" marker; its date stays unset until the user picks one.
class NotSetCalendarPage : public QObject {
public:
    // The calendar is the parent, so the filter is deleted with it and needs no other owner.
    NotSetCalendarPage(QDateEdit* field, QCalendarWidget* calendar) : QObject(calendar), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && field_->date() == kNotSetDate) {
            const QDate today = QDate::currentDate();
            // The cast holds because the filter is installed on the calendar alone. Only the
            // visible page moves; the selected date stays the marker.
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QDateEdit* field_;
};

} // namespace

QDateEdit* InfoEditorDialog::NewDateField(const char* name)
{
    auto* d = new QDateEdit;
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    d->setCalendarPopup(true);
    d->setMinimumDate(kNotSetDate);
    // Qt shows this text in place of the date while the field stands at its minimum, which is why
    // the minimum must be kNotSetDate.
    d->setSpecialValueText(QStringLiteral("(未設定)"));
    // calendarWidget() answers null until the popup is switched on, so this has to come after
    // setCalendarPopup.
    if (QCalendarWidget* calendar = d->calendarWidget())
        calendar->installEventFilter(new NotSetCalendarPage(d, calendar));
    return d;
}

bool InfoEditorDialog::DateNotSet(const QDateEdit* field)
{
    return field->date() == kNotSetDate;
}

// An invalid date becomes the marker, and FieldDate turns the marker back into an invalid date, so
// an unset date survives being shown and read.
void InfoEditorDialog::SetFieldDate(QDateEdit* field, const KojiDate& date)
{
    field->setDate(date.date.isValid() ? date.date : kNotSetDate);
}

// The stored part is carried over from the loaded value unchanged; just the date itself comes from
// the field.
KojiDate InfoEditorDialog::FieldDate(const QDateEdit* field, const KojiDate& loaded)
{
    return KojiDate{loaded.stored, DateNotSet(field) ? QDate() : field->date()};
}

void InfoEditorDialog::SetBoundaryBoxes(const BoundaryBoxes& boxes, const Boundary (&place)[bsCount])
{
    // Within a side the boxes stand in the order Do, Fun, Byou. ReadBoundaryBoxes relies on the
    // same order, so the two must change together.
    for (int s = 0; s < bsCount; ++s) {
        boxes[s][0]->setText(place[s].Do);
        boxes[s][1]->setText(place[s].Fun);
        boxes[s][2]->setText(place[s].Byou);
    }
}

void InfoEditorDialog::ReadBoundaryBoxes(const BoundaryBoxes& boxes, Boundary (&place)[bsCount])
{
    for (int s = 0; s < bsCount; ++s)
        place[s] = {boxes[s][0]->text(), boxes[s][1]->text(), boxes[s][2]->text()};
}

// Answers whether the focus should go on to the next box; the move itself is left to the caller.
bool InfoEditorDialog::BoundaryBoxFull(QLineEdit* box, int limit, bool plain)
{
    const KyokaiAdvance a = AdvanceWhenFull(box->text(), int(box->selectedText().size()), box->cursorPosition(),
                                            box->maxLength(), limit, plain);
    // Written back only when it differs, because setText moves the caret to the end and clears the
    // undo history.
    if (a.text != box->text())
        box->setText(a.text);
    return a.advance;
}

void InfoEditorDialog::TakeBoundaryRuns(QLineEdit* const (&side)[3], std::function<QWidget*()> after,
                                        bool waitsForNines, bool plain)
{
    // The lambda holds guarded pointers, so a call after one of the boxes was deleted gives back
    // an untouched BoxRun and does not read a dead widget.
    const QList<QPointer<QLineEdit>> boxes{side[0], side[1], side[2]};
    TakeRunsAcross({side[0], side[1], side[2]}, std::move(after),
                   [boxes, waitsForNines, plain](const QString& text, int first) {
                       BoxRun out;
                       if (!boxes[0] || !boxes[1] || !boxes[2])
                           return out;
                       // Read at each call and not captured, so a maximum length changed later, as
                       // SetFieldText may do, is the one that counts.
                       const int lengths[3] = {boxes[0]->maxLength(), boxes[1]->maxLength(), boxes[2]->maxLength()};
                       const BoundaryRun run = TypeBoundaryRun(text, first, lengths, waitsForNines, plain);
                       out.ok = run.ok;
                       out.texts = QStringList{run.texts[0], run.texts[1], run.texts[2]};
                       out.focus = run.focus;
                       return out;
                   });
}

void InfoEditorDialog::ClearBoundaryBoxes(const BoundaryBoxes& boxes)
{
    const Boundary none = NoAreaBoundary();
    Boundary place[bsCount];
    for (Boundary& side : place)
        side = none;
    SetBoundaryBoxes(boxes, place);
}

// Checks what the boxes hold at this moment, so it must be called again after a change. An empty
// answer from the check hides the label.
void InfoEditorDialog::ShowBoundaryCaution(QLabel* caution, const BoundaryBoxes& boxes)
{
    Boundary place[bsCount];
    ReadBoundaryBoxes(boxes, place);
    const QString text = CheckKyokaiOrder(place);
    caution->setText(text);
    caution->setVisible(!text.isEmpty());
}

void InfoEditorDialog::FillRouteCodeLists(QComboBox* land, QComboBox* division)
{
    // The first entry added to an empty combo becomes its current one, here 00 and 1, so a stored
    // code has to be set after this call.
    land->addItems({QStringLiteral("00"), QStringLiteral("01")});
    division->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0")});
}

// An open cell editor is a descendant of the grid. Focus on the grid itself means that a cell is
// selected but not being edited.
bool InfoEditorDialog::CellEditorFocused(const QTableWidget* grid)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus != grid && grid->isAncestorOf(focus);
}

void InfoEditorDialog::ClearSelectedCells(QTableWidget* grid)
{
    // Blocks the grid's own signals, such as itemChanged for each cell, but not those of its
    // model, so the view still repaints. Cells that have no item are not among selectedItems and
    // are empty already.
    const QSignalBlocker block(grid);
    for (QTableWidgetItem* item : grid->selectedItems())
        item->setText(QString());
}

void InfoEditorDialog::takeConvertedCell(QTableWidget* grid, QTableWidgetItem* item, const QString& converted)
{
    // The conversion keeps some control characters, and every one when it
    // is switched off: a pasted one would be saved with the list.
    const QString kept = TextRules::withoutControlCharacters(converted);
    // The write is made with signals blocked because itemChanged would otherwise report it like an
    // edit by the user.
    if (kept != item->text()) {
        const QSignalBlocker block(grid);
        item->setText(kept);
    }
    // Looks at the description of the last conversion, so this method must be called before
    // another text is converted.
    armNotice();
}

// Answers true on the first call and false from then on, so a caller can do its one-time loading
// behind it.
bool InfoEditorDialog::firstLoad()
{
    if (loaded_)
        return false;
    loaded_ = true;
    EnsureClientSize(this, 512, 389);
    return true;
}

void InfoEditorDialog::fixSizeAndPlace()
{
    adjustSize();
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()));
    // Placed last, so that PlaceForm works with the final, fixed size.
    PlaceForm(this, 2, 3);
}

// Climbs from the focused widget to the field around it, for example from a part inside a field to
// the field itself. Gives nullptr when nothing has the focus or no widget on the way up is a
// field.
QWidget* InfoEditorDialog::focusedFieldControl() const
{
    QWidget* focus = QApplication::focusWidget();
    while (focus && !isField(focus))
        focus = focus->parentWidget();
    return focus;
}

// Passes on printable characters only: codes below 32, such as Enter, Tab and Backspace, and
// combinations with Ctrl, Alt or Meta stay with the combo. True makes eventFilter swallow the
// event, so the combo does not enter the character a second time.
bool InfoEditorDialog::ForwardComboKey(QObject* watched, QKeyEvent* key)
{
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (!combo || !combo->lineEdit() || key->text().isEmpty() || key->text().at(0).unicode() < 32
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QCoreApplication::sendEvent(combo->lineEdit(), key);
    return true;
}

// Steps back into the previous field and deletes its last character, as Backspace across a field
// border would: "35" becomes "3" with the caret behind the 3. Does nothing for a control without
// an edit line.
void InfoEditorDialog::backInto(QWidget* previousWidget)
{
    QLineEdit* previous = qobject_cast<QLineEdit*>(previousWidget);
    if (auto* combo = qobject_cast<QComboBox*>(previousWidget))
        previous = combo->lineEdit();
    if (!previous)
        return;
    // Focus events are delivered inside setFocus, so the flag has to stand during that call alone
    // to tell the focus handling that this is a step back.
    keepCaret_ = true;
    previousWidget->setFocus(Qt::BacktabFocusReason);
    keepCaret_ = false;
    QString t = previous->text();
    if (!t.isEmpty())
        t.chop(1);
    previous->setText(t);
    previous->setCursorPosition(int(t.size()));
}

QString InfoEditorDialog::convertReserve(const QString& text, const std::function<QString(const QString&)>& convert)
{
    QString converted;
    QString notes;
    for (const QString& line : ReserveLines(text)) {
        // Each line gets a line end, the last one too: the lines "a" and "b" come back as
        // "a\nb\n".
        converted += convert(line) + QLatin1Char('\n');
        // Must be read right after its own line, since the next conversion replaces it. The notes
        // are gathered so that the user sees one box and not one for each line.
        const QString d = mdlStringConv::LastConversionDescription();
        if (!d.isEmpty())
            notes += d + QLatin1Char('\n');
    }
    if (!notes.isEmpty())
        MsgBox(mdlStringConv::ConversionNoticeText(notes), vbInformation, QStringLiteral("文字の自動変換"));
    return converted;
}

// The database is reopened with false for the additions and put back with true afterwards. The
// handle is fetched after the reopening, because one taken before would belong to the closed
// connection.
void InfoEditorDialog::AppendHistories(mdlOB1DB::CodeDb db, const QList<History>& histories, KojiEdition numbering)
{
    mdlOB1DB::CloseCodeDb(db);
    mdlOB1DB::OpenCodeDb(db, false);
    for (const History& h : histories) {
        // Collects the entries of the list only; a text typed into the edit line is not among them
        // and goes along separately as currentText.
        QStringList offered;
        for (int i = 0; i < h.combo->count(); ++i)
            offered << h.combo->itemText(i);
        AddHistoryItem(mdlOB1DB::CodeDbHandle(db), QLatin1String(h.table), h.combo->currentText(), offered, numbering);
    }
    mdlOB1DB::CloseCodeDb(db);
    mdlOB1DB::OpenCodeDb(db, true);
}

// Lays out the tabs, the help label under them and the row of buttons, with those in more standing
// before OK and Cancel. Buttons in freeOf do not hold back a conversion notice. The help label is
// returned so that the caller can fill it.
QLabel* InfoEditorDialog::buildFrame(QTabWidget* tabs, QPushButton* ok, QPushButton* cancel,
                                     const QList<QPushButton*>& more, const QList<QPushButton*>& freeOf)
{
    auto* v = new QVBoxLayout(this);
    auto* tabArea = new QWidget;
    auto* tv = new QVBoxLayout(tabArea);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(0);
    tv->addWidget(tabs, 1);
    // Inside the tab control, below every page: the help text of the field in focus.
    auto* help = ExplanationLabel(QString(), nullptr);
    help->setObjectName(QStringLiteral("lblContexts"));
    help->setFrameShape(QFrame::StyledPanel);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setMinimumHeight(56);
    help->setMargin(4);
    tv->addWidget(help);
    v->addWidget(tabArea, 1);
    auto* bottom = new QHBoxLayout;
    auto* square = new QLabel;
    square->setFixedSize(10, 10);
    square->setStyleSheet(QStringLiteral("background-color: #800000;"));
    bottom->addWidget(square);
    bottom->addWidget(new QLabel(QStringLiteral("は提出時の必須記入項目です")));
    bottom->addStretch();
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : more + QList<QPushButton*>{ok, cancel})
        bottom->addWidget(b);
    // Adding the row to the dialog's layout makes its buttons children of the dialog; the search
    // below would miss them before that.
    v->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &InfoEditorDialog::startOk);
    connect(cancel, &QPushButton::clicked, this, &InfoEditorDialog::cancel);
    // Finds the buttons on the tab pages as well, but just those that exist by now: one made later
    // would not hold back the notice when it takes the focus.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != cancel && !freeOf.contains(b)) {
            commands_ << b;
            b->installEventFilter(this);
        }
    return help;
}

// A QLabel has no clicked signal, so eventFilter watches for the release of the left button. It
// calls open without a check, so open must not be empty.
void InfoEditorDialog::setMailLabel(QLabel* label, std::function<void()> open)
{
    mailLabel_ = label;
    openMail_ = std::move(open);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
}

frmSelectCode* InfoEditorDialog::pickerFor(PickerKind kind)
{
    // The kind's number is the index, so pickers_ needs a slot for each PickerKind.
    return OpenedCodePicker(pickers_[int(kind)], kind, this, windowTitle());
}

// A held notice comes first, so that it does not wait behind the picker. The result is nullptr
// both when there is no picker and when its run was not confirmed; choices may be read from a
// non-null result alone.
frmSelectCode* InfoEditorDialog::runPicker(PickerKind kind, const QList<QPair<QString, QString>>& lets)
{
    showHeldNotice();
    frmSelectCode* picker = pickerFor(kind);
    return picker && picker->Run(lets) ? picker : nullptr;
}

namespace {

// The current cell's editor, opened; nullptr when the grid opened none.
QWidget* openCellEditor(QTableWidget* grid)
{
    if (grid->rowCount() < 1 || grid->columnCount() < 1)
        return nullptr;
    if (grid->currentRow() < 0)
        grid->setCurrentCell(0, 0);
    const int row = grid->currentRow();
    const int col = qMax(0, grid->currentColumn());
    // An empty cell may have no item at all, and editItem needs one to open an editor on.
    if (!grid->item(row, col))
        SetGridCell(grid, row, col, {});
    grid->editItem(grid->item(row, col));
    // An opened editor takes the focus at once, and that is how it is found. If the focus is still
    // on the grid or outside it, no editor was opened.
    QWidget* editor = QApplication::focusWidget();
    return editor && editor != grid && grid->isAncestorOf(editor) ? editor : nullptr;
}

} // namespace

bool InfoEditorDialog::StartEditingWithKey(QTableWidget* grid, QKeyEvent* key)
{
    // 48 is the code of the key 0, so space and signs such as - . / that lie below it stay with
    // the grid too. Qt's special keys begin at Key_Escape.
    const int k = key->key();
    // Control, page, cursor, modifier and function keys stay the grid's.
    if (k < 48 || k >= Qt::Key_Escape || key->text().isEmpty())
        return false;
    QWidget* editor = openCellEditor(grid);
    if (!editor)
        return false;
    // The key press went to the grid, so the character has to be handed to the new editor or the
    // first one typed would be lost.
    EnterKeyIntoCellEditor(editor, key);
    return true;
}

bool InfoEditorDialog::StartEditingWithText(QTableWidget* grid, const QString& text)
{
    const QString typed = TextRules::withoutControlCharacters(text);
    if (typed.isEmpty())
        return false;
    QLineEdit* editor = CellEditorLine(openCellEditor(grid));
    if (!editor)
        return false;
    // Replaces what the editor shows, as typing over a selected cell does, and does not append to
    // it.
    editor->setText(typed);
    return true;
}

// Drops arrive at an inner widget, the edit line of a combo or the viewport of a text box, and not
// at the control itself, so that widget needs the filter as well. For a plain line edit the two
// are the same and nothing is added.
void InfoEditorDialog::watchDrops(QWidget* control)
{
    QWidget* box = LineEditOf(control);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        box = area->viewport();
    if (box && box != control)
        box->installEventFilter(this);
}

bool InfoEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Drop) {
        // A text dropped from another program is typed text too: its field
        // takes the focus, so that leaving it (or OK) converts it as typing
        // there would.
        auto* target = qobject_cast<QWidget*>(watched);
        // The target is either a field or, where watchDrops added the filter, the direct child of
        // one. The event is not consumed here, so the drop itself still takes place.
        QWidget* field = target && isField(target) ? target : nullptr;
        if (!field && target && target->parentWidget() && isField(target->parentWidget()))
            field = target->parentWidget();
        if (field && !field->hasFocus() && field->isEnabled())
            field->setFocus(Qt::MouseFocusReason);
    }
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::FocusIn && commands_.contains(button))
            commandFocused();
        return false;
    }
    if (watched == mailLabel_) {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            openMail_();
        return false;
    }
    if (!isField(watched))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        fieldFocusIn(watched);
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup, such as a context menu, or switching to another window does not count
        // as leaving the field; the second argument is then false.
        fieldFocusOut(watched, reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // fieldKey has the first say, and a combo is passed only what it did not take.
        if (fieldKey(watched, key) || ForwardComboKey(watched, key))
            return true;
        break;
    }
    case QEvent::InputMethod: {
        // Text an input method commits is typed text too.
        auto* input = static_cast<QInputMethodEvent*>(event);
        // While a text is still being composed the commit string is empty, and such events go on
        // to the field.
        if (!input->commitString().isEmpty() && fieldCommittedText(watched, input->commitString()))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void InfoEditorDialog::armNotice()
{
    if (!mdlStringConv::LastConversionDescription().isEmpty())
        noticeTimer_.start();
}

// The focus reaches a button on the mouse press, so a notice opening before the release would take
// the click away. The notice is held until the command runs.
void InfoEditorDialog::commandFocused()
{
    noticePending_ = noticeTimer_.isActive();
    noticeTimer_.stop();
}

void InfoEditorDialog::showHeldNotice()
{
    if (!noticePending_)
        return;
    // Cleared before the notice opens, so that a call made while it is on the screen finds nothing
    // held.
    noticePending_ = false;
    mdlStringConv::ShowConversionNotice();
}

void InfoEditorDialog::startOk()
{
    showHeldNotice();
    // A second press before the tick restarts the timer, so okTick still runs once.
    okTimer_.start();
}

// Shows at once a notice whose timer is still running; one already held by a command button
// belongs to showHeldNotice.
void InfoEditorDialog::flushNotice()
{
    if (!noticeTimer_.isActive())
        return;
    noticeTimer_.stop();
    mdlStringConv::ShowConversionNotice();
}

void InfoEditorDialog::accepted()
{
    // Set before done, because done ends the dialog's run and the caller may look at the result
    // from then on.
    edit_ = true;
    hide();
    done(QDialog::Accepted);
}

void InfoEditorDialog::cancel()
{
    edit_ = false;
    // Without these stops, okTick or a notice could still come up after the dialog has closed.
    okTimer_.stop();
    noticeTimer_.stop();
    done(QDialog::Rejected);
}

// Reached by Esc; the cancel button and the close box go straight to cancel and ask nothing. The
// question has No as its default button, so a hasty Enter keeps the dialog open.
void InfoEditorDialog::reject()
{
    // Esc is easily pressed by mistake; typed values are not dropped without a question.
    if (changedSinceShown()
        && MsgBox(QStringLiteral("変更した内容は保存されていません。") + QStringLiteral("\r\n")
                      + QStringLiteral("変更を破棄して閉じますか?"),
                  vbYesNo | vbQuestion | vbDefaultButton2, windowTitle())
               != vbYes)
        return;
    cancel();
}

void InfoEditorDialog::closeEvent(QCloseEvent* event)
{
    // The close box acts as キャンセル.
    event->ignore();
    // The done call inside cancel hides the dialog, so it closes although the event was ignored.
    // The base class would go through reject and ask the question.
    cancel();
}

void InfoEditorDialog::applyPendingFocus()
{
    QWidget* control = pendingFocus_;
    // Cleared before the focus moves, so the jump is made once even if setFocus leads back here.
    // If the control is disabled by now, the jump is dropped.
    pendingFocus_ = nullptr;
    if (control && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void InfoEditorDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The jump waits for the window to become active, since a widget gets the keyboard focus only
    // in the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && pendingFocus_)
        applyPendingFocus();
}

void InfoEditorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Some platforms never activate the window (offscreen, a busy desktop):
    // the jump still lands once the window shows.
    QTimer::singleShot(0, this, [this] {
        // Activation may have made the jump already, and pendingFocus_ is then null.
        if (pendingFocus_)
            applyPendingFocus();
    });
}

} // namespace ob::mgmtinfo
