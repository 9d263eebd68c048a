#include "SettledStartReport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <cstdio>

namespace ob {

namespace {

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Watches the window for its first paint, then the event loop for its first
// wait: a window painted but still busy with queued work is not settled.
class SettledWatch : public QObject {
public:
    explicit SettledWatch(QObject* window) : QObject(QCoreApplication::instance()), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            window_->removeEventFilter(this);
            // After this paint is done: the filter runs before it.
            QMetaObject::invokeMethod(this, [this] { armIdle(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void armIdle()
    {
        say("painted");
        idle_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            disconnect(idle_);
            say("settled");
            QCoreApplication::quit();
        });
    }

    QPointer<QObject> window_;
    bool painted_ = false;
    QMetaObject::Connection idle_;
};

} // namespace

bool ReportSettledStartWhenAsked(QObject* mainWindow)
{
    if (!mainWindow || !qEnvironmentVariableIsSet(kReportSettledVariable))
        return false;
    new SettledWatch(mainWindow);
    return true;
}

} // namespace ob
