#include "check/files/SxfCheckRun.h"

#include <chrono>
#include <exception>
#include <future>
#include <system_error>

#include "check/CheckPoint.h"
#include "check/files/ISxfLayerChecker.h"

namespace ob {

namespace {

// Well inside the events' pace, so the check point comes when it is due.
constexpr std::chrono::milliseconds kWaitSlice{20};

} // namespace

SxfCheckOutcome RunSxfCheck(const std::shared_ptr<ISxfLayerChecker>& checker, const QString& path,
                            CheckPoint* points)
{
    const std::shared_ptr<ISxfCheckStop> stop = std::dynamic_pointer_cast<ISxfCheckStop>(checker);
    if (!stop || !points || !points->Owner())
        return {checker->CheckFile(path), false};
    // Nothing else holds the checker: while the worker reads, this thread
    // touches nothing of it but the stop, and it waits for the worker on
    // every way out (the future's own wait). Leaving by an exception stops
    // the read first, so the wait is short.
    std::future<int> reading;
    try {
        reading = std::async(std::launch::async, [checker, path] { return checker->CheckFile(path); });
    } catch (const std::system_error&) {
        // No thread to be had: the drawing is still checked, only not
        // stoppable while it is read.
        return {checker->CheckFile(path), false};
    }
    struct StopOnUnwind {
        ISxfCheckStop& stop;
        const int exceptions = std::uncaught_exceptions();
        ~StopOnUnwind()
        {
            if (std::uncaught_exceptions() > exceptions)
                stop.StopCheck();
        }
    } unwinding{*stop};
    do {
        if (!points->Pass()) {
            stop->StopCheck();
            break;
        }
    } while (reading.wait_for(kWaitSlice) != std::future_status::ready);
    const int result = reading.get();
    return {result, result == 0 && stop->CheckStopped()};
}

} // namespace ob
