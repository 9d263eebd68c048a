#include "mdlRunLeftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ob {

namespace {

const QString kRunPrefix = QStringLiteral("~tmxml-");
const QString kCopyPrefix = QStringLiteral(".~tmcp-");

} // namespace

QString RunFolderTemplate(const QString& tempFolder)
{
    return tempFolder + QLatin1Char('/') + kRunPrefix + QString::number(QCoreApplication::applicationPid())
        + QStringLiteral("-XXXXXX");
}

void ClearStaleRunFolders(const QString& tempFolder) { ClearDeadRunFolders(tempFolder, kRunPrefix); }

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
