#include "SettledStartReport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QVariant>

#include <cstdio>

namespace ob {

namespace {

// Watches the main window for its first paint, then, with the start page on,
// the first paint of a modal window over it; then the event loop for its
// first wait: a window painted but still busy with queued work is not settled.
class SettledWatch : public QObject {
public:
    SettledWatch(QObject* window, bool startPage, const QElapsedTimer& sinceStart)
        : QObject(QCoreApplication::instance()), window_(window), startPage_(startPage), clock_(sinceStart)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!mainPainted_ && watched == window_) {
            mainPainted_ = true;
            window_->removeEventFilter(this);
            say("painted");
            if (startPage_)
                QCoreApplication::instance()->installEventFilter(this);
            else
                afterThisPaint();
        } else if (mainPainted_ && startPage_ && !pagePainted_ && isModalWindow(watched)) {
            pagePainted_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            say("start page painted");
            afterThisPaint();
        }
        return false;
    }

private:
    // Read through the property: this library has no widgets of its own.
    static bool isModalWindow(const QObject* watched)
    {
        return watched->isWidgetType() && watched->property("modal").toBool();
    }

    void say(const char* what) const
    {
        std::printf("%s %.1f ms\n", what, double(clock_.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
    }

    // The filter runs before the paint: the wait is armed after it is done.
    void afterThisPaint()
    {
        QMetaObject::invokeMethod(this, [this] { armIdle(); }, Qt::QueuedConnection);
    }

    void armIdle()
    {
        idle_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            disconnect(idle_);
            say(startPage_ ? "start page settled" : "settled");
            QCoreApplication::quit();
        });
    }

    QPointer<QObject> window_;
    const bool startPage_;
    const QElapsedTimer& clock_;
    bool mainPainted_ = false;
    bool pagePainted_ = false;
    QMetaObject::Connection idle_;
};

} // namespace

bool ReportSettledStartWhenAsked(QObject* mainWindow, bool startPage, const QElapsedTimer& sinceStart)
{
    if (!mainWindow || !qEnvironmentVariableIsSet(kReportSettledVariable))
        return false;
    new SettledWatch(mainWindow, startPage, sinceStart);
    return true;
}

} // namespace ob
