#include "QtDesktopShell.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace ob {

bool QtDesktopShell::OpenPath(const QString& path, std::function<void()> noProgram)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Desktop services hand the path to xdg-open and answer true as soon as
    // it started, even when it then finds no program for the file and says
    // so on its error output only: its exit code tells. It may take seconds
    // to tell, or stay until the program it started ends, so nothing waits
    // for it: its end is heard whenever it comes.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, noProgram](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // A crash exit is the opener killed (also when the
                         // program quits before it): nothing was said about
                         // the file.
                         if (status == QProcess::NormalExit && exitCode != 0 && noProgram)
                             noProgram();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, noProgram](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (noProgram)
            noProgram();
    });
    process->start();
    return true;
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
