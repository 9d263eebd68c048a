/*
 * Holds one process-wide callback and hands it each step reported; while it is empty, reports do
 * nothing.
 */
#include "NewProjectSteps.h"

namespace ob {

namespace {

NewProjectSeam& Seam()
{
    static NewProjectSeam seam;
    return seam;
}

} // namespace

void SetNewProjectSeam(NewProjectSeam seam) { Seam() = std::move(seam); }

void NewProjectStepDone(NewProjectStep step)
{
    if (Seam())
        Seam()(step);
}

} // namespace ob
