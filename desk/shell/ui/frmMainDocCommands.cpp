// The document and file commands of frmMain: adding documents and files
// (dialog, template, dropped files), deleting by the active control, and the
// information of an original file.

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "ChooserService.h"
#include "ComponentFactory.h"
#include "DocumentCommands.h"
#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "PropertyGrid.h"
#include "RegisterFileCopy.h"
#include "RuntimeErrors.h"
#include "basFileIO.h"
#include "basFileTime.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"

namespace ob {

namespace {

// The database watch off and one update level around a register call; both
// come back whatever the call did.
class RegisterCall {
public:
    explicit RegisterCall(frmMain& w) : w_(w), watch_(w.DBWatchEnabled())
    {
        w_.SetDBWatchEnabled(false);
        mdlDBAccess::BeginDatabaseUpdate();
    }
    ~RegisterCall()
    {
        mdlDBAccess::EndDatabaseUpdate();
        w_.SetDBWatchEnabled(watch_ || w_.ProjectOpen() != 0);
    }

private:
    frmMain& w_;
    bool watch_;
};

QString nodePrefix(NodeCategory c)
{
    switch (c) {
    case NodeCategory::Meet: return QStringLiteral("dirmeet");
    case NodeCategory::Plan: return QStringLiteral("dirplan");
    case NodeCategory::Othrs: return QStringLiteral("dirothrs");
    case NodeCategory::Facility: return QStringLiteral("dirfacility");
    default: return {};
    }
}

} // namespace

// ---------------------------------------------------------------- helpers

QString frmMain::SelectedParentKey() const
{
    QTreeWidgetItem* node = tvwFolderView_->currentItem();
    return node && node->parent() ? ItemKey(node->parent()) : QString();
}

void frmMain::readViewsBack()
{
    MainViews& v = *views_;
    v.tree.selectedKey = SelectedNodeKey();
    for (QTreeWidgetItemIterator it(tvwFolderView_); *it; ++it) {
        if (TreeNode* node = v.tree.Find(ItemKey(*it)))
            node->expanded = (*it)->isExpanded();
    }
    MainViews::ReadListBack(lvwDocView_, v.docs);
    MainViews::ReadListBack(lvwFileView_, v.fileList);
    v.ReadGridBack(vfaDetailView_);
}

void frmMain::mirrorTreeKeepingSelection()
{
    MainViews& v = *views_;
    v.MirrorTree(tvwFolderView_);
    if (QTreeWidgetItem* node = v.Node(v.tree.selectedKey)) {
        const QSignalBlocker block(tvwFolderView_);
        tvwFolderView_->setCurrentItem(node);
    }
    if (QTreeWidgetItem* node = v.Node(v.tree.scrolledToKey))
        tvwFolderView_->scrollToItem(node);
}

void frmMain::documentRowClicked()
{
    ShowSelectedDocument();
    UpdateReorderCommandStates();
    UpdateFileCommandStates();
}

void frmMain::runTreeClickNow()
{
    QTreeWidgetItem* node = tvwFolderView_->currentItem();
    if (!node)
        return;
    pendingTreeKey_ = ItemKey(node);
    ProcessTreeClick();
}

void frmMain::ScheduleTreeRefresh()
{
    tmrTreeRefresh_.start();
}

void frmMain::refreshCategoryCount(NodeCategory c)
{
    switch (c) {
    case NodeCategory::Drawings: RefreshDrawingsCount(); break;
    case NodeCategory::DrawingF: RefreshDrawingfCount(); break;
    case NodeCategory::Spec: RefreshSpecCount(); break;
    case NodeCategory::Meet: RefreshMeetCounts(); break;
    case NodeCategory::Plan: RefreshPlanCount(); break;
    case NodeCategory::Othrs: RefreshOthrsCounts(); break;
    case NodeCategory::Facility: RefreshFacilityCount(); break;
    case NodeCategory::None: break;
    }
}

// ---------------------------------------------------------------- add document

void frmMain::AddDocumentCommand()
{
    PointerHourglass wait;
    const QString t = SelectedNodeKey();
    const QString p = SelectedParentKey();
    if (t.isEmpty())
        return;
    const AddDocumentPlan plan = PlanAddDocument(t, p, database_->StandardTypeIndexC());
    if (plan.mode == AddMode::None)
        return;
    MainViews& v = *views_;
    readViewsBack();
    ListViewModel* list = plan.mode == AddMode::List ? &v.docs : nullptr;
    qint32 id = 0;
    {
        RegisterCall call(*this);
        switch (plan.category) {
        case NodeCategory::Drawings: id = v.drawingS.AddDocument(list, QString(), QString()); break;
        case NodeCategory::DrawingF: id = v.drawingF.AddDocument(list, QString(), QString()); break;
        case NodeCategory::Meet: id = v.meet.AddDocument(plan.selector, &v.tree, list, QString()); break;
        case NodeCategory::Plan: id = v.plan.AddDocument(&v.tree, list, QString()); break;
        case NodeCategory::Othrs: id = v.othrs.AddDocument(plan.selector, &v.tree, list, QString()); break;
        case NodeCategory::Facility: id = v.facility.AddDocument(&v.tree, list, QString()); break;
        default: break;
        }
    }
    if (id > 0) {
        const QString prefix = nodePrefix(plan.category);
        if (!prefix.isEmpty()) {
            // The new node, and its folder opened when the register asked for it.
            const QString folder = v.tree.ParentKey(prefix + QString::number(id));
            v.MirrorTreeNode(tvwFolderView_, prefix + QString::number(id));
            if (const TreeNode* f = v.tree.Find(folder); f && f->expanded)
                if (QTreeWidgetItem* item = v.Node(folder))
                    item->setExpanded(true);
            if (QTreeWidgetItem* item = v.Node(v.tree.scrolledToKey))
                tvwFolderView_->scrollToItem(item);
        }
        if (plan.mode == AddMode::List) {
            v.MirrorList(v.docs, lvwDocView_);
            documentRowClicked();
        } else {
            runTreeClickNow();
        }
    }
    RefreshAllCounts();
    UpdateDeleteCommandState();
    UpdateReorderCommandStates();
    UpdateFileCommandStates();
}

// ---------------------------------------------------------------- add files

ChooserFolderMemory frmMain::fileDialogMemory()
{
    return {QStringLiteral("Options"), QStringLiteral("FileDialogFolder")};
}

std::optional<QStringList> frmMain::ChooseFiles(bool multiple)
{
    PointerDefault normal;
    QStringList chosen;
    if (multiple) {
        chosen = ChooseOpenFiles(QStringLiteral("ファイルの追加"), QString(),
                                 QStringLiteral("すべてのファイル (*.*)|*"), this, fileDialogMemory());
    } else {
        const QString one = ChooseOpenFile(QStringLiteral("ファイルの追加"), QString(),
                                           QStringLiteral("すべてのファイル (*.*)|*"), this, fileDialogMemory());
        if (!one.trimmed().isEmpty())
            chosen << one;
    }
    if (chosen.isEmpty())
        return std::nullopt;
    if (chosen.size() == 1)
        return chosen; // one path is taken as it stands
    // Of several, names that are gone by now are left out.
    QStringList files;
    for (const QString& path : chosen) {
        if (QFileInfo::exists(path) && !files.contains(path))
            files << path;
    }
    return files;
}

std::optional<QStringList> frmMain::ChooseTemplateFile(bool multiple)
{
    // The template chooser is a component of its own that this system does not ship.
    std::shared_ptr<IComponent> chooser = CreateObject(QStringLiteral("obtemplate.SelectFile"));
    if (!chooser) {
        RuntimeError e;
        e.number = errCannotCreateObject;
        e.source = Title();
        ShowRuntimeError(e);
        return std::nullopt;
    }
    Q_UNUSED(multiple);
    return std::nullopt;
}

bool frmMain::AddFilesCommand(bool fromTemplate, int, const QStringList* given)
{
    std::optional<PointerHourglass> wait(std::in_place);
    const QString t = SelectedNodeKey();
    const QString l = SelectedRowKey();
    if (!CanAddFilesTo(t))
        return false;
    const bool treeActive = activeControl_ == ActiveControl::Tree;
    QStringList files;
    if (given) {
        files = *given;
    } else {
        const bool multiple = AddFilesMultiple(t, treeActive, !l.isEmpty());
        wait.reset();
        std::optional<QStringList> chosen = fromTemplate ? ChooseTemplateFile(multiple) : ChooseFiles(multiple);
        if (!chosen)
            return false;
        files = *chosen;
        wait.emplace();
    }
    const AddFilesPlan plan = PlanAddFiles(t, l, treeActive);
    MainViews& v = *views_;
    readViewsBack();
    {
        RegisterCall call(*this);
        addFilesToRegister(plan, files);
    }
    QToolBar* bar = findChild<QToolBar*>(QStringLiteral("atbMain"));
    const bool redraw = bar && bar->updatesEnabled();
    if (bar)
        bar->setUpdatesEnabled(false);
    UpdateClipboardCommandStates();
    UpdateDeleteCommandState();
    UpdateReorderCommandStates();
    UpdateFileCommandStates();
    if (bar)
        bar->setUpdatesEnabled(redraw);
    Q_UNUSED(v);
    return true;
}

void frmMain::addFilesToRegister(const AddFilesPlan& plan, const QStringList& files)
{
    MainViews& v = *views_;
    QString first = files.isEmpty() ? QString() : files.constFirst();
    // A record made for the files is named (and a meeting record dated) by
    // the first file that can be added. When none can, no record is made,
    // where an empty one would be left without a word, and the user hears why.
    const bool makesRecord = !plan.existing && !plan.documentNode && plan.category != NodeCategory::Spec
                          && plan.category != NodeCategory::None;
    if (makesRecord && !files.isEmpty()) {
        QStringList refusals;
        first.clear();
        for (const QString& file : files) {
            const QString refusal = UnusableFileNameRefusal(QFileInfo(file).fileName());
            if (!refusal.isEmpty())
                refusals << refusal;
            else if (first.isEmpty())
                first = file;
        }
        if (first.isEmpty()) {
            v.host.MsgBox(refusals.join(QStringLiteral("\r\n")), vbOKOnly | vbExclamation, QString());
            return;
        }
    }
    const QString name = first.isEmpty() ? QString() : BaseNameOf(first);
    switch (plan.category) {
    case NodeCategory::Drawings:
    case NodeCategory::DrawingF: {
        mdlRuleDrawing& reg = plan.category == NodeCategory::Drawings ? v.drawingS : v.drawingF;
        const QString prefix = DocumentRowPrefix(plan.category);
        qint32 id = plan.existing ? plan.id : 0;
        if (!plan.existing)
            id = reg.AddDocument(&v.docs, name, v.host.SoftwareTextForFile(first));
        if (id == 0 || files.isEmpty())
            break;
        if (!plan.existing)
            v.MirrorList(v.docs, lvwDocView_);
        reg.SetDrawingFile(id, first, &v.grid);
        reg.RefreshListItem(id, &v.docs);
        v.MirrorListRow(v.docs, lvwDocView_, prefix + QString::number(id));
        if (plan.existing)
            v.MirrorGridValues(vfaDetailView_);
        else {
            documentRowClicked();
            refreshCategoryCount(plan.category);
        }
        break;
    }
    case NodeCategory::Spec:
        v.spec.AddFiles(files, &v.docs);
        v.MirrorList(v.docs, lvwDocView_);
        RefreshSpecCount();
        break;
    case NodeCategory::Meet:
    case NodeCategory::Plan:
    case NodeCategory::Othrs:
    case NodeCategory::Facility: {
        if (plan.documentNode) {
            if (plan.id != 0) {
                v.files.AddFiles(plan.code, plan.id, files, &v.fileList);
                v.MirrorList(v.fileList, lvwFileView_);
                ScheduleTreeRefresh();
            }
            break;
        }
        qint32 id = plan.existing ? plan.id : 0;
        if (!plan.existing) {
            switch (plan.category) {
            case NodeCategory::Meet: {
                // A meeting record made from a file is dated by the file.
                QDateTime written;
                QVariant date;
                if (!first.isEmpty() && GetFileTimes(first, nullptr, nullptr, &written))
                    date = written;
                id = v.meet.AddDocument(plan.selector, &v.tree, &v.docs, name, date, date, QVariant());
                break;
            }
            case NodeCategory::Plan: id = v.plan.AddDocument(&v.tree, &v.docs, name); break;
            case NodeCategory::Othrs: id = v.othrs.AddDocument(plan.selector, &v.tree, &v.docs, name); break;
            default: id = v.facility.AddDocument(&v.tree, &v.docs, name); break;
            }
            if (id > 0) {
                v.MirrorTreeNode(tvwFolderView_, nodePrefix(plan.category) + QString::number(id));
                v.MirrorList(v.docs, lvwDocView_);
            }
        }
        if (id == 0)
            break;
        if (!plan.existing)
            documentRowClicked(); // the new row's grid and (empty) file list
        v.files.AddFiles(plan.code, id, files, &v.fileList);
        v.MirrorList(v.fileList, lvwFileView_);
        if (DocumentRegister* reg = v.RegisterOf(plan.category)) {
            reg->RefreshListItem(id, &v.docs);
            v.MirrorListRow(v.docs, lvwDocView_, DocumentRowPrefix(plan.category) + QString::number(id));
        }
        if (!plan.existing) {
            documentRowClicked();
            refreshCategoryCount(plan.category);
        }
        break;
    }
    case NodeCategory::None:
        break;
    }
}

// ---------------------------------------------------------------- delete

void frmMain::DeleteCommand()
{
    const QString t = SelectedNodeKey();
    const QString l = SelectedRowKey();
    const QString f = SelectedFileKey();
    const DeletePlan plan = PlanDelete(activeControl_, t, l, f);
    if (t.isEmpty())
        return;
    MainViews& v = *views_;
    readViewsBack();
    {
        RegisterCall call(*this);
        switch (plan.target) {
        case DeleteTarget::TreeDocument: {
            const QString parent = SelectedParentKey();
            if (DocumentRegister* reg = v.RegisterOf(plan.category);
                reg && reg->DeleteDocument(plan.id, &v.tree, nullptr)) {
                if (!v.tree.Find(v.tree.selectedKey))
                    v.tree.selectedKey = parent;
                // The tree re-keys the renumbered records and selects a neighbour.
                mirrorTreeKeepingSelection();
                runTreeClickNow();
                refreshCategoryCount(plan.category);
            }
            break;
        }
        case DeleteTarget::ListDocument:
            if (DocumentRegister* reg = v.RegisterOf(plan.category);
                reg && reg->DeleteDocument(plan.id, plan.code ? nullptr : &v.tree, &v.docs)) {
                if (!plan.code)
                    mirrorTreeKeepingSelection();
                v.MirrorList(v.docs, lvwDocView_);
                documentRowClicked();
                refreshCategoryCount(plan.category);
            }
            break;
        case DeleteTarget::SpecFile:
            v.spec.DeleteFiles({QString::number(plan.id)}, &v.docs);
            v.MirrorList(v.docs, lvwDocView_);
            documentRowClicked();
            RefreshSpecCount();
            break;
        case DeleteTarget::File:
            v.files.DeleteFile(plan.code, plan.id, &v.fileList);
            v.MirrorList(v.fileList, lvwFileView_);
            if (lvwDocView_->isVisible() && plan.ownerId > 0) {
                if (DocumentRegister* reg = v.RegisterOf(plan.category)) {
                    reg->RefreshListItem(plan.ownerId, &v.docs);
                    v.MirrorListRow(v.docs, lvwDocView_,
                                    DocumentRowPrefix(plan.category) + QString::number(plan.ownerId));
                }
                ScheduleTreeRefresh();
            }
            break;
        case DeleteTarget::GridValue: {
            const int row = vfaDetailView_->currentRow();
            const std::optional<qint32> kind = EditorKindOf(vfaDetailView_->CellData(row, 2).toString());
            if (row < 0 || !DeleteEditable(kind))
                break;
            QString value;
            int cancel = 0;
            SaveGridCell(row, value, cancel);
            if (cancel != -1)
                vfaDetailView_->SetCellText(row, 2, value);
            break;
        }
        case DeleteTarget::None:
            break;
        }
    }
    UpdateDeleteCommandState();
    UpdateReorderCommandStates();
    UpdateFileCommandStates();
}

// ---------------------------------------------------------------- file information

void frmMain::EditFileInfoCommand()
{
    const FileInfoPlan plan = PlanEditFileInfo(SelectedNodeKey(), SelectedFileKey());
    if (plan.code == 0 || plan.fileId <= 0)
        return;
    MainViews& v = *views_;
    const qint32 r = v.files.EditFileInfo(plan.code, plan.fileId);
    if (r != 0) {
        MainViews::ReadListBack(lvwFileView_, v.fileList);
        v.files.RefreshListItem(plan.code, r, &v.fileList);
        v.MirrorListRow(v.fileList, lvwFileView_, FileRowPrefix(ClassifyNode(SelectedNodeKey()).category) +
                                                       QString::number(r));
    }
}

} // namespace ob
