#include "ProgressPace.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <mutex>

namespace ob {

namespace {

std::mutex clockLock;
std::atomic<bool> clockInstalled{false};

ProgressPace::Clock& installedClock()
{
    static ProgressPace::Clock clock;
    return clock;
}

qint64 nowMs()
{
    if (clockInstalled.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(clockLock);
        if (installedClock())
            return installedClock()();
    }
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

ProgressPace::ProgressPace(int intervalMs) : interval_(intervalMs) {}

void ProgressPace::SetClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(clockLock);
    clockInstalled.store(bool(clock), std::memory_order_release);
    installedClock() = std::move(clock);
}

bool ProgressPace::Due()
{
    const qint64 now = nowMs();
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
