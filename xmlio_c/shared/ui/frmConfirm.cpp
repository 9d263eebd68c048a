/*
 * Asks a question with two to four buttons and keeps the index of the answer in button_.
 * SetBtnType presets it to the last button shown, a click replaces it, and closing the window sets
 * it back to that last button, which reads 中止 in each set. The four buttons are made once;
 * SetBtnType only captions, shows and hides them, so it belongs before the window is shown.
 */
#include "frmConfirm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "EvenLines.h"

namespace ob {

frmConfirm::frmConfirm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ファイルの確認"));
    setModal(true);
    // The message keeps its line whole where the screen has room for it:
    // word wrap alone lets the label shrink until a question breaks mid-word.
    lblMessage_ = new EvenLinesLabel(this);
    lblMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    imgImage_ = new QLabel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(imgImage_, 0, Qt::AlignTop);
    top->addWidget(lblMessage_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QPushButton(this);
        buttons_[i]->setAutoDefault(false);
        row->addWidget(buttons_[i]);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] {
            button_ = i;
            // The dialog's result code is the button's index, so 0 means the first button here and
            // not a rejection.
            done(i);
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(row);
    SetBtnType(0);
    SetImageIcon(1);
}

void frmConfirm::SetBtnType(int btnType)
{
    static const char* const captions[3][4] = {
        {"すべて無視(&Y)", "無視(&I)", "再試行(&R)", "中止(&A)"},
        {"無視(&I)", "中止(&A)", nullptr, nullptr},
        {"すべて無視(&Y)", "無視(&I)", "中止(&A)", nullptr},
    };
    // A type outside 0 to 2 falls back to the full set of four.
    const int type = btnType >= 0 && btnType <= 2 ? btnType : 0;
    shown_ = 0;
    for (int i = 0; i < 4; ++i) {
        buttons_[i]->hide();
        if (captions[type][i]) {
            buttons_[i]->setText(QString::fromUtf8(captions[type][i]));
            buttons_[i]->show();
            // Captions fill each row from the left, so the last one found gives the count: type 2
            // ends with shown_ 3 and button_ 2.
            shown_ = i + 1;
        }
    }
    button_ = shown_ - 1;
}

QString frmConfirm::Message() const { return lblMessage_->text(); }

void frmConfirm::SetMessage(const QString& text) { lblMessage_->setText(text); }

void frmConfirm::SetImageIcon(int index)
{
    // Index 2 alone gives the warning sign; other values give the information sign.
    const QStyle::StandardPixmap kind =
        index == 2 ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    imgImage_->setPixmap(style()->standardIcon(kind).pixmap(32, 32));
}

void frmConfirm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (button_ >= 0 && button_ < shown_)
        buttons_[button_]->setFocus();
}

// The close box and Escape act as the cancel button.
void frmConfirm::reject()
{
    button_ = shown_ - 1;
    done(button_);
}

} // namespace ob
