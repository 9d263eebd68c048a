#pragma once
// While it lives, a database connection opened waits only a moment for
// another's lock before it is refused as busy, instead of the product's five
// seconds: for a test that holds a lock on purpose through the whole run it
// starts, where the wait can only end in the refusal the test expects.

#include "sql/BusyTimeout.h"

namespace ob::test {

class ShortBusyWait {
public:
    explicit ShortBusyWait(int ms = 100) { ob::sql::SetBusyTimeoutForTests(ms); }
    ~ShortBusyWait() { ob::sql::SetBusyTimeoutForTests(0); }
    ShortBusyWait(const ShortBusyWait&) = delete;
    ShortBusyWait& operator=(const ShortBusyWait&) = delete;
};

} // namespace ob::test
