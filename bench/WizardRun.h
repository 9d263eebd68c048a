#pragma once
// The checking program's wizard run as the user starts it (offscreen): the
// photo file alone chosen, the pages walked to the confirmation, and the
// click that enters the progress page, which runs the check.

#include <QString>

namespace benchmark {
class State;
}

namespace ob::bench {

struct WizardRun {
    bool ran = false;    // the wizard reached its last page with a run
    double seconds = 0;  // of the click that runs the check
    int findings = -1;
};

// index: the medium's INDEX_C.XML.
WizardRun RunPhotoCheckInWizard(const QString& index);

// The construction period the wizard reads from the index file (yyyymmdd).
void WizardPeriod(const QString& index, int& begin, int& end);

// The photo check of medium through the wizard against the same check through
// the driver alone, alternating, each iteration timed by the wizard's run:
// counters wizard_s, engine_s, ratio, findings, peak_MB and load1; a run that
// did not finish or found otherwise than the other is a skip with its error.
void PhotoCheckWizardVersusEngine(benchmark::State& state, const QString& medium);

} // namespace ob::bench
