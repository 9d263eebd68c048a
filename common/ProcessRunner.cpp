#include "ProcessRunner.h"

#include <QProcess>

namespace ob {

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
    if (!p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        p.kill();
        p.waitForFinished(-1);
        r.output = p.readAllStandardOutput();
        r.errorOutput = p.readAllStandardError();
        return r;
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
