#pragma once
// The progress page of a deliverable wizard as its run sees it: the bar's
// range and the two hooks the window fills in. Both wizards' owner sides
// report through it.

#include <QString>

#include <functional>

namespace ob {

struct WizardProgressView {
    int ProgressMin = 0;
    int ProgressMax = 100;
    std::function<void(int)> ShowProgress;
    std::function<void(const QString&, const QString&)> ShowStatus;

    // The run's percentage as the bar's value (ProgressBarValue).
    void ShowPercentage(float percentage) const;
    // The two status lines; the window keeps a line whose text is empty.
    void ShowStatusLines(const QString& status1, const QString& status2) const;
};

} // namespace ob
