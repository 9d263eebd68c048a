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

QString GetUniqueFileName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot + 1) : QString();
    const QString bare = folder + QLatin1Char('/') + base;

    if (!QFileInfo::exists(path) && !QFileInfo::exists(bare))
        return path;
    for (int n = 1; n <= 10000; ++n) {
        const QString stem = bare + QLatin1Char('-') + QString::number(n);
        const QString candidate = ext.isEmpty() ? stem : stem + QLatin1Char('.') + ext;
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(stem))
            return candidate;
    }
    return path;
}

bool IsSingleName(const QString& name) { return IsSingleFileName(name); }

bool IsDeliverablePath(const QString& relative)
{
    if (!relative.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = relative.mid(1).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (!IsSingleName(part))
            return false;
    return true;
}

QString StripTrailingSlash(const QString& folder)
{
    QString f = folder;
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
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return p.startsWith(f) && p.size() > f.size();
}

} // namespace ob
