#include "frmInputSokuten.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "rules/CellPopupRules.h"
#include "BoxRun.h"
#include "NumberBox.h"

namespace ob {

namespace {
// QLineEdit's "no limit".
constexpr int kUnlimited = 32767;
} // namespace

frmInputSokuten::frmInputSokuten(QWidget* owner)
    : CellPopup(owner)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    txtPalam1_ = new NumberBox(this, "txtPalam1", 4);
    txtPalam2_ = new NumberBox(this, "txtPalam2", 3);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    txtPalam1_->setFixedWidth(digit * 5 + 12);
    txtPalam2_->setFixedWidth(digit * 4 + 12);
    row->addWidget(txtPalam1_);
    auto* lblPalam = new QLabel(QStringLiteral("＋"), this);
    lblPalam->setObjectName(QStringLiteral("lblPalam"));
    row->addWidget(lblPalam);
    row->addWidget(txtPalam2_);
    cmdOK_ = MakeBackspaceButton(QStringLiteral("OK"), this, txtPalam2_);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(cmdOK_);
    row->addWidget(cmdCancel);

    txtPalam1_->onLeave = [this](const QString& t) { return limit(txtPalam1_) ? PaddedDigits(t, limit(txtPalam1_)) : t; };
    txtPalam2_->onLeave = [this](const QString& t) { return limit(txtPalam2_) ? PaddedDigits(t, limit(txtPalam2_)) : t; };
    txtPalam2_->onBackspaceWhenEmpty = [this] {
        txtPalam1_->DropLastCharacter();
        return true;
    };
    for (NumberBox* box : {txtPalam1_, txtPalam2_})
        connect(box, &QLineEdit::textEdited, this, [this, box] { advance(box); });
    // A cell's value pasted whole ("1353015") fills both boxes as its keys would.
    TakeRunsAcross({txtPalam1_, txtPalam2_}, [this] { return cmdOK_; }, [this](const QString& run, int first) {
        const int lengths[2] = {limit(txtPalam1_), limit(txtPalam2_)};
        const StationRun typed = TypeStationRun(run, first, lengths, false);
        return BoxRun{typed.ok, {typed.texts[0], typed.texts[1]}, typed.focus};
    });
    connect(cmdOK_, &QPushButton::clicked, this, &frmInputSokuten::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &CellPopup::ClosePopup);
    onHide = [this] {
        if (Hide)
            Hide();
    };
    adjustSize();
}

QWidget* frmInputSokuten::FirstBox() const
{
    return txtPalam1_;
}

int frmInputSokuten::limit(const NumberBox* box) const
{
    return box->maxLength() >= kUnlimited ? 0 : box->maxLength();
}

qint32 frmInputSokuten::Palam1Len() const { return limit(txtPalam1_); }
qint32 frmInputSokuten::Palam2Len() const { return limit(txtPalam2_); }

void frmInputSokuten::SetPalam1Len(qint32 value)
{
    if (value >= 0)
        txtPalam1_->setMaxLength(value > 0 ? value : kUnlimited);
}

void frmInputSokuten::SetPalam2Len(qint32 value)
{
    if (value >= 0)
        txtPalam2_->setMaxLength(value > 0 ? value : kUnlimited);
}

QString frmInputSokuten::Palam1() const { return txtPalam1_->text(); }
void frmInputSokuten::SetPalam1(const QString& value) { txtPalam1_->setText(value); }
QString frmInputSokuten::Palam2() const { return txtPalam2_->text(); }
void frmInputSokuten::SetPalam2(const QString& value) { txtPalam2_->setText(value); }

void frmInputSokuten::advance(NumberBox* box)
{
    if (!isVisible() || !box->hasFocus())
        return;
    const int typed = box->text().size() - box->selectedText().size();
    if (!StationAdvance(typed, box->cursorPosition(), limit(box)))
        return;
    if (box == txtPalam1_)
        txtPalam2_->setFocus();
    else
        cmdOK_->setFocus();
}

void frmInputSokuten::ok()
{
    const QString p1 = PaddedDigits(txtPalam1_->text(), limit(txtPalam1_));
    const QString p2 = PaddedDigits(txtPalam2_->text(), limit(txtPalam2_));
    if (Click)
        Click(p1, p2);
    ClosePopup();
}

} // namespace ob
