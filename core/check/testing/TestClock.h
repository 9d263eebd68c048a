#pragma once
// The clock of the paces made while it is installed: tests pace a run by it,
// so nothing depends on how fast the machine is. onRead may move it or act
// at a given read.

#include <functional>

#include "ProgressPace.h"

namespace ob::golden {

struct TestClock {
    TestClock() { ProgressPace::SetClock([this] { return read(); }); }
    ~TestClock() { ProgressPace::SetClock({}); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
    qint64 read()
    {
        ++reads;
        if (onRead)
            onRead(reads);
        return now;
    }
    qint64 now = 0;
    int reads = 0;
    std::function<void(int)> onRead;
};

} // namespace ob::golden
