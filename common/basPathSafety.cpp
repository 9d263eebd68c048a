#include "basPathSafety.h"

#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace ob {

bool IsSingleFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // A control character in a name would break the lines of every list and
    // management file that names it (and no Windows medium accepts one).
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QString ChildPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsSingleFileName(name))
        return {};
    const QString path = (folder.endsWith(u'/') ? folder : folder + u'/') + name;
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        const QString base = QFileInfo(folder).canonicalFilePath();
        const QString real = info.canonicalFilePath();
        if (base.isEmpty() || real.isEmpty() || !real.startsWith(base == u"/" ? base : base + u'/'))
            return {};
    }
    return path;
}

QString PathInsideFolder(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty() || path.contains(QChar(0)) || !QFileInfo(path).isAbsolute())
        return {};
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    if (base.isEmpty() || real.isEmpty() || real == base)
        return {};
    if (!real.startsWith(base == u"/" ? base : base + u'/'))
        return {};
    return real;
}

QString FindNameNoCase(const QString& folder, const QString& name)
{
    if (!IsSingleFileName(name))
        return {};
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QString folded = name.toCaseFolded();
    CountCaseBlindListing(folder);
    for (const QString& entry : SortedEntries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.toCaseFolded() == folded)
            return entry;
    return {};
}

namespace {

struct Listings {
    std::mutex mutex;
    QHash<QString, int> count; // by cleaned folder path
};

Listings& listings()
{
    static Listings all;
    return all;
}

} // namespace

int CaseBlindListings(const QString& folder)
{
    Listings& all = listings();
    const std::lock_guard lock(all.mutex);
    return all.count.value(QDir::cleanPath(folder));
}

void CountCaseBlindListing(const QString& folder)
{
    Listings& all = listings();
    const std::lock_guard lock(all.mutex);
    ++all.count[QDir::cleanPath(folder)];
}

QStringList SortedEntries(const QString& folder, QDir::Filters filters)
{
    return QDir(folder).entryList(filters, QDir::Name);
}

} // namespace ob
