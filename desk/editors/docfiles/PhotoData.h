#pragma once
// The project's photo database (photo.dt) as the photo links, the photo
// picker and the photo viewer read it, read-only, and the texts they show.

#include <QList>
#include <QString>

#include <optional>

#include "photo/CPicInfo2.h"
#include "sql/Sqlite.h"

namespace ob {

struct PhotoFolderRow {
    qint32 folderId = 0;
    qint32 parentId = 0;
    int level = 0;
    QString name;
    int count = 0; // photos filed directly in the folder
};

struct PhotoRow {
    qint32 picInfoId = 0;
    QString serialNo;
    QString title;
    QString place;
    QString shootDate; // as stored
    QString managedVal;
};

class PhotoDatabase {
public:
    // Opens the file read-only when it exists; false otherwise.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return db_.isOpen(); }
    QString Path() const { return path_; }

    // KojiName of the first tManageInfo row.
    QString KojiName();
    // Levels 1 to 5 in turn, each by parent then view order, with their counts
    // from one grouped query.
    QList<PhotoFolderRow> Folders();
    // A folder's photos in view order, in one query.
    QList<PhotoRow> PhotosOfFolder(qint32 folderId);
    std::optional<PhotoRow> Photo(qint32 picInfoId);
    // PicFileName of the photo; empty when there is none.
    QString PicFileName(qint32 picInfoId);
    // The photo with its drawings and notes; picid stays 0 when there is no
    // such photo. A database failure ends the load with what was read, and
    // its text goes to error.
    CPicInfo2 LoadPhotoRecord(qint32 picInfoId, QString* error);

private:
    sql::Database db_;
    QString path_;
};

// The file of a stored name in folder; empty when the name is not one plain
// file name.
QString PhotoFilePath(const QString& folder, const QString& name);

// "20040615" → "2004-06-15"; anything else unchanged.
QString FormatShootDate(const QString& text);
// The picker's form: padded with zeros on the left to eight characters, then
// split 4-2-2; empty stays empty.
QString PickerShootDate(const QString& text);
// "192 万画素", "7.7 万画素", "10000 画素", empty for none.
QString PixelText(qint64 width, qint64 height);

// Zoom limits 1.2^-17 .. 1.2^14.
double ClampZoom(double factor);
double StepZoom(double factor, bool up);
// The quarter turns a stored rotation asks for: 1 to 3, else 0.
int QuarterTurns(int picFileRotate);

struct NavigationStates {
    bool first = false, previous = false, next = false, last = false;
};
NavigationStates NavigationToolStates(int count, int position);

} // namespace ob
