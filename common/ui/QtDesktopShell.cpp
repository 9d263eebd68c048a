#include "QtDesktopShell.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace ob {

bool QtDesktopShell::OpenPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDesktopShell::OpenUrl(const QString& url)
{
    const QUrl u(url);
    return u.isValid() && !u.scheme().isEmpty() && QDesktopServices::openUrl(u);
}

bool QtDesktopShell::ShowItemProperties(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                           QStringLiteral("org.freedesktop.FileManager1"), bus);
    if (!manager.isValid())
        return false;
    const QDBusMessage reply = manager.call(QStringLiteral("ShowItemProperties"),
                                            QStringList{QUrl::fromLocalFile(path).toString()}, QString());
    return reply.type() == QDBusMessage::ReplyMessage;
}

void InstallQtDesktopShell()
{
    SetDesktopShell(std::make_shared<QtDesktopShell>());
}

} // namespace ob
