#include "ProgressPace.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <mutex>

namespace ob {

namespace {

std::mutex clockLock;

ProgressPace::Clock& installedClock()
{
    static ProgressPace::Clock clock;
    return clock;
}

qint64 steadyMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

ProgressPace::ProgressPace(int intervalMs) : interval_(intervalMs)
{
    std::lock_guard<std::mutex> guard(clockLock);
    clock_ = installedClock() ? installedClock() : Clock(steadyMs);
}

void ProgressPace::SetClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(clockLock);
    installedClock() = std::move(clock);
}

bool ProgressPace::Due()
{
    const qint64 now = clock_();
    if (started_ && now - last_ < interval_)
        return false;
    started_ = true;
    last_ = now;
    return true;
}

bool LetEventsRun(ProgressPace& pace)
{
    if (!pace.Due())
        return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace ob
