// A clock of milliseconds that never go back, which tests can replace, so
// that timing they check (a time limit, a pace) does not depend on how busy
// the machine is.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>

#include "obcommon_export.h"

namespace ob {

class OBCOMMON_EXPORT SeamClock {
public:
    using Clock = std::function<qint64()>;

    // An empty clock restores the steady one.
    void Set(Clock clock);
    qint64 NowMs() const;

private:
    mutable std::mutex lock_;
    std::atomic<bool> installed_{false};
    Clock clock_;
};

} // namespace ob
