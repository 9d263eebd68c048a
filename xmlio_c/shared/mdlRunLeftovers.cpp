#include "mdlRunLeftovers.h"
#include "StagedProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace ob {

namespace {

const QString kRunPrefix = QStringLiteral("~tmxml-");
const QString kCopyPrefix = QStringLiteral(".~tmcp-");
const QString kStagingPrefix = QStringLiteral(".~tmimp-");

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the folders "<prefix><pid>[-...]" in folder whose process is gone,
// each once mayGo (when given) agrees.
void clearDeadRunFolders(const QString& folder, const QString& prefix,
                         const std::function<bool(const QString&)>& mayGo = {})
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString rest = name.mid(prefix.size());
        bool ok = false;
        const qint64 pid = rest.left(rest.indexOf(QLatin1Char('-'))).toLongLong(&ok);
        if (!ok || processAlive(pid))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (!info.isSymLink() && info.isDir() && (!mayGo || mayGo(info.filePath())))
            QDir(info.filePath()).removeRecursively();
    }
}

} // namespace

QString RunFolderTemplate(const QString& tempFolder)
{
    return tempFolder + QLatin1Char('/') + kRunPrefix + QString::number(QCoreApplication::applicationPid())
        + QStringLiteral("-XXXXXX");
}

void ClearStaleRunFolders(const QString& tempFolder) { clearDeadRunFolders(tempFolder, kRunPrefix); }

QString StagingFolderOf(const QString& saveFolder)
{
    return saveFolder + QLatin1Char('/') + kStagingPrefix + QString::number(QCoreApplication::applicationPid());
}

void ClearStaleStagingFolders(const QString& saveFolder)
{
    if (saveFolder.isEmpty())
        return;
    // Rows a dead run committed may name files still waiting in its folder:
    // their renames are finished first, and a folder that still holds such
    // a file stays.
    const QString save = QDir::cleanPath(saveFolder);
    clearDeadRunFolders(save, kStagingPrefix,
                        [&save](const QString& staging) { return import::FinishStagedMoves(staging, save); });
}

void ClearStaleCopies(const QString& saveFolder)
{
    if (saveFolder.isEmpty() || !QFileInfo(saveFolder).isDir())
        return;
    // A partial copy of a live run only stands between its last write and
    // its rename, in a run that holds the save folder: one run writes there.
    QDirIterator it(saveFolder, {kCopyPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink())
            QFile::remove(path);
    }
}

} // namespace ob
