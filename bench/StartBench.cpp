// The main program's start as a user sees it: the built obdesk started as a
// child process (offscreen, settings of its own) until its main window has
// painted and its event loop is idle, once with the start page off and once
// with it on, as a new user starts, where the start ends with the start page
// painted and idle. The program itself says when (OB_REPORT_SETTLED); the time
// is read here, from just before the process is started, so loading its
// libraries counts. One untimed start goes first, so that the file cache holds
// the program as on a second start.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "BenchMain.h"
#include "SettledStartReport.h"

namespace {

constexpr int kStartTimeoutMs = 60000;

struct StartTimes {
    double paintedMs = 0;
    double settledMs = 0;
};

// The line the program writes last: the start settled.
QByteArray settledLine(bool startPage) { return startPage ? "start page settled " : "settled "; }

QString programPath()
{
    return QStringLiteral(OB_APP_DIR) + QStringLiteral("/obdesk");
}

// Each start gets an empty temporary folder: the single-instance socket lives
// there, so a running obdesk of the user is not asked instead.
std::optional<StartTimes> startOnce(bool startPage, QString& failure)
{
    ob::WriteSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), startPage ? 1 : 0);
    QTemporaryDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QString::fromLatin1(ob::kReportSettledVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());

    StartTimes times;
    QElapsedTimer clock;
    clock.start();
    child.start(programPath(), {});
    QByteArray out;
    // "settled" begins a line; "start page settled" holds it too.
    while (!out.startsWith(settledLine(startPage)) && !out.contains("\n" + settledLine(startPage))) {
        if (!child.waitForReadyRead(kStartTimeoutMs)) {
            failure = QStringLiteral("obdesk ended or hung before its window settled: ") + child.errorString()
                + QStringLiteral(" / ") + QString::fromUtf8(out);
            child.kill();
            child.waitForFinished(kStartTimeoutMs);
            return std::nullopt;
        }
        out += child.readAllStandardOutput();
        if (times.paintedMs == 0 && (out.startsWith("painted ") || out.contains("\npainted ")))
            times.paintedMs = double(clock.nsecsElapsed()) / 1e6;
    }
    times.settledMs = double(clock.nsecsElapsed()) / 1e6;
    if (!child.waitForFinished(kStartTimeoutMs)) {
        failure = QStringLiteral("obdesk did not end after it settled");
        child.kill();
        child.waitForFinished(kStartTimeoutMs);
        return std::nullopt;
    }
    return times;
}

void skip(benchmark::State& state, const QString& failure)
{
    static std::string message;
    message = failure.toStdString();
    state.SkipWithError(message.c_str());
}

void runStarts(benchmark::State& state, bool startPage, const char* settledCounter)
{
    QString failure;
    if (!startOnce(startPage, failure)) {
        skip(state, failure);
        return;
    }
    double painted = 0;
    double settled = 0;
    for (auto _ : state) {
        const std::optional<StartTimes> times = startOnce(startPage, failure);
        if (!times) {
            skip(state, failure);
            return;
        }
        painted += times->paintedMs;
        settled += times->settledMs;
        state.SetIterationTime(times->settledMs / 1000.0);
    }
    state.counters["first_paint_ms"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    if (settledCounter)
        state.counters[settledCounter] = benchmark::Counter(settled, benchmark::Counter::kAvgIterations);
    ob::bench::AddMachineCounters(state);
}

void BM_StartToSettledWindow(benchmark::State& state) { runStarts(state, false, nullptr); }
BENCHMARK(BM_StartToSettledWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A new user's start: the start page opens over the main window.
void BM_StartToSettledStartPage(benchmark::State& state) { runStarts(state, true, "start_page_settled_ms"); }
BENCHMARK(BM_StartToSettledStartPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The children inherit the isolated settings; each start writes whether
    // the start page opens.
    QTemporaryDir home;
    ob::bench::IsolateSettings(home.path());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
