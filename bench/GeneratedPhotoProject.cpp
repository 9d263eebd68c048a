/*
 * Builds a photo project in a temporary folder: a photo database copied from the application's
 * template, and picture files whose names match its rows. The constructor does everything in one
 * go, writing each file right after the row that names it. PhotoProject() makes a single instance
 * on first use and hands the same one to later callers, so changes made by one are seen by the
 * next.
 */
#include "GeneratedPhotoProject.h"

#include <QFile>

#include "sql/Sqlite.h"

namespace ob::bench {

GeneratedPhotoProject::GeneratedPhotoProject()
{
    folder_ = dir_.path() + QStringLiteral("/p");
    QDir().mkpath(folder_ + QStringLiteral("/PHOTO/PIC"));
    QDir().mkpath(folder_ + QStringLiteral("/PHOTO/DRA"));
    QFile::copy(QStringLiteral(OB_APP_DIR "/photo.tpl"), PhotoPath());
    // The copy takes over the template's permissions; a read-only template would otherwise give a
    // database that cannot be opened for writing.
    QFile::setPermissions(PhotoPath(), QFile::ReadOwner | QFile::WriteOwner);

    sql::Database db;
    db.open(PhotoPath(), sql::Database::Mode::ReadWrite);
    sql::Savepoint sp(db);
    auto& folder = db.cached(QStringLiteral(
        "INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (?1, ?2, ?3, ?4, ?5)"));
    // Ten top-level folders with nine sub-folders each.
    for (int top = 1; top <= 10; ++top) {
        folder.bind(1, top).bind(2, 0).bind(3, QStringLiteral("区分%1").arg(top)).bind(4, 1).bind(5, top);
        folder.exec();
        for (int sub = 1; sub <= 9; ++sub) {
            // Sub-folder ids run from 101 to 1009 and so never meet the top-level ids 1 to 10; top
            // 10, sub 9 gives 1009.
            const int id = top * 100 + sub;
            folder.bind(1, id).bind(2, top).bind(3, QStringLiteral("工種%1").arg(sub)).bind(4, 2).bind(5, sub);
            folder.exec();
        }
    }
    auto& photo = db.cached(QStringLiteral(
        "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, Folder2, PicFileTitle, "
        "Place, ShootDate, ManagedVal) VALUES (?1, ?1, ?2, ?1, ?3, '工事', '施工状況', ?4, 'No.10+5.0', '20040615', '50mm')"));
    auto& note = db.cached(QStringLiteral("INSERT INTO tPicInfoFolderNote (ID, PicInfoID, ViewNo, Note) VALUES (?1, ?1, 1, '区分メモ')"));
    auto& dra = db.cached(QStringLiteral(
        "INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileTitle) VALUES (?1, ?1, 1, ?2, '位置図')"));
    auto& draNote = db.cached(QStringLiteral(
        "INSERT INTO tPicInfoDraNote (ID, PicInfoID, draviewno, ViewNo, Note) VALUES (?1, ?1, 1, 1, '参考図メモ')"));
    for (int i = 1; i <= kPhotos; ++i) {
        // Always an existing sub-folder: photo 25 gives (5 + 1) * 100 + (7 + 1) = 608. As 10 and 9
        // share no factor, 90 photos in a row reach all 90 sub-folders once.
        const int folderId = (i % 10 + 1) * 100 + (i % 9 + 1);
        const QString name = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        photo.bind(1, i).bind(2, folderId).bind(3, name).bind(4, QStringLiteral("写真%1").arg(i));
        photo.exec();
        note.bind(1, i);
        note.exec();
        // The length grows with the number, so no two photos have the same size: photo 25 has
        // 300,025 bytes.
        makeFile(QStringLiteral("/PHOTO/PIC/") + name, 300'000 + i);
        // Every tenth photo also gets a reference drawing with a note, both under the photo's own
        // number.
        if (i % 10 == 0) {
            const QString draName = QStringLiteral("D%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
            dra.bind(1, i).bind(2, draName);
            dra.exec();
            draNote.bind(1, i);
            draNote.exec();
            makeFile(QStringLiteral("/PHOTO/DRA/") + draName, 50'000);
        }
    }
    sp.release();
}

// Does not create folders: the constructor makes PIC and DRA beforehand. The content is no real
// JPEG, so these files suit only work that does not decode them.
void GeneratedPhotoProject::makeFile(const QString& relative, qint64 size)
{
    QFile f(folder_ + relative);
    f.open(QIODevice::WriteOnly);
    f.resize(size);   // sparse: only the length matters
}

GeneratedPhotoProject& PhotoProject()
{
    static GeneratedPhotoProject project;
    return project;
}

} // namespace ob::bench
