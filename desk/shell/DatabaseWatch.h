#pragma once
// The database watch of an open project: a 3000 ms timer that switches itself
// off at its first tick, so it fires at most once per switching on. The main
// window switches it off around every change it makes to the project.

#include <QObject>
#include <QTimer>

namespace ob {

class DatabaseWatch : public QObject {
    Q_OBJECT
public:
    explicit DatabaseWatch(QObject* parent = nullptr);

    bool TimerEnabled() const { return timer_.isActive(); }
    void SetTimerEnabled(bool enabled);
    int TimerInterval() const { return timer_.interval(); }
    void SetTimerInterval(int ms) { timer_.setInterval(ms); }

signals:
    void UpdateIndex();
    void UpdatePhoto();

private:
    QTimer timer_;
};

} // namespace ob
