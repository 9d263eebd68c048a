#include "DocumentCommands.h"

#include <QFileInfo>

#include <algorithm>

#include "mdlRuleCommon.h"

namespace ob {

namespace {

bool older(int indexC)
{
    return indexC == 1 || indexC == 2;
}

bool isMeetFolder(const QString& key)
{
    return MeetTypeOfFolder(key).has_value();
}

// The meeting type a new record of a folder gets: "meet_etc" and "meet" file none.
qint32 meetTypeForAdd(const QString& key)
{
    const std::optional<qint32> t = MeetTypeOfFolder(key);
    return t && *t > 0 ? *t : 0;
}

bool isOthrsFolder(const QString& key)
{
    return KeyStartsWith(key, QStringLiteral("othrs_folder"));
}

// The category of a folder node (not a record's own node).
NodeCategory folderCategory(const QString& key)
{
    const NodeInfo n = ClassifyNode(key);
    return n.documentNode ? NodeCategory::None : n.category;
}

// The original-file category of a node for the file list: folders and record nodes.
NodeCategory fileCategory(const QString& key)
{
    const NodeInfo n = ClassifyNode(key);
    switch (n.category) {
    case NodeCategory::Meet:
    case NodeCategory::Plan:
    case NodeCategory::Othrs:
    case NodeCategory::Facility:
        return n.category;
    default:
        return NodeCategory::None;
    }
}

int drawingCode(NodeCategory c)
{
    return c == NodeCategory::Drawings ? 27 : c == NodeCategory::DrawingF ? 31 : 0;
}

} // namespace

// ---------------------------------------------------------------- add document

AddDocumentPlan PlanAddDocument(const QString& t, const QString& p, int indexC)
{
    AddDocumentPlan plan;
    auto set = [&plan](NodeCategory c, AddMode m, qint32 selector = 0) {
        plan.category = c;
        plan.mode = m;
        plan.selector = selector;
        plan.drawingCode = drawingCode(c);
    };
    if (t.isEmpty())
        return plan;
    if (t == QLatin1String("drawings"))
        set(NodeCategory::Drawings, AddMode::List);
    else if (t == QLatin1String("drawingf"))
        set(NodeCategory::DrawingF, AddMode::List);
    else if (isMeetFolder(p) && p != QLatin1String("meet"))
        set(NodeCategory::Meet, AddMode::Tree, meetTypeForAdd(p));
    else if (isMeetFolder(t))
        set(NodeCategory::Meet, AddMode::List, meetTypeForAdd(t));
    else if (p == QLatin1String("plan"))
        set(NodeCategory::Plan, AddMode::Tree);
    else if (t == QLatin1String("plan"))
        set(NodeCategory::Plan, AddMode::List);
    else if (isOthrsFolder(p))
        set(NodeCategory::Othrs, AddMode::Tree, KeyNumber(p, QStringLiteral("othrs_folder")));
    else if (isOthrsFolder(t))
        set(NodeCategory::Othrs, AddMode::List, KeyNumber(t, QStringLiteral("othrs_folder")));
    else if (t == QLatin1String("othrs")) {
        if (older(indexC))
            set(NodeCategory::Othrs, AddMode::List, 0);
    } else if (p == QLatin1String("facility"))
        set(NodeCategory::Facility, AddMode::Tree);
    else if (t == QLatin1String("facility"))
        set(NodeCategory::Facility, AddMode::List);
    return plan;
}

// ---------------------------------------------------------------- add files

bool CanAddFilesTo(const QString& nodeKey)
{
    return !nodeKey.isEmpty() && nodeKey != QLatin1String("root");
}

bool AddFilesMultiple(const QString& t, bool treeActive, bool rowSelected)
{
    if (t == QLatin1String("drawings") || t == QLatin1String("drawingf"))
        return false;
    const bool documentFolder = isMeetFolder(t) || t == QLatin1String("plan") || t == QLatin1String("othrs") ||
                                isOthrsFolder(t) || t == QLatin1String("facility");
    if (documentFolder && (treeActive || !rowSelected))
        return false;
    return true;
}

AddFilesPlan PlanAddFiles(const QString& t, const QString& l, bool treeActive)
{
    AddFilesPlan plan;
    const NodeInfo node = ClassifyNode(t);
    if (!CanAddFilesTo(t) || node.category == NodeCategory::None)
        return plan;
    plan.category = node.category;
    if (node.documentNode) {
        plan.documentNode = true;
        plan.id = node.id;
        plan.code = OrgFilesCode(node.category);
        return plan;
    }
    switch (node.category) {
    case NodeCategory::Drawings:
    case NodeCategory::DrawingF:
        plan.code = drawingCode(node.category);
        break;
    case NodeCategory::Spec:
        return plan;
    case NodeCategory::Meet:
        plan.selector = meetTypeForAdd(t);
        plan.code = OrgFilesCode(node.category);
        break;
    case NodeCategory::Othrs:
        // Every numbered sub-folder files a new document under its own number
        // (the register refuses 0 in the newer editions); "othrs" and the older
        // editions' (その他) pass 0.
        plan.selector = std::max<qint32>(0, KeyNumber(t, QStringLiteral("othrs_folder")));
        plan.code = OrgFilesCode(node.category);
        break;
    default:
        plan.code = OrgFilesCode(node.category);
        break;
    }
    if (!treeActive && !l.isEmpty()) {
        plan.existing = true;
        plan.id = KeyNumber(l, DocumentRowPrefix(node.category));
    }
    return plan;
}

// ---------------------------------------------------------------- delete

DeletePlan PlanDelete(ActiveControl active, const QString& t, const QString& l, const QString& f)
{
    DeletePlan plan;
    if (t.isEmpty())
        return plan;
    const NodeInfo node = ClassifyNode(t);
    switch (active) {
    case ActiveControl::Tree:
        if (node.documentNode && node.id > 0) {
            plan.target = DeleteTarget::TreeDocument;
            plan.category = node.category;
            plan.id = node.id;
        }
        break;
    case ActiveControl::DocumentList: {
        // A record's own node lists nothing, except the other documents, whose
        // record nodes keep their category's list.
        NodeCategory c = folderCategory(t);
        if (KeyStartsWith(t, QStringLiteral("dirothrs")))
            c = NodeCategory::Othrs;
        if (c == NodeCategory::None)
            break;
        const qint32 id = KeyNumber(l, DocumentRowPrefix(c));
        if (id <= 0)
            break;
        plan.target = c == NodeCategory::Spec ? DeleteTarget::SpecFile : DeleteTarget::ListDocument;
        plan.category = c;
        plan.id = id;
        plan.code = drawingCode(c);
        break;
    }
    case ActiveControl::FileList: {
        const NodeCategory c = fileCategory(t);
        if (c == NodeCategory::None)
            break;
        const qint32 id = KeyNumber(f, FileRowPrefix(c));
        if (id <= 0)
            break;
        plan.target = DeleteTarget::File;
        plan.category = c;
        plan.id = id;
        plan.code = OrgFilesCode(c);
        plan.ownerId = node.documentNode ? node.id : KeyNumber(l, DocumentRowPrefix(c));
        break;
    }
    case ActiveControl::Grid:
        plan.target = DeleteTarget::GridValue;
        plan.category = node.category;
        break;
    case ActiveControl::None:
        break;
    }
    return plan;
}

FileInfoPlan PlanEditFileInfo(const QString& t, const QString& f)
{
    FileInfoPlan plan;
    if (t.isEmpty() || f.isEmpty())
        return plan;
    const NodeCategory c = fileCategory(t);
    if (c == NodeCategory::None)
        return plan;
    plan.code = OrgFilesCode(c);
    plan.fileId = KeyNumber(f, FileRowPrefix(c));
    return plan;
}

// ---------------------------------------------------------------- new orders

QString ReorderRowPrefix(const QString& nodeKey, bool fileList)
{
    if (!fileList) {
        const NodeCategory c = folderCategory(nodeKey);
        return c == NodeCategory::None ? QString() : DocumentRowPrefix(c);
    }
    const NodeCategory c = fileCategory(nodeKey);
    return c == NodeCategory::None ? QString() : FileRowPrefix(c);
}

NewOrder ComputeNewOrder(const QList<qint32>& shownIds)
{
    NewOrder result;
    qint32 m = qint32(shownIds.size());
    for (qint32 id : shownIds)
        m = std::max(m, id);
    QList<qint32> sorted = shownIds;
    std::sort(sorted.begin(), sorted.end());
    result.order = QList<qint32>(m + 1, 0);
    for (qsizetype k = 0; k < shownIds.size(); ++k) {
        const qint32 w = shownIds.at(k);
        if (w > 0 && w <= m)
            result.order[w] = sorted.at(k);
    }
    for (qint32 w : shownIds) {
        if (w > 0 && w <= m && result.order.at(w) != w)
            result.changed = true;
    }
    return result;
}

// ---------------------------------------------------------------- dropped files

QStringList ExistingDroppedFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile() && !files.contains(path))
            files << path;
    }
    return files;
}

} // namespace ob
