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

namespace {

// How long the opener may take to say that it found no program. It ends at
// once when it finds none; when it finds one it may stay until that program
// ends, and then the file is open.
constexpr int kOpenerAnswerMs = 3000;

} // namespace

bool QtDesktopShell::OpenPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Desktop services hand the path to xdg-open and answer true as soon as
    // it started, even when it then finds no program for the file and says
    // so on its error output only: its exit code tells.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted(kOpenerAnswerMs))
        return false;
    if (!process->waitForFinished(kOpenerAnswerMs))
        return true;
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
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
