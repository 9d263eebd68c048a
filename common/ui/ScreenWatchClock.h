#pragma once
// The one clock the screen watches of this library measure their whiles on
// (SetScreenWatchClock sets it); not exported.

#include "SeamClock.h"

namespace ob {

SeamClock& ScreenWatchClock();

} // namespace ob
