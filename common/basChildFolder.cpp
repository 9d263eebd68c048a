#include "basChildFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FolderListing.h"
#include "basPathSafety.h"

namespace ob {

namespace {

QString withSlash(const QString& path) { return path == u"/" ? path : path + u'/'; }

// An entry inside the folder, with what stands there (no link, or a link's target).
ChildEntry standing(const QString& path, const struct stat& st)
{
    ChildEntry result;
    result.path = path;
    result.exists = true;
    result.isFile = S_ISREG(st.st_mode);
    result.size = result.isFile ? static_cast<qint64>(st.st_size) : 0;
    return result;
}

} // namespace

ChildFolder::ChildFolder(const QString& folder)
{
    if (!folder.isEmpty())
        folder_ = folder.endsWith(u'/') ? folder : folder + u'/';
}

ChildFolder::ChildFolder(const QString& folder, const QString& root) : ChildFolder(folder)
{
    root_ = root.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(root);
}

bool ChildFolder::confined() const
{
    if (root_.isEmpty())
        return true;
    if (confined_ < 0) {
        // Lexically below the root first, so that ".." cannot climb out of it;
        // then, when the folder is there, its real path below the root's.
        const QString clean = withSlash(QDir::cleanPath(folder_));
        bool inside = !folder_.isEmpty() && clean.startsWith(withSlash(root_));
        if (inside) {
            const QFileInfo info(folder_);
            if (info.exists() || info.isSymLink()) {
                const QString base = QFileInfo(root_).canonicalFilePath();
                const QString real = info.canonicalFilePath();
                inside = !base.isEmpty() && !real.isEmpty() && (real == base || real.startsWith(withSlash(base)));
            }
        }
        confined_ = inside ? 1 : 0;
    }
    return confined_ == 1;
}

QString ChildFolder::spellingNoCase(const QString& name) const
{
    if (!listed_) {
        listed_ = true;
        CountCaseBlindListing(folder_);
        int error = 0;
        const std::optional<QStringList> names = ListFolderNames(folder_, &error);
        // A folder that is not there holds no name; one that cannot be read
        // is not known to hold none.
        if (!names && error != ENOENT && error != ENOTDIR)
            unlisted_ = error;
        for (const QString& e : names.value_or(QStringList()))
            if (const QString key = e.toCaseFolded(); !folded_.contains(key))
                folded_.insert(key, e); // sorted: the first of equal foldings, always the same
    }
    const auto it = folded_.constFind(name.toCaseFolded());
    return it == folded_.constEnd() || *it == name ? QString() : *it;
}

ChildEntry ChildFolder::entryNoCase(const QString& name) const
{
    ChildEntry exact = entry(name);
    if (exact.exists || exact.path.isEmpty())
        return exact;
    const QString spelling = spellingNoCase(name);
    return spelling.isEmpty() ? exact : entry(spelling);
}

std::vector<ChildEntry> ChildFolder::entriesNoCase(const QStringList& names) const
{
    std::vector<ChildEntry> results = entries(names);
    // The names missing as written, in the folder's own spelling, are looked
    // up together too: on a disc with lower-case names that is every name.
    std::vector<std::size_t> missing;
    QStringList spellings;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].exists || results[i].path.isEmpty())
            continue;
        const QString spelling = spellingNoCase(names[qsizetype(i)]);
        if (spelling.isEmpty())
            continue;
        missing.push_back(i);
        spellings.append(spelling);
    }
    if (missing.empty())
        return results;
    const std::vector<ChildEntry> found = entries(spellings);
    for (std::size_t k = 0; k < missing.size(); ++k)
        results[missing[k]] = found[k];
    return results;
}

ChildEntry ChildFolder::entry(const QString& name) const
{
    ChildEntry result;
    if (folder_.isEmpty() || !IsSingleFileName(name) || !confined())
        return result;
    const QString path = folder_ + name;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        // Nothing stands there (or it cannot be seen), which ChildPath accepts.
        result.path = path;
        return result;
    }
    if (S_ISLNK(st.st_mode)) {
        // Only a link can lead elsewhere: its target must lie inside the
        // folder's real path, like every entry that is not a link does.
        if (!resolved_) {
            const QString base = QFileInfo(folder_).canonicalFilePath();
            if (!base.isEmpty())
                realBase_ = withSlash(base);
            resolved_ = true;
        }
        const QString real = QFileInfo(path).canonicalFilePath();
        if (realBase_.isEmpty() || real.isEmpty() || !real.startsWith(realBase_))
            return result;
        if (::stat(native.constData(), &st) != 0)
            return result;
    }
    // An entry that is not a link lies inside the folder by its single name.
    return standing(path, st);
}

std::vector<ChildEntry> ChildFolder::entries(const QStringList& names) const
{
    std::vector<ChildEntry> results(std::size_t(names.size()));
    if (folder_.isEmpty() || !confined())
        return results;
    const int dir = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        // Whatever keeps the folder from being opened, the answers stay those of entry().
        for (qsizetype i = 0; i < names.size(); ++i)
            results[std::size_t(i)] = entry(names[i]);
        return results;
    }
    // Links are few and are resolved afterwards on this thread, since entry()
    // keeps the folder's real path once found.
    std::vector<char> isLink(results.size(), 0);
    auto look = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QString& name = names[i];
            if (!IsSingleFileName(name))
                continue;
            ChildEntry& result = results[std::size_t(i)];
            struct stat st {};
            if (::fstatat(dir, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                result.path = folder_ + name;
                continue;
            }
            if (S_ISLNK(st.st_mode)) {
                isLink[std::size_t(i)] = 1;
                continue;
            }
            result = standing(folder_ + name, st);
        }
    };
    constexpr qsizetype kNamesPerThread = 1024;
    const qsizetype n = names.size();
    const qsizetype threads =
        std::min<qsizetype>({n / kNamesPerThread, qsizetype(std::thread::hardware_concurrency()), 8});
    if (threads <= 1) {
        look(0, n);
    } else {
        std::vector<std::jthread> workers;
        const qsizetype share = (n + threads - 1) / threads;
        for (qsizetype from = share; from < n; from += share)
            workers.emplace_back(look, from, std::min(n, from + share));
        look(0, std::min(n, share));
    }
    ::close(dir);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (isLink[i])
            results[i] = entry(names[qsizetype(i)]);
    return results;
}

} // namespace ob
