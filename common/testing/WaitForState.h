// Waiting in window tests for a state, never for a time: events run until the
// state holds, within a bound far beyond what a loaded machine needs.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace obtest {

// How long a test waits for a state before it fails: far beyond what a loaded
// machine needs, far below ctest's limit.
inline constexpr int kStateBoundMs = 30000;

// Lets events run until done() holds or the bound has passed; whether it holds.
inline bool waitFor(const std::function<bool()>& done, int boundMs = kStateBoundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs)
            return done();
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace obtest
