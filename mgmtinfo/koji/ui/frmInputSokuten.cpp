#include "frmInputSokuten.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "BoxRun.h"
#include "NumberBox.h"
#include "basStandardCtrl.h"
#include "koji/KojiRosenList.h"
#include "rules/CellPopupRules.h"

namespace ob::mgmtinfo {

namespace {
// QLineEdit's "no limit".
constexpr int kUnlimited = 32767;
constexpr int kFirstLength = 4;
constexpr int kSecondLength = 3;
} // namespace

frmInputSokuten::frmInputSokuten(QWidget* owner)
    : CellPopup(owner)
{
    setObjectName(QStringLiteral("frmInputSokuten"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    txtPalam1_ = new NumberBox(this, "txtPalam1", kFirstLength);
    txtPalam2_ = new NumberBox(this, "txtPalam2", kSecondLength);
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
    cmdCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(cmdOK_);
    row->addWidget(cmdCancel_);

    for (NumberBox* box : {txtPalam1_, txtPalam2_}) {
        // Signed parts: the box's own filter lets "-" through, the integer
        // filter before it keeps it to one.
        box->allowMinus = true;
        InstallKeyFilter(box, KeyFilterKind::Integer);
        box->onLeave = [this, box](const QString& t) { return SokutenPartText(t, limit(box)); };
        connect(box, &QLineEdit::textEdited, this, [this, box] { advance(box); });
    }
    // A cell's value pasted whole fills both boxes as its keys would.
    TakeRunsAcross({txtPalam1_, txtPalam2_}, [this] { return cmdOK_; }, [this](const QString& run, int first) {
        const int lengths[2] = {limit(txtPalam1_), limit(txtPalam2_)};
        const StationRun typed = TypeStationRun(run, first, lengths, true);
        return BoxRun{typed.ok, {typed.texts[0], typed.texts[1]}, typed.focus};
    });
    txtPalam1_->installEventFilter(this);
    txtPalam2_->onBackspaceWhenEmpty = [this] {
        txtPalam1_->DropLastCharacter();
        return true;
    };
    connect(cmdOK_, &QPushButton::clicked, this, &frmInputSokuten::ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &CellPopup::ClosePopup);
    onHide = [this] { closed(); };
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

QString frmInputSokuten::Palam1() const { return txtPalam1_->text(); }
void frmInputSokuten::SetPalam1(const QString& value) { txtPalam1_->setText(value); }
QString frmInputSokuten::Palam2() const { return txtPalam2_->text(); }
void frmInputSokuten::SetPalam2(const QString& value) { txtPalam2_->setText(value); }
int frmInputSokuten::Palam1Len() const { return limit(txtPalam1_); }
int frmInputSokuten::Palam2Len() const { return limit(txtPalam2_); }

void frmInputSokuten::SetPalam1Len(int value)
{
    if (value >= 0)
        txtPalam1_->setMaxLength(value > 0 ? value : kUnlimited);
}

void frmInputSokuten::SetPalam2Len(int value)
{
    if (value >= 0)
        txtPalam2_->setMaxLength(value > 0 ? value : kUnlimited);
}

void frmInputSokuten::ShowWithKey(const QPoint& pos, const QString& key)
{
    pendingKey_.clear();
    if (!key.isEmpty() && (key.at(0).isDigit() || key.at(0) == QLatin1Char('-')))
        pendingKey_ = key;
    const bool focused = txtPalam1_->hasFocus();
    ShowPopupAt(pos);
    if (focused)
        typePendingKey();
}

void frmInputSokuten::typePendingKey()
{
    if (pendingKey_.isEmpty())
        return;
    // The box selects its text once it has the focus, queued when the focus
    // arrives; the key goes in after that, so it replaces the text and the
    // next digit follows it.
    QPointer<NumberBox> box = txtPalam1_;
    QTimer::singleShot(0, this, [this, box] {
        QTimer::singleShot(0, this, [this, box] {
            if (!box || pendingKey_.isEmpty())
                return;
            box->selectAll();
            box->insert(pendingKey_);
            pendingKey_.clear();
            box->setCursorPosition(int(box->text().size()));
        });
    });
}

bool frmInputSokuten::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPalam1_ && event->type() == QEvent::FocusIn)
        typePendingKey();
    return CellPopup::eventFilter(watched, event);
}

QPoint frmInputSokuten::PlaceBelow(const QRect& cell, const QSize& popup, const QRect& screen)
{
    QPoint pos = cell.bottomLeft() + QPoint(0, 1);
    if (pos.x() + popup.width() > screen.right() + 1)
        pos.setX(screen.right() + 1 - popup.width());
    if (pos.x() < screen.left())
        pos.setX(screen.left());
    if (pos.y() + popup.height() > screen.bottom() + 1)
        pos.setY(cell.top() - popup.height());
    return pos;
}

void frmInputSokuten::advance(NumberBox* box)
{
    if (!isVisible() || !box->hasFocus())
        return;
    const int typed = int(box->text().size() - box->selectedText().size());
    if (!StationAdvance(typed, box->cursorPosition(), limit(box)))
        return;
    if (box == txtPalam1_)
        txtPalam2_->setFocus();
    else
        cmdOK_->setFocus();
}

void frmInputSokuten::ok()
{
    // A box without a length sends its text as typed, as it leaves it.
    const QString p1 = SokutenPartText(txtPalam1_->text(), limit(txtPalam1_));
    const QString p2 = SokutenPartText(txtPalam2_->text(), limit(txtPalam2_));
    if (Click)
        Click(InfoNo, p1, p2);
    ClosePopup();
}

void frmInputSokuten::closed()
{
    // Unloaded with every close: the next showing starts from the designed
    // lengths and empty boxes.
    txtPalam1_->clear();
    txtPalam2_->clear();
    txtPalam1_->setMaxLength(kFirstLength);
    txtPalam2_->setMaxLength(kSecondLength);
    if (Hide)
        Hide();
}

} // namespace ob::mgmtinfo
