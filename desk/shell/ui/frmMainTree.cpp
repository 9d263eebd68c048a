// The folder tree of frmMain: the node table, the counts behind the folders,
// the deferred node click and the folder hints.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "CountTreeDelegate.h"
#include "DetailGrid.h"
#include "DocumentList.h"
#include "FolderNodes.h"
#include "HintTexts.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "MeetType.h"
#include "PointerGuards.h"
#include "PropertyGrid.h"
#include "basMSComctlLib.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlRuleCommon.h"

namespace ob {

// The click, current-item and collapse handlers all work alike: they put a node key in
// pendingTreeKey_ and restart tmrTreeClick_. The last key stored wins, and ProcessTreeClick takes
// it from there. A mouse click on another node raises both itemClicked and currentItemChanged, but
// the restarted timer folds the two into one piece of work.
void frmMain::bindTreeEvents()
{
    auto* delegate = qobject_cast<CountTreeDelegate*>(tvwFolderView_->itemDelegate());
    // Counts are read at paint time from the model, so that several refreshes
    // within the refresh interval cost one repaint.
    if (delegate)
        delegate->SetCountSource([this](const QModelIndex& index) {
            // The tag is the text that refreshCountNode last stored. An item whose key is not in
            // the model is painted with an empty count.
            const TreeNode* node = views_->tree.Find(index.data(kItemKeyRole).toString());
            return node ? node->tag : QString();
        });
    connect(&tmrTreeRefresh_, &QTimer::timeout, this, [this] {
        // Once stopped, the timer no longer counts as active, which is what lets
        // scheduleTreeRepaint arm it again for the next change.
        tmrTreeRefresh_.stop();
        ++treeRepaints_;
        tvwFolderView_->viewport()->update();
    });
    tvwFolderView_->installEventFilter(this);
    // Needed beside currentItemChanged, which stays silent when the user clicks the node that is
    // already current.
    connect(tvwFolderView_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        pendingTreeKey_ = ItemKey(item);
        tmrTreeClick_.start();
    });
    connect(tvwFolderView_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The tree reports a null item when nothing is current any more, for instance while it is
        // being cleared; there is no key to store then.
        if (item) {
            pendingTreeKey_ = ItemKey(item);
            tmrTreeClick_.start();
        }
    });
    connect(tvwFolderView_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // The project node always stays open; a collapse that hid the
        // selection moves it, which is processed as a click.
        if (item == tvwFolderView_->topLevelItem(0))
            QTimer::singleShot(0, this, [this] {
                // The reopening waits until the collapse has been dealt with, and the root is
                // looked up again because the tree may have been refilled or emptied by that time.
                if (QTreeWidgetItem* root = tvwFolderView_->topLevelItem(0))
                    root->setExpanded(true);
            });
        if (QTreeWidgetItem* current = tvwFolderView_->currentItem()) {
            pendingTreeKey_ = ItemKey(current);
            tmrTreeClick_.start();
        }
    });
    // The right button opens the tree's menu over the selected node only.
    disconnect(tvwFolderView_, &QWidget::customContextMenuRequested, nullptr, nullptr);
    connect(tvwFolderView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!isEnabled() || !tvwFolderView_->isEnabled())
            return;
        // setFocus can be refused, so the focus is tested again below before the menu opens.
        if (!tvwFolderView_->hasFocus())
            tvwFolderView_->setFocus();
        if (tvwFolderView_->hasFocus() && tvwFolderView_->itemAt(pos) == tvwFolderView_->currentItem())
            showPopup(QStringLiteral("POPUP_TREE"), tvwFolderView_->viewport(), pos);
    });
}

// Returns true when the key is used up here. Delete goes through the dispatcher as EDIT_DELETE, so
// it runs as a tool command and not as a separate deletion path. Other actions from ListKeyAction
// are left to the caller.
bool frmMain::treeKey(QKeyEvent* event)
{
    switch (ListKeyAction(event->key(), event->modifiers(), false)) {
    case KeyAction::Swallow:
        return true;
    case KeyAction::Delete:
        dispatcher_.ToolClick(QStringLiteral("EDIT_DELETE"));
        return true;
    default:
        return false;
    }
}

// Reads the widget, so between a selection and the end of the click delay it can be ahead of
// views_->tree.selectedKey, which changes only in ProcessTreeClick. Empty when no node is current.
QString frmMain::SelectedNodeKey() const
{
    QTreeWidgetItem* node = tvwFolderView_->currentItem();
    return node ? ItemKey(node) : QString();
}

// Builds the tree in the model first, mirrors it into the widget and then fetches the counts. The
// counts have to come last: refreshCountNode skips a key that has no node yet.
void frmMain::FillFolderTree()
{
    MainViews& v = *views_;
    const int indexC = database_->StandardTypeIndexC();
    const QString name = database_->KojiName();
    setWindowTitle(Title() + QStringLiteral(" - ") + RootCaption(name));

    TreeViewModel& tree = v.tree;
    // Starting from a fresh model drops the old nodes together with their count texts, so nothing
    // from a project shown earlier stays behind.
    tree = TreeViewModel();
    const QString folderClose = QStringLiteral("close");
    const QString folderOpen = QStringLiteral("open");
    const QString docClose = QStringLiteral("docclose");
    const QString docOpen = QStringLiteral("docopen");
    auto addDocs = [&](const QString& parent, const Documents& docs) {
        for (const Document& d : docs)
            tree.Add(parent, d.Key, d.Text, docClose, docOpen);
    };
    for (const FolderNodeSpec& spec : FolderNodeSpecs(indexC, name)) {
        const bool root = spec.key == QLatin1String("root");
        tree.Add(spec.parentKey, spec.key, spec.caption, root ? QStringLiteral("koji") : folderClose,
                 root ? QStringLiteral("koji") : folderOpen);
        if (TreeNode* node = tree.Find(spec.key))
            node->expanded = spec.expanded;
        // Documents and sub-folders follow their folder as it is added.
        if (spec.key == QLatin1String("meet_etc")) {
            // Reaching meet_etc adds the documents of all meet types in one go, each under the
            // folder named by its type's folderKey and not under meet_etc alone.
            for (const MeetTypeInfo& t : MeetTypes())
                addDocs(QString::fromUtf16(t.folderKey), v.meet.GetDocumentNodes(t.type));
        } else if (spec.key == QLatin1String("plan")) {
            addDocs(spec.key, v.plan.GetDocumentNodes());
        } else if (spec.key == QLatin1String("othrs")) {
            // These sub-folders come from the view's data and not from the folder specs. The
            // sub-folder's Key is the parent in the tree, while its ID selects the documents.
            for (const Document& sub : v.othrs.GetSubFolderNodes()) {
                tree.Add(spec.key, sub.Key, sub.Text, folderClose, folderOpen);
                addDocs(sub.Key, v.othrs.GetDocumentNodes(sub.ID));
            }
        } else if (spec.key == QLatin1String("facility")) {
            addDocs(spec.key, v.facility.GetDocumentNodes());
        }
    }
    // Mirroring must precede the lookup of the root, since Node hands back an item of the widget.
    v.MirrorTree(tvwFolderView_);
    if (QTreeWidgetItem* root = v.Node(QStringLiteral("root")))
        tvwFolderView_->scrollToItem(root);
    RefreshAllCounts();
}

// ---------------------------------------------------------------- counts

void frmMain::refreshCountNode(const QString& key, int count)
{
    // Only the model changes here; the caller has to schedule the repaint. A key without a node is
    // passed over, so a folder that this project does not show needs no special case.
    if (TreeNode* node = views_->tree.Find(key))
        node->tag = CountText(count);
}

// The repaint comes at the latest 500 ms after the first change, however many follow.
void frmMain::scheduleTreeRepaint()
{
    // A running timer is left alone, because restarting it would put the repaint off again with
    // each further change.
    if (!tmrTreeRefresh_.isActive())
        tmrTreeRefresh_.start();
}

// The steps schedule a repaint themselves, but the first one arms the timer and the later calls
// find it active, so the whole round costs one repaint.
void frmMain::RefreshAllCounts()
{
    RefreshDrawingsCount();
    RefreshSpecCount();
    RefreshMeetCounts();
    RefreshPlanCount();
    RefreshDrawingfCount();
    // The photo folder gets a fixed 0 and asks no view for a count.
    refreshCountNode(QStringLiteral("photo"), 0);
    RefreshOthrsCounts();
    RefreshFacilityCount();
    scheduleTreeRepaint();
}

void frmMain::RefreshDrawingsCount()
{
    refreshCountNode(QStringLiteral("drawings"), views_->drawingS.CountDocuments());
    scheduleTreeRepaint();
}

void frmMain::RefreshSpecCount()
{
    refreshCountNode(QStringLiteral("spec"), views_->spec.CountDocuments());
    scheduleTreeRepaint();
}

void frmMain::RefreshDrawingfCount()
{
    refreshCountNode(QStringLiteral("drawingf"), views_->drawingF.CountDocuments());
    scheduleTreeRepaint();
}

void frmMain::RefreshPlanCount()
{
    refreshCountNode(QStringLiteral("plan"), views_->plan.CountDocuments());
    scheduleTreeRepaint();
}

void frmMain::RefreshFacilityCount()
{
    // The same index that shapes the folder list decides here, and the documents are not counted
    // at all when the rule excludes the facility folder.
    if (!mdlRuleFacility::IsAvailable(database_->StandardTypeIndexC()))
        return;
    refreshCountNode(QStringLiteral("facility"), views_->facility.CountDocuments());
    scheduleTreeRepaint();
}

// One query serves all the meet folders. Entry 0 goes to the parent folder and the others go by
// type. A type missing from the map reads as 0, so with the entries 0 and 2 both at 7, the folder
// of type 2 shows the text for 7 and the other types that for 0.
void frmMain::RefreshMeetCounts()
{
    const QMap<qint32, int> counts = views_->meet.CountDocumentsByType();
    refreshCountNode(QStringLiteral("meet"), counts.value(0));
    for (const MeetTypeInfo& t : MeetTypes())
        refreshCountNode(QString::fromUtf16(t.folderKey), counts.value(t.type));
    scheduleTreeRepaint();
}

void frmMain::RefreshOthrsCounts()
{
    const QMap<qint32, int> counts = views_->othrs.CountDocumentsBySubFolder();
    refreshCountNode(QStringLiteral("othrs"), counts.value(0));
    // The sub-folders vary by project, so their keys are taken from the model. The number behind
    // the othrs_folder prefix is the key into the counts, and a sub-folder without an entry counts
    // as 0.
    for (const QString& key : views_->tree.ChildKeys(QStringLiteral("othrs")))
        refreshCountNode(key, counts.value(KeyNumber(key, QStringLiteral("othrs_folder"))));
    scheduleTreeRepaint();
}

// ---------------------------------------------------------------- click

bool frmMain::SelectTreeNode(const QString& key)
{
    QTreeWidgetItem* node = views_->Node(key);
    if (!node)
        node = FindNode(tvwFolderView_, key);
    if (!node)
        return false;
    tvwFolderView_->setCurrentItem(node);
    // Stored explicitly because setCurrentItem raises no signal when the node is already current,
    // and the request must still be processed.
    pendingTreeKey_ = ItemKey(node);
    tmrTreeClick_.start();
    return true;
}

void frmMain::ReselectRoot()
{
    if (tvwFolderView_->isEnabled())
        tvwFolderView_->setFocus();
    QTreeWidgetItem* root = views_->Node(QStringLiteral("root"));
    if (!root)
        return;
    {
        // With the signals blocked, moving the selection does not queue a delayed click on top of
        // the direct ProcessTreeClick call below. The inner braces end the block before that call.
        const QSignalBlocker block(tvwFolderView_);
        tvwFolderView_->setCurrentItem(root);
    }
    pendingTreeKey_ = ItemKey(root);
    ProcessTreeClick();
    if (tvwFolderView_->hasFocus())
        ShowFolderHint();
}

void frmMain::fillDocumentListFor(const QString& key)
{
    MainViews& v = *views_;
    // The selector narrows the folder further: a meet type for Meet, a sub-folder for Othrs.
    const NodeInfo node = ClassifyNode(key);
    ListViewModel& list = v.docs;
    if (node.documentNode)
        return; // the list stays as it is, hidden
    switch (node.category) {
    case NodeCategory::Drawings: v.drawingS.FillDocumentList(&list); break;
    case NodeCategory::DrawingF: v.drawingF.FillDocumentList(&list); break;
    case NodeCategory::Spec: v.spec.FillDocumentList(&list); break;
    case NodeCategory::Meet: v.meet.FillDocumentList(&list, node.selector); break;
    case NodeCategory::Plan: v.plan.FillDocumentList(&list); break;
    case NodeCategory::Othrs: v.othrs.FillDocumentList(&list, node.selector); break;
    case NodeCategory::Facility: v.facility.FillDocumentList(&list); break;
    case NodeCategory::None: ClearListView(&list); break;
    }
    // Cleared before mirroring, so the refilled list starts without a document chosen from the
    // folder shown before.
    list.selectedKey.clear();
    v.MirrorList(list, lvwDocView_);
}

void frmMain::ProcessTreeClick()
{
    // A direct call may come while the delay is still running; stopping the timer keeps the same
    // click from being handled twice.
    tmrTreeClick_.stop();
    PointerHourglass wait;
    // The key is copied and cleared before any work is done, so a click that arrives during the
    // steps below keeps its own key.
    const QString key = pendingTreeKey_;
    pendingTreeKey_.clear();
    // A node removed since it was chosen is no longer shown: nothing to open.
    if (key.isEmpty() || (!views_->Node(key) && !FindNode(tvwFolderView_, key)))
        return;
    // An open edit is committed while selectedKey still names the node it was made under. Setting
    // the new key first would tie it to the wrong node.
    CommitOpenEdit();
    views_->tree.selectedKey = key;
    searchFolderChanged();
    fillDocumentListFor(key);
    paneMask_ = PaneMaskForNode(key);

    ShowSelectedDocument();
    RefreshGridFocusLook();
    // Compared with the full key, so the panel shows for the photo folder itself and for no other
    // node.
    pnlGX_->setVisible(key == QLatin1String("photo"));

    UpdateAddCommandStates();
    UpdateFileCommandStates();
    UpdateClipboardCommandStates();
    UpdateDeleteCommandState();
    UpdateSendMailCommandState();
    ResizeLayout();
    if (tvwFolderView_->hasFocus())
        ShowFolderHint();
}

// ---------------------------------------------------------------- hints

void frmMain::ShowHint(const QString& text)
{
    if (text.isEmpty()) {
        imgInfo_->setVisible(false);
        lblInfoTitle_->clear();
        lblInfoDetail_->clear();
        return;
    }
    // The icon needs an open project, but the two texts are set in either case.
    imgInfo_->setVisible(projectOpen_ != 0);
    const HintParts parts = SplitHint(text);
    lblInfoTitle_->setText(parts.title);
    lblInfoDetail_->setText(parts.body);
}

void frmMain::ShowFolderHint()
{
    // An id of 0 means the node has no hint; the empty text then makes ShowHint clear the area, so
    // the previous folder's hint does not linger.
    const int id = FolderHintId(SelectedNodeKey(), database_->StandardTypeIndexC());
    ShowHint(id ? HintText(id) : QString());
}

QString frmMain::HintTitle() const
{
    return lblInfoTitle_->text();
}

QString frmMain::HintBody() const
{
    return lblInfoDetail_->text();
}

} // namespace ob
