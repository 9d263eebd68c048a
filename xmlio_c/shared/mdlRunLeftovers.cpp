#include "mdlRunLeftovers.h"

#include <QCoreApplication>
#include <QDir>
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
    // Only the root is looked at: a killed run's copies deeper down stand in
    // the category and medium folders a save folder may not hold filled, and
    // the other folders below it are the user's.
    const QFileInfoList copies = QDir(saveFolder).entryInfoList({kCopyPrefix + QLatin1Char('*')},
                                                                 QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& copy : copies) {
        if (!copy.isSymLink())
            QFile::remove(copy.filePath());
    }
}

} // namespace ob
