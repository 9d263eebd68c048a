#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ob {

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kTimeoutMs = 1000;
// How long a later start waits for the first one to listen.
constexpr int kHandOverMs = 10000;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance()
{
    server_.close();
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

QString SingleInstance::LockPath() const
{
    // Beside the socket, where the socket's own name puts it.
    if (QDir::isAbsolutePath(name_))
        return name_ + QStringLiteral(".lock");
    return QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".lock"));
}

Descriptor SingleInstance::openLock() const
{
    // Not inherited by the programs this one starts: the lock ends with
    // this process, never with a child that outlives it.
    Descriptor fd(::open(QFile::encodeName(LockPath()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Another user's file under this user's name decides nothing here.
    struct stat st {};
    if (fd.ok() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()))
        return {};
    return fd;
}

bool SingleInstance::listenFirst()
{
    // Only the holder of the lock gets here: a socket file standing now is
    // a crashed instance's.
    QLocalServer::removeServer(name_);
    if (!server_.listen(name_)) {
        // No other copy runs, so this one goes on, only without the service
        // that brings it forward on a second start.
        qWarning("obdesk: the single-instance socket %s cannot be created: %s", qPrintable(name_),
                 qPrintable(server_.errorString()));
    }
    return true;
}

bool SingleInstance::Claim()
{
    if (server_.isListening() || lock_.ok())
        return true;
    // The first instance is the one that holds the lock, taken before it
    // listens: of starts at the same moment exactly one gets it. The kernel
    // drops it when that process ends, however it ends.
    if (Descriptor fd = openLock(); fd.ok()) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            lock_ = std::move(fd);
            return listenFirst();
        }
        if (errno == EWOULDBLOCK) {
            fd = Descriptor();
            // The holder listens now or in a moment; one that never does
            // (its socket could not be made) is not found, and this start
            // ends without a window all the same.
            QElapsedTimer waited;
            waited.start();
            while (!askPrimary() && waited.elapsed() < kHandOverMs)
                QThread::msleep(20);
            return false;
        }
    }
    // No lock can be had (an unwritable folder): ask first, since listening
    // with access options replaces an existing socket file and so cannot
    // tell a running instance from a stale file.
    if (askPrimary())
        return false;
    return listenFirst();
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
