/*
 * Answers whether an interval has passed since the last yes, on one clock all paces share, and
 * runs Qt's events when it has.
 */
#include "ProgressPace.h"

#include <QCoreApplication>

#include "SeamClock.h"

namespace ob {

namespace {

SeamClock& installedClock()
{
    static SeamClock clock;
    return clock;
}

qint64 nowMs() { return installedClock().NowMs(); }

} // namespace

ProgressPace::ProgressPace(int intervalMs) : interval_(intervalMs) {}

void ProgressPace::SetClock(Clock clock) { installedClock().Set(std::move(clock)); }

bool ProgressPace::Due()
{
    const qint64 now = nowMs();
    // Refusals leave last_ alone: interval 50, yes at 100, then 149 is refused and 150 passes.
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
