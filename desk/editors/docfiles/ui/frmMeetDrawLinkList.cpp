/*
 * Shows the drawings linked to one meeting record and lets the user add, remove and open them,
 * with a second dialog that picks one from the register's drawings. SetMeetID loads the record's
 * link keys into links_, and adding or deleting changes links_ and then rebuilds the tree from it,
 * so links_ and not the tree is what OK stores. Tree items carry their link key, from which
 * mdlRuleMeet works out the drawing's type and number. SetMeetID has to run before the dialog is
 * shown, since it supplies both the links and the record id used for saving.
 */
#include "frmMeetDrawLinkList.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DeskRegisterHost.h"
#include "ListViewFill.h"
#include "basMSComctlLib.h"
#include "MeetLinkRules.h"
#include "PromptService.h"
#include "basMoveForm.h"
#include "mdlOpenFile.h"
#include "mdlRuleMeet.h"

namespace ob {

namespace {

QPushButton* Button(const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // A push button inside a QDialog is auto-default unless told otherwise, and would take Enter
    // away from the default button while it has the focus.
    b->setAutoDefault(false);
    return b;
}

bool PlainKey(const QKeyEvent* key, int code)
{
    // The keypad modifier is left out of the mask, so Enter on the numeric keypad, which carries
    // it, still counts as a plain key.
    return key->key() == code && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}
} // namespace

void SetupDrawingList(QTreeWidget* list)
{
    SetupReportList(list);
    // The order of the columns must match the texts given in AddDrawingItem(), and
    // ShowDrawingFile() reads the original file name from column 4.
    SetListColumns(list, {{QStringLiteral("kind"), QStringLiteral("種類"), 990},
                          {QStringLiteral("no"), QStringLiteral("No"), 540, ColumnAlign::Right},
                          {QStringLiteral("name"), QStringLiteral("図面名"), 1590},
                          {QStringLiteral("output"), QStringLiteral("図面ファイル名"), 1590},
                          {QStringLiteral("file"), QStringLiteral("オリジナルファイル名"), 1800}});
    list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void AddDrawingItem(QTreeWidget* list, const DrawLinkRow& row)
{
    auto* item = new QTreeWidgetItem({ZumenTypeText(row.zumenType), ZumenNumberText(row.zumenId), row.zumenName,
                                      row.outputFileName, row.zumenFileName});
    // A key such as "2.15" is stored as "K2.15". ShowDrawingFile(), OnSelect() and OnDelete() cut
    // the letter off again with mid(1), so the prefix must stay one character long.
    SetItemKey(item, QStringLiteral("K") + row.key);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setIcon(0, list->style()->standardIcon(QStyle::SP_FileIcon));
    list->addTopLevelItem(item);
}

void ShowDrawingFile(QTreeWidget* list)
{
    QTreeWidgetItem* item = list->currentItem();
    if (!item)
        return;
    // Only the type, taken from the key, and the original file name are filled in before the path
    // is asked for; the other fields keep their initial values.
    DrawLinkRow row;
    const QString key = ItemKey(item).mid(1);
    row.zumenType = mdlRuleMeet::ZumenTypeOfKey(key);
    row.zumenFileName = item->text(4);
    const QString path = DrawingFilePath(DefaultRegisterHost(), row);
    // A missing file, or a path that names a folder, opens nothing and gives no message.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        mdlOpenFile::OpenFile(path);
}

// ---------------------------------------------------------------- picker

frmMeetDrawLinkSelect::frmMeetDrawLinkSelect(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMeetDrawLinkSelect"));
    setWindowTitle(QStringLiteral("図面選択"));
    resize(620, 360);
    auto* top = new QHBoxLayout(this);
    lvwList_ = new QTreeWidget;
    lvwList_->setObjectName(QStringLiteral("lvwList"));
    SetupDrawingList(lvwList_);
    for (const DrawLinkRow& row : ReadAllDrawings(DefaultRegisterHost()))
        AddDrawingItem(lvwList_, row);
    top->addWidget(lvwList_, 1);
    auto* side = new QVBoxLayout;
    cmdOK_ = Button(QStringLiteral("選択(&S)"), "cmdOK");
    cmdOK_->setDefault(true);
    cmdProperty_ = Button(QStringLiteral("表示(&P)..."), "cmdProperty");
    auto* cancel = Button(QStringLiteral("キャンセル"), "cmdCancel");
    side->addWidget(cmdOK_);
    side->addWidget(cancel);
    side->addSpacing(12);
    side->addWidget(cmdProperty_);
    side->addStretch();
    top->addLayout(side);
    // Both buttons start disabled and follow the current item from here on: the pointer passed by
    // currentItemChanged turns into false when there is none.
    cmdOK_->setEnabled(false);
    cmdProperty_->setEnabled(false);
    connect(lvwList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        cmdOK_->setEnabled(item);
        cmdProperty_->setEnabled(item);
    });
    connect(lvwList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdOK_->isEnabled())
            OnSelect();
    });
    connect(cmdOK_, &QPushButton::clicked, this, &frmMeetDrawLinkSelect::OnSelect);
    connect(cmdProperty_, &QPushButton::clicked, this, [this] { ShowDrawingFile(lvwList_); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        edit_ = false;
        reject();
    });
    PlaceForm(this, 2, 3);
}

void frmMeetDrawLinkSelect::OnSelect()
{
    QTreeWidgetItem* item = lvwList_->currentItem();
    if (!item)
        return;
    const QString key = ItemKey(item).mid(1);
    // The choice is copied into members because the caller reads it after the dialog has closed.
    // Closing with Escape does not pass through here, so edit_ is then still false and the caller
    // ignores the numbers.
    selZumenType_ = mdlRuleMeet::ZumenTypeOfKey(key);
    selZumenId_ = mdlRuleMeet::ZumenIDOfKey(key);
    edit_ = true;
    accept();
}

// ---------------------------------------------------------------- list

frmMeetDrawLinkList::frmMeetDrawLinkList(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMeetDrawLinkList"));
    setWindowTitle(QStringLiteral("関連資料/図面ファイル名"));
    resize(640, 320);
    auto* top = new QHBoxLayout(this);
    lvwList_ = new QTreeWidget;
    lvwList_->setObjectName(QStringLiteral("lvwList"));
    SetupDrawingList(lvwList_);
    // Lets eventFilter() see Delete and Enter before the list does.
    lvwList_->installEventFilter(this);
    top->addWidget(lvwList_, 1);
    auto* side = new QVBoxLayout;
    auto* ok = Button(QStringLiteral("OK"), "cmdOK");
    ok->setDefault(true);
    auto* cancel = Button(QStringLiteral("キャンセル"), "cmdCancel");
    cmdAdd_ = Button(QStringLiteral("追加(&A)..."), "cmdAdd");
    cmdDelete_ = Button(QStringLiteral("削除(&D)..."), "cmdDelete");
    cmdProperty_ = Button(QStringLiteral("表示(&P)..."), "cmdProperty");
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addSpacing(12);
    side->addWidget(cmdAdd_);
    side->addWidget(cmdDelete_);
    side->addWidget(cmdProperty_);
    side->addStretch();
    top->addLayout(side);
    connect(ok, &QPushButton::clicked, this, &frmMeetDrawLinkList::OnOK);
    connect(cancel, &QPushButton::clicked, this, [this] {
        edit_ = false;
        reject();
    });
    connect(cmdAdd_, &QPushButton::clicked, this, &frmMeetDrawLinkList::OnAdd);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmMeetDrawLinkList::OnDelete);
    connect(cmdProperty_, &QPushButton::clicked, this, [this] { ShowDrawingFile(lvwList_); });
    connect(lvwList_, &QTreeWidget::currentItemChanged, this, &frmMeetDrawLinkList::UpdateButtons);
    connect(lvwList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdProperty_->isEnabled())
            ShowDrawingFile(lvwList_);
    });
    UpdateButtons();
}

// The owner passed here is not used; the dialog keeps the parent given to its constructor.
void frmMeetDrawLinkList::ShowModal(QWidget*)
{
    PlaceForm(this, 2, 3);
    exec();
}

void frmMeetDrawLinkList::SetMeetID(qint32 value)
{
    meetId_ = value;
    mdlRuleMeet meet(DefaultRegisterHost());
    // A record that yields no links starts with an empty list.
    links_ = meet.GetDrawLinks(value).value_or(CString());
    FillList();
}

void frmMeetDrawLinkList::FillList()
{
    lvwList_->clear();
    IRegisterHost& host = DefaultRegisterHost();
    // A link whose drawing has gone shows no item but is stored again.
    for (const QString& key : links_.NewEnum()) {
        DrawLinkRow row;
        if (ReadDrawLinkRow(host, key, &row))
            AddDrawingItem(lvwList_, row);
    }
    // clear() has deleted the former current item, so the buttons are set again from what is
    // current now.
    UpdateButtons();
}

void frmMeetDrawLinkList::UpdateButtons()
{
    const bool has = lvwList_->currentItem() && !ItemKey(lvwList_->currentItem()).isEmpty();
    cmdDelete_->setEnabled(has);
    cmdProperty_->setEnabled(has);
}

void frmMeetDrawLinkList::OnAdd()
{
    frmMeetDrawLinkSelect picker(this);
    picker.move(pos() + QPoint(20, 20));
    // When the callback is set it takes the place of exec(), and the picker's result is read in
    // the same way afterwards.
    if (OnPickerShown)
        OnPickerShown(picker);
    else
        picker.exec();
    if (!picker.Edit())
        return;
    // The key is built in the form held in links_, so a drawing that is already linked is found
    // and not added twice. That includes a link that has no item in the list.
    const QString key = mdlRuleMeet::MakeZumenKey(picker.SelZumenType(), picker.SelZumenID());
    if (links_.FindKey(key))
        return;
    links_.Add(key);
    FillList();
}

void frmMeetDrawLinkList::OnDelete()
{
    QTreeWidgetItem* item = lvwList_->currentItem();
    if (!item)
        return;
    // The key is read before FillList(), which deletes the item.
    links_.Remove(ItemKey(item).mid(1));
    FillList();
}

void frmMeetDrawLinkList::OnOK()
{
    mdlRuleMeet meet(DefaultRegisterHost());
    // A record without a drawing link id stores nothing: telling the user
    // beats reporting a success that did not happen.
    if (!meet.SaveDrawLinks(meetId_, &links_)) {
        MsgBox(QStringLiteral("関連資料を保存できませんでした。"), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    // Reached only after a successful save. After a failed one the dialog stays open with links_
    // as edited.
    edit_ = true;
    accept();
}

bool frmMeetDrawLinkList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwList_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (PlainKey(key, Qt::Key_Delete) && cmdDelete_->isEnabled()) {
            OnDelete();
            return true;
        }
        // Returning true keeps Return from travelling on to the dialog, where it would press the
        // default OK button. With no usable current item the key is not taken and goes its normal
        // way.
        if ((PlainKey(key, Qt::Key_Return) || PlainKey(key, Qt::Key_Enter)) && cmdProperty_->isEnabled()) {
            ShowDrawingFile(lvwList_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ob
