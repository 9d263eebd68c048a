#pragma once
// How long a connection opened from now on waits for another's lock before
// it is refused as busy: five seconds, as a user's program waits for
// another's write. 0 restores that. A test that holds a lock on purpose
// shortens the wait it knows will be refused (common/testing/ShortBusyWait.h).

#include "obcommon_export.h"

namespace ob::sql {

OBCOMMON_EXPORT void SetBusyTimeoutForTests(int ms);

} // namespace ob::sql
