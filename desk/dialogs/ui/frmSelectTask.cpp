/*
 * Offers five tasks and leaves the caller a task number and, for an existing project, its folder.
 * A task button going down calls showPage, which sets selectMode_; currentList() derives the
 * active project list from that mode, and the open, delete and summary code all work on it. Links
 * choose their task through a table in linkClicked. The project list is refilled only when the
 * location differs from cachedLocation_, so code that changes the folder's content must clear that
 * field first. The last task button is remembered in the settings for the next opening.
 */
#include "frmSelectTask.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "EvenLines.h"
#include "ChooserService.h"
#include "PointerGuards.h"
#include "ProjectSelection.h"
#include "PromptService.h"
#include "UserGeometry.h"
#include "WrappedTextRoom.h"
#include "basComboBox.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basMSComctlLib.h"
#include "basMoveForm.h"
#include "basScreen.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"
#include "mdlAppDataFolder.h"
#include "mdlDBAccess.h"
#include "mdlRecent.h"

namespace ob {

namespace {

const QColor kLinkColour(0, 0, 204);
const QColor kHotLinkColour(204, 51, 102);

// Indexes into pages_, so they must follow the order of its addWidget calls. Five tasks share
// three pages: new, import and export all use kLinkPage with other texts.
enum PageWidget { kLinkPage = 0, kListPage = 1, kRecentPage = 2 };

// Both project lists are built here so that they share two columns in the same order, which
// fitColumns, addRow and the delete code rely on.
QTreeWidget* makeProjectList(QWidget* parent, const QString& name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("工事名称"), QStringLiteral("ファイル名")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    SetFlatHeader(list);
    list->header()->setStretchLastSection(true);
    // A name longer than its column keeps its beginning and its end, where
    // names that begin alike differ; the information frame below and the
    // row's tip show it whole.
    list->setTextElideMode(Qt::ElideMiddle);
    return list;
}

// Runs after each filling and on each resize of a list's viewport, since both the needs of the
// texts and the inner width can change.
void fitColumns(QTreeWidget* list)
{
    // Before the layout has given the list a width there is nothing to share out; the later resize
    // brings the call again.
    const int inner = list->viewport()->width();
    if (inner <= 0)
        return;
    // Two fifths for the names, more where a name needs it: names that begin
    // alike are told apart only whole. The folder names keep their room
    // beside them: a name longer than that is shortened in its middle (the
    // frame below shows it whole). Where the folder names alone have no room
    // left, the list scrolls sideways rather than cut them.
    const QAbstractItemView* view = list;
    // Asked through the base class because QTreeView makes sizeHintForColumn protected, while it
    // is public in QAbstractItemView. The header's own need counts too, so a short or empty column
    // still shows its caption.
    const int nameNeed = std::max(view->sizeHintForColumn(0), list->header()->sectionSizeHint(0));
    const int fileNeed = std::max(view->sizeHintForColumn(1), list->header()->sectionSizeHint(1));
    // With 500 inside, names needing 350 and folders 120, the name column gets 350 and the other
    // 150. Names needing 450 are held to 380, leaving 120. Folders needing 600 make the remainder
    // negative, so names fall back to 200 and the total of 800 scrolls.
    const int name = std::max(inner * 2 / 5, std::min(nameNeed, inner - fileNeed));
    list->setColumnWidth(0, name);
    list->setColumnWidth(1, std::max(inner - name, fileNeed));
}

QTreeWidgetItem* addRow(QTreeWidget* list, const ProjectRow& row, const QIcon& icon)
{
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, row.name);
    item->setToolTip(0, row.name);
    item->setText(1, row.folderName);
    item->setIcon(0, icon);
    // The folder path of the project, read back for opening, deleting and the summary.
    item->setData(0, kItemTagRole, row.tag);
    return item;
}

} // namespace

// ---------------------------------------------------------------- TaskLink

TaskLink::TaskLink(QWidget* parent) : QWidget(parent), label_(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 2, 2, 2);
    layout->addWidget(label_);
    layout->addStretch(1);
    setCursor(Qt::PointingHandCursor);
    setLook(false);
}

void TaskLink::SetText(const QString& text)
{
    label_->setText(text);
}

QString TaskLink::Text() const
{
    return label_->text();
}

// Sets colour and underline together for both states, so leaving the link undoes exactly what
// entering it did.
void TaskLink::setLook(bool hot)
{
    QPalette p = label_->palette();
    p.setColor(QPalette::WindowText, hot ? kHotLinkColour : kLinkColour);
    label_->setPalette(p);
    QFont f = label_->font();
    f.setUnderline(hot);
    label_->setFont(f);
}

void TaskLink::enterEvent(QEnterEvent* event)
{
    setLook(true);
    // The dialog listens to this to show or clear the hint of the link.
    emit hovered(true);
    QWidget::enterEvent(event);
}

void TaskLink::leaveEvent(QEvent* event)
{
    setLook(false);
    emit hovered(false);
    QWidget::leaveEvent(event);
}

void TaskLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Counts on release and only inside the link, so a press dragged off it can still be
    // abandoned.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- the page

frmSelectTask::frmSelectTask(QWidget* owner) : QDialog(owner)
{
    // Lives until the constructor returns, which covers the reading of the project lists near its
    // end.
    PointerHourglass wait;
    setObjectName(QStringLiteral("frmSelectTask"));
    setWindowTitle(QStringLiteral("工事の選択"));
    // A size the user gives it stays, also while it is kept on the screen
    // after its widening for the names.
    NoteUserGeometry(this);

    // Task buttons in a column at the left edge.
    static const char* const captions[] = {"新規作成", "工事一覧", "最近の工事", "インポート", "エクスポート"};
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_DirOpenIcon,
                                               QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowDown,
                                               QStyle::SP_ArrowUp};
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    auto* taskColumn = new QVBoxLayout;
    taskColumn->setSpacing(2);
    // The number i is at once the button's id in the group, its place in rbnView_ and the argument
    // of showPage. selectMode_ and the stored setting use i + 1, so 工事一覧 is id 1 but mode 2.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("rbnView%1").arg(i));
        b->setText(QString::fromUtf8(captions[i]));
        b->setIcon(style()->standardIcon(pictures[i]));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(92, 57);
        group_->addButton(b, i);
        taskColumn->addWidget(b);
        rbnView_[i] = b;
    }
    taskColumn->addStretch(1);
    // In an exclusive group a change sends this twice, for the button going up and for the one
    // going down; only the second switches the page.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool down) {
        if (down)
            showPage(id);
    });

    // Pages 1, 4 and 5: heading, prompt, links, hint.
    auto* linkPage = new QWidget(this);
    auto* linkLayout = new QVBoxLayout(linkPage);
    lblNew1_ = new QLabel(linkPage);
    lblNew1_->setObjectName(QStringLiteral("lblNew1"));
    QFont heading = lblNew1_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    lblNew1_->setFont(heading);
    lblPrompt_ = new QLabel(QStringLiteral("・ 作業を選択してください。"), linkPage);
    linkLayout->addWidget(lblNew1_);
    linkLayout->addSpacing(6);
    linkLayout->addWidget(lblPrompt_);
    for (int i = 0; i < 4; ++i) {
        pnlTask_[i] = new TaskLink(linkPage);
        pnlTask_[i]->setObjectName(QStringLiteral("pnlTask%1").arg(i));
        linkLayout->addWidget(pnlTask_[i]);
        // The number of the link is the column of the task table in linkClicked, so texts in
        // showPage and tasks there must keep the same order.
        connect(pnlTask_[i], &TaskLink::clicked, this, [this, i] { linkClicked(i); });
        connect(pnlTask_[i], &TaskLink::hovered, this, [this, i](bool inside) {
            // The hint is read at the moment of hovering because showPage gives the same link
            // other texts for each task.
            lblHintMessage_->setText(inside ? pnlTask_[i]->HintText() : QString());
        });
    }
    // The geology import has no wizard in this system.
    pnlTask_[3]->hide();
    pnlTask_[3]->setEnabled(false);
    linkLayout->addStretch(1);
    lblHintMessage_ = ExplanationLabel(QString(), linkPage);
    lblHintMessage_->setObjectName(QStringLiteral("lblHintMessage"));
    // Room for four lines is held even when empty, so the page does not shift as hints come and
    // go.
    lblHintMessage_->setMinimumHeight(lblHintMessage_->fontMetrics().height() * 4);
    lblHintMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    linkLayout->addWidget(lblHintMessage_);

    // Page 2: location and project list.
    auto* listPage = new QWidget(this);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    cboRecentFolder_ = new QComboBox(listPage);
    cboRecentFolder_->setObjectName(QStringLiteral("cboRecentFolder"));
    cboRecentFolder_->setEditable(true);
    // Typed locations are used but not added to the drop-down.
    cboRecentFolder_->setInsertPolicy(QComboBox::NoInsert);
    // Keeps a long path among the entries from widening the whole dialog.
    cboRecentFolder_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // An editable combo hands Enter to its line edit directly, past that
    // edit's filters: the combo itself is watched too.
    cboRecentFolder_->installEventFilter(this);
    cboRecentFolder_->lineEdit()->installEventFilter(this);
    auto* locationLabel = new QLabel(QStringLiteral("工事の場所(&P):"), listPage);
    locationLabel->setBuddy(cboRecentFolder_);
    scmdFolder_ = new QPushButton(QStringLiteral("参照(&R)..."), listPage);
    scmdFolder_->setObjectName(QStringLiteral("scmdFolder"));
    scmdFolder_->setAutoDefault(false);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(cboRecentFolder_, 1);
    locationRow->addWidget(scmdFolder_);
    lvwList_ = makeProjectList(listPage, QStringLiteral("lvwList"));
    listLayout->addWidget(locationLabel);
    listLayout->addLayout(locationRow);
    listLayout->addWidget(lvwList_, 1);

    // Page 3: recent projects.
    auto* recentPage = new QWidget(this);
    auto* recentLayout = new QVBoxLayout(recentPage);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    lvwRecent_ = makeProjectList(recentPage, QStringLiteral("lvwRecent"));
    auto* recentLabel = new QLabel(QStringLiteral("最近利用した工事(&L):"), recentPage);
    recentLabel->setBuddy(lvwRecent_);
    recentLayout->addWidget(recentLabel);
    recentLayout->addWidget(lvwRecent_, 1);

    pages_ = new QStackedWidget(this);
    // Added in the order of PageWidget: links, project list, recent list.
    pages_->addWidget(linkPage);
    pages_->addWidget(listPage);
    pages_->addWidget(recentPage);

    // Information of the selected project (pages 2 and 3).
    fraInfo_ = new QGroupBox(QStringLiteral("工事情報"), this);
    fraInfo_->setObjectName(QStringLiteral("fraInfo"));
    auto* infoGrid = new QGridLayout(fraInfo_);
    static const char* const infoCaptions[] = {"工事名称 :", "路線水系名 :", "工事開始日 :", "工事終了日 :"};
    for (int i = 0; i < 4; ++i) {
        infoGrid->addWidget(new QLabel(QString::fromUtf8(infoCaptions[i]), fraInfo_), i, 0);
        // Values read from the project, shown as the import and export
        // wizards show theirs: a long name wraps into even lines and the
        // window makes room for them (GrowForWrappedTexts below).
        lblInfo_[i] = WrappedValueLabel(fraInfo_);
        lblInfo_[i]->setObjectName(QStringLiteral("lblInfo%1").arg(i));
        infoGrid->addWidget(lblInfo_[i], i, 1);
    }
    infoGrid->setColumnStretch(1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(pages_, 1);
    right->addWidget(fraInfo_);

    scmdOpen_ = new QPushButton(QStringLiteral("開く(&O)"), this);
    scmdOpen_->setObjectName(QStringLiteral("scmdOpen"));
    scmdDelete_ = new QPushButton(QStringLiteral("削除(&D)..."), this);
    scmdDelete_->setObjectName(QStringLiteral("scmdDelete"));
    scmdDelete_->setAutoDefault(false);
    scmdCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    scmdCancel_->setObjectName(QStringLiteral("scmdCancel"));
    scmdCancel_->setAutoDefault(false);
    for (QPushButton* b : {scmdOpen_, scmdDelete_, scmdCancel_})
        b->setMinimumWidth(80);
    buttonGrid_ = new QGridLayout;
    buttonGrid_->setVerticalSpacing(3);
    buttonGrid_->addWidget(scmdOpen_, 0, 0);
    buttonGrid_->addWidget(scmdDelete_, 1, 0);
    buttonGrid_->addWidget(scmdCancel_, 2, 0);
    // The empty row 3 takes the spare height and keeps the buttons at the top, also when showPage
    // moves Cancel to row 1.
    buttonGrid_->setRowStretch(3, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setLineWidth(2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 8, 8, 8);
    layout->addLayout(taskColumn);
    layout->addWidget(divider);
    layout->addLayout(right, 1);
    layout->addLayout(buttonGrid_);

    connect(scmdOpen_, &QPushButton::clicked, this, &frmSelectTask::openClicked);
    connect(scmdDelete_, &QPushButton::clicked, this, &frmSelectTask::deleteClicked);
    connect(scmdCancel_, &QPushButton::clicked, this, &frmSelectTask::reject);
    connect(scmdFolder_, &QPushButton::clicked, this, &frmSelectTask::browseClicked);
    // activated comes from a choice by the user and not from setCurrentIndex, so filling the combo
    // does not start a scan.
    connect(cboRecentFolder_, &QComboBox::activated, this, [this] {
        FillProjectList();
        lvwList_->setFocus();
    });
    for (QTreeWidget* list : {lvwList_, lvwRecent_}) {
        // The viewport is watched rather than the list, since its width is what the columns have
        // to share.
        list->viewport()->installEventFilter(this);
        // The information frame belongs to the page that shows: a list
        // filled behind it (the recent list at the start) leaves it alone.
        connect(list, &QTreeWidget::currentItemChanged, this, [this, list](QTreeWidgetItem* item) {
            if (list == currentList())
                showSummaryOf(item);
        });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
            // A double-click opens only where the 開く button itself could be pressed.
            if (scmdOpen_->isVisible() && scmdOpen_->isEnabled() && currentList()
                && currentList()->currentItem())
                openClicked();
        });
    }

    resize(TwipsToPixelsX(8700), TwipsToPixelsY(5010));
    setMinimumSize(TwipsToPixelsX(8610), TwipsToPixelsY(4635));

    // No page is shown until a task button goes down.
    showPage(-1);
    // The stored number counts from 1 and defaults to 2, the project list. For 2, button 1 goes
    // down and its signal shows the page; a number outside 1 to 5 leaves the dialog without a
    // page.
    const int recent = ReadSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), 2).toInt();
    if (recent >= 1 && recent <= 5)
        rbnView_[recent - 1]->setChecked(true);
    clearInfo();
    lblHintMessage_->clear();
    // Has to come before FillProjectList, which takes its location from the combo's text.
    FillLocationCombo();
    FillProjectList();
    FillRecentList();
    PlaceForm(this, 2, 3);
    // A project's long name takes more lines than the frame had room for.
    GrowForWrappedTexts(this);
}

// Saves the task on every way out, cancelled or not. The number comes from the pressed button and
// not from selectMode_, which reject() sets to 0; id 3 is stored as 4, and with no button down the
// id is -1 and the old setting stays.
frmSelectTask::~frmSelectTask()
{
    const int down = group_->checkedId();
    if (down >= 0)
        WriteSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), down + 1);
}

// Opens the dialog on a given task, counted from 1; other numbers are ignored. Raising
// firstActivation_ makes the next showing place the focus for the new page.
void frmSelectTask::SetSelectMode(int mode)
{
    if (mode < 1 || mode > 5)
        return;
    firstActivation_ = true;
    // A button that is already down sends no signal when checked again, so the page is refreshed
    // by a direct call.
    if (rbnView_[mode - 1]->isChecked())
        showPage(mode - 1);
    else
        rbnView_[mode - 1]->setChecked(true);
}

// Null on the link pages, before a task is chosen and after reject(), so callers must test the
// result.
QTreeWidget* frmSelectTask::currentList() const
{
    if (selectMode_ == 2)
        return lvwList_;
    if (selectMode_ == 3)
        return lvwRecent_;
    return nullptr;
}

// Brings the whole window into the state of one task: index 0 to 4 as the buttons count, or -1 for
// no page. Buttons, information frame and links are all set again here, so it may be called for
// the page already showing.
void frmSelectTask::showPage(int index)
{
    const bool listPage = index == 1 || index == 2;
    const bool linkPage = index == 0 || index == 3 || index == 4;
    pages_->setVisible(index >= 0);
    pages_->setCurrentIndex(index == 1 ? kListPage : index == 2 ? kRecentPage : kLinkPage);
    fraInfo_->setVisible(listPage);
    scmdOpen_->setVisible(listPage);
    scmdDelete_->setVisible(listPage);
    // Enter opens a project on the two list pages; elsewhere the hidden button must not stay the
    // default.
    scmdOpen_->setDefault(listPage);
    // Without the open and delete buttons, Cancel takes the delete button's place.
    buttonGrid_->removeWidget(scmdCancel_);
    buttonGrid_->addWidget(scmdCancel_, listPage ? 2 : 1, 0);
    clearInfo();
    if (linkPage) {
        // All links go first because tasks differ in number: after the three of import, export
        // shows one.
        for (TaskLink* link : pnlTask_)
            link->setVisible(false);
        const QString t = Title();
        struct LinkText {
            const char* text;
            QString hint;
        };
        std::vector<LinkText> links;
        if (index == 0) {
            lblNew1_->setText(QStringLiteral("新規作成"));
            links = {{"新しく工事データを作成する",
                      QStringLiteral("新規作成ウィザードを使用して、新しい工事データを作成します。")}};
        } else if (index == 3) {
            lblNew1_->setText(QStringLiteral("インポート"));
            links = {{"提出データ(INDEX_C.XML)を読み込む",
                      QStringLiteral("提出データ読み込みウィザードを使用して、他社ソフトウェアで作成された提出データ（INDEX_C.XML）から、")
                          + t + QStringLiteral(" のデータを作成します。INDEX_C.XML ファイル以下の全ての提出データを読み込みます。")},
                     {"写真提出データ(PHOTO.XML)のみ読み込む",
                      QStringLiteral("写真提出データ読み込みウィザードを使用して、他社ソフトウェアで作成された写真提出データ（PHOTO.XML）から、")
                          + t + QStringLiteral(" のデータを作成します。写真に関するデータのみの読み込みを行います。")},
                     {"Lumetra データを読み込む",
                      QStringLiteral("Lumetraデータ読み込みウィザードを使用して、") + t
                          + QStringLiteral(" のデータを作成します。")}};
        } else {
            lblNew1_->setText(QStringLiteral("エクスポート"));
            links = {{"提出データ(INDEX_C.XML)を作成する",
                      QStringLiteral("提出データ作成ウィザードを使用して、発注者に提出するための XML データを作成します。")}};
        }
        // pnlTask_ has four places, so a task can have at most four entries in links.
        for (int i = 0; i < int(links.size()); ++i) {
            pnlTask_[i]->SetText(QString::fromUtf8(links[i].text));
            pnlTask_[i]->SetHintText(links[i].hint);
            pnlTask_[i]->setVisible(true);
        }
        lblHintMessage_->clear();
    }
    // Set before the list gets the focus, because the selection handler asks currentList(), which
    // depends on it. An index of -1 leaves the mode as it was.
    if (index >= 0)
        selectMode_ = index + 1;
    if (listPage) {
        QTreeWidget* list = index == 1 ? lvwList_ : lvwRecent_;
        // The frame was emptied above, so the summary is read anew for the row this page has
        // selected.
        showSummaryOf(list->currentItem());
        // While the window is still hidden, the focus is left to showEvent.
        if (isVisible())
            list->setFocus();
    } else if (isVisible()) {
        scmdCancel_->setFocus();
    }
}

// Widens the window until the list that lacks the most room can show both columns whole, as far as
// the screen allows; it does not narrow the window. If a list needs 620 and has 500, 120 is
// missing and a window of 700 aims at 820.
void frmSelectTask::growForNames()
{
    int missing = 0;
    for (QTreeWidget* list : {lvwList_, lvwRecent_}) {
        // The base class again, for its public sizeHintForColumn. Hidden lists are measured too,
        // so changing pages later needs no further widening.
        const QAbstractItemView* view = list;
        const int need = std::max(view->sizeHintForColumn(0), list->header()->sectionSizeHint(0)) +
                         std::max(view->sizeHintForColumn(1), list->header()->sectionSizeHint(1));
        missing = std::max(missing, need - list->viewport()->width());
    }
    if (missing <= 0)
        return;
    const QScreen* screen = this->screen();
    // The window frame is taken off the usable screen width: 1280 with 16 for the frame leaves
    // 1264 for the inside. With no screen known, the full wish is granted.
    const int room = screen ? screen->availableGeometry().width() - (frameGeometry().width() - width())
                            : width() + missing;
    const int wide = std::min(width() + missing, room);
    if (wide <= width())
        return;
    // The resulting resize of the viewports reaches eventFilter, which shares the new width among
    // the columns.
    resize(wide, height());
    KeepOnScreen(this);
}

void frmSelectTask::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The lists have their widths once the page is laid out for showing.
    growForNames();
    // Focus is placed at the first showing or after SetSelectMode; a later showing keeps it where
    // the user left it.
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    if (selectMode_ == 2)
        lvwList_->setFocus();
    else if (selectMode_ == 3)
        lvwRecent_->setFocus();
    else
        scmdCancel_->setFocus();
}

// Turns a link into a task and ends the dialog. Rows of the table are selectMode_ - 1 and columns
// the link's number, so mode 4 with link 1 gives kTaskImportPhotoXml; a 0 means that nothing
// happens.
void frmSelectTask::linkClicked(int index)
{
    static const int tasks[5][4] = {
        {kTaskNew, 0, 0, 0},
        {0, 0, 0, 0},
        {0, 0, 0, 0},
        {kTaskImportDeliverable, kTaskImportPhotoXml, kTaskImportGX, kTaskImportBoring},
        {kTaskExport, 0, 0, 0},
    };
    if (selectMode_ < 1 || selectMode_ > 5)
        return;
    const int task = tasks[selectMode_ - 1][index];
    if (task == 0)
        return;
    selTask_ = task;
    // These tasks name no existing project, so a path from an earlier choice must not remain.
    selPathName_.clear();
    accept();
}

void frmSelectTask::clearInfo()
{
    for (QLabel* l : lblInfo_)
        l->clear();
}

// Shows four facts of a project read from its folder. The labels are emptied first, so no row, the
// new-project row or a failed reading leaves the frame blank rather than showing the previous
// project.
void frmSelectTask::showSummaryOf(QTreeWidgetItem* item)
{
    clearInfo();
    if (!item || ItemKey(item) == kNewProjectKey)
        return;
    PointerHourglass wait;
    ProjectSummary s;
    const QString folder = item->data(0, kItemTagRole).toString();
    // File name and folder are joined without a separator, so the row's tag has to end with one.
    if (!ReadProjectSummary(folder + QStringLiteral("index.dt"), s))
        return;
    lblInfo_[0]->setText(s.name);
    lblInfo_[1]->setText(s.rosen);
    lblInfo_[2]->setText(FormatKojiDate(s.begin));
    lblInfo_[3]->setText(FormatKojiDate(s.end));
}

// Remembered folders that no longer exist are left out. If none remains, the data root is the one
// entry, so FillProjectList finds a location in the box.
void frmSelectTask::FillLocationCombo()
{
    cboRecentFolder_->clear();
    for (const QString& folder : GetRecentFolders())
        if (PathExists(folder))
            cboRecentFolder_->addItem(folder);
    if (cboRecentFolder_->count() > 0) {
        cboRecentFolder_->setCurrentIndex(0);
    } else {
        const QString root = DataRoot(true);
        cboRecentFolder_->addItem(root);
        cboRecentFolder_->setCurrentIndex(0);
    }
    FitDropDownWidth(cboRecentFolder_, this);
}

void frmSelectTask::FillProjectList()
{
    const QString location = NormaliseLocation(cboRecentFolder_->currentText());
    // The same location is not scanned again; deleteClicked clears the field to get past this.
    if (location == cachedLocation_)
        return;
    // No input reaches the window while the rows are replaced; each return below has to enable it
    // again.
    setEnabled(false);
    lvwList_->clear();
    // The row for a new project comes first. Its key, not its text, sets it apart from real
    // projects, and open, delete and summary all test that key.
    auto* fresh = new QTreeWidgetItem(lvwList_);
    fresh->setText(0, kNewProjectText);
    SetItemKey(fresh, kNewProjectKey);
    if (!DirectoryExists(location)) {
        setEnabled(true);
        MsgBox(QStringLiteral("指定されたパスが見つかりません。"), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    const QIcon zumen = style()->standardIcon(QStyle::SP_DirIcon);
    const std::vector<ProjectRow> rows = ProjectsInLocation(location);
    for (const ProjectRow& row : rows)
        addRow(lvwList_, row, zumen);
    if (!rows.empty()) {
        // The function counts among the projects, while row 0 of the list is the new-project row:
        // a result of 2 selects row 3.
        QTreeWidgetItem* selected = lvwList_->topLevelItem(PreferredProjectRow(rows) + 1);
        lvwList_->setCurrentItem(selected);
        lvwList_->scrollToItem(selected);
    }
    fitColumns(lvwList_);
    // During construction the window is not visible yet, and showEvent does the widening instead.
    if (isVisible())
        growForNames();
    // Needed also when the location holds no project: no row is current then, and the call empties
    // the frame.
    if (currentList() == lvwList_)
        showSummaryOf(lvwList_->currentItem());
    cachedLocation_ = location;
    // The box takes the normalised form, the same text the next comparison uses. Setting it does
    // not send activated, so no second filling starts.
    cboRecentFolder_->setEditText(location);
    cboRecentFolder_->setToolTip(location);
    setEnabled(true);
}

// Has no cache and no new-project row, so each call reads the recent projects afresh and the first
// project is at row 0.
void frmSelectTask::FillRecentList()
{
    lvwRecent_->clear();
    const QIcon zumen = style()->standardIcon(QStyle::SP_DirIcon);
    for (const ProjectRow& row : RecentProjects())
        addRow(lvwRecent_, row, zumen);
    if (lvwRecent_->topLevelItemCount() > 0)
        lvwRecent_->setCurrentItem(lvwRecent_->topLevelItem(0));
    fitColumns(lvwRecent_);
    if (isVisible())
        growForNames();
    if (currentList() == lvwRecent_)
        showSummaryOf(lvwRecent_->currentItem());
}

// Leaves the task and the folder for the caller and accepts. Each missing choice gets its own
// message and keeps the dialog open.
void frmSelectTask::openClicked()
{
    QTreeWidget* list = currentList();
    if (!list) {
        MsgBox(QStringLiteral("作業が選択されていません。"), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    QTreeWidgetItem* item = list->currentItem();
    if (!item) {
        MsgBox(QStringLiteral("工事が選択されていません。"), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    // Opening this row means starting a new project, the same task as the link on the first page,
    // with an empty path.
    if (ItemKey(item) == kNewProjectKey) {
        selTask_ = kTaskNew;
        selPathName_.clear();
    } else {
        selTask_ = kTaskOpen;
        selPathName_ = item->data(0, kItemTagRole).toString();
    }
    accept();
}

// The new-project row has no folder behind it and is refused with the same message as no row at
// all.
void frmSelectTask::deleteClicked()
{
    QTreeWidget* list = currentList();
    QTreeWidgetItem* item = list ? list->currentItem() : nullptr;
    if (!item || ItemKey(item) == kNewProjectKey) {
        MsgBox(QStringLiteral("工事が選択されていません。"), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    // The folder of the open project goes along for the deletion to consider, or an empty text
    // when none is open. A false result leaves both lists as they are.
    if (!DeleteProject(item->text(0), item->data(0, kItemTagRole).toString(), cachedLocation_,
                       mdlDBAccess::ProjectDatabase() ? mdlDBAccess::ProjectFolder() : QString(), windowTitle()))
        return;
    // Without this the location would equal the cached one and FillProjectList would return at
    // once with the deleted row still shown. The recent list may name the same project, so it is
    // refilled too.
    cachedLocation_.clear();
    FillProjectList();
    FillRecentList();
}

void frmSelectTask::browseClicked()
{
    const QString chosen = ChooseFolder(QStringLiteral("工事ファイルを保存してある場所を指定して下さい。"),
                                        cboRecentFolder_->currentText(), this);
    // With no usable folder chosen, the box and the list keep their present location.
    if (chosen.isEmpty() || !DirectoryExists(chosen))
        return;
    cboRecentFolder_->setEditText(chosen);
    FillProjectList();
    lvwList_->setFocus();
}

// Handles Enter in the location box. An existing path fills the list and moves the focus there;
// otherwise the list stays and the text is selected for typing over.
void frmSelectTask::locationEntered()
{
    const QString typed = NormaliseLocation(cboRecentFolder_->currentText());
    if (PathExists(typed)) {
        FillProjectList();
        lvwList_->setFocus();
        return;
    }
    MsgBox(QStringLiteral("フォルダが見つかりません。"), vbOKOnly | vbExclamation, windowTitle());
    cboRecentFolder_->lineEdit()->selectAll();
    cboRecentFolder_->setFocus();
}

// Serves the two list viewports and the location box. A resize is only noted here and passed on,
// so the lists still handle it themselves.
bool frmSelectTask::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's inner width (fitColumns).
    if (event->type() == QEvent::Resize) {
        if (watched == lvwList_->viewport())
            fitColumns(lvwList_);
        else if (watched == lvwRecent_->viewport())
            fitColumns(lvwRecent_);
    }
    // Enter in the location box belongs to the box, not to 開く.
    if ((watched == cboRecentFolder_ || watched == cboRecentFolder_->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            locationEntered();
            // Ends the key press here; passed on, it could reach the dialog and press the default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Cancel, Escape and the window frame leave no task and no path, so a caller cannot take up an
// earlier choice. currentList() is null from here until a page is shown again.
void frmSelectTask::reject()
{
    selectMode_ = 0;
    selTask_ = kTaskNone;
    selPathName_.clear();
    QDialog::reject();
}

} // namespace ob
