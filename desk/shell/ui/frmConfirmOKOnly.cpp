/*
 * Puts up a message whose caller sets text, icon and tick beforehand and reads the tick back
 * afterwards. The constructor starts with the information icon; showEvent then fits the window to
 * its final text, fixes that size and places it, so the text belongs before the show.
 */
#include "frmConfirmOKOnly.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "basScreen.h"

namespace ob {

frmConfirmOKOnly::frmConfirmOKOnly(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfirmOKOnly"));
    setWindowTitle(QStringLiteral("メッセージ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    imgIcon_ = new QLabel(this);
    imgIcon_->setObjectName(QStringLiteral("imgIcon"));
    lblTitle_ = ExplanationLabel(QString(), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setMinimumWidth(360);
    chkNeverVisibleFlag_ = new QCheckBox(QStringLiteral("今後このダイアログを表示しない(&P)"), this);
    chkNeverVisibleFlag_->setObjectName(QStringLiteral("chkNeverVisibleFlag"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setMinimumWidth(90);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(imgIcon_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(lblTitle_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkNeverVisibleFlag_);
    bottom->addStretch();
    bottom->addWidget(ok);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addSpacing(12);
    all->addLayout(bottom);
    SetMessageIcon(3);
}

void frmConfirmOKOnly::SetMessageTitle(const QString& text)
{
    lblTitle_->setText(text);
    adjustSize();
}

void frmConfirmOKOnly::SetMessageIcon(int icon)
{
    // Keeps icon_ a valid index into the four pixmaps below: 7 or -1 becomes 3.
    icon_ = icon == 0 || icon == 1 || icon == 2 ? icon : 3;
    static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
                                                     QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};
    imgIcon_->setPixmap(style()->standardIcon(pixmaps[icon_]).pixmap(32, 32));
}

int frmConfirmOKOnly::NeverVisibleFlag() const
{
    return chkNeverVisibleFlag_->isChecked() ? 1 : 0;
}

// Any non-zero value ticks the box, but it reads back as 1: setting 5 returns 1.
void frmConfirmOKOnly::SetNeverVisibleFlag(int value)
{
    chkNeverVisibleFlag_->setChecked(value != 0);
}

// The base handler would reject the dialog. Ignoring the event and accepting instead gives exec()
// the same result as a click on OK.
void frmConfirmOKOnly::closeEvent(QCloseEvent* event)
{
    // The close box is the OK button.
    event->ignore();
    accept();
}

void frmConfirmOKOnly::showEvent(QShowEvent* event)
{
    adjustSize();
    // The size is settled before the move, which needs it. A third of the spare height goes above:
    // a dialog 180 pixels high on a 1080-pixel screen starts at 300.
    setFixedSize(size());
    move((GetScreenWidthPixels() - width()) / 2, (GetScreenHeightPixels() - height()) / 3);
    QDialog::showEvent(event);
}

} // namespace ob
