#include "mdlNotAFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace ob {

namespace {

// What stands at path, in the user's words; empty for a folder, and for
// nothing at all (*missing set).
QString kindAt(const QString& path, bool* missing)
{
    *missing = false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return QStringLiteral("リンク先のないシンボリックリンク");
        *missing = error == ENOENT || error == ENOTDIR;
        return {};
    }
    if (S_ISDIR(st.st_mode))
        return {};
    if (S_ISREG(st.st_mode))
        return QStringLiteral("ファイル");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("名前付きパイプ (FIFO)");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("ソケット");
    return QStringLiteral("デバイス");
}

} // namespace

QString NotAFolderRefusal(const QString& path)
{
    // The path itself, else the nearest part above it that stands: a file
    // there leaves no way to make the folder.
    QString at = QDir::cleanPath(path);
    while (!at.isEmpty()) {
        bool missing = false;
        const QString kind = kindAt(at, &missing);
        if (!kind.isEmpty())
            return at + QStringLiteral(" は") + kind + QStringLiteral("です。\r\n保存先にはフォルダを指定してください。");
        if (!missing)
            return {};
        const int slash = at.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return {};
        at = at.left(slash);
    }
    return {};
}

} // namespace ob
