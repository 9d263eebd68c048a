#pragma once
// What the information editors (construction and design services) share as
// windows: the conversion notice that command buttons hold back, the OK run
// deferred to a timer tick, キャンセル with Esc and the close box, the jump to a
// field on the first activation, and the field helpers their tables bind to.

#include <QDialog>
#include <QTimer>

#include <functional>
#include <optional>

#include "basStandardCtrl.h"

#include "koji/KojiCodePicker.h"
#include "koji/KojiRecord.h"
#include "koji/mdlOB1DB.h"

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace ob::mgmtinfo {

class frmSelectCode;

class InfoEditorDialog : public QDialog {
    Q_OBJECT
public:
    // True once an OK run has saved the record.
    bool Edit() const { return edit_; }
    QWidget* PendingFocusControl() const { return pendingFocus_; }
    // The editor's picker of a kind, created and opened on first use;
    // nullptr (after the message) when its code database cannot be opened.
    frmSelectCode* pickerFor(PickerKind kind);

protected:
    // noticeDelay: how long after a field was left its conversion notice shows.
    InfoEditorDialog(QWidget* parent, int noticeDelay);

    // The text of a field's control (line edit, combo or multi-line box).
    static QString FieldText(const QWidget* control);
    // Puts text into a field as the editor shows a value (stored, imported,
    // picked, converted): whole, whatever the box's typing length.
    static void SetFieldText(QWidget* control, const QString& text);
    // The field holds what SetFieldText last put there: leaving it keeps it
    // as it stands.
    static bool UntouchedSinceShown(const QWidget* control);
    static QLineEdit* NewLineField(const char* name, int maxLength);
    static QComboBox* NewComboField(const char* name, bool editable = true);
    static QPushButton* NewCommandButton(const char* name, const QString& text);
    // The line edit a field's text is typed into: the box itself or an
    // editable combo's box; nullptr for other controls.
    static QLineEdit* LineEditOf(QWidget* control);
    // The key filter (when given) and byte limit (when above 0) of a field
    // typed into a box or an editable combo; other controls are left alone.
    static void RestrictTyping(QWidget* control, std::optional<KeyFilterKind> filter, int bytes);
    // Required fields' captions take this colour.
    static QColor RequiredColour();

    // Date fields show "(未設定)" for a date not set; the stored form of the
    // loaded date is kept whatever the user picks.
    static QDateEdit* NewDateField(const char* name);
    static bool DateNotSet(const QDateEdit* field);
    static void SetFieldDate(QDateEdit* field, const KojiDate& date);
    static KojiDate FieldDate(const QDateEdit* field, const KojiDate& loaded);
    // The degree, minute and second boxes of the four boundary sides.
    using BoundaryBoxes = QLineEdit* [bsCount][3];
    static void SetBoundaryBoxes(const BoundaryBoxes& boxes, const Boundary (&place)[bsCount]);
    static void ReadBoundaryBoxes(const BoundaryBoxes& boxes, Boundary (&place)[bsCount]);
    // A boundary box just typed into, under AdvanceWhenFull (limit and plain
    // as there): its text as the rule leaves it; true when the focus is to
    // move on.
    static bool BoundaryBoxFull(QLineEdit* box, int limit, bool plain = false);
    // The boxes of one side and the field after its seconds (asked when the
    // focus goes there): a run of digits brought into one of them, more than
    // the box holds, goes on into the next boxes as the same keys typed in
    // turn would (TypeBoundaryRun; waitsForNines and plain as there), or is
    // refused whole and told, never cut to the box's length.
    static void TakeBoundaryRuns(QLineEdit* const (&side)[3], std::function<QWidget*()> after, bool waitsForNines,
                                 bool plain = false);
    // Every side set to "no area".
    static void ClearBoundaryBoxes(const BoundaryBoxes& boxes);
    // The order warning of the boxes' boundary in caution, hidden when none.
    static void ShowBoundaryCaution(QLabel* caution, const BoundaryBoxes& boxes);
    // The newer editions' fixed choices of the land and division codes.
    static void FillRouteCodeLists(QComboBox* land, QComboBox* division);
    // A combo hands typed characters to its line edit without the line
    // edit's filters: this sends them there so the key rules apply.
    static bool ForwardComboKey(QObject* watched, QKeyEvent* key);
    // Focus back into a box (or a combo's box) with its last character removed.
    void backInto(QWidget* previous);
    // Reserve lines converted one by one, empty lines dropped and the lines
    // after them kept; what the converter changed is shown at once.
    QString convertReserve(const QString& text, const std::function<QString(const QString&)>& convert);
    // After a save: each combo's text appended to its history table of db,
    // opened read-write for the moment and read-only again afterwards;
    // numbering as AddHistoryItem numbers for the edition.
    struct History {
        const char* table;
        QComboBox* combo;
    };
    static void AppendHistories(mdlOB1DB::CodeDb db, const QList<History>& histories, KojiEdition numbering);

    // The window around the pages: the tabs with the help label beneath
    // them, and the bottom row with the required-field legend and the
    // buttons (OK starts the deferred run, キャンセル cancels). Every push
    // button but キャンセル and the ones in freeOf then holds the notice back.
    QLabel* buildFrame(QTabWidget* tabs, QPushButton* ok, QPushButton* cancel, const QList<QPushButton*>& more,
                       const QList<QPushButton*>& freeOf);
    // A label that clicks like a link (the e-mail shortcut).
    void setMailLabel(QLabel* label, std::function<void()> open);
    // The editor's picker of a kind, opened and shown modally with the
    // pre-selections in order, after the held notice; nullptr when cancelled
    // or when its code database cannot be opened (then told).
    frmSelectCode* runPicker(PickerKind kind, const QList<QPair<QString, QString>>& lets);
    // A character key starts editing the grid's current cell: typed, with
    // itself; held with Ctrl or Alt, on the cell's text as it was, selected
    // (EnterKeyIntoCellEditor). False for control, paging, function and
    // modifier keys.
    static bool StartEditingWithKey(QTableWidget* grid, QKeyEvent* key);
    // The same with text an input method committed, without its control
    // characters; false when nothing else is left.
    static bool StartEditingWithText(QTableWidget* grid, const QString& text);
    // True while one of the grid's cell editors has the focus: the keys it
    // passes on (Enter committing it) are not the grid's.
    static bool CellEditorFocused(const QTableWidget* grid);
    // Every selected cell emptied, without the edit signals.
    static void ClearSelectedCells(QTableWidget* grid);
    // A list cell's converted text put in without the edit signals and
    // without control characters, its conversion notice armed.
    void takeConvertedCell(QTableWidget* grid, QTableWidgetItem* item, const QString& converted);

    // Drops onto a field's control land on its box (an editable combo's
    // line, a text box's viewport): those come to eventFilter too.
    void watchDrops(QWidget* control);

    // The events of the controls the subclass binds: command buttons and the
    // mail label are handled here; the fields through these.
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual bool isField(QObject* watched) const = 0;
    virtual void fieldFocusIn(QObject* watched) = 0;
    // leave: the focus went elsewhere in the window (not to a pop-up or
    // another window).
    virtual void fieldFocusOut(QObject* watched, bool leave) = 0;
    // true: the key was taken.
    virtual bool fieldKey(QObject* watched, QKeyEvent* key) = 0;
    // Text an input method committed into a field; true: it was taken.
    virtual bool fieldCommittedText(QObject* /*watched*/, const QString& /*text*/) { return false; }

    // The notice of the field just left: armed when the converter changed
    // something, held back while a command button has the focus, shown by
    // that button's click.
    void armNotice();
    void commandFocused();
    void showHeldNotice();
    // OK's click: the held notice, then the deferred run (okTick).
    void startOk();
    // In okTick: a notice still waiting shows now, before any question.
    void flushNotice();
    // The bound control holding the focus or containing it (a combo's box),
    // nullptr when the focus is outside every field.
    QWidget* focusedFieldControl() const;
    virtual void okTick() = 0;
    // The run saved: Edit true, the window hidden.
    void accepted();
    void cancel();
    void setPendingFocus(QWidget* control) { pendingFocus_ = control; }
    // Load runs once: the first call answers true and gives the window its
    // starting client size; later calls answer false.
    bool firstLoad();
    // After the first fill: the window fixed at the size its pages need and
    // placed where the editors open.
    void fixSizeAndPlace();

    // Whether the fields differ from what the editor showed when it opened;
    // Esc then asks before it drops them.
    virtual bool changedSinceShown() { return false; }

    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    bool keepCaret_ = false;

private:
    void applyPendingFocus();

    QList<QPushButton*> commands_;
    QLabel* mailLabel_ = nullptr;
    std::function<void()> openMail_;

    QTimer noticeTimer_;
    QTimer okTimer_;
    bool edit_ = false;
    bool loaded_ = false;
    frmSelectCode* pickers_[kPickerKindCount] = {};
    bool noticePending_ = false;
    QWidget* pendingFocus_ = nullptr;
};

} // namespace ob::mgmtinfo
