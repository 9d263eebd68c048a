#pragma once
// What the start page reads and does without its window: the summary of a
// project folder, the projects of a location and of the recent list, and the
// deletion of a project to the trash.

#include <QString>
#include <QStringList>

#include <vector>

namespace ob {

// Start-page task codes.
enum SelectTaskCode : int {
    kTaskNone = 0,
    kTaskNew = 1,
    kTaskOpen = 2,
    kTaskExport = 3,
    kTaskImportDeliverable = 4,
    kTaskImportPhotoXml = 5,
    kTaskImportGX = 6,
    kTaskImportBoring = 7,
};

inline const QString kNewProjectKey = QStringLiteral("NEW");
inline const QString kNewProjectText = QStringLiteral("< 新規作成 >");
inline const QString kNoKojiName = QStringLiteral("(工事名称なし)");

struct ProjectSummary {
    QString name;  // "(工事名称なし)" when the project has none
    QString rosen;
    QString begin; // as stored, "yyyymmdd"
    QString end;
};

// The summary of the project whose index.dt is indexPath, read on a read-only
// connection of its own (no upgrade). False when the file is missing, holds no
// row in tSYSINFO, or cannot be read; a file that cannot be read as a database
// is reported through ShowRuntimeError first.
bool ReadProjectSummary(const QString& indexPath, ProjectSummary& summary);

// "yyyy年mm月dd日" from "yyyymmdd"; empty text stays empty.
QString FormatKojiDate(const QString& stored);

struct ProjectRow {
    QString name;       // the project name
    QString folderName; // the folder's own name
    QString tag;        // the folder's full path with one trailing '/'
};

// Location as the page keeps it: trimmed, trailing '/' removed, one added.
QString NormaliseLocation(const QString& text);
// The projects among the immediate, not hidden sub-folders of location, in name order.
std::vector<ProjectRow> ProjectsInLocation(const QString& location);
// The projects of the recent list, newest first.
std::vector<ProjectRow> RecentProjects();
// The row to select: the most recent project when listed, else the first; -1 for none.
int PreferredProjectRow(const std::vector<ProjectRow>& rows);

// True when every entry of folder (hidden ones included) is one of the
// project's own: index.dt, photo.dt, the deliverable folders, Style and the
// delivery note, and what the program itself writes beside them (the
// export's xmlFileList.log, the engine's journals and the others of
// IsProgramWrittenProjectEntry). An empty folder counts as true; one whose
// entries could not be read as false, and unlisted, when given, gets why
// (errno).
bool HasOnlyProjectItems(const QString& folder, int* unlisted = nullptr);
// The project's own entries that exist in folder, in deletion order.
QStringList ExistingProjectItems(const QString& folder);

// Deletes the project of a start-page row after asking: name is the row's
// text, folder its tag. location is the page's location, openProject the folder
// of the project open in the main window (empty when none). The whole folder
// goes to the trash only when it holds nothing but project items and is not the
// location, the file-system root, the home folder or a mount root; a folder
// that is a symbolic link goes as the link. True when something was moved to
// the trash (the lists must be filled again).
bool DeleteProject(const QString& name, const QString& folder, const QString& location,
                   const QString& openProject, const QString& pageCaption);

} // namespace ob
