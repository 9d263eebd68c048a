/*
 * Shows a file's name, type, folder and sizes, and lets the user change some of its times field by
 * field. SetFileName reads the file and fills the window, so it comes before ShowModal; Edit() is
 * read after ShowModal returns. Each of the eighteen number fields keeps its text in a line edit
 * and its last accepted number in Field::value, and typing, arrow buttons and arrow keys all end
 * by bringing the two together. OnOK checks the ticked rows again and hands them to SaveFileTimes
 * together with the times first read.
 */
#include "frmEditFileProperty.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "FileTimeFields.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "basFileTime.h"
#include "basMoveForm.h"
#include "basRegularFile.h"
#include "mdlHelpOB2.h"

namespace ob {

namespace {
// These tables go by index: the row number also selects the entry in fields_, chkChange_ and
// read_, and the field number runs from year to second. Reordering one table alone would put
// captions beside the wrong values.
const char* const kRowCaptions[] = {"作成日時:", "変更日時:", "アクセス日時:"};
const char* const kBoxCaptions[] = {"変更(&C)", "変更(&W)", "変更(&A)"};
const char* const kUnits[] = {"年", "月", "日", "時", "分", "秒"};
const char* const kFieldNames[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

// The line has no parent yet; the form layout gives it one. A read-only line edit, unlike a label,
// lets long paths be scrolled, selected and copied.
QLineEdit* ReadOnlyLine()
{
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setFrame(false);
    return e;
}
} // namespace

frmEditFileProperty::frmEditFileProperty(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEditFileProperty"));
    setWindowTitle(QStringLiteral("ファイルのプロパティ"));
    auto* top = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    txtName_ = ReadOnlyLine();
    txtType_ = ReadOnlyLine();
    txtFolder_ = ReadOnlyLine();
    txtSize_ = ReadOnlyLine();
    txtDiskSize_ = ReadOnlyLine();
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtSize_->setObjectName(QStringLiteral("txtSize"));
    txtDiskSize_->setObjectName(QStringLiteral("txtDiskSize"));
    form->addRow(QStringLiteral("名前:"), txtName_);
    form->addRow(QStringLiteral("ファイルの種類:"), txtType_);
    form->addRow(QStringLiteral("場所:"), txtFolder_);
    form->addRow(QStringLiteral("サイズ:"), txtSize_);
    form->addRow(QStringLiteral("ディスク上のサイズ:"), txtDiskSize_);
    top->addLayout(form);

    auto* times = new QGroupBox(QStringLiteral("日時"));
    auto* grid = new QGridLayout(times);
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(kRowCaptions[row])), row, 0);
        for (int f = 0; f < 6; ++f) {
            Field& field = fields_[row][f];
            field.edit = new QLineEdit;
            field.edit->setObjectName(QStringLiteral("txt%1%2").arg(QLatin1String(kFieldNames[f])).arg(row));
            field.edit->setMaxLength(LimitsOfField(f).maxLength);
            // The pattern also matches an empty text, so a field can be cleared while typing;
            // CheckFieldText deals with that when the field is left. The validator belongs to the
            // edit and is deleted with it.
            field.edit->setValidator(new QRegularExpressionValidator(digits, field.edit));
            field.edit->setAlignment(Qt::AlignRight);
            field.edit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) * (f == ftYear ? 2 : 1) + 16);
            field.edit->installEventFilter(this);
            field.up = new QToolButton;
            field.down = new QToolButton;
            field.up->setArrowType(Qt::UpArrow);
            field.down->setArrowType(Qt::DownArrow);
            for (QToolButton* b : {field.up, field.down}) {
                b->setFixedSize(14, 11);
                b->setAutoRepeat(true);
                // Without focus of their own, the arrows leave it in the line edit, so pressing
                // one does not set off the FocusOut check.
                b->setFocusPolicy(Qt::NoFocus);
            }
            connect(field.up, &QToolButton::clicked, this, [this, row, f] { Step(row, f, +1, false); });
            connect(field.down, &QToolButton::clicked, this, [this, row, f] { Step(row, f, -1, false); });
            auto* spin = new QVBoxLayout;
            spin->setSpacing(0);
            spin->addWidget(field.up);
            spin->addWidget(field.down);
            field.unit = new QLabel(QString::fromUtf8(kUnits[f]));
            auto* cell = new QHBoxLayout;
            cell->setSpacing(1);
            cell->addWidget(field.edit);
            cell->addLayout(spin);
            cell->addWidget(field.unit);
            grid->addLayout(cell, row, 1 + f);
        }
        chkChange_[row] = new QCheckBox(QString::fromUtf8(kBoxCaptions[row]));
        chkChange_[row]->setObjectName(QStringLiteral("chkChange%1").arg(row));
        grid->addWidget(chkChange_[row], row, 7);
        connect(chkChange_[row], &QCheckBox::toggled, this, [this, row](bool on) { SetRowEnabled(row, on); });
        // A new check box is already unticked and sends no toggled signal, so the row is disabled
        // here by hand.
        SetRowEnabled(row, false);
    }
    // This platform keeps no settable creation time.
    chkChange_[ftCreated]->setEnabled(false);
    chkChange_[ftCreated]->setToolTip(QStringLiteral("作成日時は変更できません。"));
    top->addWidget(times);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    QPushButton* help = buttons->addButton(QStringLiteral("ヘルプ(&H)"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("cmdHelp"));
    connect(help, &QPushButton::clicked, this, [] { ShowHelpContext(205); });
    // The button box's accepted signal is left unconnected, so OnOK alone decides whether OK
    // closes the window. It can refuse and keep it open.
    connect(ok, &QPushButton::clicked, this, &frmEditFileProperty::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        edit_ = false;
        reject();
    });
    top->addWidget(buttons);
}

void frmEditFileProperty::ShowModal(QWidget*)
{
    PlaceForm(this, 2, 3);
    exec();
}

// Loads at once, so the message about a file that is not there can appear before the window itself
// is shown.
void frmEditFileProperty::SetFileName(const QString& value)
{
    fileName_ = value;
    LoadFileProperties();
}

void frmEditFileProperty::LoadFileProperties()
{
    const QString name = FileNameOf(fileName_);
    setWindowTitle(QStringLiteral("'") + name + QStringLiteral("' のプロパティ"));
    txtName_->setText(name);
    txtType_->setText(GetFileTypeName(fileName_));
    txtFolder_->setText(ParentOf(fileName_));
    const QFileInfo info(fileName_);
    // Name, type and folder are filled in by now, as they come from the name; sizes and times need
    // the file. A folder fails this test too.
    if (!info.isFile()) {
        // A name that could not be looked at is told as such, not as missing.
        MsgBox(NotThereText(QStringLiteral("ファイル"), fileName_), vbOKOnly | vbCritical, windowTitle());
        return;
    }
    const qint64 n = info.size();
    txtSize_->setText(FileSizeText(n));
    txtDiskSize_->setText(FileSizeText(SizeOnDisk(fileName_, n)));
    // The ft constants pick the row for each time. The call takes the access time before the write
    // time, while the captions show the write time first.
    GetFileTimes(fileName_, &read_[ftCreated], &read_[ftAccessed], &read_[ftWritten]);
    for (int row = 0; row < 3; ++row) {
        // A time that could not be read is shown as 1899-12-30 0:00:00, but read_ keeps the
        // invalid value.
        const QDateTime t = read_[row].isValid() ? read_[row] : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        const int parts[] = {t.date().year(), t.date().month(), t.date().day(),
                             t.time().hour(), t.time().minute(), t.time().second()};
        for (int f = 0; f < 6; ++f) {
            // The number is stored along with the text, so the first check of a field already has
            // a last valid value to work from.
            fields_[row][f].value = parts[f];
            fields_[row][f].edit->setText(QString::number(parts[f]));
        }
    }
}

// Covers the edit, both arrows and the unit label. The row's caption and its check box stay as
// they are.
void frmEditFileProperty::SetRowEnabled(int row, bool on)
{
    for (Field& f : fields_[row]) {
        for (QWidget* w : {static_cast<QWidget*>(f.edit), static_cast<QWidget*>(f.up),
                           static_cast<QWidget*>(f.down), static_cast<QWidget*>(f.unit)})
            w->setEnabled(on);
    }
}

// Uses the stored year and month of the same row, not the text now in their edits. A day's limit
// therefore follows a newly typed month only once that month has been checked.
int frmEditFileProperty::FieldMax(int row, int field) const
{
    return FieldMaximum(field, fields_[row][ftYear].value, fields_[row][ftMonth].value);
}

// Finds the field by its line edit. On false, row and field are left unchanged.
bool frmEditFileProperty::Locate(QObject* o, int* row, int* field) const
{
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 6; ++f)
            if (fields_[r][f].edit == o) {
                *row = r;
                *field = f;
                return true;
            }
    return false;
}

// Writes the checked number back as value and text, even when there is a message, so the two agree
// afterwards. A text of 07 accepted as 7 is shown as 7. False means the user was told and the
// field has the focus again.
bool frmEditFileProperty::ValidateField(int row, int field)
{
    Field& f = fields_[row][field];
    const FieldCheck check = CheckFieldText(field, f.edit->text(), f.value, FieldMax(row, field));
    f.value = check.value;
    f.edit->setText(QString::number(check.value));
    if (check.message.isEmpty())
        return true;
    // The message box takes the focus from a field that still has it, for example after Enter. The
    // flag keeps that FocusOut from starting a second check inside this one.
    validating_ = true;
    MsgBox(check.message, vbOKOnly | vbExclamation, windowTitle());
    validating_ = false;
    f.edit->setFocus();
    f.edit->selectAll();
    return false;
}

// A button press counts an unreadable text, such as an empty one, as 0; a key press leaves it
// alone.
void frmEditFileProperty::Step(int row, int field, int delta, bool fromKey)
{
    Field& f = fields_[row][field];
    bool ok = false;
    int v = f.edit->text().toInt(&ok);
    if (!ok) {
        if (fromKey)
            return;
        v = 0;
    }
    const int lo = LimitsOfField(field).minimum;
    const int hi = FieldMax(row, field);
    // A key at or past the limit changes nothing, while a button clamps. With a range of 0 to 59
    // and a text of 75, the up key keeps 75 and the up button gives 59; the down key gives 74,
    // clamped to 59.
    if (fromKey && ((delta > 0 && v >= hi) || (delta < 0 && v <= lo)))
        return;
    v = qBound(lo, v + delta, hi);
    f.value = v;
    f.edit->setText(QString::number(v));
}

bool frmEditFileProperty::eventFilter(QObject* watched, QEvent* event)
{
    int row = 0, field = 0;
    if (!Locate(watched, &row, &field))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Selecting is put off until the event queue runs again, because the mouse press that
        // brought the focus would clear the selection.
        QTimer::singleShot(0, fields_[row][field].edit, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        // A popup such as the context menu takes the focus only for a while, so the field does not
        // count as left.
        if (!validating_ && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            ValidateField(row, field);
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ValidateField(row, field);
            // Consumed here, so that Enter checks the field and does not go on to press the
            // default OK button.
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(row, field, key->key() == Qt::Key_Up ? 1 : -1, true);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditFileProperty::OnOK()
{
    // The row of the creation time stays false, since its check box is disabled.
    std::array<bool, 3> change{};
    for (int r = 0; r < 3; ++r)
        change[r] = chkChange_[r]->isEnabled() && chkChange_[r]->isChecked();
    // Every field of a row to be written is checked as if it had been left,
    // whether or not the focus passed through it.
    for (int r = 0; r < 3; ++r)
        for (int f = 0; change[r] && f < 6; ++f)
            if (!ValidateField(r, f))
                return;
    // With no row ticked the window closes as accepted, but Edit() is false and the file is not
    // touched.
    if (!change[0] && !change[1] && !change[2]) {
        edit_ = false;
        accept();
        return;
    }
    std::array<QDateTime, 3> edited{};
    for (int r = 0; r < 3; ++r) {
        if (!change[r])
            continue;
        const auto& f = fields_[r];
        // A day past the month's end (the month may have changed after the
        // day was entered) is refused rather than rolled into the next month.
        const int days = DaysInMonth(f[ftYear].value, f[ftMonth].value);
        // For February 2023 days is 28, so a day of 31 gets the message, the focus goes back to
        // the day and the window stays open.
        if (f[ftDay].value > days) {
            MsgBox(RangeMessage(ftDay, days), vbOKOnly | vbExclamation, windowTitle());
            f[ftDay].edit->setFocus();
            f[ftDay].edit->selectAll();
            return;
        }
        edited[r] = QDateTime(QDate(f[ftYear].value, f[ftMonth].value, f[ftDay].value),
                              QTime(f[ftHour].value, f[ftMinute].value, f[ftSecond].value));
    }
    // Slots of edited whose change flag is false hold an invalid time, so the flags must go along
    // with them.
    edit_ = SaveFileTimes(fileName_, change, edited, read_);
    if (!edit_)
        MsgBox(QStringLiteral("ファイルのプロパティの保存に失敗しました。"), vbOKOnly | vbCritical, windowTitle());
    // Also reached when saving failed: the window closes after the message, and Edit() tells the
    // caller the outcome.
    accept();
}

} // namespace ob
