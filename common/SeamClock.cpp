#include "SeamClock.h"

#include <QElapsedTimer>

namespace ob {

void SeamClock::Set(Clock clock)
{
    std::lock_guard<std::mutex> guard(lock_);
    installed_.store(bool(clock), std::memory_order_release);
    clock_ = std::move(clock);
}

qint64 SeamClock::NowMs() const
{
    // Only a test installs a clock: the steady one is read without the lock.
    if (installed_.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(lock_);
        if (clock_)
            return clock_();
    }
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace ob
