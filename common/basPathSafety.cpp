/*
 * Checks names and paths from outside and finds names in a folder without regard to case.
 * IsSingleFileName is the base rule that IsDeliverablePath, ChildPath and FindNameNoCase build on.
 * Containment is a prefix test on canonical paths, done afresh per call or, in FolderPaths, with
 * the resolved folder and last parent kept between calls. FindNameNoCase also counts its listings
 * per folder in one process-wide table under a mutex.
 */
#include "basPathSafety.h"

#include "FolderListing.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <mutex>

#include <sys/stat.h>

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

bool IsDeliverablePath(const QString& relative)
{
    if (!relative.startsWith(QLatin1Char('/')))
        return false;
    // split keeps empty parts, so "/", "//A" and "/A/" all fail on an empty name.
    const QStringList parts = relative.mid(1).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (!IsSingleFileName(part))
            return false;
    return true;
}

QString ChildPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsSingleFileName(name))
        return {};
    const QString path = (folder.endsWith(u'/') ? folder : folder + u'/') + name;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() brings that case in;
    // its canonical path is empty and it is refused. A name not yet taken skips the block and can
    // serve as the target of a new file.
    if (info.exists() || info.isSymLink()) {
        const QString base = QFileInfo(folder).canonicalFilePath();
        const QString real = info.canonicalFilePath();
        // The added '/' keeps "/data/ab" from passing as inside "/data/a". The root already ends
        // with one, and "//" would match nothing.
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

QString FolderPaths::inside(const QString& path) const
{
    if (folder_.isEmpty() || path.isEmpty() || path.contains(QChar(0)) || !QFileInfo(path).isAbsolute())
        return {};
    // An empty result is kept too, so a folder created later stays unknown to this object. This
    // const method writes members without a lock, so one object must not be used by several
    // threads at once.
    if (!baseKnown_) {
        base_ = QFileInfo(folder_).canonicalFilePath();
        baseKnown_ = true;
    }
    const QString real = realPath(path);
    if (base_.isEmpty() || real.isEmpty() || real == base_)
        return {};
    if (!real.startsWith(base_ == u"/" ? base_ : base_ + u'/'))
        return {};
    return real;
}

QString FolderPaths::realPath(const QString& path) const
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    // Joining parent and name is wrong for "." and "..", and a path directly under the root has no
    // parent text; these are resolved in full.
    if (slash <= 0 || name.isEmpty() || name == u"." || name == u"..")
        return QFileInfo(path).canonicalFilePath();
    const QString parent = path.left(slash);
    if (!parentKnown_ || parent != parent_) {
        parent_ = parent;
        realParent_ = QFileInfo(parent).canonicalFilePath();
        parentKnown_ = true;
    }
    if (realParent_.isEmpty())
        return {};
    struct stat st {};
    // lstat looks at the entry itself and not at a link's target; a missing entry gives empty, as
    // canonicalFilePath would.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Only a link can lead elsewhere than its name says.
    if (S_ISLNK(st.st_mode))
        return QFileInfo(path).canonicalFilePath();
    // With /l linking to /data, the plain file "/l/a.txt" gives "/data/a.txt".
    return (realParent_ == u"/" ? realParent_ : realParent_ + u'/') + name;
}

QString FindNameNoCase(const QString& folder, const QString& name, int* unlisted)
{
    if (!IsSingleFileName(name))
        return {};
    const QDir dir(folder);
    // An exact match returns here without listing the folder or counting.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QString folded = name.toCaseFolded();
    // Counted before the attempt, so a listing that fails counts too.
    CountCaseBlindListing(folder);
    int error = 0;
    const std::optional<QStringList> entries = ListFolderNames(folder, &error);
    if (!entries) {
        // A folder that is not there holds no name; one that cannot be read
        // is not known to hold none.
        if (unlisted && error != ENOENT && error != ENOTDIR)
            *unlisted = error;
        return {};
    }
    // When several entries differ only in case, the first in listing order wins.
    for (const QString& entry : *entries)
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
    // Built on first use, which C++ makes safe between threads.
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
    // A new folder starts from 0. cleanPath gives "/a/" and "/a" one key, but links are not
    // resolved.
    ++all.count[QDir::cleanPath(folder)];
}

} // namespace ob
