#include "mdlRecent.h"

#include <QDir>
#include <QFileInfo>

#include "basRegCtrl2.h"

namespace ob {

namespace {

constexpr int kRecentCount = 9;
const QString kSection = QStringLiteral("Recentc");

struct Entry {
    QString path;
    QString key;
};

// Paths are told apart by their canonical form only: on a file system that
// tells letter case apart, two names that differ in case are two folders.
QList<Entry> readList(const QString& prefix)
{
    QList<Entry> list;
    for (int n = 1; n <= kRecentCount; ++n) {
        const QString path = ReadSetting(kSection, prefix + QString::number(n), QString()).toString();
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        const QString key = RecentPathKey(path);
        const bool seen = std::any_of(list.cbegin(), list.cend(), [&](const Entry& e) { return e.key == key; });
        if (!seen)
            list.append({path, key});
    }
    return list;
}

void addTo(const QString& prefix, const QString& path)
{
    if (path.isEmpty())
        return;
    QList<Entry> list = readList(prefix);
    const QString key = RecentPathKey(path);
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].key == key)
            list.removeAt(i);
    }
    list.prepend({path, key});
    const int count = std::min<int>(int(list.size()), kRecentCount);
    for (int n = 0; n < count; ++n)
        WriteSetting(kSection, prefix + QString::number(n + 1), list[n].path);
    // Slots past the rewritten list would otherwise bring back entries that
    // were skipped as missing once their folder reappears.
    for (int n = count; n < kRecentCount; ++n)
        WriteSetting(kSection, prefix + QString::number(n + 1), QString());
}

QStringList pathsOf(const QList<Entry>& list)
{
    QStringList out;
    for (const Entry& e : list)
        out << e.path;
    return out;
}

} // namespace

QString RecentPathKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QStringList GetRecentFiles()
{
    return pathsOf(readList(QStringLiteral("File")));
}

QStringList GetRecentFolders()
{
    return pathsOf(readList(QStringLiteral("Folder")));
}

void AddRecentFile(const QString& path)
{
    addTo(QStringLiteral("File"), path);
}

void AddRecentFolder(const QString& path)
{
    addTo(QStringLiteral("Folder"), path);
}

} // namespace ob
