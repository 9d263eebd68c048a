/*
 * Lets the user choose a division size in megabytes and a sector size in bytes, from a preset or
 * by hand. Each value lives in a text box and a scroll bar that are kept in step: validate carries
 * typed text to the bar, and upDownChanged carries the bar to the box. Moving a bar also switches
 * the preset list to its custom entry, except while choosePreset moves the bars itself. The result
 * is taken from the bars in accept.
 */
#include "frmExportDivide.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "mdlDividePresets.h"

namespace ob {

namespace {

constexpr int kCustom = kDivideCustom;

// The number a text begins with; 0 when it begins with no digit.
qint64 leadingNumber(const QString& text)
{
    qint64 value = 0;
    for (const QChar ch : text.trimmed()) {
        // isDigit also takes digits of other scripts, such as full-width ones. They lie above '9'
        // and end the number here, because subtracting '0' only works for ASCII digits. "12a5"
        // gives 12.
        if (!ch.isDigit() || ch.unicode() > '9')
            break;
        value = value * 10 + (ch.unicode() - '0');
        // Stopping just past 1000000000 keeps value far below the limit of qint64, however long
        // the text is.
        if (value > 1000000000)
            break;
    }
    return value;
}


} // namespace

frmExportDivide::frmExportDivide(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("分割方法"));
    setModal(true);

    cboDivide_ = new QComboBox(this);
    for (int i = 0; i < kDividePresetCount; ++i)
        cboDivide_->addItem(DividePresetName(i));
    cboDivide_->setCurrentIndex(kCustom);

    auto makeBox = [this](int length) {
        auto* box = new QLineEdit(this);
        box->installEventFilter(this);
        box->setMaxLength(length);
        // The pattern accepts an empty text too, so editingFinished still fires for an emptied
        // box; validate then reads it as 0 and brings it into the range.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        return box;
    };
    auto makeUpDown = [this](int min, int max, int step) {
        auto* upDown = new QScrollBar(Qt::Vertical, this);
        upDown->setRange(min, max);
        upDown->setSingleStep(step);
        upDown->setPageStep(step);
        // A vertical scroll bar grows downwards by default; the two inversions make up mean more,
        // as on a spin button.
        upDown->setInvertedAppearance(true);
        upDown->setInvertedControls(true);
        upDown->setFixedHeight(24);
        return upDown;
    };
    txtMedia_ = makeBox(4);
    txtCluster_ = makeBox(6);
    udMedia_ = makeUpDown(kMediaMin, kMediaMax, 1);
    udCluster_ = makeUpDown(kClusterMin, kClusterMax, 128);

    auto* mediaRow = new QHBoxLayout;
    mediaRow->addWidget(txtMedia_);
    mediaRow->addWidget(udMedia_);
    mediaRow->addWidget(new QLabel(QStringLiteral("MB"), this));
    auto* clusterRow = new QHBoxLayout;
    clusterRow->addWidget(txtCluster_);
    clusterRow->addWidget(udCluster_);
    clusterRow->addWidget(new QLabel(QStringLiteral("バイト/セクタ"), this));

    auto* detail = new QGroupBox(QStringLiteral("詳細設定"), this);
    auto* detailForm = new QFormLayout(detail);
    auto* mediaLabel = new QLabel(QStringLiteral("分割サイズ(&M):"), this);
    mediaLabel->setBuddy(txtMedia_);
    auto* clusterLabel = new QLabel(QStringLiteral("セクタ サイズ(&C):"), this);
    clusterLabel->setBuddy(txtCluster_);
    detailForm->addRow(mediaLabel, mediaRow);
    detailForm->addRow(clusterLabel, clusterRow);

    auto* top = new QFormLayout;
    auto* divideLabel = new QLabel(QStringLiteral("分割方法(&D):"), this);
    divideLabel->setBuddy(cboDivide_);
    top->addRow(divideLabel, cboDivide_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmExportDivide::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmExportDivide::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(detail);
    layout->addWidget(buttons);

    // activated fires only when the user picks an entry, not on setCurrentIndex, so upDownChanged
    // can switch to the custom entry without coming back into choosePreset.
    connect(cboDivide_, &QComboBox::activated, this, &frmExportDivide::choosePreset);
    connect(udMedia_, &QScrollBar::valueChanged, this, [this](int v) { upDownChanged(txtMedia_, v); });
    connect(udCluster_, &QScrollBar::valueChanged, this, [this](int v) { upDownChanged(txtCluster_, v); });
    connect(txtMedia_, &QLineEdit::editingFinished, this, [this] { validate(txtMedia_, udMedia_); });
    connect(txtCluster_, &QLineEdit::editingFinished, this, [this] { validate(txtCluster_, udCluster_); });
}

// A box selects its whole text when it gets the focus.
bool frmExportDivide::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next turn of the event loop, since the mouse press that gave the
    // focus would otherwise clear it again. With box as the context, a box destroyed in the
    // meantime gets no call.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

// diskSize_ keeps the number as given, while the box and the bar show it clamped to the range;
// accept later replaces it with the bar's value.
void frmExportDivide::SetDiskSize(int megabytes)
{
    diskSize_ = megabytes;
    txtMedia_->setText(QString::number(megabytes));
    validate(txtMedia_, udMedia_);
}

void frmExportDivide::SetSectorSize(int bytes)
{
    sectorSize_ = bytes;
    txtCluster_->setText(QString::number(bytes));
    validate(txtCluster_, udCluster_);
}

// Clamps the number in the box to the range of the bar and writes it back to both. A text of
// "0640" becomes "640" when 640 lies in the range.
void frmExportDivide::validate(QLineEdit* box, QScrollBar* upDown)
{
    const qint64 value = std::clamp<qint64>(leadingNumber(box->text()), upDown->minimum(), upDown->maximum());
    const QString text = QString::number(value);
    if (box->text() != text)
        box->setText(text);
    if (upDown->value() != value) {
        // Without the blocker, valueChanged would run upDownChanged and switch the list to the
        // custom entry.
        const QSignalBlocker block(upDown);
        upDown->setValue(static_cast<int>(value));
    }
}

void frmExportDivide::choosePreset(int index)
{
    // The presets lie below kCustom; picking the custom entry leaves the values as they are.
    if (index < 0 || index >= kCustom)
        return;
    // setValue emits valueChanged at once, so upDownChanged runs inside the two calls below and
    // sees this flag.
    fromPreset_ = true;
    udMedia_->setValue(DividePresetAt(index).megabytes);
    udCluster_->setValue(DividePresetAt(index).sector);
    // A bar that already stands at the preset's value emits nothing, so both boxes are written
    // here as well to replace any other text in them.
    txtMedia_->setText(QString::number(udMedia_->value()));
    txtCluster_->setText(QString::number(udCluster_->value()));
    fromPreset_ = false;
}

void frmExportDivide::upDownChanged(QLineEdit* box, int value)
{
    box->setText(QString::number(value));
    if (!fromPreset_)
        cboDivide_->setCurrentIndex(kCustom);
}

void frmExportDivide::accept()
{
    // Text may still be waiting in a box when accept runs, so both are carried to the bars before
    // the results are read from there.
    validate(txtMedia_, udMedia_);
    validate(txtCluster_, udCluster_);
    diskSize_ = udMedia_->value();
    sectorSize_ = udCluster_->value();
    edit_ = true;
    QDialog::accept();
}

// Cancel and the close box.
void frmExportDivide::reject()
{
    // The sizes are left untouched; only a run through accept sets edit_ to true.
    edit_ = false;
    QDialog::reject();
}

} // namespace ob
