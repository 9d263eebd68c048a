#include "mdlRunLeftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FolderListing.h"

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

QString ClearStaleCopies(const QString& saveFolder)
{
    if (saveFolder.isEmpty() || !QFileInfo(saveFolder).isDir())
        return {};
    // A partial copy of a live run only stands between its last write and
    // its rename, in a run that holds the save folder: one run writes there.
    // Only the root is looked at: a killed run's copies deeper down stand in
    // the category and medium folders a save folder may not hold filled, and
    // the other folders below it are the user's.
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(saveFolder, &error);
    if (!names)
        return UnlistedFolderText(saveFolder, error);
    for (const QString& name : *names) {
        const QFileInfo copy(saveFolder + QLatin1Char('/') + name);
        if (name.startsWith(kCopyPrefix) && !copy.isSymLink() && copy.isFile())
            QFile::remove(copy.filePath());
    }
    return {};
}

} // namespace ob
