#include "PhotoSourceSearch.h"

#include "basChildFolder.h"
#include "basPathSafety.h"
#include "mdlXMLExport.h"

namespace ob::import {

QString PhotoSourceSearch::Find(const QString& folder, const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 2 || !IsDeliverablePath(relative))
        return {};
    const QString sub = parts.at(0);
    if (sub.compare(QLatin1String("PIC"), Qt::CaseInsensitive) != 0
        && sub.compare(QLatin1String("DRA"), Qt::CaseInsensitive) != 0)
        return {};
    const QString key = folder + QLatin1Char('\n') + sub.toUpper();
    auto it = folders_.find(key);
    if (it == folders_.end()) {
        const QString found = FindNameNoCase(folder, sub);
        std::shared_ptr<ChildFolder> child;
        if (!found.isEmpty()) {
            const ChildEntry entry = ChildFolder(folder).entry(found);
            if (entry.exists && !entry.isFile && !entry.path.isEmpty())
                child = std::make_shared<ChildFolder>(entry.path, entry.path);
        }
        it = folders_.insert(key, child);
    }
    if (!it.value())
        return {};
    const ChildEntry entry = it.value()->entryNoCase(parts.at(1));
    return entry.exists && entry.isFile ? entry.path : QString();
}

} // namespace ob::import
