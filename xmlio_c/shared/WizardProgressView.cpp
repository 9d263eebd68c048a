/*
 * Passes a run's progress and status to the window's hooks and drops a report whose hook is unset,
 * since calling an empty std::function throws.
 */
#include "WizardProgressView.h"

#include "mdlExportWizard.h"

namespace ob {

void WizardProgressView::ShowPercentage(float percentage) const
{
    if (ShowProgress)
        ShowProgress(ProgressBarValue(percentage, ProgressMin, ProgressMax));
}

void WizardProgressView::ShowStatusLines(const QString& status1, const QString& status2) const
{
    if (ShowStatus)
        ShowStatus(status1, status2);
}

} // namespace ob
