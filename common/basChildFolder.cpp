#include "basChildFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "basPathSafety.h"

namespace ob {

namespace {

QString withSlash(const QString& path) { return path == u"/" ? path : path + u'/'; }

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
    result.path = path;
    result.exists = true;
    result.isFile = S_ISREG(st.st_mode);
    result.size = result.isFile ? static_cast<qint64>(st.st_size) : 0;
    return result;
}

} // namespace ob
