#include "frmDrawAddedZumenType.h"

#include <QComboBox>
#include <QFormLayout>

#include "EditorFields.h"
#include "PromptService.h"
#include "master/InputHistoryTable.h"
#include "master/MasterDatabase.h"

namespace ob {

namespace {
int historyCode(int folderType)
{
    return folderType == 0 ? hpDrawingsUserZumenType : hpDrawingfUserZumenType;
}
} // namespace

frmDrawAddedZumenType::frmDrawAddedZumenType(QWidget* owner)
    : PropertyDialog(owner, QStringLiteral("追加図面種類"), 100)
{
    auto* form = new QFormLayout;
    cboMark_ = EditableCombo(this, "cboMark", 8);
    cboSummary_ = EditableCombo(this, "cboSummary", 254);
    cboSummary_->setMinimumWidth(360);
    form->addRow(QStringLiteral("略語(&M) :"), cboMark_);
    form->addRow(QStringLiteral("概要(&S):"), cboSummary_);
    Fields()->addLayout(form);
    FilterFileNameInput(cboMark_);
    ConvertComboOnLeave(cboMark_, 3, 2, true);
    ConvertComboOnLeave(cboSummary_, 6, 254, false);
    SetDescription(cboMark_, QStringLiteral("半角英数字, 2 文字\n基準(案)で定義していない図面種類を追加する場合に記入します\n"
                                            "ただし、同一工種内での重複は認められていないません"));
    SetDescription(cboSummary_, QStringLiteral("全角文字＋半角英数字, 127 文字以内\n追加図面種類の概要を具体的に記入します"));
    SetFirstField(cboMark_);
    for (QComboBox* c : {cboMark_, cboSummary_})
        connect(c, &QComboBox::editTextChanged, this, [this] { UpdateOK(); });
    SetFolderType(false);
    setMinimumWidth(520);
}

void frmDrawAddedZumenType::SetFolderType(bool value)
{
    const int v = value ? 1 : 0;
    if (v == folderType_)
        return;
    folderType_ = v;
    FillPairCombos(cboMark_, cboSummary_, historyCode(v));
}

QString frmDrawAddedZumenType::AddedZumenTypeMark() const
{
    return (cboMark_->currentText().trimmed() + QStringLiteral("  ")).left(2);
}

void frmDrawAddedZumenType::SetAddedZumenTypeMark(const QString& value)
{
    cboMark_->setEditText(value);
    UpdateOK();
}

QString frmDrawAddedZumenType::AddedZumenTypeSummary() const
{
    return cboSummary_->currentText();
}

void frmDrawAddedZumenType::SetAddedZumenTypeSummary(const QString& value)
{
    cboSummary_->setEditText(value);
    UpdateOK();
}

bool frmDrawAddedZumenType::Complete() const
{
    return !cboMark_->currentText().trimmed().isEmpty() && !cboSummary_->currentText().isEmpty();
}

bool frmDrawAddedZumenType::Validate()
{
    if (cboMark_->hasFocus())
        ConvertComboNow(cboMark_, 3, 2, true);
    if (cboSummary_->hasFocus())
        ConvertComboNow(cboSummary_, 6, 254, false);
    if (cboMark_->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("追加図面種類(略語)を入力して下さい。"), vbOKOnly | vbExclamation, windowTitle());
        cboMark_->setFocus();
        return false;
    }
    if (cboSummary_->currentText().isEmpty()) {
        MsgBox(QStringLiteral("追加図面種類(概要)を入力して下さい。"), vbOKOnly | vbExclamation, windowTitle());
        cboSummary_->setFocus();
        return false;
    }
    return true;
}

void frmDrawAddedZumenType::Confirmed()
{
    AddPairHistoryItem(historyCode(folderType_), cboMark_->currentText().trimmed(), AddedZumenTypeSummary(), 1);
}

} // namespace ob
