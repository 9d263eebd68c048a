#include "staging/StagingFolders.h"
#include "staging/StagedProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace ob {

namespace {

const QString kStagingPrefix = QStringLiteral(".~tmimp-");

} // namespace

bool ProcessAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void ClearDeadRunFolders(const QString& folder, const QString& prefix, const std::function<bool(const QString&)>& mayGo)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString rest = name.mid(prefix.size());
        bool ok = false;
        const qint64 pid = rest.left(rest.indexOf(QLatin1Char('-'))).toLongLong(&ok);
        if (!ok || ProcessAlive(pid))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (!info.isSymLink() && info.isDir() && (!mayGo || mayGo(info.filePath())))
            QDir(info.filePath()).removeRecursively();
    }
}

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
    bool dead = false;
    ClearDeadRunFolders(save, kStagingPrefix, [&save, &dead](const QString& staging) {
        dead = true;
        return import::FinishStagedMoves(staging, save);
    });
    if (dead || !QDir(save).entryList({QStringLiteral("*.dt-mj*")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        import::SettleDeadTransactions(save);
}

} // namespace ob
