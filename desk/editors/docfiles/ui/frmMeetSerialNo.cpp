/*
 * Builds a dialog that lists meeting records and hands back the serial number of the row picked.
 * The type filter drives FillList, which rebuilds the list from the register and notes which
 * column holds the serial number; OnOK reads that column from the current row. The caller names
 * the record being edited with SetSerialNo beforehand, and reads Edit and SelSerialNo once
 * ShowModal returns.
 */
#include "frmMeetSerialNo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DeskRegisterHost.h"
#include "ListViewFill.h"
#include "MeetLinkRules.h"
#include "PromptService.h"
#include "basComboBox.h"
#include "basMoveForm.h"
#include "mdlRuleMeet.h"

namespace ob {

frmMeetSerialNo::frmMeetSerialNo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMeetSerialNo"));
    setWindowTitle(QStringLiteral("打合せ簿の選択"));
    resize(640, 400);
    auto* top = new QVBoxLayout(this);
    auto* filter = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("打合せ簿種類(&S):"));
    cboMeetTypeName_ = new QComboBox;
    cboMeetTypeName_->setObjectName(QStringLiteral("cboMeetTypeName"));
    label->setBuddy(cboMeetTypeName_);
    for (const auto& [text, type] : MeetTypeFilterEntries())
        cboMeetTypeName_->addItem(text, type);
    SetDropDownRows(cboMeetTypeName_, 9);
    filter->addWidget(label);
    filter->addWidget(cboMeetTypeName_);
    filter->addStretch();
    top->addLayout(filter);

    lvwList_ = new QTreeWidget;
    lvwList_->setObjectName(QStringLiteral("lvwList"));
    SetupReportList(lvwList_);
    top->addWidget(lvwList_, 1);

    auto* buttons = new QDialogButtonBox;
    cmdOK_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    top->addWidget(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, &frmMeetSerialNo::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        edit_ = false;
        reject();
    });
    connect(lvwList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdOK_->isEnabled())
            OnOK();
    });
    // Connected only after the entries are in, so that filling the combo box does not start
    // FillList before the list exists; the call below makes the first fill.
    connect(cboMeetTypeName_, &QComboBox::currentIndexChanged, this, &frmMeetSerialNo::FillList);
    FillList();
}

void frmMeetSerialNo::ShowModal(QWidget*)
{
    PlaceForm(this, 2, 3);
    exec();
}

void frmMeetSerialNo::FillList()
{
    mdlRuleMeet meet(DefaultRegisterHost());
    ListViewModel model;
    meet.FillDocumentList(&model, cboMeetTypeName_->currentData().toInt());
    SetListColumns(lvwList_, model.columns);
    FillReportList(lvwList_, model);
    serialColumn_ = model.ColumnIndex(QStringLiteral("serialno"));
    // An empty list disables OK, and the double-click handler checks the same state.
    cmdOK_->setEnabled(lvwList_->topLevelItemCount() > 0);
    lvwList_->setVisible(true);
}

void frmMeetSerialNo::OnOK()
{
    // Without a current, selected row and a known serial column the dialog stays open and says
    // nothing.
    QTreeWidgetItem* item = lvwList_->currentItem();
    if (!item || !item->isSelected() || serialColumn_ < 0)
        return;
    const QString chosen = item->text(serialColumn_).trimmed();
    // The text is trimmed before this comparison. After the warning the dialog stays open for
    // another choice.
    if (chosen == serialNo_) {
        MsgBox(QStringLiteral("編集対象の打合せ簿は選択できません。他の打合せ簿を選択して下さい。"), vbOKOnly | vbExclamation,
               windowTitle());
        return;
    }
    selSerialNo_ = chosen;
    edit_ = true;
    accept();
}

} // namespace ob
