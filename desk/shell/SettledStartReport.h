#pragma once
// A start that reports itself: with OB_REPORT_SETTLED set in its environment
// the main program writes "painted <ms> ms" on standard output when its main
// window first paints and "settled <ms> ms" when, after that, its event loop
// first has nothing left to do, then ends. When the start page opens at the
// start, the start is settled only once that page is up: "start page painted
// <ms> ms" and "start page settled <ms> ms" follow instead of "settled". The
// times count from the clock main started. The start benchmark times real
// starts from outside the process this way; without the variable nothing
// changes.

class QElapsedTimer;
class QObject;

namespace ob {

inline constexpr char kReportSettledVariable[] = "OB_REPORT_SETTLED";

// Reads the variable once; call after the main window is made and before it
// is shown. startPage: the start page opens over the main window at the
// start. Returns whether the report is armed.
bool ReportSettledStartWhenAsked(QObject* mainWindow, bool startPage, const QElapsedTimer& sinceStart);

} // namespace ob
