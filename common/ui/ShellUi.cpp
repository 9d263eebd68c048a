/*
 * Looks up a file's icon by its extension and keeps it for later files of that extension.
 */
#include "ShellUi.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace ob {

QString FileIconKey(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "GZ"; names without a dot share the empty key.
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

QIcon FileIconList::GetFileIcon(const QString& path)
{
    const QString key = FileIconKey(path);
    auto it = icons_.constFind(key);
    if (it != icons_.constEnd())
        return *it;
    static QFileIconProvider provider;
    QIcon icon = provider.icon(QFileInfo(path));
    if (icon.isNull())
        icon = provider.icon(QFileIconProvider::File);
    // A null icon is not kept, so the next call asks again.
    if (!icon.isNull())
        icons_.insert(key, icon);
    return icon;
}

} // namespace ob
