#include "frmSelectSave.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "basMoveForm.h"

namespace ob::report {

frmSelectSave::frmSelectSave(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("チェック結果の保存方法を選択します"));
    auto* layout = new QVBoxLayout(this);
    optNowList_ = new QRadioButton(QStringLiteral("現在表示しているチェック結果を保存する(&S)"), this);
    optAllList_ = new QRadioButton(QStringLiteral("全項目のチェック結果を保存する(&A)"), this);
    optNowList_->setChecked(true);
    layout->addWidget(optNowList_);
    layout->addWidget(optAllList_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    optNowList_->setFocus();
    adjustSize();
    PlaceForm(this, 2, 3);
}

void frmSelectSave::accept()
{
    edit_ = true;
    saveType_ = optNowList_->isChecked() ? 0 : 1;
    QDialog::accept();
}

} // namespace ob::report
