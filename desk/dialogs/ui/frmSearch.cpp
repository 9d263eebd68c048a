/*
 * Collects a search text and a scope and hands each request to the SearchNext callback. Edits and
 * scope clicks raise flagUpdate_; a press of the search button moves the text to the top of the
 * history, passes the flag as 1 or 0 and lowers it, so a second press without a change passes 0.
 * Escape, the close button and the window frame all end in reject(), which hides the window and
 * raises the flag again.
 */
#include "frmSearch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "basMoveForm.h"

namespace ob {

frmSearch::frmSearch(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("検索"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    cboSearchText_ = new QComboBox(this);
    cboSearchText_->setObjectName(QStringLiteral("cboSearchText"));
    cboSearchText_->setEditable(true);
    // Entries come from updateHistory alone, so text confirmed with Enter is not added by the box
    // itself.
    cboSearchText_->setInsertPolicy(QComboBox::NoInsert);
    cboSearchText_->setMinimumWidth(260);
    label->setBuddy(cboSearchText_);

    auto* frame = new QGroupBox(QStringLiteral("対象"), this);
    optAll_ = new QRadioButton(QStringLiteral("すべてのフォルダ(&A)"), frame);
    optAll_->setObjectName(QStringLiteral("optSearchTarget0"));
    optCurrent_ = new QRadioButton(QStringLiteral("現在のフォルダのみ(&C)"), frame);
    optCurrent_->setObjectName(QStringLiteral("optSearchTarget1"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(optAll_);
    frameLayout->addWidget(optCurrent_);

    chkCase_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&W)"), this);
    chkIdentical_ = new QCheckBox(QStringLiteral("完全に一致する内容のみ検索する(&O)"), this);
    chkDoubleByte_ = new QCheckBox(QStringLiteral("半角と全角を区別する(&B)"), this);
    for (QCheckBox* c : {chkCase_, chkIdentical_, chkDoubleByte_})
        c->hide();

    cmdSearchNext_ = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    cmdSearchNext_->setObjectName(QStringLiteral("cmdSearchNext"));
    cmdSearchNext_->setDefault(true);
    cmdClose_ = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(cboSearchText_);
    left->addWidget(frame);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(cmdSearchNext_);
    right->addWidget(cmdClose_);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(cboSearchText_, &QComboBox::editTextChanged, this, &frmSearch::textChanged);
    // clicked follows the user's action and not setChecked, so SetSearchTarget changes the scope
    // without raising the flag.
    connect(optAll_, &QRadioButton::clicked, this, [this] { flagUpdate_ = true; });
    connect(optCurrent_, &QRadioButton::clicked, this, [this] { flagUpdate_ = true; });
    connect(cmdSearchNext_, &QPushButton::clicked, this, &frmSearch::searchNextClicked);
    connect(cmdClose_, &QPushButton::clicked, this, &frmSearch::reject);
    // Enter selects the whole text (and presses the default button when it is enabled).
    connect(cboSearchText_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Runs once the current key event has been handled, so the selection is made last.
        QTimer::singleShot(0, cboSearchText_->lineEdit(), &QLineEdit::selectAll);
    });

    // The box starts empty and has sent no signal yet; this call disables the search button for
    // it.
    textChanged();
    optCurrent_->setChecked(true);
    adjustSize();
    PlaceForm(this, 2, 4);
}

QString frmSearch::SearchText() const
{
    return cboSearchText_->currentText();
}

void frmSearch::SetSearchText(const QString& text)
{
    cboSearchText_->setEditText(text);
    // Setting the text already shown sends no change signal, so this call raises flagUpdate_ in
    // that case too.
    textChanged();
}

int frmSearch::CaseType() const { return chkCase_->isChecked() ? 1 : 0; }
void frmSearch::SetCaseType(int value) { chkCase_->setChecked(value != 0); }
int frmSearch::Identical() const { return chkIdentical_->isChecked() ? 1 : 0; }
void frmSearch::SetIdentical(int value) { chkIdentical_->setChecked(value != 0); }
int frmSearch::DoubleByte() const { return chkDoubleByte_->isChecked() ? 1 : 0; }
void frmSearch::SetDoubleByte(int value) { chkDoubleByte_->setChecked(value != 0); }

int frmSearch::SearchTarget() const
{
    return optCurrent_->isChecked() ? 1 : 0;
}

void frmSearch::SetSearchTarget(int value)
{
    (value >= 1 ? optCurrent_ : optAll_)->setChecked(true);
}

void frmSearch::textChanged()
{
    cmdSearchNext_->setEnabled(!cboSearchText_->currentText().isEmpty());
    flagUpdate_ = true;
}

// Moves the text to the front without duplicates: with A, B, C in the list, searching C finds it
// at 2, removes it and inserts it at 0, giving C, A, B. Text already at 0 needs nothing, and case
// counts in the comparison.
void frmSearch::updateHistory(const QString& text)
{
    const int found = cboSearchText_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found == 0)
        return;
    // The list changes below would send editTextChanged, and textChanged would raise flagUpdate_,
    // turning a repeated search into a restart.
    const QSignalBlocker block(cboSearchText_);
    if (found > 0)
        cboSearchText_->removeItem(found);
    cboSearchText_->insertItem(0, text);
    cboSearchText_->setCurrentIndex(0);
    cboSearchText_->setEditText(text);
}

void frmSearch::searchNextClicked()
{
    if (!cmdSearchNext_->isEnabled())
        return;
    const QString text = cboSearchText_->currentText();
    updateHistory(text);
    cboSearchText_->lineEdit()->selectAll();
    const int restart = flagUpdate_ ? 1 : 0;
    // Lowered before the callback, so a change the callback causes stays marked for the next
    // request.
    flagUpdate_ = false;
    if (SearchNext)
        SearchNext(restart);
}

void frmSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the text at the first showing after creation or a close; reject() arms this
    // again.
    if (!activated_) {
        activated_ = true;
        cboSearchText_->setFocus();
    }
}

void frmSearch::reject()
{
    // Hides without QDialog::reject(), so no finished signal is sent; text and history stay for
    // the next showing.
    hide();
    flagUpdate_ = true;
    activated_ = false;
    if (HideForm)
        HideForm();
}

void frmSearch::closeEvent(QCloseEvent* event)
{
    // The close is refused and turned into the hiding above.
    event->ignore();
    reject();
}

} // namespace ob
