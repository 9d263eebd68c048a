/*
 * Shows a check report as a tree on the left and one of three stacked tables on the right:
 * summary, findings list or record table. SetReport builds the model, the tree and the empty
 * summary, then selects the root; until it has run, the list methods return at once. From there
 * nodeClick sets viewMode_ and fills the table for the node. shown_ keeps the grid behind the
 * list, and copying or saving that list reads it instead of the cells. filling_ keeps signal
 * handlers quiet while code changes the tree or a grid. Window place, splitter and column widths
 * are stored under section_.
 */
#include "frmDataCheckReportTree.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ChooserService.h"
#include "CountTreeDelegate.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "ReportIcons.h"
#include "VbSemantics.h"
#include "basRegCtrl2.h"
#include "basScreen.h"
#include "frmSelectSave.h"
#include "frmSetCols.h"
#include "report/ReportTexts.h"

namespace ob::report {

namespace {
// On tree items this role holds the node key, on column 0 of a list row the finding's key.
// kItemRole, on a record table heading, holds the item number its column stands for.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;

// Settings hold twips and widgets take pixels. A negative result becomes 0, so it can go straight
// into a size.
int px(double twips) { return std::max(0, TwipsToPixelsX(twips)); }
int pxY(double twips) { return std::max(0, TwipsToPixelsY(twips)); }
int twipsX(int pixels) { return int(std::lround(PixelsToTwipsX(pixels))); }
int twipsY(int pixels) { return int(std::lround(PixelsToTwipsY(pixels))); }

// Counts the parents, so a top level node is 0 and its children are 1. ExpandLevel and
// CollapseLevel compare with this number.
int levelOf(const QTreeWidgetItem* item)
{
    int level = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

// Both lists are made here so that they behave alike. Whole rows are selected, several at a time,
// because CopyLog works by row, and the custom menu policy is what makes Qt send the signal that
// opens popup_.
QTableWidget* makeGrid(QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setWordWrap(true);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setHighlightSections(false);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    return t;
}
} // namespace

// Works in twips and keeps 2500 free on both sides, or half the width if the window is under 5000.
// With a width of 12000, x = 1000 gives 2500 and x = 11000 gives 9500; with a width of 4000 the
// margin is 2000 and so is the result, whatever x is.
int frmDataCheckReportTree::ClampSplitterLeft(int x, int clientWidth)
{
    const int margin = clientWidth < 5000 ? clientWidth / 2 : 2500;
    if (x < margin)
        return margin;
    if (x > clientWidth - margin)
        return clientWidth - margin;
    return x;
}

// Text that IsNumeric rejects gives def, so a damaged setting falls back to the caller's default
// and not to 0.
int frmDataCheckReportTree::readInt(const QString& name, int def) const
{
    const QString text = SettingText(ReadSetting(section_, name, def)).trimmed();
    return IsNumeric(text) ? CLng(Val(text)) : def;
}

frmDataCheckReportTree::frmDataCheckReportTree(QWidget* owner, const QString& section)
    : QWidget(owner, kWindowFlags), section_(section)
{
    setWindowTitle(QStringLiteral("チェック結果"));
    setWindowIcon(ReportIcon(QStringLiteral("FORM")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    atbMain_ = new QToolBar(this);
    atbMain_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    atbMain_->setIconSize(QSize(16, 16));
    layout->addWidget(atbMain_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    // Otherwise a drag could fold a pane away completely.
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(4);
    layout->addWidget(splitter_, 1);
    tvwMain_ = new QTreeWidget(splitter_);
    tvwMain_->setHeaderHidden(true);
    tvwMain_->setFrameShape(QFrame::NoFrame);
    tvwMain_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwMain_->setIndentation(std::max(12, px(300)));
    // A long caption ("ソフトメーカ用TAG") scrolls sideways instead of being cut.
    tvwMain_->header()->setStretchLastSection(false);
    tvwMain_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* delegate = new CountTreeDelegate(tvwMain_);
    delegate->SetExtraHeight(4);
    tvwMain_->setItemDelegate(delegate);
    stack_ = new QStackedWidget(splitter_);
    faReport0_ = new QTableWidget(stack_);
    faReport0_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The summary is only read: with no selection and no focus, the keyboard stays with the tree.
    faReport0_->setSelectionMode(QAbstractItemView::NoSelection);
    faReport0_->setFocusPolicy(Qt::NoFocus);
    faReport0_->horizontalHeader()->setVisible(false);
    faReport0_->verticalHeader()->setVisible(false);
    faReport0_->setShowGrid(true);
    faReport1_ = makeGrid(stack_);
    faReport2_ = makeGrid(stack_);
    // A stored width is shown down to 10 pixels, however narrow the heading.
    faReport2_->horizontalHeader()->setMinimumSectionSize(10);
    stack_->addWidget(faReport0_);
    stack_->addWidget(faReport1_);
    stack_->addWidget(faReport2_);
    splitter_->setStretchFactor(1, 1);

    buildTools();
    setupFindingsColumns();

    // This signal also comes for a node that is already current, so clicking it again loads its
    // list anew.
    connect(tvwMain_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { nodeClick(item); });
    connect(tvwMain_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem* before) {
        // Keyboard moves select as a click does; the click itself is handled above.
        if (item && before && !filling_ && QApplication::mouseButtons() == Qt::NoButton)
            nodeClick(item);
    });
    for (QTableWidget* grid : {faReport1_, faReport2_}) {
        // eventFilter follows the focus of these two grids to set activeGrid_ and the tools that
        // need a row.
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid] {
            // JumpToFinding takes its row from activeGrid_, so the grid is named here and does not
            // depend on the focus event having come first.
            activeGrid_ = grid;
            JumpToFinding();
        });
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { popup_->popup(grid->viewport()->mapToGlobal(at)); });
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this, grid] {
            // setupRecordColumns sets the widths with filling_ on; without this test the rows
            // would be fitted again for each column it sets.
            if (!filling_)
                fitRows(grid);
        });
    }
    connect(splitter_, &QSplitter::splitterMoved, this, [this](int pos) {
        // The position is clamped before it is stored, and applySplitter then reads it back and
        // moves the handle there. A drag past the margin therefore springs back to it.
        const int left = ClampSplitterLeft(twipsX(pos), twipsX(width()));
        WriteSetting(section_, QStringLiteral("SplitterLeft"), left);
        applySplitter();
    });

    // The two questions of a save are callable members, so another function can stand in for a
    // dialog. No value means the user gave up; a value goes to SaveLog as its saveType.
    AskSaveType = [this]() -> std::optional<int> {
        frmSelectSave dialog(this);
        dialog.exec();
        if (!dialog.Edit())
            return std::nullopt;
        return dialog.SaveType();
    };
    AskSaveFileName = [this]() -> QString {
        return ChooseSaveFile(QStringLiteral("表示されているチェックリストの保存"), QString(),
                              QStringLiteral("CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*"),
                              QStringLiteral("CSV"), this);
    };

    // Comes last because a resize leads to resizeEvent and applySplitter, which use the splitter
    // and the tables.
    loadPlacement();
}

frmDataCheckReportTree::~frmDataCheckReportTree()
{
    // The child widgets and model_ still exist in this body, so widths and geometry can be read.
    // The flag tells that the record table's columns are set up and their widths belong to the
    // current model.
    if (recordTableShown_)
        saveColumnLayout();
    savePlacement();
}

void frmDataCheckReportTree::buildTools()
{
    // One entry per tool. The key becomes the object name by which Tool finds the action, and a
    // null picture leaves it with its caption alone.
    struct ToolDef {
        const char* key;
        const char16_t* caption;
        const char16_t* tip;
        const char* picture;
    };
    const ToolDef tools[] = {
        {"IDM_CLOSE", u"閉じる(&X)", u"閉じる", "CLOSE"},
        {"IDM_SAVEDATA", u"保存(&S)", u"チェック結果の保存", "SAVEAS"},
        {"IDM_COPYDATA", u"コピー(&C)", u"コピー", "COPY"},
        {"IDM_OPTION", u"列の設定...", u"列の設定", nullptr},
        {"IDM_EXPAND", u"フォルダ展開(&+)", u"フォルダ展開", "EXPAND"},
        {"IDM_COLLAPSE", u"フォルダ省略(&-)", u"フォルダ省略", "COLLAPSE"},
        {"IDM_JUMP", u"ジャンプ", u"エラー箇所にジャンプします", nullptr},
    };
    for (const ToolDef& t : tools) {
        QAction* a = atbMain_->addAction(QString::fromUtf16(t.caption));
        a->setObjectName(QLatin1String(t.key));
        a->setToolTip(QString::fromUtf16(t.tip));
        if (t.picture)
            a->setIcon(ReportIcon(QLatin1String(t.picture)));
        if (QLatin1String(t.key) == QLatin1String("IDM_SAVEDATA") || QLatin1String(t.key) == QLatin1String("IDM_EXPAND"))
            atbMain_->addSeparator();
    }
    popup_ = new QMenu(QStringLiteral("ポップアップ"), this);
    popup_->setObjectName(QStringLiteral("IDM_PopUp"));
    QAction* popCopy = popup_->addAction(ReportIcon(QStringLiteral("COPY")), QStringLiteral("コピー(&C)"));
    popCopy->setObjectName(QStringLiteral("IDM_PopCopy"));

    connect(Tool("IDM_CLOSE"), &QAction::triggered, this, [this] {
        // Saved before the window goes, since a window that is only hidden does not run its
        // destructor.
        saveColumnLayout();
        closeByUser();
    });
    connect(Tool("IDM_SAVEDATA"), &QAction::triggered, this, [this] {
        // The test is for a value being there, not for its size: type 0 is a valid answer and
        // still saves.
        if (const std::optional<int> type = AskSaveType())
            SaveLog(*type);
    });
    connect(Tool("IDM_COPYDATA"), &QAction::triggered, this, &frmDataCheckReportTree::CopyLog);
    connect(popCopy, &QAction::triggered, this, &frmDataCheckReportTree::CopyLog);
    connect(Tool("IDM_OPTION"), &QAction::triggered, this, &frmDataCheckReportTree::ShowColumnSettings);
    connect(Tool("IDM_EXPAND"), &QAction::triggered, this, [this] { ExpandLevel(2); });
    connect(Tool("IDM_COLLAPSE"), &QAction::triggered, this, [this] { CollapseLevel(1); });
    connect(Tool("IDM_JUMP"), &QAction::triggered, this, &frmDataCheckReportTree::JumpToFinding);
    // There is no list yet. nodeClick turns saving and column settings on when it shows one, and
    // copying waits until a grid with rows has the focus.
    for (const char* key : {"IDM_SAVEDATA", "IDM_COPYDATA", "IDM_OPTION", "IDM_JUMP"})
        Tool(QLatin1String(key))->setEnabled(false);
}

void frmDataCheckReportTree::arrangeShowOnlyTools()
{
    // A report that only shows: no jump, and column settings after the folder tools.
    const char* order[] = {"IDM_CLOSE", "|", "IDM_SAVEDATA", "IDM_COPYDATA", "|", "IDM_EXPAND", "IDM_COLLAPSE", "|",
                           "IDM_OPTION"};
    // The actions are looked up before clear(), because Tool searches the bar's own action list
    // and clear() empties it. clear() only takes them off the bar; they still belong to it and can
    // be added again.
    std::vector<QAction*> tools;
    for (const char* key : order)
        tools.push_back(*key == '|' ? nullptr : Tool(QLatin1String(key)));
    QAction* jump = Tool(QStringLiteral("IDM_JUMP"));
    atbMain_->clear();
    for (QAction* a : tools) {
        if (a)
            atbMain_->addAction(a);
        else
            atbMain_->addSeparator();
    }
    if (jump)
        jump->setEnabled(false);
}

QAction* frmDataCheckReportTree::Tool(const QString& key) const
{
    // The menu's copy action is not on the bar, so it has its own lookup. Other keys are searched
    // among the actions now on the bar, and one that is not there gives null.
    if (key == QLatin1String("IDM_PopCopy"))
        return popup_->findChild<QAction*>(key);
    for (QAction* a : atbMain_->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// ---------------------------------------------------------------- placement

void frmDataCheckReportTree::loadPlacement()
{
    const int screenW = int(GetScreenWidth()), screenH = int(GetScreenHeight());
    const int state = readInt(QStringLiteral("WndState"), 0);
    int left = readInt(QStringLiteral("WndLeft"), 0), top = readInt(QStringLiteral("WndTop"), 0);
    int w = readInt(QStringLiteral("WndWidth"), 0), h = readInt(QStringLiteral("WndHeight"), 0);
    // These values are twips. One that lies off the screen, as after a change to a smaller screen,
    // is replaced and not shifted: on a screen 28800 wide, a left of 30000 becomes 0 and a width
    // of 30000 becomes 12100.
    if (left < 0 || left > screenW)
        left = 0;
    if (top < 0 || top > screenH)
        top = 0;
    if (w < 0 || w > screenW)
        w = 12100;
    if (h < 0 || h > screenH)
        h = 9000;
    // Missing settings read as 0, so four zeros mean that nothing was stored and the window takes
    // its default size and place.
    if (left || top || w || h) {
        move(px(left), pxY(top));
        // A stored size of 0 gets this far if the place is not 0; the minimum in pixels keeps the
        // window usable.
        resize(std::max(px(w), 200), std::max(pxY(h), 150));
        // 2 is what savePlacement writes for a maximized window. The normal size is set first, so
        // that restoring the window has a size to return to.
        if (state == 2)
            setWindowState(Qt::WindowMaximized);
    } else {
        resize(px(12100), pxY(9000));
        // A third of the spare room goes to the left and above: a screen 28800 wide gives (28800 -
        // 12100) / 3 = 5566 twips.
        move(px(std::max(0, (screenW - 12100) / 3)), pxY(std::max(0, (screenH - 9000) / 3)));
    }
}

void frmDataCheckReportTree::savePlacement()
{
    const bool maximized = isMaximized();
    WriteSetting(section_, QStringLiteral("WndState"), maximized ? 2 : 0);
    // While maximized or minimized, geometry() is not the place to come back to; normalGeometry()
    // is.
    const QRect r = maximized || isMinimized() ? normalGeometry() : geometry();
    if (r.isValid()) {
        // The place is the frame's, as the load moves the window by it: the
        // inner area's would open it a title bar lower each time.
        const QPoint frame = geometry().topLeft() - frameGeometry().topLeft();
        WriteSetting(section_, QStringLiteral("WndLeft"), twipsX(r.left() - frame.x()));
        // With an inner top of 131 pixels and a title bar of 31, the 100 of the frame is stored.
        WriteSetting(section_, QStringLiteral("WndTop"), twipsY(r.top() - frame.y()));
        WriteSetting(section_, QStringLiteral("WndWidth"), twipsX(r.width()));
        WriteSetting(section_, QStringLiteral("WndHeight"), twipsY(r.height()));
    }
}

void frmDataCheckReportTree::applySplitter()
{
    const int client = twipsX(width());
    if (client <= 0)
        return;
    // The stored position is clamped to the present width but not written back. Narrowing the
    // window therefore does not lose the user's choice, and widening it brings that position back.
    const int stored = readInt(QStringLiteral("SplitterLeft"), 3000);
    const int left = std::max(px(ClampSplitterLeft(stored, client)), px(100));
    // The splitterMoved handler stores a position and calls this method, so the splitter's signals
    // are held back while code sets the sizes.
    const QSignalBlocker block(splitter_);
    // The handle is taken off so that both panes and the handle fill the window: 1000 pixels with
    // 200 on the left and a handle of 4 leave 796.
    splitter_->setSizes({left, std::max(px(100), width() - left - splitter_->handleWidth())});
    // The summary table stays centred in its pane.
    if (faReport0_->columnCount() >= 5) {
        int used = 0;
        for (int c = 1; c <= 4; ++c)
            used += faReport0_->columnWidth(c);
        const int free = faReport0_->viewport()->width() > 0 ? stack_->width() - 4 : 0;
        // Column 0 is an empty spacer. A pane of 904 pixels counts as 900; with the four columns
        // adding up to 800 the spacer gets 50, and where they do not fit it gets 0.
        faReport0_->setColumnWidth(0, free > used ? (free - used) / 2 : 0);
    }
}

void frmDataCheckReportTree::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The size of a minimized window says nothing about its layout, so the splitter is left as it
    // was.
    if (!isMinimized())
        applySplitter();
}

void frmDataCheckReportTree::closeEvent(QCloseEvent* event)
{
    // Without closeHides_ the window really closes and no ListHide is sent.
    if (!closeHides_) {
        event->accept();
        return;
    }
    // The user's close only hides: the holder keeps the window and its findings.
    event->ignore();
    closeByUser();
}

void frmDataCheckReportTree::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The state is compared with the last one seen, not with the event's old
    // state: the window system confirms a change with a second event that
    // still names the state before it.
    if (event->type() != QEvent::WindowStateChange || isMinimized() == minimised_)
        return;
    // Noted before the next test, so that a change seen while the window is hidden is not taken
    // for a new one later.
    minimised_ = isMinimized();
    if (!closeHides_ || !isVisible())
        return;
    // Minimised, the list is out of sight as a hidden one is: the holder's
    // tool goes up, so that one press brings it back, and comes down again
    // when the window manager restores the window.
    if (minimised_)
        emit ListHide();
    else
        emit ListShow();
}

void frmDataCheckReportTree::closeByUser()
{
    // close() comes back through closeEvent, which accepts it because closeHides_ is off. With
    // closeHides_ on, only hide() is called, so the two methods cannot call each other in a
    // circle.
    if (!closeHides_) {
        close();
        return;
    }
    hide();
    emit ListHide();
}

// ---------------------------------------------------------------- tree

void frmDataCheckReportTree::SetReport(ReportInputs inputs)
{
    // Set before the move, so that the model uses the same section as this window whatever the
    // caller filled in.
    inputs.settingsSection = section_;
    model_ = std::make_unique<ReportModel>(std::move(inputs));
    if (!model_->Inputs().jumps)
        arrangeShowOnlyTools();
    // The columns on screen still belong to the old report; without this, the nodeClick below
    // would save their widths into the new model.
    recordTableShown_ = false;
    setupSummary();
    // clear() can change the current item, and the handler must not load a list for a node that is
    // being removed.
    filling_ = true;
    tvwMain_->clear();
    QHash<QString, QTreeWidgetItem*> items;
    QTreeWidgetItem* root = nullptr;
    // A parent has to come before its children in Tree(): a parentKey not yet in items gives null,
    // and the node would then land at the top level.
    for (const TreeNode& n : model_->Tree()) {
        QTreeWidgetItem* parent = items.value(n.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwMain_);
        item->setText(0, n.text);
        item->setData(0, kKeyRole, n.key);
        item->setIcon(0, ReportIcon(n.image));
        // The count has its own role because the caption is also used in titles and exported text.
        // A count of 3 is stored as "(3)"; 0, or a node of level 0, gets none.
        if (n.level > 0 && n.count > 0)
            item->setData(0, kCountTextRole, QLatin1Char('(') + QString::number(n.count) + QLatin1Char(')'));
        items.insert(n.key, item);
        if (!root)
            root = item;
    }
    // A second pass, so that no node is opened before its children are in it.
    for (const TreeNode& n : model_->Tree())
        items.value(n.key)->setExpanded(n.expanded);
    filling_ = false;
    applySplitter();
    if (root) {
        tvwMain_->setCurrentItem(root);
        nodeClick(root);
    }
}

QString frmDataCheckReportTree::SelectedKey() const
{
    const QTreeWidgetItem* item = tvwMain_->currentItem();
    return item ? item->data(0, kKeyRole).toString() : QString();
}

void frmDataCheckReportTree::SelectNode(const QString& key)
{
    for (QTreeWidgetItemIterator it(tvwMain_); *it; ++it) {
        if ((*it)->data(0, kKeyRole).toString() == key) {
            // With filling_ on, currentItemChanged does not load the node too, so the call below
            // does it once. A key not in the tree leaves the selection alone.
            filling_ = true;
            tvwMain_->setCurrentItem(*it);
            filling_ = false;
            nodeClick(*it);
            return;
        }
    }
}

QString frmDataCheckReportTree::parentText() const
{
    // The root has no parent and gives an empty text, as does a tree with nothing selected.
    const QTreeWidgetItem* item = tvwMain_->currentItem();
    return item && item->parent() ? item->parent()->text(0) : QString();
}

void frmDataCheckReportTree::nodeClick(QTreeWidgetItem* item)
{
    if (!model_ || !item)
        return;
    // This has to come first: saveColumnLayout goes by viewMode_, recordKind_ and
    // columnDefinitions_, which still describe the table being left and are replaced further down.
    if (recordTableShown_) {
        saveColumnLayout();
        recordTableShown_ = false;
    }
    const QString key = item->data(0, kKeyRole).toString();
    const NodeInfo info = model_->Classify(key);
    viewMode_ = model_->ViewModeOf(key);
    if (viewMode_ == ReportViewMode::RecordTable) {
        // setupRecordColumns reads recordKind_, so that is set before it. The flag goes up last,
        // when the columns match the kind and may be saved.
        recordKind_ = RecordKindOf(info.category);
        setupRecordColumns();
        recordTableShown_ = true;
    } else if (viewMode_ == ReportViewMode::Summary) {
        for (const char* k : {"IDM_SAVEDATA", "IDM_COPYDATA", "IDM_OPTION"})
            Tool(QLatin1String(k))->setEnabled(false);
        // Takes the place of the grid of the list just left, which is no longer on screen.
        shown_ = model_->FindingsList(QString());
        faReport1_->setRowCount(0);
        // A category node has its block coloured and scrolled to; for other nodes no block is
        // picked out.
        showSummary(info.kind == NodeKind::Category ? key : QString());
        if (isVisible())
            tvwMain_->setFocus();
        return;
    }
    Tool("IDM_SAVEDATA")->setEnabled(true);
    Tool("IDM_OPTION")->setEnabled(true);
    CreateLog();
    // The focus returns to the tree so that the arrow keys go on moving from node to node.
    if (tvwMain_->isVisible())
        tvwMain_->setFocus();
}

void frmDataCheckReportTree::ExpandLevel(int level)
{
    // Opens nodes down to and including level: the tool passes 2, which opens levels 0, 1 and 2.
    // Deeper nodes keep their state.
    for (QTreeWidgetItemIterator it(tvwMain_); *it; ++it)
        if (levelOf(*it) <= level)
            (*it)->setExpanded(true);
    if (QTreeWidgetItem* root = tvwMain_->topLevelItem(0))
        tvwMain_->scrollToItem(root);
}

void frmDataCheckReportTree::CollapseLevel(int level)
{
    // The current node may be about to disappear inside a folded one, so its ancestor at level is
    // found first. With level 1, a node at level 3 moves up two steps, while the root stays
    // current.
    QTreeWidgetItem* node = tvwMain_->currentItem();
    while (node && levelOf(node) > level)
        node = node->parent();
    for (QTreeWidgetItemIterator it(tvwMain_); *it; ++it)
        if (levelOf(*it) == level)
            (*it)->setExpanded(false);
    if (node) {
        filling_ = true;
        tvwMain_->setCurrentItem(node);
        filling_ = false;
        nodeClick(node);
    }
}

// ---------------------------------------------------------------- summary

void frmDataCheckReportTree::setupSummary()
{
    // Lays out the fixed part: title, headings, labels, merged cells and heights. Names and counts
    // stay empty for showSummary, which finds a block by its first row in summaryBlockRows_.
    QTableWidget* t = faReport0_;
    t->clear();
    // Merged cells belong to the view and not to the items, so they are cleared separately; a new
    // report may have blocks of other sizes.
    t->clearSpans();
    const std::vector<SummaryBlock> blocks = model_->Summary();
    t->setRowCount(model_->SummaryRowCount());
    t->setColumnCount(6);
    auto cell = [t](int r, int c, const QString& text, Qt::Alignment align = Qt::AlignCenter) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align);
        t->setItem(r, c, item);
        return item;
    };
    QFont title = t->font();
    title.setPointSize(18);
    title.setUnderline(true);
    QFont body = t->font();
    body.setPointSize(11);
    QTableWidgetItem* head = cell(0, 1, QStringLiteral("カテゴリ別エラー数一覧表"));
    head->setFont(title);
    head->setBackground(QColor(224, 224, 224));
    t->setSpan(0, 1, 1, 4);
    t->setRowHeight(0, pxY(800));
    const char16_t* headings[] = {u"管理項目", u"カテゴリ", u"エラー数", u"合計"};
    for (int c = 1; c <= 4; ++c) {
        QTableWidgetItem* h = cell(1, c, QString::fromUtf16(headings[c - 1]));
        h->setBackground(QColor(255, 255, 153));
        h->setFont(body);
    }
    t->setRowHeight(1, pxY(320));
    summaryBlockRows_.clear();
    // Title and headings take rows 0 and 1. Blocks of 3 and 2 rows then lie at 2 to 4 and 6 to 7,
    // with row 5 hidden between them; the last block has no hidden row after it. SummaryRowCount
    // has to agree with this count.
    int row = 2;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const int n = int(blocks[b].rows.size());
        summaryBlockRows_.push_back(row);
        QTableWidgetItem* label = cell(row, 1, QString(blocks[b].label).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        label->setFont(body);
        // Label and total reach over the whole block. A single row needs no merging, and Qt
        // refuses a span of one cell with a warning.
        if (n > 1) {
            t->setSpan(row, 1, n, 1);
            t->setSpan(row, 4, n, 1);
        }
        for (int r = row; r < row + n; ++r) {
            cell(r, 0, QStringLiteral("  "));
            cell(r, 2, QString(), Qt::AlignLeft | Qt::AlignVCenter)->setFont(body);
            cell(r, 3, QString())->setFont(body);
            t->setRowHeight(r, pxY(320));
        }
        cell(row, 4, QString())->setFont(body);
        row += n;
        if (b + 1 < blocks.size()) {
            cell(row, 4, QStringLiteral("@@"));
            t->setRowHidden(row, true);
            ++row;
        }
    }
    t->setColumnWidth(0, 0);
    t->setColumnWidth(1, px(2000));
    t->setColumnWidth(2, px(3000));
    t->setColumnWidth(3, px(1500));
    t->setColumnWidth(4, px(1500));
    t->setColumnWidth(5, 0);
    t->setWordWrap(true);
    // A label of several lines (the photo category's note) is never cut:
    // the rows of its block grow until it fits.
    const QFontMetrics metrics(body);
    for (std::size_t b = 0; b < blocks.size() && b < summaryBlockRows_.size(); ++b) {
        const int first = summaryBlockRows_[b];
        const int n = std::max(1, int(blocks[b].rows.size()));
        const QTableWidgetItem* label = t->item(first, 1);
        // Measures the wrapped text in the column's width less 8 pixels, in a box tall enough not
        // to limit it.
        const int needed = metrics.boundingRect(QRect(0, 0, t->columnWidth(1) - 8, 100000),
                                                Qt::AlignCenter | Qt::TextWordWrap, label->text())
                               .height() + 8;
        int height = 0;
        for (int r = first; r < first + n; ++r)
            height += t->rowHeight(r);
        if (height >= needed)
            continue;
        // Rounded up so that the rows together are high enough: 100 pixels over 3 rows gives 34
        // each, 102 in all, where plain division would give 99.
        const int each = (needed + n - 1) / n;
        for (int r = first; r < first + n; ++r)
            t->setRowHeight(r, std::max(t->rowHeight(r), each));
    }
}

void frmDataCheckReportTree::showSummary(const QString& categoryKey)
{
    QTableWidget* t = faReport0_;
    stack_->setCurrentWidget(t);
    // Drawing is off while the cells change, so it has to be turned on again at the end of the
    // method.
    t->setUpdatesEnabled(false);
    const std::vector<SummaryBlock> blocks = model_->Summary();
    const QColor white(255, 255, 255), cyan(204, 255, 255);
    const QColor face = QApplication::palette().color(QPalette::Button);
    int scrollRow = 0;
    // The row list dates from setupSummary, so both lengths are checked before a block is used.
    for (std::size_t b = 0; b < blocks.size() && b < summaryBlockRows_.size(); ++b) {
        const SummaryBlock& block = blocks[b];
        const int first = summaryBlockRows_[b];
        const bool selected = !categoryKey.isEmpty() && model_->Tables().CategoryKey(block.category) == categoryKey;
        // A dimmed block keeps the grey of a button even when its category is selected.
        const QColor back = block.dimmed ? face : selected ? cyan : white;
        if (selected)
            scrollRow = first;
        const auto countText = [&block](int count) {
            // An unchecked block shows the word and not a zero, which would read as checked
            // without errors.
            return block.notChecked ? QStringLiteral("未チェック") : QString::number(count) + QStringLiteral("個");
        };
        for (std::size_t r = 0; r < block.rows.size(); ++r) {
            const int row = first + int(r);
            t->item(row, 2)->setText(block.rows[r].name);
            t->item(row, 3)->setText(countText(block.rows[r].count));
            // Below the first row of a block, columns 1 and 4 have no item of their own because
            // the merged cell covers them; hence the null test.
            for (int c = 1; c <= 4; ++c)
                if (QTableWidgetItem* item = t->item(row, c))
                    item->setBackground(back);
        }
        t->item(first, 4)->setText(countText(block.total));
    }
    t->scrollToItem(t->item(scrollRow, 0), QAbstractItemView::PositionAtTop);
    t->setCurrentCell(-1, -1);
    t->setUpdatesEnabled(true);
    applySplitter();
}

// ---------------------------------------------------------------- lists

void frmDataCheckReportTree::setupFindingsColumns()
{
    faReport1_->setColumnCount(2);
    faReport1_->setHorizontalHeaderLabels({QStringLiteral("項目名"), QStringLiteral("エラーメッセージ")});
    // The limit is the list pane of a default window, 12100 less 3000 twips for the tree: at 15
    // twips a pixel about 606, less 13. A stored width that would fill this alone is replaced, and
    // the two columns are tested separately.
    const int free = std::max(0, px(12100 - 3000) - 13);
    int w1 = FindingsColumnWidth(1, section_), w2 = FindingsColumnWidth(2, section_);
    if (w1 >= free)
        w1 = 200;
    if (w2 >= free)
        w2 = 300;
    faReport1_->setColumnWidth(0, w1);
    faReport1_->setColumnWidth(1, w2);
    faReport1_->horizontalHeader()->setStretchLastSection(false);
}

void frmDataCheckReportTree::setupRecordColumns()
{
    columnDefinitions_ = model_->ColumnDefinitionsOf(recordKind_);
    const int screenW = GetScreenWidthPixels();
    filling_ = true;
    faReport2_->setRowCount(0);
    int columns = 0;
    // Hidden items get no column, so a column's place in the table is not its place in the
    // definitions. The item number kept under kItemRole joins the two again.
    for (const QString& text : columnDefinitions_)
        if (ColumnDefinition::Parse(text).visible)
            ++columns;
    faReport2_->setColumnCount(columns);
    int c = 0;
    int position = 0;
    for (const QString& text : columnDefinitions_) {
        const ColumnDefinition d = ColumnDefinition::Parse(text);
        // position counts hidden definitions as well, since the defaults are numbered over all of
        // them. This line must therefore stay above the continue. stored means that the text
        // differs from its default.
        const bool stored = text != model_->Tables().DefaultDefinition(recordKind_, position++);
        if (!d.visible)
            continue;
        int w = std::max(10, d.WidthNumber());
        auto* head = new QTableWidgetItem(model_->Tables().ColumnHeading(recordKind_, d.item));
        head->setData(kItemRole, d.item);
        // The heading has to be in place before sectionSizeHint measures it below.
        faReport2_->setHorizontalHeaderItem(c, head);
        // A width the user never set shows its heading whole; a set one is kept.
        if (!stored)
            w = std::max(w, faReport2_->horizontalHeader()->sectionSizeHint(c));
        // A column wider than the screen would have its right edge out of the mouse's reach; a
        // screen width of 0 sets no limit.
        if (screenW > 0)
            w = std::min(w, screenW);
        faReport2_->setColumnWidth(c, w);
        ++c;
    }
    filling_ = false;
}

void frmDataCheckReportTree::CreateLog()
{
    // Emptied even when the record table or the summary is shown next, so the findings list does
    // not keep old rows.
    faReport1_->setRowCount(0);
    if (!model_ || viewMode_ == ReportViewMode::Summary)
        return;
    const bool record = viewMode_ == ReportViewMode::RecordTable;
    QTableWidget* table = record ? faReport2_ : faReport1_;
    stack_->setCurrentWidget(table);
    PointerHourglass hourglass;
    // CopyLog passes row numbers of the table and reads the text from shown_, so both must come
    // from the same grid. SelectedKey() asks the tree, so the node has to be current before this
    // method is called.
    shown_ = record ? model_->RecordTable(SelectedKey(), columnDefinitions_) : model_->FindingsList(SelectedKey());
    fillGrid(table, shown_, record);
}

void frmDataCheckReportTree::fillGrid(QTableWidget* table, const Grid& grid, bool recordTable)
{
    // One pass from the model with drawing off: no event runs inside the fill,
    // so a click can never start a second fill within this one.
    filling_ = true;
    table->setUpdatesEnabled(false);
    table->clearSelection();
    table->setRowCount(0);
    // The record table got its columns and headings from setupRecordColumns; only the findings
    // list takes them from the grid.
    if (!recordTable) {
        table->setColumnCount(2);
        table->setHorizontalHeaderLabels(grid.heading);
    }
    table->setRowCount(int(grid.rows.size()));
    const int cols = table->columnCount();
    for (int r = 0; r < int(grid.rows.size()); ++r) {
        const GridRow& row = grid.rows[std::size_t(r)];
        for (int c = 0; c < cols; ++c) {
            // value(c) gives an empty text when a row has fewer cells than the table has columns.
            auto* item = new QTableWidgetItem(row.cells.value(c));
            if (c == 0)
                item->setData(kKeyRole, row.key);
            table->setItem(r, c, item);
        }
    }
    fitRows(table);
    // Makes the first row current without highlighting it, so that copying and jumping, which go
    // by currentRow(), have a row before the user picks one.
    if (table->rowCount() > 0)
        table->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    table->setUpdatesEnabled(true);
    filling_ = false;
}

void frmDataCheckReportTree::fitRows(QTableWidget* table)
{
    // At 15 twips a pixel a row is about 26 to 200 pixels high. The outer max keeps the upper
    // limit from falling below the lower one, and both are set before the resize because it obeys
    // them.
    const int low = std::max(18, pxY(400)), high = std::max(low, pxY(3000));
    QHeaderView* rows = table->verticalHeader();
    rows->setMinimumSectionSize(low);
    rows->setMaximumSectionSize(high);
    table->resizeRowsToContents();
}

void frmDataCheckReportTree::saveColumnLayout()
{
    if (!model_)
        return;
    if (viewMode_ == ReportViewMode::RecordTable) {
        for (int n = 0; n < columnDefinitions_.size(); ++n) {
            ColumnDefinition d = ColumnDefinition::Parse(columnDefinitions_[n]);
            // Only the third part, the width, is replaced: "A#B#80" with a column now 95 wide
            // becomes "A#B#95". A shorter text is filled up first, so "A" becomes "A##95". An item
            // without a column keeps its text.
            QStringList parts = columnDefinitions_[n].split(QLatin1Char('#'));
            for (int c = 0; c < faReport2_->columnCount(); ++c) {
                const QTableWidgetItem* head = faReport2_->horizontalHeaderItem(c);
                if (head && head->data(kItemRole).toInt() == d.item) {
                    while (parts.size() < 3)
                        parts << QString();
                    parts[2] = QString::number(faReport2_->columnWidth(c));
                    break;
                }
            }
            columnDefinitions_[n] = parts.join(QLatin1Char('#'));
            model_->PutColumnDefinition(recordKind_, n, columnDefinitions_[n]);
        }
    } else if (viewMode_ == ReportViewMode::FindingsList) {
        // For the findings list the definitions are just the two widths, so ShowColumnSettings can
        // hand columnDefinitions_ to the dialog in either mode.
        columnDefinitions_ = {QString::number(faReport1_->columnWidth(0)), QString::number(faReport1_->columnWidth(1))};
        PutFindingsColumnWidth(1, faReport1_->columnWidth(0), section_);
        PutFindingsColumnWidth(2, faReport1_->columnWidth(1), section_);
    }
}

void frmDataCheckReportTree::ShowColumnSettings()
{
    if (!model_ || viewMode_ == ReportViewMode::Summary)
        return;
    // Brings widths the user has dragged into columnDefinitions_, from which the dialog starts.
    saveColumnLayout();
    const QTreeWidgetItem* item = tvwMain_->currentItem();
    const QString title = QLatin1Char('[') + parentText() + QStringLiteral(" - ") + (item ? item->text(0) : QString())
        + QLatin1Char(']');
    frmSetCols dialog(this);
    dialog.SetMode(int(viewMode_));
    dialog.SetStandardVersion(model_->Codes());
    if (model_->Tables().NamesDialogColumns()) {
        // The dialog keeps a function that refers to the model's tables, so model_ must not be
        // replaced while it is open.
        const ReportTables& tables = model_->Tables();
        const int kind = recordKind_;
        dialog.SetColumnNames([&tables, kind](int item) { return tables.ColumnHeading(kind, item); },
                              tables.LastColumnIndex(kind));
    }
    dialog.InitList(viewMode_ == ReportViewMode::RecordTable ? recordKind_ : 0, columnDefinitions_, title);
    dialog.exec();
    if (!dialog.Edit())
        return;
    if (viewMode_ == ReportViewMode::RecordTable) {
        PointerHourglass hourglass;
        // The window takes no input until columns and rows fit together again.
        setEnabled(false);
        // The end is included because LastColumnIndex is an index and not a count. All definitions
        // go into the model first, as setupRecordColumns reads them back from there.
        for (int n = 0; n <= model_->Tables().LastColumnIndex(recordKind_); ++n)
            model_->PutColumnDefinition(recordKind_, n, dialog.ListData(n));
        setupRecordColumns();
        CreateLog();
        setEnabled(true);
    } else {
        faReport1_->setColumnWidth(0, CLng(Val(dialog.ListData(0))));
        faReport1_->setColumnWidth(1, CLng(Val(dialog.ListData(1))));
        // Read back from the table and not from the dialog, so that what is stored is the width
        // really shown.
        PutFindingsColumnWidth(1, faReport1_->columnWidth(0), section_);
        PutFindingsColumnWidth(2, faReport1_->columnWidth(1), section_);
    }
}

QTableWidget* frmDataCheckReportTree::shownTable() const
{
    // The summary also gives faReport1_ here, so CopyLog checks the mode before it uses the table.
    return viewMode_ == ReportViewMode::RecordTable ? faReport2_ : faReport1_;
}

// ---------------------------------------------------------------- save, copy, jump

void frmDataCheckReportTree::SaveLog(int saveType)
{
    if (!model_)
        return;
    // The text is made before a file name is asked for, so that a user with nothing to save is
    // told at once.
    QString text;
    {
        PointerHourglass hourglass;
        // 0 takes the list on screen from shown_; another value takes the findings of the whole
        // report from the model.
        text = saveType == 0 ? GetGridText(shown_, QLatin1Char(','), parentText(), {}, true)
                             : AllFindingsText(*model_);
    }
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("保存するデータがありません。"), vbOKOnly | vbExclamation,
               QStringLiteral("データがありません"));
        return;
    }
    const QString file = AskSaveFileName ? AskSaveFileName() : QString();
    if (file.isEmpty())
        return;
    writeFile(file, text);
}

void frmDataCheckReportTree::writeFile(const QString& file, const QString& text)
{
    // The old file stays until the new one is whole.
    QSaveFile out(file);
    // Stays empty on success. QSaveFile replaces the target only in commit(), so a failure there
    // is reported like one in opening or writing.
    QString reason;
    if (!out.open(QIODevice::WriteOnly))
        reason = out.errorString();
    else if (out.write(CsvFileBytes(text)) < 0 || !out.commit())
        reason = out.errorString();
    if (!reason.isEmpty())
        MsgBox(QStringLiteral("チェック結果を保存できませんでした。\r\n") + reason, vbOKOnly | vbExclamation,
               QStringLiteral("チェック結果"));
}

void frmDataCheckReportTree::CopyLog()
{
    QTableWidget* table = shownTable();
    if (!model_ || viewMode_ == ReportViewMode::Summary)
        return;
    // There is one index per selected cell, so a row of two columns comes in twice, and the
    // current row is added even if it is not selected. Rows count from 1 here: table row 0 goes in
    // as 1.
    std::vector<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
        rows.push_back(index.row() + 1);
    if (table->currentRow() >= 0)
        rows.push_back(table->currentRow() + 1);
    const QString text = GetGridText(shown_, QLatin1Char('\t'), parentText(), rows, false);
    // With no text, the clipboard keeps what it had.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void frmDataCheckReportTree::JumpToFinding()
{
    if (!model_)
        return;
    // Stays empty when no list is active or it has no current row; the model is then asked with
    // the tree node alone.
    QString rowKey;
    QTableWidget* grid = activeGrid_;
    if (grid && grid->currentRow() >= 0) {
        const QTableWidgetItem* item = grid->item(grid->currentRow(), 0);
        rowKey = item ? item->data(kKeyRole).toString() : QString();
        // A record row without a key ends here, while a findings row without one still goes on by
        // its node.
        if (grid == faReport2_ && rowKey.isEmpty())
            return;
    }
    if (const std::optional<JumpRequest> j = model_->Jump(SelectedKey(), rowKey))
        emit Jump(j->palam1, j->palam2, QString(), QString(), QString());
}

void frmDataCheckReportTree::gridFocus(QTableWidget* grid, bool in)
{
    // An empty grid counts as unfocused for the tools, since it has no row to work on.
    const bool rows = in && grid->rowCount() > 0;
    Tool("IDM_COPYDATA")->setEnabled(rows);
    Tool("IDM_JUMP")->setEnabled(rows);
    // Forgotten when the focus leaves, so that a later jump does not take a row from a list the
    // user has left.
    activeGrid_ = in ? grid : nullptr;
}

bool frmDataCheckReportTree::eventFilter(QObject* watched, QEvent* event)
{
    auto* grid = qobject_cast<QTableWidget*>(watched);
    if (grid && (grid == faReport1_ || grid == faReport2_)) {
        // Opening popup_ takes the focus with PopupFocusReason. That loss is passed over, or the
        // active grid would be forgotten while its own menu is open.
        if (event->type() == QEvent::FocusIn)
            gridFocus(grid, true);
        else if (event->type() == QEvent::FocusOut
                 && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            gridFocus(grid, false);
    }
    // The focus is only observed; the grid still gets the event.
    return QWidget::eventFilter(watched, event);
}

} // namespace ob::report
