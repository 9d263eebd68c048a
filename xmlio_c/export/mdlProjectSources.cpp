/*
 * Looks up project files by folder and name and sorts each result into Found, Missing or Outside.
 * Find(), FindAll() and FindPath() share one cache of ChildFolder objects, which folderOf() fills
 * on first use, and fromEntry() turns their entries into a Source. While no project folder is set,
 * they answer Outside.
 */
#include "mdlProjectSources.h"

#include <QDir>

namespace ob {

void ProjectSources::SetProject(const QString& projectFolder)
{
    project_ = projectFolder.isEmpty() ? QString() : QDir::cleanPath(projectFolder);
    folders_.clear();
}

const ChildFolder& ProjectSources::folderOf(const QString& folder)
{
    auto it = folders_.find(folder);
    if (it == folders_.end())
        it = folders_.emplace(folder, ChildFolder(project_ + QLatin1Char('/') + folder, project_)).first;
    // References into a std::map survive later insertions, so this one holds until SetProject()
    // clears the map.
    return it->second;
}

ProjectSources::Source ProjectSources::fromEntry(const ChildEntry& entry)
{
    Source source;
    // Asked before isFile, because an entry without a path could otherwise pass for Missing.
    if (entry.path.isEmpty())
        source.state = State::Outside;
    else if (!entry.isFile)
        source.state = State::Missing;
    else {
        source.state = State::Found;
        source.path = entry.path;
        source.size = entry.size;
    }
    return source;
}

ProjectSources::Source ProjectSources::Find(const QString& folder, const QString& name)
{
    if (project_.isEmpty())
        return Source{State::Outside, QString(), 0};
    return fromEntry(folderOf(folder).entry(name));
}

std::vector<ProjectSources::Source> ProjectSources::FindAll(const QString& folder, const QStringList& names)
{
    std::vector<Source> sources;
    sources.reserve(std::size_t(names.size()));
    if (project_.isEmpty()) {
        sources.resize(std::size_t(names.size()), Source{State::Outside, QString(), 0});
        return sources;
    }
    for (const ChildEntry& entry : folderOf(folder).entries(names))
        sources.push_back(fromEntry(entry));
    return sources;
}

ProjectSources::Source ProjectSources::FindPath(const QString& path)
{
    // With project "/p/job" the prefix is 7 long: "/p/job/MEET/ORG/a.tif" has its last slash at 15
    // and gives folder "MEET/ORG" and name "a.tif". In "/p/job/a.tif" the slash is at 6, below 7,
    // so the path is Outside.
    const QString prefix = project_ + QLatin1Char('/');
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (project_.isEmpty() || !path.startsWith(prefix) || slash < prefix.size())
        return Source{State::Outside, QString(), 0};
    return Find(path.mid(prefix.size(), slash - prefix.size()), path.mid(slash + 1));
}

QString ProjectSources::FindingText(const QString& lead, const QString& what, const QString& name, State state)
{
    const QString head = lead + what + QStringLiteral(" '") + name + QStringLiteral("' ");
    if (state == State::Outside)
        return head + QStringLiteral("はプロジェクトのフォルダの外を指しているため、提出データに含まれませんでした。");
    return head + QStringLiteral("が見つからないため、提出データに含まれませんでした。");
}

} // namespace ob
