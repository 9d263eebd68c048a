#include "ProcessRunner.h"

#include <QProcess>

#include "SeamClock.h"

namespace ob {

namespace {

SeamClock& installedClock()
{
    static SeamClock clock;
    return clock;
}

qint64 nowMs() { return installedClock().NowMs(); }

} // namespace

void SetProcessClock(ProcessClock clock) { installedClock().Set(std::move(clock)); }

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  qint64* pid)
{
    if (program.isEmpty())
        return false;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached(pid);
}

ProcessResult RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                         int timeoutMs)
{
    return RunProgram(program, arguments, workingFolder, timeoutMs, {});
}

ProcessResult RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                         int timeoutMs, const std::function<bool()>& keepWaiting)
{
    ProcessResult r;
    if (program.isEmpty())
        return r;
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForStarted(-1))
        return r;
    r.started = true;
    const auto endIt = [&] {
        p.kill();
        p.waitForFinished(-1);
        r.output = p.readAllStandardOutput();
        r.errorOutput = p.readAllStandardError();
        return r;
    };
    if (!keepWaiting) {
        if (!p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs))
            return endIt();
    } else {
        // Short steps: the caller's events come well within their pace.
        constexpr int kStepMs = 20;
        const qint64 started = nowMs();
        // The time the caller's check takes does not count against the
        // limit: a question the user leaves standing for a minute must not
        // turn a No into a program ended for its time.
        qint64 inCheckMs = 0;
        // The caller's events may have taken the program's end already, and
        // then waitForFinished answers false at once.
        while (p.state() != QProcess::NotRunning && !p.waitForFinished(kStepMs)) {
            if (p.state() == QProcess::NotRunning)
                break;
            if (timeoutMs >= 0 && nowMs() - started - inCheckMs >= timeoutMs)
                return endIt();
            const qint64 checkStarted = nowMs();
            const bool goOn = keepWaiting();
            inCheckMs += nowMs() - checkStarted;
            if (!goOn) {
                r.stopped = true;
                return endIt();
            }
        }
    }
    r.finished = true;
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.output = p.readAllStandardOutput();
    r.errorOutput = p.readAllStandardError();
    return r;
}

QStringList SplitArguments(const QString& parameters)
{
    return QProcess::splitCommand(parameters);
}

} // namespace ob
