#include "check/CheckPoint.h"

namespace ob {

bool CheckPoint::Pass()
{
    if (!owner_)
        return true;
    if (owner_->Stopped())
        return false;
    // The question itself costs nothing until Cancel was pressed; only the
    // events are paced.
    LetEventsRun(events_);
    // A press (taken among the events just run) is what puts the question.
    const bool asking = owner_->Canceled();
    if (asking && hold_.hold)
        hold_.hold();
    const bool stop = owner_->QuestionCancel();
    if ((asking || stop) && hold_.answered)
        hold_.answered(stop);
    return !stop;
}

} // namespace ob
