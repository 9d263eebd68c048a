/*
 * Lists hits whose file is missing and passes the chosen one to the Jump callback. SetLists fills
 * the rows and stores the category key of each hit out of sight beside its label; jumpClicked,
 * reached from the button or a double-click, reads key and number back from the selected row.
 * Closing hides the window and reports through HideForm, so the rows remain until the next
 * SetLists.
 */
#include "frmSearchLinklostC.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "basMSComctlLib.h"
#include "basMoveForm.h"
#include "mdlDBAccess.h"
#include "mdlSearchC.h"

namespace ob {

namespace {

// Item data under this role in column 0 holds the category key that Jump needs in place of the
// visible label.
constexpr int kKeyRole = Qt::UserRole + 1;

// Sizes here are given in twips at 15 to a pixel: 990 by 330 becomes 66 by 22. The division drops
// a remainder.
int twipsX(int twips)
{
    return twips / 15;
}

} // namespace

frmSearchLinklostC::frmSearchLinklostC(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSearchLinklostC"));
    setWindowTitle(QStringLiteral("リンク切れファイル一覧"));
    setModal(false);
    setSizeGripEnabled(true);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    cmdClose_ = new QToolButton(this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setText(QStringLiteral("閉じる"));
    cmdClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdClose_->setFixedSize(twipsX(990), twipsX(330));
    cmdJump_ = new QToolButton(this);
    cmdJump_->setObjectName(QStringLiteral("cmdJump"));
    cmdJump_->setText(QStringLiteral("ジャンプ"));
    cmdJump_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    cmdJump_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdJump_->setFixedSize(twipsX(1095), twipsX(330));
    cmdJump_->setToolTip(QStringLiteral("選択しているファイルの場所にジャンプします"));

    lvwList_ = new QTreeWidget(this);
    lvwList_->setObjectName(QStringLiteral("lvwList"));
    lvwList_->setRootIsDecorated(false);
    lvwList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwList_->setFrameShape(QFrame::NoFrame);
    // The selection stays visible while the focus is elsewhere.
    QPalette listPalette = lvwList_->palette();
    listPalette.setColor(QPalette::Inactive, QPalette::Highlight, listPalette.color(QPalette::Active, QPalette::Highlight));
    listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         listPalette.color(QPalette::Active, QPalette::HighlightedText));
    lvwList_->setPalette(listPalette);
    lvwList_->setToolTip(QStringLiteral("ファイル名をダブルクリックすると該当箇所にジャンプします"));
    lvwList_->setHeaderLabels({QStringLiteral("種類"), QStringLiteral("No"), QStringLiteral("名称"),
                               QStringLiteral("ファイル名")});
    // In pixels 100, 42, 172 and 164, in the order of the header labels.
    const int widths[] = {1500, 630, 2580, 2460};
    for (int i = 0; i < 4; ++i)
        lvwList_->setColumnWidth(i, twipsX(widths[i]));

    lblNote_ = ExplanationLabel(
        QStringLiteral("標題やオリジナルファイル情報に関連付けられたファイルが見つからないデータの一覧です。"), this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(cmdClose_);
    buttons->addWidget(cmdJump_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twipsX(135), twipsX(120), twipsX(135), twipsX(135));
    layout->addLayout(buttons);
    layout->addWidget(lvwList_, 1);
    layout->addWidget(lblNote_);

    // Two-state buttons acting as push buttons: the action runs as they come back up.
    connect(cmdJump_, &QToolButton::clicked, this, &frmSearchLinklostC::jumpClicked);
    connect(cmdClose_, &QToolButton::clicked, this, &frmSearchLinklostC::reject);
    // The signal names the item clicked, while jumpClicked reads the current one; the test makes
    // sure that both are the same row and that it is selected.
    connect(lvwList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item == lvwList_->currentItem() && item->isSelected())
            jumpClicked();
    });

    resize(twipsX(7785), twipsX(4755));
    PlaceForm(this, 2, 3);
}

void frmSearchLinklostC::SetLists(const SearchResults& hits)
{
    // The rows below are built from the stored hits, the same ones Lists() hands out.
    hits_ = hits;
    lvwList_->clear();
    // The index is asked for only with a project open; otherwise the labels are made with 0.
    const int indexC = mdlDBAccess::ProjectDatabase() ? mdlDBAccess::StandardTypeIndexC() : 0;
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    qsizetype longest = 0;
    for (const SearchResult& hit : hits_) {
        auto* item = new QTreeWidgetItem(lvwList_);
        item->setIcon(0, icon);
        item->setText(0, mdlSearchC::RuleTypeLabel(hit.RuleType, indexC));
        item->setText(1, QString::number(hit.ID));
        item->setText(2, hit.Text);
        item->setText(3, hit.FileName.isEmpty() ? QStringLiteral("(ファイル未登録)") : hit.FileName);
        item->setData(0, kKeyRole, mdlSearchC::RuleTypeCategoryKey(hit.RuleType));
        longest = std::max(longest, item->text(1).size());
    }
    // Numbers line up at the right when padded to the longest.
    for (int i = 0; i < lvwList_->topLevelItemCount(); ++i) {
        // A second pass is needed because the longest number is known only after the first: where
        // it has 3 digits, "7" gets two spaces in front. Jump receives the number in this padded
        // form.
        QTreeWidgetItem* item = lvwList_->topLevelItem(i);
        item->setText(1, item->text(1).rightJustified(longest, QLatin1Char(' ')));
    }
}

void frmSearchLinklostC::jumpClicked()
{
    // An item can be current without being selected, so both are tested before a jump.
    QTreeWidgetItem* item = lvwList_->currentItem();
    if (!item || !item->isSelected())
        return;
    // With no callback set, the button does nothing.
    if (Jump)
        Jump(item->data(0, kKeyRole).toString(), item->text(1), QString());
}

void frmSearchLinklostC::reject()
{
    // QDialog::reject() is not called, so no dialog result is set and the window can be shown
    // again as it was.
    hide();
    if (HideForm)
        HideForm();
}

void frmSearchLinklostC::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window itself; the frame's close button then
    // takes the same path as 閉じる.
    event->ignore();
    reject();
}

} // namespace ob
