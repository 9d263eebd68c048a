// The pace of a long run's reports, on a clock the test moves.
#include <gtest/gtest.h>

#include "ProgressPace.h"

using namespace ob;

namespace {

// The clock is shared by all paces and reads the test's local variable through a pointer. The
// destructor takes it out again, so a ClockScope must be declared after that variable to end
// before it.
struct ClockScope {
    explicit ClockScope(qint64* now) { ProgressPace::SetClock([now] { return *now; }); }
    ~ClockScope() { ProgressPace::SetClock({}); }
};

} // namespace

TEST(ProgressPaceTest, OneReportPerIntervalWhateverTheNumberOfCalls)
{
    qint64 now = 5000;
    ClockScope clock(&now);
    ProgressPace pace(100);
    // (milliseconds since the start, calls at that moment, answers true)
    struct Step {
        qint64 at;
        int calls;
        int due;
    };
    // The interval runs from the last true answer, not on a fixed grid: after the one at 450, 549
    // is only 99 ms later and gives none.
    const Step steps[] = {{0, 1000, 1}, {99, 1000, 0}, {100, 1000, 1}, {150, 10, 0}, {199, 1, 0}, {450, 3, 1}, {549, 1, 0}};
    for (const Step& s : steps) {
        now = 5000 + s.at;
        int due = 0;
        for (int i = 0; i < s.calls; ++i)
            due += pace.Due() ? 1 : 0;
        EXPECT_EQ(due, s.due) << "at " << s.at;
    }
    // After Reset the next call is due although the clock has not moved.
    pace.Reset();
    EXPECT_TRUE(pace.Due());
    EXPECT_FALSE(pace.Due());
}

TEST(ProgressPaceTest, EventsRunOnlyWhenDue)
{
    qint64 now = 0;
    ClockScope clock(&now);
    ProgressPace pace(ProgressPace::kEventsMs);
    int ran = 0;
    for (int i = 0; i < 10000; ++i)
        ran += LetEventsRun(pace) ? 1 : 0;
    EXPECT_EQ(ran, 1);
    now = 100;
    EXPECT_TRUE(LetEventsRun(pace));
}
