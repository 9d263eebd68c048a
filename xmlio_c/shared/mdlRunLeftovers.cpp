#include "mdlRunLeftovers.h"

#include <QCoreApplication>
#include <cerrno>

#include "staging/RunFolderHandle.h"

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

bool IsPartialCopyName(const QString& name) { return name.startsWith(kCopyPrefix); }

QStringList ClearStaleCopies(const import::FolderHandle& save, const QStringList& entries)
{
    QStringList stayed;
    for (const QString& name : entries)
        if (IsPartialCopyName(name) && save.KindOf(name) == import::EntryKind::File && !import::RemoveEntry(save, name))
            stayed << save.PathOf(name);
    return stayed;
}

QStringList ClearStaleCopies(const QString& saveFolder, QString* unread)
{
    // A partial copy of a live run only stands between its last write and
    // its rename, in a run that holds the save folder: one run writes there.
    // Only the root is looked at: a killed run's copies deeper down stand in
    // the category and medium folders a save folder may not hold, and the
    // other folders below it are the user's.
    const import::FolderHandle save = import::FolderHandle::OpenFollowing(saveFolder);
    // A folder not made yet holds nothing; anything but a folder there is
    // refused by the save folder's own test.
    if (saveFolder.isEmpty() || (!save.IsOpen() && (save.Error() == ENOENT || save.Error() == ENOTDIR)))
        return {};
    int error = 0;
    const std::optional<QStringList> entries = save.Entries(&error);
    // A folder that cannot be read may hold a killed run's partial copies:
    // nothing is written among them.
    if (!entries) {
        if (unread)
            *unread = UnlistedFolderText(saveFolder, error);
        return {};
    }
    return ClearStaleCopies(save, *entries);
}

} // namespace ob
