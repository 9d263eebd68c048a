#pragma once
// What the benchmarks of a wizard against the same run without a window
// share: the totals of the alternating rounds, their counters, and a start
// that has widgets (offscreen unless told) beside the run's own settings.

#include <benchmark/benchmark.h>

#include <QApplication>
#include "BenchMain.h"

namespace ob::bench {

struct WizardVersusRunTotals {
    double wizard = 0; // seconds of the wizard's runs
    double run = 0;    // seconds of the runs without a window
    int rounds = 0;

    void Add(double wizardSeconds, double runSeconds)
    {
        wizard += wizardSeconds;
        run += runSeconds;
    }
    // Counters wizard_s, run_s (means of the rounds), ratio (wizard over run)
    // and goal_ratio, with the machine's state.
    void Report(benchmark::State& state, double goal = 1.2) const
    {
        if (rounds > 0) {
            state.counters["wizard_s"] = wizard / rounds;
            state.counters["run_s"] = run / rounds;
        }
        if (run > 0)
            state.counters["ratio"] = wizard / run;
        state.counters["goal_ratio"] = goal;
        AddMachineCounters(state);
    }
};

inline int RunWidgetBenchmarks(int argc, char** argv, const char* appDir)
{
    // The wizards need windows, shown nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarks<QApplication>(argc, argv, appDir);
}

} // namespace ob::bench
