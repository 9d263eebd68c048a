#include "ListEditorDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mdlHelpOB2.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basMoveForm.h"

namespace ob {

ListEditorDialog::ListEditorDialog(QWidget* owner, const QString& caption, const QString& listLabel,
                                   const QStringList& headers, const QList<double>& widths, int helpContext)
    : QDialog(owner)
    , widths_(widths)
    , helpContext_(helpContext)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    top_ = new QVBoxLayout;
    outer->addLayout(top_);
    lblList_ = new QLabel(listLabel, this);
    outer->addWidget(lblList_);

    listRow_ = new QHBoxLayout;
    lvwList_ = new QTreeWidget(this);
    lvwList_->setObjectName(QStringLiteral("lvwList"));
    lvwList_->setRootIsDecorated(false);
    lvwList_->setUniformRowHeights(true);
    lvwList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList_->setHeaderLabels(headers);
    lvwList_->setMinimumSize(420, 220);
    SetFlatHeader(lvwList_);
    lblList_->setBuddy(lvwList_);
    listRow_->addWidget(lvwList_, 1);

    buttonColumn_ = new QVBoxLayout;
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttonColumn_->addWidget(b);
        return b;
    };
    cmdAdd_ = button("cmdAdd", QStringLiteral("追加(&A)..."));
    cmdEdit_ = button("cmdEdit", QStringLiteral("編集(&E)..."));
    cmdDelete_ = button("cmdDelete", QStringLiteral("削除(&R)"));
    buttonColumn_->addSpacing(12);
    cmdUp_ = button("cmdUp", QStringLiteral("上へ(&U)"));
    cmdDown_ = button("cmdDown", QStringLiteral("下へ(&D)"));
    buttonColumn_->addStretch();
    listRow_->addLayout(buttonColumn_);
    outer->addLayout(listRow_, 1);
    bottom_ = new QVBoxLayout;
    outer->addLayout(bottom_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    for (QPushButton* b : {cmdOK_, cmdCancel, cmdHelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(cmdAdd_, &QPushButton::clicked, this, &ListEditorDialog::RunAdd);
    connect(cmdEdit_, &QPushButton::clicked, this, &ListEditorDialog::RunEdit);
    connect(cmdDelete_, &QPushButton::clicked, this, &ListEditorDialog::RunDelete);
    connect(cmdUp_, &QPushButton::clicked, this, &ListEditorDialog::RunUp);
    connect(cmdDown_, &QPushButton::clicked, this, &ListEditorDialog::RunDown);
    connect(cmdOK_, &QPushButton::clicked, this, &ListEditorDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &ListEditorDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(helpContext_); });
    connect(lvwList_, &QTreeWidget::itemSelectionChanged, this, &ListEditorDialog::UpdateButtons);
    connect(lvwList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdEdit_->isEnabled() && cmdEdit_->isVisible())
            RunEdit();
    });
    lvwList_->installEventFilter(this);
    UpdateButtons();
}

void ListEditorDialog::RunModal(QWidget* owner)
{
    Q_UNUSED(owner);
    edit_ = false;
    PlaceForm(this, 2, 3);
    exec();
}

void ListEditorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The columns share the list's inner width as the dialog lays them out.
    const int inner = lvwList_->viewport()->width();
    for (int i = 0; i < widths_.size() && i < lvwList_->columnCount(); ++i)
        lvwList_->setColumnWidth(i, int(inner * widths_.at(i)));
    // Key preview: the commands' keys reach the dialog before the focused control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

int ListEditorDialog::Count() const
{
    return lvwList_->topLevelItemCount();
}

int ListEditorDialog::SelectedPosition() const
{
    const QList<QTreeWidgetItem*> selected = lvwList_->selectedItems();
    if (selected.isEmpty())
        return 0;
    return lvwList_->indexOfTopLevelItem(selected.first()) + 1;
}

void ListEditorDialog::SelectPosition(int p)
{
    if (p < 1 || p > Count()) {
        lvwList_->clearSelection();
        return;
    }
    QTreeWidgetItem* item = lvwList_->topLevelItem(p - 1);
    lvwList_->setCurrentItem(item);
    item->setSelected(true);
    lvwList_->scrollToItem(item);
}

void ListEditorDialog::SetRows(const ListEditorRows& rows)
{
    lvwList_->clear();
    for (const ListEditorRow& row : rows) {
        auto* item = new QTreeWidgetItem(lvwList_, row.columns);
        item->setData(0, kItemTagRole, row.tag);
    }
    UpdateButtons();
}

ListEditorRows ListEditorDialog::Rows() const
{
    ListEditorRows rows;
    for (int i = 0; i < Count(); ++i) {
        const QTreeWidgetItem* item = lvwList_->topLevelItem(i);
        ListEditorRow row;
        row.tag = item->data(0, kItemTagRole).toLongLong();
        for (int c = 0; c < lvwList_->columnCount(); ++c)
            row.columns << item->text(c);
        rows.push_back(row);
    }
    return rows;
}

void ListEditorDialog::AppendRow(const QStringList& columns, qint64 tag)
{
    auto* item = new QTreeWidgetItem(lvwList_, columns);
    item->setData(0, kItemTagRole, tag);
    SelectPosition(Count());
    UpdateButtons();
}

void ListEditorDialog::ReplaceRow(int p, const QStringList& columns)
{
    if (p < 1 || p > Count())
        return;
    QTreeWidgetItem* item = lvwList_->topLevelItem(p - 1);
    for (int c = 0; c < columns.size(); ++c)
        item->setText(c, columns.at(c));
}

void ListEditorDialog::UpdateButtons()
{
    const ListButtonState s = ListButtons(Count(), SelectedPosition());
    const bool active = ListCommandsActive();
    cmdAdd_->setEnabled(active && s.add);
    cmdEdit_->setEnabled(active && s.edit);
    cmdDelete_->setEnabled(active && s.remove);
    cmdUp_->setEnabled(active && s.up);
    cmdDown_->setEnabled(active && s.down);
    cmdOK_->setEnabled(OkAllowed());
    ButtonsUpdated();
}

void ListEditorDialog::RunAdd()
{
    if (!cmdAdd_->isEnabled())
        return;
    AddRow();
    UpdateButtons();
}

void ListEditorDialog::RunEdit()
{
    if (!cmdEdit_->isEnabled())
        return;
    const int p = SelectedPosition();
    if (p == 0) {
        MsgBox(NoSelectionText(), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    EditRow(p);
    UpdateButtons();
}

void ListEditorDialog::RunDelete()
{
    const int p = SelectedPosition();
    if (p == 0 || !DeleteAllowed(p))
        return;
    delete lvwList_->takeTopLevelItem(p - 1);
    RowRemoved(p);
    // The row that takes its place is selected (the last one at the end).
    SelectPosition(p <= Count() ? p : Count());
    UpdateButtons();
}

void ListEditorDialog::RunUp()
{
    const int p = SelectedPosition();
    if (Count() < 2 || p < 2)
        return;
    SwapListItems(lvwList_, lvwList_->topLevelItem(p - 1), lvwList_->topLevelItem(p - 2));
    SelectPosition(p - 1);
    UpdateButtons();
}

void ListEditorDialog::RunDown()
{
    const int p = SelectedPosition();
    if (Count() < 2 || p < 1 || p >= Count())
        return;
    SwapListItems(lvwList_, lvwList_->topLevelItem(p - 1), lvwList_->topLevelItem(p));
    SelectPosition(p + 1);
    UpdateButtons();
}

void ListEditorDialog::runCommand(ListKeyCommand command)
{
    switch (command) {
    case ListKeyCommand::Add:
        RunAdd();
        break;
    case ListKeyCommand::Edit:
        RunEdit();
        break;
    case ListKeyCommand::Delete:
        if (cmdDelete_->isEnabled())
            RunDelete();
        break;
    case ListKeyCommand::Up:
        if (cmdUp_->isEnabled())
            RunUp();
        break;
    case ListKeyCommand::Down:
        if (cmdDown_->isEnabled())
            RunDown();
        break;
    case ListKeyCommand::Help:
        ShowHelpContext(helpContext_);
        break;
    case ListKeyCommand::None:
        break;
    }
}

bool ListEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only this dialog's own controls: a property dialog it holds is a child too.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && isVisible() && widget && widget->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        const ListKeyCommand command = ListKeyAction(key->key(), key->modifiers());
        // Text boxes a subclass adds keep their own editing keys.
        const bool textBox = watched != lvwList_ && watched->inherits("QLineEdit");
        if (command != ListKeyCommand::None && !textBox) {
            runCommand(command);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListEditorDialog::accept()
{
    if (!cmdOK_->isEnabled())
        return;
    if (!SaveRows(Rows()))
        return; // the failure was shown; the rows stay for another try
    edit_ = true;
    QDialog::accept();
}

void ListEditorDialog::reject()
{
    edit_ = false;
    QDialog::reject();
}

} // namespace ob
