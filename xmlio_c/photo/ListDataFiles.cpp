// The files of the data file's PHOTO folder that a replace or a new project
// takes over. The photo program keeps its thumbnails in PICM and PICS; they
// are its own and stay behind.
#include "PhotoProgramImport.h"

#include <QDir>
#include <QFileInfo>

#include "ProgressPace.h"
#include "basChildFolder.h"

namespace ob::photo {

namespace {

bool IsLeftBehind(const QString& folderName)
{
    return folderName.compare(QLatin1String("PICM"), Qt::CaseInsensitive) == 0
        || folderName.compare(QLatin1String("PICS"), Qt::CaseInsensitive) == 0;
}

void ListInto(QStringList& list, QStringList& refused, const QString& folder, const QString& root, ProgressPace& pace)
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
            continue;
        }
        if (entry.isFile())
            list << entry.filePath();
    }
    for (const QString& sub : subFolders)
        ListInto(list, refused, sub, root, pace);
}

} // namespace

QStringList ListDataFiles(const QString& folder, QStringList* refused)
{
    QStringList list, outside;
    ProgressPace pace(ProgressPace::kEventsMs);
    ListInto(list, outside, folder, folder, pace);
    if (refused)
        *refused = outside;
    return list;
}

} // namespace ob::photo
