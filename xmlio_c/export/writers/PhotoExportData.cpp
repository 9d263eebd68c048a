/*
 * Reads the exported photos in three stages that build on each other. The folder tree is turned
 * into a depth-first list of identifiers, then the photo rows are sorted, reduced to one per
 * identifier and grouped by folder, and the groups are joined in the order of that list. Drawings
 * and note lines come last, because they are attached through a lookup from photo identifier to
 * the photo object. That lookup and the result refer to the same objects, so what is attached late
 * still shows in the photos already listed.
 */
#include "PhotoExportData.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace ob::writers {

namespace {

struct FolderNode {
    qint32 id = 0;
    QList<int> children;   // indexes into the node list
};

} // namespace

// Builds the tree in one pass over the rows, then walks it with an explicit stack instead of
// recursion. A node is linked only to a parent read before it, and each identifier enters once, so
// the tree cannot contain a cycle and the walk ends.
QList<qint32> FolderWalkOrder(sql::Database& db)
{
    QList<FolderNode> nodes;
    QList<int> topLevel;
    QHash<qint32, int> indexOf;
    // Sorting by level first matters: a parent has to be in indexOf before its children are read.
    // Rows under one parent then arrive in ViewNo order, which becomes the order of its children.
    sql::Statement st = db.prepare(QStringLiteral(
        "SELECT ParentID, FolderID FROM tPicInfoFolder WHERE level BETWEEN 1 AND 10"
        " ORDER BY level, ParentID, ViewNo, rowid"));
    while (st.step()) {
        const qint32 parent = st.int32(0);
        const qint32 id = st.int32(1);
        if (indexOf.contains(id))
            continue;   // a folder identifier listed twice keeps its first place
        int parentIndex = -1;
        if (parent != 0) {
            auto it = indexOf.constFind(parent);
            // The children of a dropped folder find no parent either, so the whole branch goes. A
            // folder naming itself as parent is dropped here too, since it is not yet in indexOf.
            if (it == indexOf.constEnd())
                continue;
            parentIndex = it.value();
        }
        const int index = int(nodes.size());
        nodes.append(FolderNode{id, {}});
        indexOf.insert(id, index);
        if (parentIndex < 0)
            topLevel.append(index);
        else
            nodes[parentIndex].children.append(index);
    }

    QList<qint32> order;
    order.reserve(nodes.size());
    QList<int> stack;
    // Pushed in reverse so that the first folder is taken first. With top folders A and B, and C
    // and D under A, the stack starts as B, A; taking A pushes D, C, and the result is A, C, D, B.
    for (auto it = topLevel.crbegin(); it != topLevel.crend(); ++it)
        stack.append(*it);
    while (!stack.isEmpty()) {
        const int index = stack.takeLast();
        order.append(nodes[index].id);
        const QList<int>& children = nodes[index].children;
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(*it);
    }
    return order;
}

namespace {

// A negative index marks a column the table lacks, which gives a null string.
QString col(const sql::Statement& st, int index)
{
    return index < 0 ? QString() : st.text(index);
}

using HeldPhotos = QHash<qint32, CPicInfo2*>;

// Gives nullptr for a photo that was not loaded, for example one not marked for export; callers
// skip such rows.
CPicInfo2* heldPhoto(const HeldPhotos& held, qint32 picid)
{
    return held.value(picid, nullptr);
}

// Lines of one note table for the photos held, in line order. The table is
// read as stored and put in order here, which costs a fraction of an ORDER BY
// over its index.
void loadNotes(sql::Database& db, const QString& table, const HeldPhotos& held,
               std::shared_ptr<CPicInfo2Lines> CPicInfo2::*member)
{
    if (!db.tableExists(table))
        return;
    struct Line {
        qint32 picid;
        qint64 viewNo;
        qint64 rowid;
        // Kept from the lookup so that the photo need not be searched again after sorting.
        CPicInfo2* photo;
        QString note;
    };
    std::vector<Line> lines;
    sql::Statement st = db.prepare(QStringLiteral("SELECT PicInfoID, ViewNo, rowid, Note FROM ") + table);
    while (st.step()) {
        if (CPicInfo2* photo = heldPhoto(held, st.int32(0)))
            lines.push_back(Line{st.int32(0), st.int64(1), st.int64(2), photo, st.text(3)});
    }
    // The rowid settles equal ViewNo values, so the order does not depend on std::sort, which is
    // not stable.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.picid, a.viewNo, a.rowid) < std::tie(b.picid, b.viewNo, b.rowid);
    });
    for (Line& line : lines)
        (line.photo->*member)->Add()->Note = std::move(line.note);
}

// The columns of tPicInfo the deliverable uses. A photo.dt of an older
// version may lack some of them: only those present are read, the others
// read as empty.
const char* const kPhotoColumns[] = {
    "PicInfoID", "SerialNo", "PicFileName", "PicFileNameJP", "PicFileMIME", "PicFileNote", "Folder1",
    "Folder2", "Folder3", "Folder4", "Folder5", "PicFileTitle", "Place", "ShootDate", "StateNote",
    "ManagedVal", "ContractorNote", "KeyFlags", "FolderID", "ViewNo", "FlagsXMLExport",
};

QString photoColumnList(sql::Database& db)
{
    // The statement is never stepped; it is prepared only to learn which columns the table has.
    sql::Statement probe = db.prepare(QStringLiteral("SELECT * FROM tPicInfo LIMIT 0"));
    QStringList present;
    for (const char* name : kPhotoColumns)
        if (probe.columnIndex(QString::fromLatin1(name)) >= 0)
            present.append(QString::fromLatin1(name));
    return present.join(QStringLiteral(", "));
}

} // namespace

PhotoExportData LoadExportPhotos(sql::Database& db)
{
    const QList<qint32> folders = FolderWalkOrder(db);

    HeldPhotos held;
    // byFolder owns the photos while held has plain pointers to them, so both must live until the
    // last note is attached.
    QHash<qint32, QList<std::shared_ptr<CPicInfo2>>> byFolder;
    {
        const QString columns = photoColumnList(db);
        // Without the identifier nothing can be read; the query then names
        // the missing column in its error, as the full query did. The rows
        // are put in order here rather than by an ORDER BY, which would walk
        // the folder index and sort each folder's rows in a temporary tree.
        sql::Statement st = db.prepare(QStringLiteral("SELECT ") + (columns.isEmpty() ? QStringLiteral("*") : columns)
                                       + QStringLiteral(", rowid FROM tPicInfo WHERE FlagsXMLExport <> 0"));
        auto at = [&](const char* name) { return st.columnIndex(QString::fromLatin1(name)); };
        const int cId = at("PicInfoID"), cSerial = at("SerialNo"), cName = at("PicFileName"),
                  cNameJP = at("PicFileNameJP"), cMime = at("PicFileMIME"), cNote = at("PicFileNote"),
                  cF1 = at("Folder1"), cF2 = at("Folder2"), cF3 = at("Folder3"), cF4 = at("Folder4"),
                  cF5 = at("Folder5"), cTitle = at("PicFileTitle"), cPlace = at("Place"),
                  cShoot = at("ShootDate"), cState = at("StateNote"), cManaged = at("ManagedVal"),
                  cContractor = at("ContractorNote"), cKey = at("KeyFlags"), cFolder = at("FolderID"),
                  cView = at("ViewNo"), cExport = at("FlagsXMLExport");
        // The rowid is taken by position, as it always ends the SELECT however many columns
        // precede it.
        const int cRowid = st.columnCount() - 1;
        struct Row {
            qint64 folder;
            qint64 viewNo;
            qint64 picid;
            qint64 rowid;
            std::shared_ptr<CPicInfo2> photo;
        };
        std::vector<Row> rows;
        while (st.step()) {
            auto photo = std::make_shared<CPicInfo2>();
            photo->picid = st.int32(cId);
            photo->SerialNo = col(st, cSerial);
            photo->PicFileName = col(st, cName);
            photo->PicFileNameJP = col(st, cNameJP);
            photo->PicFileMIME = col(st, cMime);
            photo->PicFileNote = col(st, cNote);
            photo->Folder1 = col(st, cF1);
            photo->Folder2 = col(st, cF2);
            photo->Folder3 = col(st, cF3);
            photo->Folder4 = col(st, cF4);
            photo->Folder5 = col(st, cF5);
            photo->PicFileTitle = col(st, cTitle);
            photo->Place = col(st, cPlace);
            photo->ShootDate = col(st, cShoot);
            photo->StateNote = col(st, cState);
            photo->ManagedVal = col(st, cManaged);
            photo->ContractorNote = col(st, cContractor);
            photo->PicKeyFlags = col(st, cKey);
            photo->FolderID = cFolder < 0 ? 0 : st.int32(cFolder);
            photo->ViewNo = cView < 0 ? 0 : st.int32(cView);
            photo->FlagsXMLExport = cExport < 0 ? 1 : st.int32(cExport);
            rows.push_back(Row{cFolder < 0 ? 0 : st.int64(cFolder), cView < 0 ? 0 : st.int64(cView),
                               cId < 0 ? 0 : st.int64(cId), st.int64(cRowid), std::move(photo)});
        }
        // This order decides both the sequence within a folder and which duplicate survives: if
        // photo 7 has rows in folders 3 and 5, the one in folder 3 is kept.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return std::tie(a.folder, a.viewNo, a.picid, a.rowid) < std::tie(b.folder, b.viewNo, b.picid, b.rowid);
        });
        for (Row& row : rows) {
            CPicInfo2& photo = *row.photo;
            if (held.contains(photo.picid))
                continue;   // the first row of an identifier counts
            photo.Key = CPicInfo2s::KeyOf(photo.picid);
            // The pointer stays valid when the shared pointer is moved below, because the photo
            // itself does not move.
            held.insert(photo.picid, &photo);
            byFolder[photo.FolderID].append(std::move(row.photo));
        }
    }

    PhotoExportData data;
    data.photos.reserve(held.size());
    // A folder without photos adds nothing, and photos whose folder is not in the walk are left
    // out, so held can be larger than this list.
    for (qint32 folder : folders)
        data.photos.append(byFolder.value(folder));

    if (db.tableExists(QStringLiteral("tPicInfoDra"))) {
        sql::Statement st = db.prepare(QStringLiteral(
            "SELECT PicInfoID, DraFileName, DraFileNameJP, DraFileTitle, DraFileMIME FROM tPicInfoDra"
            " ORDER BY PicInfoID, ViewNo, id, rowid"));
        while (st.step()) {
            CPicInfo2* photo = heldPhoto(held, st.int32(0));
            if (!photo)
                continue;
            auto dra = photo->DraFiles->Add();
            dra->DraFileName = st.text(1);
            dra->DraFileNameJP = st.text(2);
            dra->DraFileTitle = st.text(3);
            dra->DraFileMIME = st.text(4);
        }
    }
    if (db.tableExists(QStringLiteral("tPicInfoDraNote"))) {
        sql::Statement st = db.prepare(QStringLiteral(
            "SELECT PicInfoID, draviewno, Note FROM tPicInfoDraNote ORDER BY PicInfoID, draviewno, ViewNo, id, rowid"));
        while (st.step()) {
            const qint32 picid = st.int32(0);
            // The draviewno value serves unchanged as the drawing number: a row with 12 and 2 is
            // returned by DrawingNotes(12, 2).
            if (heldPhoto(held, picid))
                data.drawingNotes[{picid, st.int32(1)}].append(st.text(2));
        }
    }
    loadNotes(db, QStringLiteral("tPicInfoFolderNote"), held, &CPicInfo2::FolderNote);
    loadNotes(db, QStringLiteral("tPicInfoShootNote"), held, &CPicInfo2::ShootNote);
    loadNotes(db, QStringLiteral("tPicInfoManageNote"), held, &CPicInfo2::ManagedNote);
    loadNotes(db, QStringLiteral("tPicInfoNote"), held, &CPicInfo2::PicInfoNote);
    return data;
}

} // namespace ob::writers
