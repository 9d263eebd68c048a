#include "SingleInstance.h"

#include <QLocalSocket>

#include <unistd.h>

namespace ob {

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kTimeoutMs = 1000;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

QString SingleInstance::DefaultServerName()
{
    return QStringLiteral("obdesk-%1").arg(getuid());
}

bool SingleInstance::askPrimary()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Claim()
{
    if (server_.isListening())
        return true;
    // Ask first: listening with access options replaces an existing socket
    // file, so it cannot tell a running instance from a stale file.
    if (askPrimary())
        return false;
    // Nobody answers: no socket, or the file of a crashed instance.
    QLocalServer::removeServer(name_);
    if (!server_.listen(name_)) {
        // No other copy runs, so this one goes on, only without the service
        // that brings it forward on a second start.
        qWarning("obdesk: the single-instance socket %s cannot be created: %s", qPrintable(name_),
                 qPrintable(server_.errorString()));
    }
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto handle = [this, socket] {
            if (socket->readAll().contains("activate"))
                emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            handle();
    }
}

} // namespace ob
