#pragma once
// One running instance per user: the first one listens on a local socket;
// a later one asks it to come forward and ends. A socket left behind by a
// crashed instance (nobody answers) is removed and taken over.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace ob {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // False only when another instance answered (it has been asked to come
    // forward). True otherwise: this process is the first instance, and
    // listens unless its socket cannot be made (logged; IsPrimary is then
    // false and later starts are not sent here).
    bool Claim();
    bool IsPrimary() const { return server_.isListening(); }
    QString ServerName() const { return name_; }

    // The per-user name of the main program's socket.
    static QString DefaultServerName();

signals:
    // Another start asked this instance to bring its window to the front.
    void activationRequested();

private:
    bool askPrimary();
    void onNewConnection();

    QString name_;
    QLocalServer server_;
};

} // namespace ob
