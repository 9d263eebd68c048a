// The files of the data file's PHOTO folder that a replace or a new project
// takes over. The photo program keeps its thumbnails in PICM and PICS; they
// are its own and stay behind.
#include "PhotoProgramImport.h"

#include <QDir>
#include <QFileInfo>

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

void ListInto(QStringList& list, QStringList& refused, QStringList& notRegular, const QString& folder, const QString& root,
              ProgressPace& pace)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                              QDir::Name);
    QStringList subFolders;
    for (const QFileInfo& entry : entries) {
        LetEventsRun(pace);
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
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
                refused << entry.filePath();
            else if (child.isFile)
                list << entry.filePath();
            else if (RegularFileFault(entry.filePath()) == FileOpenFault::NotRegular)
                notRegular << entry.filePath();
            continue;
        }
        if (entry.isFile())
            list << entry.filePath();
        else
            notRegular << entry.filePath();
    }
    for (const QString& sub : subFolders)
        ListInto(list, refused, notRegular, sub, root, pace);
}

} // namespace

QStringList ListDataFiles(const QString& folder, QStringList* refused, QStringList* notRegular)
{
    QStringList list, outside, other;
    ProgressPace pace(ProgressPace::kEventsMs);
    ListInto(list, outside, other, folder, folder, pace);
    if (refused)
        *refused = outside;
    if (notRegular)
        *notRegular = other;
    return list;
}

} // namespace ob::photo
