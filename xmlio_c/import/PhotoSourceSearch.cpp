#include "PhotoSourceSearch.h"

#include <QFileInfo>

#include "FolderListing.h"
#include "NotCopiedTexts.h"
#include "basChildFolder.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "mdlXMLExport.h"

namespace ob::import {

const ChildFolder* PhotoSourceSearch::SubFolder(const QString& folder, const QString& relative, QString* name)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 2 || !IsDeliverablePath(relative))
        return nullptr;
    const QString sub = parts.at(0);
    if (sub.compare(QLatin1String("PIC"), Qt::CaseInsensitive) != 0
        && sub.compare(QLatin1String("DRA"), Qt::CaseInsensitive) != 0)
        return nullptr;
    const QString key = folder + QLatin1Char('\n') + sub.toUpper();
    auto it = folders_.find(key);
    if (it == folders_.end()) {
        int unlisted = 0;
        const QString found = FindNameNoCase(folder, sub, &unlisted);
        if (found.isEmpty() && unlisted != 0)
            unreadFolders_.insert(key, UnlistedFolderText(folder, unlisted));
        std::shared_ptr<ChildFolder> child;
        if (!found.isEmpty()) {
            const ChildEntry entry = ChildFolder(folder).entry(found);
            if (entry.exists && !entry.isFile && !entry.path.isEmpty())
                child = std::make_shared<ChildFolder>(entry.path, entry.path);
        }
        it = folders_.insert(key, child);
    }
    *name = parts.at(1);
    return it.value().get();
}

QString PhotoSourceSearch::Find(const QString& folder, const QString& relative)
{
    QString name;
    const ChildFolder* child = SubFolder(folder, relative, &name);
    if (!child)
        return {};
    const ChildEntry entry = child->entryNoCase(name);
    return entry.exists && entry.isFile ? entry.path : QString();
}

PhotoSourceSearch::Refusal PhotoSourceSearch::WhyNotFound(const QString& folder, const QString& relative)
{
    QString name;
    unread_.clear();
    const ChildFolder* child = SubFolder(folder, relative, &name);
    if (!child) {
        const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        unread_ = parts.isEmpty() ? QString() : unreadFolders_.value(folder + QLatin1Char('\n') + parts.first().toUpper());
        return unread_.isEmpty() ? Refusal::Missing : Refusal::Unread;
    }
    const ChildEntry entry = child->entryNoCase(name);
    if (!entry.exists && !entry.path.isEmpty() && child->unlisted() != 0) {
        QString shownFolder = child->folder();
        shownFolder.chop(1); // its trailing '/'
        unread_ = UnlistedFolderText(shownFolder, child->unlisted());
        return Refusal::Unread;
    }
    if (entry.path.isEmpty()) {
        if (!IsSingleFileName(name))
            return Refusal::Missing;
        // A link the search could not resolve: one that leads out, or one
        // whose own look fails (a loop), which leads nowhere.
        unlooked_ = UnlookedErrno(child->folder() + name);
        return unlooked_ != 0 ? Refusal::Unlooked : Refusal::LinkOut;
    }
    // A folder or a FIFO under the name is no picture, whatever the user
    // does with the disc; a FIFO or device must not even be opened.
    if (!entry.exists || entry.isFile)
        return Refusal::Missing;
    return QFileInfo(entry.path).isDir() ? Refusal::Folder : Refusal::NotRegular;
}

QString PhotoSourceSearch::UnreadText(const QString& shown) const
{
    return unread_ + QStringLiteral("ファイル '%1' があるかどうか確かめられませんでした。").arg(shown);
}

QString PhotoSourceSearch::RefusalText(Refusal refusal, const QString& shown) const
{
    switch (refusal) {
    case Refusal::Unlooked:
        return NotLookedAtText(QStringLiteral("ファイル '") + shown + QStringLiteral("' "), unlooked_);
    case Refusal::LinkOut:
        return LinkOutText(shown, LinkBound::Medium);
    case Refusal::Folder:
        return NotCopiedText(shown, FileOpenFault::Folder);
    case Refusal::NotRegular:
        return NotCopiedText(shown, FileOpenFault::NotRegular);
    case Refusal::Missing:
    case Refusal::Unread: // UnreadText, with the folder
        break;
    }
    return {};
}

QStringList PhotoSourceSearch::FindAll(const QString& folder, const QStringList& relatives)
{
    QStringList found(relatives.size());
    // The positions and names of each sub-folder's files.
    QHash<const ChildFolder*, std::pair<QList<qsizetype>, QStringList>> bySub;
    for (qsizetype i = 0; i < relatives.size(); ++i) {
        QString name;
        if (const ChildFolder* child = SubFolder(folder, relatives.at(i), &name)) {
            auto& [positions, names] = bySub[child];
            positions.append(i);
            names.append(name);
        }
    }
    for (auto it = bySub.cbegin(); it != bySub.cend(); ++it) {
        const auto& [positions, names] = it.value();
        const std::vector<ChildEntry> entries = it.key()->entriesNoCase(names);
        for (qsizetype k = 0; k < positions.size(); ++k) {
            const ChildEntry& entry = entries[std::size_t(k)];
            if (entry.exists && entry.isFile)
                found[positions.at(k)] = entry.path;
        }
    }
    return found;
}

} // namespace ob::import
