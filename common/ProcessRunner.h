#pragma once
// Starts programs with an argument list, never through a shell, so no text the
// user or a project supplies is ever read as a command.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "obcommon_export.h"

namespace ob {

struct OBCOMMON_EXPORT ProcessResult {
    bool started = false;
    bool finished = false;  // ended within the time limit
    bool crashed = false;
    bool stopped = false;   // ended by the caller's keepWaiting before it finished
    int exitCode = -1;
    QByteArray output;      // standard output (when waited for)
    QByteArray errorOutput; // standard error (when waited for)
};

// Starts program and returns at once; *pid gets its process id.
OBCOMMON_EXPORT bool StartProgram(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder = {}, qint64* pid = nullptr);

// Runs program and waits up to timeoutMs (-1: no limit). A program still running
// at the limit is killed and reported as not finished.
OBCOMMON_EXPORT ProcessResult RunProgram(const QString& program, const QStringList& arguments,
                                         const QString& workingFolder = {}, int timeoutMs = -1);
// The same, waiting in short steps and asking keepWaiting between them (a
// check run lets the window's events run there, so its Cancel is answered
// while a tool reads a large document). When it answers false the program is
// killed and reaped, and the result says stopped. The time keepWaiting takes
// (a question standing) does not count against timeoutMs.
OBCOMMON_EXPORT ProcessResult RunProgram(const QString& program, const QStringList& arguments,
                                         const QString& workingFolder, int timeoutMs,
                                         const std::function<bool()>& keepWaiting);

// The clock the time limit of a program waited for in steps is measured on:
// milliseconds that never go back. An empty one restores the steady clock;
// tests time a program by a clock of their own, so that how busy the machine
// is decides nothing. Set only while no program is waited for.
using ProcessClock = std::function<qint64()>;
OBCOMMON_EXPORT void SetProcessClock(ProcessClock clock);

// Splits a parameter text the way a command line is read (blanks separate,
// double quotes group) into arguments. No shell syntax is interpreted.
OBCOMMON_EXPORT QStringList SplitArguments(const QString& parameters);

} // namespace ob
