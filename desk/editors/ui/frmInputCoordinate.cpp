#include "frmInputCoordinate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "rules/CellPopupRules.h"
#include "BoxRun.h"
#include "NumberBox.h"

namespace ob {

frmInputCoordinate::frmInputCoordinate(QWidget* owner)
    : CellPopup(owner)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    txtDegrees_ = new NumberBox(this, "txtDegrees", 3);
    txtMinutes_ = new NumberBox(this, "txtMinutes", 2);
    txtSeconds_ = new NumberBox(this, "txtSeconds", 2);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    txtDegrees_->setFixedWidth(digit * 4 + 12);
    txtMinutes_->setFixedWidth(digit * 3 + 12);
    txtSeconds_->setFixedWidth(digit * 3 + 12);
    row->addWidget(txtDegrees_);
    row->addWidget(new QLabel(QStringLiteral("度"), this));
    row->addWidget(txtMinutes_);
    row->addWidget(new QLabel(QStringLiteral("分"), this));
    row->addWidget(txtSeconds_);
    row->addWidget(new QLabel(QStringLiteral("秒"), this));
    cmdOK_ = MakeBackspaceButton(QStringLiteral("OK"), this, txtSeconds_);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(cmdOK_);
    row->addWidget(cmdCancel);

    txtDegrees_->onLeave = [](const QString& t) { return DegreesOnLeave(t); };
    txtMinutes_->onLeave = [](const QString& t) { return PaddedDigits(t, 2); };
    txtSeconds_->onLeave = [](const QString& t) { return PaddedDigits(t, 2); };
    for (NumberBox* box : {txtDegrees_, txtMinutes_, txtSeconds_})
        connect(box, &QLineEdit::textEdited, this, [this, box] { advance(box); });
    // A cell's value pasted whole ("1353015") fills the three boxes as its keys would.
    TakeRunsAcross({txtDegrees_, txtMinutes_, txtSeconds_}, [this] { return cmdOK_; },
                   [this](const QString& run, int first) {
                       const CoordinateRun typed = TypeCoordinateRun(run, first, DegreesLen(), txtDegrees_->allowMinus);
                       return BoxRun{typed.ok, {typed.texts[0], typed.texts[1], typed.texts[2]}, typed.focus};
                   });
    connect(cmdOK_, &QPushButton::clicked, this, &frmInputCoordinate::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &CellPopup::ClosePopup);
    onHide = [this] {
        if (Hide)
            Hide();
    };
    adjustSize();
}

QWidget* frmInputCoordinate::FirstBox() const
{
    return txtDegrees_;
}

QString frmInputCoordinate::Degrees() const { return txtDegrees_->text(); }
void frmInputCoordinate::SetDegrees(const QString& value) { txtDegrees_->setText(value); }
QString frmInputCoordinate::Minutes() const { return txtMinutes_->text(); }
void frmInputCoordinate::SetMinutes(const QString& value) { txtMinutes_->setText(value); }
QString frmInputCoordinate::Seconds() const { return txtSeconds_->text(); }
void frmInputCoordinate::SetSeconds(const QString& value) { txtSeconds_->setText(value); }
qint32 frmInputCoordinate::DegreesLen() const { return txtDegrees_->maxLength(); }

void frmInputCoordinate::SetDegreesLen(qint32 value)
{
    if (value > 0)
        txtDegrees_->setMaxLength(value);
    txtDegrees_->allowMinus = txtDegrees_->maxLength() != 3;
}

void frmInputCoordinate::advance(NumberBox* box)
{
    if (!isVisible() || !box->hasFocus())
        return;
    const int typed = box->text().size() - box->selectedText().size();
    const int caret = box->cursorPosition();
    if (box == txtDegrees_) {
        if (DegreesAdvance(box->text(), typed, caret, box->maxLength()))
            txtMinutes_->setFocus();
    } else if (MinutesAdvance(box->text(), typed, caret)) {
        if (box == txtMinutes_)
            txtSeconds_->setFocus();
        else
            cmdOK_->setFocus();
    }
}

void frmInputCoordinate::ok()
{
    const QString d = DegreesOnOk(txtDegrees_->text(), DegreesLen());
    const QString m = PaddedDigits(txtMinutes_->text(), 2);
    const QString s = PaddedDigits(txtSeconds_->text(), 2);
    if (Click)
        Click(d, m, s);
    ClosePopup();
}

} // namespace ob
