/*
 * Shows the software-association table as a list with check boxes and ten command buttons,
 * together with the separator and space-replacement settings. list_ holds the rows and the
 * selected index; the tree only displays them. Buttons, shortcut keys and double clicks go through
 * run, which changes list_ and then has render rebuild the tree, while checking a box or choosing
 * a row updates list_ directly. The edits stay in memory until okClicked writes the rows and then
 * the settings; cancelling drops them.
 */
#include "frmAppLinkList.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "RuntimeErrors.h"
#include "basMSComctlLib.h"
#include "basMoveForm.h"
#include "frmAppLinkEdit.h"
#include "master/MasterPaths.h"
#include "master/SoftInfo.h"

namespace ob {

namespace {

struct ButtonSpec {
    const char* name;
    const char* caption;
    const char* tip;
};

// The index of each entry is cast to Command and used for buttons_, so the order here must match
// that enum. The empty tip of cmdToggleAll is filled by updateButtons.
const ButtonSpec kButtons[] = {
    {"cmdAdd", "追加(&A)...", "追加 (Shift+Insert)"},  {"cmdInsert", "挿入(&S)...", "挿入 (Insert)"},
    {"cmdCopy", "コピー(&C)", "コピー (Ctrl+Insert)"}, {"cmdEdit", "編集(&E)...", "編集 (F2)"},
    {"cmdDelete", "削除(&D)", "削除 (Delete)"},        {"cmdToggleAll", "全て有効(&L)", ""},
    {"cmdTop", "先頭へ(&T)", "先頭へ (Ctrl+Shift+Up)"}, {"cmdUp", "上へ(&U)", "上へ (Shift+Up)"},
    {"cmdDown", "下へ(&W)", "下へ (Shift+Down)"},      {"cmdBottom", "最後へ(&B)", "最後へ (Ctrl+Shift+Down)"},
};

} // namespace

frmAppLinkList::frmAppLinkList(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAppLinkList"));
    setWindowTitle(QStringLiteral("ファイル作成ソフトウェア名とバージョンの設定"));
    setSizeGripEnabled(true);

    lvwList_ = new QTreeWidget(this);
    lvwList_->setObjectName(QStringLiteral("lvwList"));
    lvwList_->setRootIsDecorated(false);
    lvwList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwList_->setFrameShape(QFrame::NoFrame);
    lvwList_->setHeaderLabels({QStringLiteral("　拡張子"), QStringLiteral("メーカ名"), QStringLiteral("ソフトウェア名"),
                               QStringLiteral("バージョン情報"), QStringLiteral("実行ファイル")});
    lvwList_->setAlternatingRowColors(true);
    SetFlatHeader(lvwList_);
    // The filter sits on the list alone, so Insert, Delete and the arrows keep their normal
    // meaning in the text boxes.
    lvwList_->installEventFilter(this);

    auto* buttonColumn = new QVBoxLayout;
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kButtons[i].caption), this);
        b->setObjectName(QLatin1String(kButtons[i].name));
        b->setToolTip(QString::fromUtf8(kButtons[i].tip));
        b->setAutoDefault(false);
        buttons_[i] = b;
        buttonColumn->addWidget(b);
        // Gaps after cmdDelete and cmdToggleAll split the column into editing, toggling and
        // moving.
        if (i == 4 || i == 5)
            buttonColumn->addSpacing(8);
        connect(b, &QPushButton::clicked, this, [this, i] { run(Command(i)); });
    }
    buttonColumn->addStretch(1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* lblSeparator = new QLabel(QStringLiteral("区切り文字(&P):"), this);
    txtSeparator_ = new QLineEdit(this);
    txtSeparator_->setObjectName(QStringLiteral("txtSeparator"));
    txtSeparator_->setMaxLength(1);
    txtSeparator_->setFixedWidth(40);
    lblSeparator->setBuddy(txtSeparator_);
    chkReplaceSpace_ = new QCheckBox(QStringLiteral("半角スペースを置き換える(&H)"), this);
    chkReplaceSpace_->setObjectName(QStringLiteral("chkReplaceSpace"));
    txtReplaceText_ = new QLineEdit(this);
    txtReplaceText_->setObjectName(QStringLiteral("txtReplaceText"));
    txtReplaceText_->setMaxLength(1);
    txtReplaceText_->setFixedWidth(40);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lvwList_, 1);
    top->addSpacing(9);
    top->addLayout(buttonColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSeparator);
    bottom->addWidget(txtSeparator_);
    bottom->addSpacing(16);
    bottom->addWidget(chkReplaceSpace_);
    bottom->addWidget(txtReplaceText_);
    bottom->addStretch(1);
    bottom->addWidget(cmdOK_);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(bottom);

    connect(lvwList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int row = lvwList_->indexOfTopLevelItem(item);
        if (column != 0 || row < 0 || row >= int(list_.rows.size()))
            return;
        // The item is still sending: it is recoloured in place, never rebuilt.
        list_.rows[size_t(row)].enabled = item->checkState(0) == Qt::Checked;
        // paintRow blocks the list's signals, so recolouring does not lead back into this handler.
        paintRow(item, list_.rows[size_t(row)].enabled);
        // One check can change whether all rows are enabled, and with it the caption of
        // cmdToggleAll.
        updateButtons();
    });
    connect(lvwList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // No current item gives -1, the value list_ uses for no selection.
        list_.selected = current ? lvwList_->indexOfTopLevelItem(current) : -1;
        updateButtons();
    });
    connect(lvwList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item == lvwList_->currentItem() && buttons_[cmdEdit]->isEnabled())
            run(cmdEdit);
    });
    connect(chkReplaceSpace_, &QCheckBox::toggled, txtReplaceText_, &QLineEdit::setEnabled);
    connect(cmdOK_, &QPushButton::clicked, this, &frmAppLinkList::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAppLinkList::reject);

    // The table and the settings; a file that cannot be read starts empty.
    ReadSoftInfoRows(&list_.rows, SoftInfoDatabasePath());
    list_.selected = list_.rows.empty() ? -1 : 0;
    const SoftInfoSettings settings = ReadSoftInfoSettings();
    txtSeparator_->setText(settings.separator);
    chkReplaceSpace_->setChecked(settings.replaceSpace);
    txtReplaceText_->setText(settings.replaceText);
    // toggled is sent only when the state changes; a check box that starts and stays unchecked
    // would leave this box enabled.
    txtReplaceText_->setEnabled(settings.replaceSpace);

    // Twips at 15 to the pixel: 621 by 435 pixels.
    resize(9315 / 15, 6525 / 15);
    // The selection stays visible while the focus is elsewhere.
    QPalette listPalette = lvwList_->palette();
    listPalette.setColor(QPalette::Inactive, QPalette::Highlight, listPalette.color(QPalette::Active, QPalette::Highlight));
    listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         listPalette.color(QPalette::Active, QPalette::HighlightedText));
    lvwList_->setPalette(listPalette);
    render();
    PlaceForm(this, 2, 3);
}

// Defined here, where frmAppLinkEdit is a complete type, because destroying entry_ needs it.
// entry_ goes before the base class deletes its children, so the child dialog is deleted only
// once.
frmAppLinkList::~frmAppLinkList() = default;

void frmAppLinkList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show sets the widths, so widths the user has dragged are kept.
    if (columnsSet_)
        return;
    columnsSet_ = true;
    // "　拡張子" 990 twips; the rest share the list's inner width 3:4:4:4.
    const int first = 990 / 15;
    // The shares add up to 15 and are rounded down. With a viewport of 500, w is 433 and the
    // columns are 66, 86, 115, 115 and 115, in all 497, so they fit without a horizontal scroll
    // bar.
    const int w = lvwList_->viewport()->width() - first - 1;
    lvwList_->setColumnWidth(0, first);
    lvwList_->setColumnWidth(1, 3 * w / 15);
    lvwList_->setColumnWidth(2, 4 * w / 15);
    lvwList_->setColumnWidth(3, 4 * w / 15);
    lvwList_->setColumnWidth(4, 4 * w / 15);
}

void frmAppLinkList::render()
{
    // Clearing and filling the tree would otherwise run the itemChanged and currentItemChanged
    // handlers, which write to list_: the selection would be lost before it could be restored
    // below.
    const QSignalBlocker block(lvwList_);
    lvwList_->clear();
    for (const SoftInfoRow& r : list_.rows) {
        auto* item = new QTreeWidgetItem(lvwList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.enabled ? Qt::Checked : Qt::Unchecked);
        const QString texts[] = {r.fileExt, r.maker, r.name, r.version, r.fileName};
        for (int c = 0; c < 5; ++c)
            item->setText(c, texts[c]);
        paintRow(item, r.enabled);
    }
    // The index in list_ decides which row is current, so commands that move a row only need to
    // move selected with it.
    if (list_.HasSelection()) {
        QTreeWidgetItem* item = lvwList_->topLevelItem(list_.selected);
        lvwList_->setCurrentItem(item);
        lvwList_->scrollToItem(item);
    }
    updateButtons();
}

void frmAppLinkList::paintRow(QTreeWidgetItem* item, bool enabled)
{
    // When render calls this the signals are already blocked; QSignalBlocker restores the earlier
    // state, so they stay blocked there.
    const QSignalBlocker block(lvwList_);
    const QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText).darker(130);
    const QColor text = palette().color(QPalette::Active, QPalette::Text);
    for (int c = 0; c < 5; ++c)
        item->setForeground(c, enabled ? text : grey);
}

// run refuses a command whose button is disabled, so these states also govern the shortcut keys.
// Call this after any change to the rows, their check marks or the selection.
void frmAppLinkList::updateButtons()
{
    const bool selected = list_.CanCopyEditDelete();
    buttons_[cmdCopy]->setEnabled(selected);
    buttons_[cmdEdit]->setEnabled(selected);
    buttons_[cmdDelete]->setEnabled(selected);
    buttons_[cmdToggleAll]->setEnabled(list_.CanToggleAll());
    buttons_[cmdToggleAll]->setText(list_.ToggleAllCaption());
    // The caption is copied because remove changes the string in place: 全て有効(&L) becomes 全て有効
    // (F4).
    buttons_[cmdToggleAll]->setToolTip(QString(list_.ToggleAllCaption()).remove(QStringLiteral("(&L)"))
                                       + QStringLiteral(" (F4)"));
    buttons_[cmdTop]->setEnabled(list_.CanMoveUp());
    buttons_[cmdUp]->setEnabled(list_.CanMoveUp());
    buttons_[cmdDown]->setEnabled(list_.CanMoveDown());
    buttons_[cmdBottom]->setEnabled(list_.CanMoveDown());
}

// Fills the entry dialog from row, or with starting values when row is null, and returns true with
// *result set only after OK. On cancel *result is untouched.
bool frmAppLinkList::askEntry(const SoftInfoRow* row, SoftInfoRow* result)
{
    // Made on first use and then kept, which is why texts can carry over from one call to the
    // next.
    if (!entry_)
        entry_ = std::make_unique<frmAppLinkEdit>(this);
    if (row) {
        entry_->SetFileExt(row->fileExt);
        entry_->SetSoftwareMaker(row->maker);
        entry_->SetSoftwareName(row->name);
        entry_->SetSoftwareVersion(row->version);
        entry_->SetFileName(row->fileName);
        entry_->SetSettingEnabled(row->enabled ? 1 : 0);
    } else {
        // Maker and program stay as last shown: rows of one maker come in runs.
        entry_->SetFileExt({});
        entry_->SetSoftwareName({});
        entry_->SetSoftwareVersion({});
        entry_->SetSettingEnabled(1);
    }
    entry_->ShowModal();
    // SoftInfoRow is filled by position below: enabled, extension, maker, name, version, program.
    if (!entry_->Edit())
        return false;
    *result = SoftInfoRow{entry_->SettingEnabled() != 0, entry_->FileExt(),       entry_->SoftwareMaker(),
                          entry_->SoftwareName(),       entry_->SoftwareVersion(), entry_->FileName()};
    return true;
}

void frmAppLinkList::run(Command command)
{
    // Shortcut keys do not pass through the button, so its state is checked here for them.
    if (!buttons_[command]->isEnabled())
        return;
    SoftInfoRow row;
    switch (command) {
    case cmdAdd:
        if (askEntry(nullptr, &row))
            list_.Append(row);
        break;
    case cmdInsert:
        if (askEntry(nullptr, &row))
            list_.Insert(row);
        break;
    case cmdCopy: list_.Copy(); break;
    case cmdEdit:
        // The answer goes to row first, so a cancelled edit leaves the list as it was.
        if (list_.HasSelection() && askEntry(&list_.rows[size_t(list_.selected)], &row))
            list_.rows[size_t(list_.selected)] = row;
        break;
    case cmdDelete: list_.Delete(); break;
    case cmdToggleAll: list_.ToggleAll(); break;
    case cmdTop: list_.MoveTop(); break;
    case cmdUp: list_.MoveUp(); break;
    case cmdDown: list_.MoveDown(); break;
    case cmdBottom: list_.MoveBottom(); break;
    }
    // Runs after a cancelled dialog too; it then draws the same rows again.
    render();
}

bool frmAppLinkList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lvwList_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Other flags, such as the one for the number pad, are dropped, so that Insert or Delete on
    // the pad match as well.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    struct Binding {
        int key;
        Qt::KeyboardModifiers mods;
        Command command;
    };
    // Modifiers must match exactly, so Ctrl+Shift+Up moves to the top and not one step up. Keep
    // the keys in step with the tips in kButtons.
    static const Binding bindings[] = {
        {Qt::Key_Insert, Qt::ShiftModifier, cmdAdd},
        {Qt::Key_Insert, Qt::NoModifier, cmdInsert},
        {Qt::Key_Insert, Qt::ControlModifier, cmdCopy},
        {Qt::Key_Delete, Qt::NoModifier, cmdDelete},
        {Qt::Key_F2, Qt::NoModifier, cmdEdit},
        {Qt::Key_F4, Qt::NoModifier, cmdToggleAll},
        {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, cmdTop},
        {Qt::Key_Up, Qt::ShiftModifier, cmdUp},
        {Qt::Key_Down, Qt::ShiftModifier, cmdDown},
        {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, cmdBottom},
    };
    for (const Binding& b : bindings) {
        if (key->key() == b.key && mods == b.mods) {
            run(b.command);
            // The key is consumed even if run refused it; otherwise the tree would act on Shift+Up
            // itself and could move the current row.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAppLinkList::okClicked()
{
    RuntimeError error;
    if (!WriteSoftInfoRows(list_.rows, SoftInfoDatabasePath(), &error)) {
        // Nothing is lost: the dialog stays with the user's rows.
        ShowRuntimeError(error);
        return;
    }
    // Written only once the rows are stored, so a failed write leaves the old settings in place
    // too.
    WriteSoftInfoSettings({txtSeparator_->text(), chkReplaceSpace_->isChecked(), txtReplaceText_->text()});
    CloseSoftInfoDatabase();
    accept();
}

} // namespace ob
