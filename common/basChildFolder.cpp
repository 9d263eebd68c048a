#include "basChildFolder.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "basPathSafety.h"

namespace ob {

ChildFolder::ChildFolder(const QString& folder)
{
    if (!folder.isEmpty())
        folder_ = folder.endsWith(u'/') ? folder : folder + u'/';
}

ChildEntry ChildFolder::entry(const QString& name) const
{
    ChildEntry result;
    if (folder_.isEmpty() || !IsSingleFileName(name))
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
                realBase_ = base == u"/" ? base : base + u'/';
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
