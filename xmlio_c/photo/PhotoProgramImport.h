#pragma once
// The photo program's data file (Photo.gxd) as the photo import wizard reads
// it: the check of a chosen file, and the run that replaces the open
// project's photos with it, adds it to them, or makes a new project of it.
//
// The data file comes from outside: it is only ever opened read-only, in
// SQLite's defensive mode without trusted schema, and refused when its schema
// holds anything but tables and indexes or it fails the quick check.

#include <QSet>
#include <QString>
#include <QStringList>

#include "IImportOwner.h"
#include "basRegularFile.h"

namespace ob::photo {

// The file name the photo program gives its data file, compared without case.
inline const QString kPhotoProgramFileName = QStringLiteral("Photo.gxd");

// What the wizard shows of a data file: construction number and name, start
// and end of the construction period ("2004年03月15日"; empty when not stored).
struct PhotoProgramInfo {
    QString kojiNo;
    QString kojiName;
    QString kojiBegin;
    QString kojiEnd;
};

// True when path names the photo program's data file of version 4.0. Missing
// and misnamed files, and files refused for their schema or a failed check,
// are told in a warning box titled caption; a database the engine cannot read
// (a Jet file) shows the database layer's error box; a file whose version
// record differs is refused without a message. On success *info (when given)
// holds the construction values of the file's first tManageInfo row, all
// empty when it has none.
bool CheckPhotoProgramFile(const QString& path, const QString& caption, PhotoProgramInfo* info = nullptr);

// The wizard's choice on its third page (optKoji).
enum class PhotoImportOption {
    Replace = 0,     // the data file replaces the open project's photos
    Add = 1,         // the data file is merged into the open project's photos
    NewProject = 2,  // the data file becomes the photos of a new project
};

struct PhotoProgramImportRequest {
    QString dataFile;          // the chosen Photo.gxd
    PhotoImportOption option = PhotoImportOption::Add;
    QString currentIndexFile;  // the open project's index.dt (Replace, Add)
    QString saveFolder;        // the new project's folder (NewProject)
    bool importKoji = false;   // chkImportKoji: take the construction information along
};

struct PhotoProgramImportResult {
    // The run stopped early (failure or cancel): the finish page opens with
    // "データの読み込み中にエラーが発生しました。". Nothing of the project was
    // changed then.
    bool failed = false;
    bool cancelled = false;    // stopped by a confirmed cancel
    QString projectFolder;     // the folder that received the photos; empty unless the run succeeded
    QStringList log;           // CreateLog, one line each
};

// The run, reporting to owner (progress, two status lines, cancel question).
// Replace and NewProject build photo.dt and PHOTO in a staging folder of the
// project folder and swap them in at the end; Add merges inside one
// transaction over photo.dt and index.dt and moves its copied files in only
// after the commit. Step failures that the user must see also show a warning
// box with the application title.
PhotoProgramImportResult RunPhotoProgramImport(const PhotoProgramImportRequest& request, IImportOwner& owner);

// Every file below folder, with its full path: no folder named PICM or PICS
// (without case) at any depth, no entry whose name begins with "."; each
// folder's files sorted by name, then its sub-folders in name order, depth
// first. A link counts when it leads to a file inside folder; one that leads
// outside is left out and named in refused. A FIFO, device or socket (also
// behind a link) is left out unread and named in notRegular. A folder that
// stands where a row of the data file names a file (namedFiles: paths below
// folder, "PIC/P0000001.JPG", case-folded) is not walked into and is named in
// namedFolders. A folder missing at folder holds no file; one that cannot be
// listed, there or below, gives no file at all and unlisted gets what the
// user is told (empty when every folder was listed).
QStringList ListDataFiles(const QString& folder, QStringList* refused = nullptr, QStringList* notRegular = nullptr,
                          const QSet<QString>& namedFiles = {}, QStringList* namedFolders = nullptr,
                          QString* unlisted = nullptr);

} // namespace ob::photo
