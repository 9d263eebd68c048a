// The files of the data file's PHOTO folder that a replace or a new project
// takes over. The photo program keeps its thumbnails in PICM and PICS; they
// are its own and stay behind.
#include "PhotoProgramImport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

#include "FolderListing.h"
#include "ProgressPace.h"
#include "basChildFolder.h"
#include "basRegularFile.h"

namespace ob::photo {

namespace {

bool IsLeftBehind(const QString& folderName)
{
    return folderName.compare(QLatin1String("PICM"), Qt::CaseInsensitive) == 0
        || folderName.compare(QLatin1String("PICS"), Qt::CaseInsensitive) == 0;
}

struct Listing {
    QStringList& list;
    QStringList& refused;
    QStringList& notRegular;
    QStringList& namedFolders;
    const QSet<QString>& namedFiles;
    QString unlisted;
};

// False, with why in out.unlisted, when folder or one below it could not
// be listed: the files it holds are not known, and none of it is taken.
bool ListInto(Listing& out, const QString& folder, const QString& root, ProgressPace& pace)
{
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(folder, &error);
    if (!names) {
        // The data's own PHOTO missing holds no file; anything else is a
        // folder whose files are not known.
        if (folder == root && error == ENOENT)
            return true;
        out.unlisted = UnlistedFolderText(folder, error);
        return false;
    }
    QStringList subFolders;
    for (const QString& name : *names) {
        LetEventsRun(pace);
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QFileInfo entry(folder + QLatin1Char('/') + name);
        if (entry.isDir()) {
            // A folder where a row names a file is no folder of the data: the
            // file it stands for is not there.
            if (!out.namedFiles.isEmpty()
                && out.namedFiles.contains(QDir(root).relativeFilePath(entry.filePath()).toCaseFolded())) {
                out.namedFolders << entry.filePath();
                continue;
            }
            // A linked folder could lead back up the tree.
            if (!entry.isSymLink() && !IsLeftBehind(name))
                subFolders << entry.filePath();
            continue;
        }
        if (entry.isSymLink()) {
            // As the add takes them: a link counts only when it leads to a
            // file inside the chosen folder.
            const ChildEntry child = ChildFolder(folder, root).entry(name);
            if (child.path.isEmpty())
                out.refused << entry.filePath();
            else if (child.isFile)
                out.list << entry.filePath();
            else if (RegularFileFault(entry.filePath()) == FileOpenFault::NotRegular)
                out.notRegular << entry.filePath();
            continue;
        }
        if (entry.isFile())
            out.list << entry.filePath();
        else
            out.notRegular << entry.filePath();
    }
    for (const QString& sub : subFolders)
        if (!ListInto(out, sub, root, pace))
            return false;
    return true;
}

} // namespace

QStringList ListDataFiles(const QString& folder, QStringList* refused, QStringList* notRegular,
                          const QSet<QString>& namedFiles, QStringList* namedFolders, QString* unlisted)
{
    QStringList list, outside, other, folders;
    ProgressPace pace(ProgressPace::kEventsMs);
    Listing out{list, outside, other, folders, namedFiles, {}};
    if (!ListInto(out, folder, folder, pace))
        list.clear();
    if (unlisted)
        *unlisted = out.unlisted;
    if (refused)
        *refused = outside;
    if (notRegular)
        *notRegular = other;
    if (namedFolders)
        *namedFolders = folders;
    return list;
}

} // namespace ob::photo
