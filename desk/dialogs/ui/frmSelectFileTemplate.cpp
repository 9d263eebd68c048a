/*
 * Lets the user pick one template and keeps its path for the caller. LoadData must run before the
 * dialog is shown, since it sets the title, the heading and the rows; createClicked then copies
 * the path of the current row and accepts, while reject() clears the result. The caller reads
 * Edit() and FileTemplate() afterwards.
 */
#include "frmSelectFileTemplate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "basMSComctlLib.h"
#include "basMoveForm.h"
#include "mdlFileTemplate.h"

namespace ob {

frmSelectFileTemplate::frmSelectFileTemplate(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSelectFileTemplate"));
    lblHeading_ = new QLabel(this);
    lvwList_ = new QTreeWidget(this);
    lvwList_->setObjectName(QStringLiteral("lvwList"));
    lvwList_->setColumnCount(1);
    lvwList_->setHeaderLabels({QStringLiteral("名前")});
    lvwList_->setRootIsDecorated(false);
    lvwList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetFlatHeader(lvwList_);
    cmdCreate_ = new QPushButton(QStringLiteral("作成(&C)"), this);
    cmdCreate_->setObjectName(QStringLiteral("cmdCreate"));
    cmdCreate_->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCreate_);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading_);
    layout->addWidget(lvwList_, 1);
    layout->addLayout(buttons);
    connect(cmdCreate_, &QPushButton::clicked, this, &frmSelectFileTemplate::createClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectFileTemplate::reject);
    connect(lvwList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The button's state tells whether the list has rows, so both ways of choosing follow one
        // condition.
        if (cmdCreate_->isEnabled())
            createClicked();
    });
    resize(420, 260);
    PlaceForm(this, 2, 3);
}

// Clears the old rows first, so one dialog can be loaded again with another kind. For a type other
// than 1 the entries stay empty and the create button ends up disabled.
int frmSelectFileTemplate::LoadData(int type)
{
    lvwList_->clear();
    std::vector<FileTemplateEntry> entries;
    if (type == 1) {
        setWindowTitle(QStringLiteral("CD ラベル一覧"));
        lblHeading_->setText(QStringLiteral("登録されている CD ラベル テンプレートの一覧です。"));
        int count = 0;
        GetLabelTemplates(count, entries);
    } else {
        // No list of delivery-note templates exists.
        setWindowTitle(QStringLiteral("納品書一覧"));
        lblHeading_->setText(QStringLiteral("登録されている納品書テンプレートの一覧です。"));
    }
    for (const FileTemplateEntry& e : entries) {
        if (!e.enabled)
            continue;
        auto* item = new QTreeWidgetItem(lvwList_);
        item->setText(0, e.title);
        // The path travels with the row, because skipped entries make row numbers differ from
        // positions in entries.
        item->setData(0, kItemTagRole, e.path);
    }
    // A row is chosen in advance, so Enter creates from the first template at once.
    if (lvwList_->topLevelItemCount() > 0)
        lvwList_->setCurrentItem(lvwList_->topLevelItem(0));
    cmdCreate_->setEnabled(lvwList_->topLevelItemCount() > 0);
    return 0;
}

void frmSelectFileTemplate::createClicked()
{
    QTreeWidgetItem* item = lvwList_->currentItem();
    if (!item)
        return;
    // The result is set before accept() ends the dialog, when the caller may read it.
    edit_ = true;
    fileTemplate_ = item->data(0, kItemTagRole).toString();
    accept();
}

void frmSelectFileTemplate::reject()
{
    // Drops a choice left from an earlier showing, so a cancelled dialog reports none.
    edit_ = false;
    fileTemplate_.clear();
    QDialog::reject();
}

} // namespace ob
