#pragma once
// The exported photos of photo.dt in deliverable order, read with one query
// per table: the folder tree of up to ten levels walked depth first, each
// folder's photos marked for export in display order, with their reference
// drawings and note lines.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "photo/CPicInfo2s.h"
#include "sql/Sqlite.h"

namespace ob::writers {

struct PhotoExportData {
    // Photos in the order they are written.
    QList<std::shared_ptr<CPicInfo2>> photos;
    // Note lines of reference drawing n (1-based) of a photo.
    QHash<std::pair<qint32, qint32>, QStringList> drawingNotes;

    QStringList DrawingNotes(qint32 picid, qint32 n) const { return drawingNotes.value({picid, n}); }
};

// The folders in walk order: level 1 to 10, each level's rows by parent, then
// display order; a folder whose parent is not in the tree is dropped.
// Throws sql::SqlError when tPicInfoFolder cannot be read.
QList<qint32> FolderWalkOrder(sql::Database& db);

// Throws sql::SqlError when tPicInfo cannot be read; a missing drawing or note
// table reads as empty.
PhotoExportData LoadExportPhotos(sql::Database& db);

} // namespace ob::writers
