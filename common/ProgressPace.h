#pragma once
// How often a long run hands its progress to the window and lets window events
// run. A loop over hundreds of thousands of records that did both for every
// record spent nearly all its time painting and laying out the window; paced,
// the window still moves and Cancel still answers at once.

#include <QtGlobal>

#include <functional>

#include "obcommon_export.h"

namespace ob {

class OBCOMMON_EXPORT ProgressPace {
public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    // Window events (the Cancel button among them): often enough that a press
    // is answered within a tenth of a second.
    static constexpr int kEventsMs = 50;
    // Status lines and the progress bar: a few times a second.
    static constexpr int kDisplayMs = 250;

    explicit ProgressPace(int intervalMs);

    // True at the first call, and then once the interval has passed since the
    // last call that answered true.
    bool Due();
    // The next Due() answers true (a pass's last state is always shown).
    void Reset() { started_ = false; }

    // The clock of every pace from now on; an empty one restores the steady
    // clock. Tests pace runs by a clock of their own.
    static void SetClock(Clock clock);

private:
    int interval_;
    qint64 last_ = 0;
    bool started_ = false;
};

// Lets waiting window events run when the pace is due; true when they ran.
OBCOMMON_EXPORT bool LetEventsRun(ProgressPace& pace);

} // namespace ob
