/*
 * Decides by drive type whether an export is divided, walks a tree of keyed nodes depth first and
 * checks paths as plain text. The tree owns its nodes downwards through Children, while Parent is
 * a bare back pointer. The walk therefore needs no stack: NextTreeNode goes down first, then
 * sideways, then climbs through Parent until an ancestor has a next sibling.
 */
#include "mdlXMLExport.h"

#include <QDir>
#include <QFileInfo>

#include "ExportDisk.h"
#include "basPathSafety.h"

namespace ob {

bool IsDividedTarget(bool userDivide, const QString& path)
{
    if (!userDivide || path.isEmpty())
        return false;
    const int type = ExportDisk()->DriveType(path);
    return type == kDriveRemovable || type == kDriveFixed || type == kDriveNetwork;
}

bool IsDividedOutput(bool userDivide, const QString& saveFolder)
{
    if (saveFolder.isEmpty())
        return false;
    switch (ExportDisk()->DriveType(saveFolder)) {
    case kDriveRemovable: return true;
    case kDriveFixed:
    case kDriveNetwork: return userDivide;
    default: return false;
    }
}

CTreeNode* CTreeNode::AddChild(const QString& key)
{
    auto child = std::make_unique<CTreeNode>();
    child->Key = key;
    child->Parent = this;
    Children.push_back(std::move(child));
    return Children.back().get();
}

CTreeNode* CTreeNode::NextSibling() const
{
    if (!Parent)
        return nullptr;
    // A linear search among the parent's children. The bound i + 1 leaves out the last child,
    // which has no successor, and holds for an empty list too.
    const auto& siblings = Parent->Children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return siblings[i + 1].get();
    return nullptr;
}

CTreeNode* NextUpperSibling(const CTreeNode* node)
{
    if (!node || !node->Parent)
        return nullptr;
    if (CTreeNode* next = node->Parent->NextSibling())
        return next;
    return NextUpperSibling(node->Parent);
}

CTreeNode* NextTreeNode(const CTreeNode* node)
{
    if (!node)
        return nullptr;
    if (!node->Children.empty())
        return node->Children.front().get();
    if (CTreeNode* next = node->NextSibling())
        return next;
    return NextUpperSibling(node);
}

bool IsSingleName(const QString& name) { return IsSingleFileName(name); }

QString StripTrailingSlash(const QString& folder)
{
    QString f = folder;
    // The size test stops at one character, so "//" becomes "/" and not an empty path.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

bool IsInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString p = QDir::cleanPath(path);
    QString f = QDir::cleanPath(folder);
    // The closing slash keeps "/a/bc" from counting as inside "/a/b"; the root already ends in one
    // and must not get a second.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return p.startsWith(f) && p.size() > f.size();
}

} // namespace ob
