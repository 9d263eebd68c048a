#pragma once
// A start that reports itself: with OB_REPORT_SETTLED set in its environment
// the main program writes "painted" on standard output when its main window
// first paints and "settled" when, after that, its event loop first has
// nothing left to do, then ends. The start benchmark times real starts from
// outside the process this way; without the variable nothing changes.

class QObject;

namespace ob {

inline constexpr char kReportSettledVariable[] = "OB_REPORT_SETTLED";

// Reads the variable once; call after the main window is made and before it
// is shown. Returns whether the report is armed.
bool ReportSettledStartWhenAsked(QObject* mainWindow);

} // namespace ob
