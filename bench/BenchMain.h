#pragma once
// What the timed comparisons share: the machine's state beside their numbers,
// and a start with the run's own settings folder and the build tree as the
// installation.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "ToolBaseline.h"
#include "basRegCtrl2.h"

namespace ob::bench {

// Peak memory and, when it can be read, the load average: a busy machine slows
// the work measured more than the single tool it is measured against.
inline void AddMachineCounters(benchmark::State& state)
{
    state.counters["peak_MB"] = PeakMegabytes();
    if (const double load = LoadAverage(); load >= 0)
        state.counters["load1"] = load;
}

// App: QCoreApplication, or QApplication where a benchmark needs widgets.
template <class App = QCoreApplication>
int RunBenchmarks(int argc, char** argv, const char* appDir)
{
    QTemporaryDir home;
    IsolateSettings(home.path());
    App app(argc, argv);
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QString::fromUtf8(appDir));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ob::bench
