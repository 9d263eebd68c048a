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
    // Of the run, on the wall clock: the longest the window's events waited
    // (a press of Cancel is seen after at most this), and the longest the bar
    // stood still.
    double longestAway = 0;
    double longestStill = 0;
};

// index: the medium's INDEX_C.XML. watchTurns: the longest waits of the
// window's events and of the bar are measured (a timer due at every turn of
// the event loop, which itself costs the run a little).
WizardRun RunPhotoCheckInWizard(const QString& index, bool watchTurns = false);

// The construction period the wizard reads from the index file (yyyymmdd).
void WizardPeriod(const QString& index, int& begin, int& end);

// The photo check of medium through the wizard against the same check through
// the driver alone, alternating, each iteration timed by the wizard's run:
// counters wizard_s, engine_s, ratio, findings, peak_MB and load1; a run that
// did not finish or found otherwise than the other is a skip with its error.
void PhotoCheckWizardVersusEngine(benchmark::State& state, const QString& medium);

// The same wizard run watched: counters away_max_s (the longest the window
// did not answer, so a press of Cancel waited at most this) and
// bar_still_max_s (the longest the bar stood still), the worst of the
// iterations, and load1.
void PhotoCheckWizardAnswers(benchmark::State& state, const QString& medium);

} // namespace ob::bench
