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
    return !owner_->QuestionCancel();
}

} // namespace ob
