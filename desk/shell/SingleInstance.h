#pragma once
// One running instance per user: the first one holds an exclusive lock on a
// file beside its local socket for its whole life and listens on the socket;
// a later one, finding the lock taken, asks it to come forward and ends. A
// socket left behind by a crashed instance (whose lock the kernel dropped)
// is removed and taken over.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "Descriptor.h"

namespace ob {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another instance holds the lock (it has been asked to come
    // forward once it listens, within a bound) or, without a lock file,
    // answered. True otherwise: this process is the first instance, and
    // listens unless its socket cannot be made (logged; IsPrimary is then
    // false and later starts end without being sent here).
    bool Claim();
    bool IsPrimary() const { return server_.isListening(); }
    QString ServerName() const { return name_; }
    // The lock file: the socket's name with ".lock", in the socket's folder.
    QString LockPath() const;

    // The per-user name of the main program's socket.
    static QString DefaultServerName();

signals:
    // Another start asked this instance to bring its window to the front.
    void activationRequested();

private:
    bool askPrimary();
    Descriptor openLock() const;
    bool listenFirst();
    void onNewConnection();

    QString name_;
    QLocalServer server_;
    Descriptor lock_;
};

} // namespace ob
