#include "PhotoData.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

#include "basPathSafety.h"
#include "project/DbErrors.h"

namespace ob {

bool PhotoDatabase::Open(const QString& path)
{
    Close();
    if (!QFileInfo(path).isFile())
        return false;
    try {
        db_.open(path, sql::Database::Mode::ReadOnly);
        path_ = path;
        return true;
    } catch (const sql::SqlError&) {
        return false; // an unreadable photo database shows as none
    }
}

void PhotoDatabase::Close()
{
    db_.close();
    path_.clear();
}

QString PhotoDatabase::KojiName()
{
    if (!IsOpen())
        return {};
    try {
        return db_.scalar(QStringLiteral("SELECT KojiName FROM tManageInfo ORDER BY ID LIMIT 1")).toString();
    } catch (const sql::SqlError&) {
        return {};
    }
}

QList<PhotoFolderRow> PhotoDatabase::Folders()
{
    QList<PhotoFolderRow> rows;
    if (!IsOpen())
        return rows;
    try {
        QHash<qint32, int> counts;
        sql::Statement c = db_.prepare(QStringLiteral("SELECT FolderID, COUNT(*) FROM tPicInfo GROUP BY FolderID"));
        while (c.step())
            counts.insert(c.int32(0), c.int32(1));
        sql::Statement st = db_.prepare(QStringLiteral(
            "SELECT ParentID, FolderID, Namae, Level FROM tPicInfoFolder WHERE Level BETWEEN 1 AND 5 "
            "ORDER BY Level, ParentID, ViewNo"));
        while (st.step()) {
            PhotoFolderRow r;
            r.parentId = st.int32(0);
            r.folderId = st.int32(1);
            r.name = st.text(2);
            r.level = st.int32(3);
            r.count = counts.value(r.folderId);
            rows.append(r);
        }
    } catch (const sql::SqlError&) {
    }
    return rows;
}

namespace {
const char* const kPhotoColumns = "PicInfoID, SerialNo, PicFileTitle, Place, ShootDate, ManagedVal";

PhotoRow PhotoOf(const sql::Statement& st)
{
    return {st.int32(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)};
}
} // namespace

QList<PhotoRow> PhotoDatabase::PhotosOfFolder(qint32 folderId)
{
    QList<PhotoRow> rows;
    if (!IsOpen() || folderId == 0)
        return rows;
    try {
        sql::Statement st = db_.prepare(
            QStringLiteral("SELECT %1 FROM tPicInfo WHERE FolderID = ? ORDER BY ViewNo").arg(QLatin1String(kPhotoColumns)));
        st.bind(1, folderId);
        while (st.step())
            rows.append(PhotoOf(st));
    } catch (const sql::SqlError&) {
    }
    return rows;
}

std::optional<PhotoRow> PhotoDatabase::Photo(qint32 picInfoId)
{
    if (!IsOpen())
        return std::nullopt;
    try {
        sql::Statement st = db_.prepare(
            QStringLiteral("SELECT %1 FROM tPicInfo WHERE PicInfoID = ?").arg(QLatin1String(kPhotoColumns)));
        st.bind(1, picInfoId);
        if (st.step())
            return PhotoOf(st);
    } catch (const sql::SqlError&) {
    }
    return std::nullopt;
}

QString PhotoDatabase::PicFileName(qint32 picInfoId)
{
    if (!IsOpen())
        return {};
    try {
        return db_.scalar(QStringLiteral("SELECT PicFileName FROM tPicInfo WHERE PicInfoID = ?"), {picInfoId}).toString();
    } catch (const sql::SqlError&) {
        return {};
    }
}

CPicInfo2 PhotoDatabase::LoadPhotoRecord(qint32 id, QString* error)
{
    CPicInfo2 r;
    if (!IsOpen())
        return r;
    try {
        sql::Statement st = db_.prepare(QStringLiteral(
            "SELECT SerialNo, PicFileName, PicFileNameJP, MediaNo, PicFileMIME, PicFileNote, Folder1, Folder2, Folder3, "
            "Folder4, Folder5, PicFileTitle, Place, ShootDate, ManagedVal, StateNote, ContractorNote, FolderID, ViewNo, "
            "KeyFlags, PicFileRotate FROM tPicInfo WHERE PicInfoID = ? ORDER BY ViewNo"));
        st.bind(1, id);
        if (!st.step())
            return r;
        r.picid = id;
        r.Key = QString::number(id) + QLatin1Char('K');
        QString* texts[] = {&r.SerialNo, &r.PicFileName, &r.PicFileNameJP, &r.MediaNo, &r.PicFileMIME,
                            &r.PicFileNote, &r.Folder1, &r.Folder2, &r.Folder3, &r.Folder4, &r.Folder5,
                            &r.PicFileTitle, &r.Place, &r.ShootDate, &r.ManagedVal, &r.StateNote, &r.ContractorNote};
        for (int i = 0; i < 17; ++i)
            *texts[i] = st.text(i);
        r.FolderID = st.int32(17);
        r.ViewNo = st.int32(18);
        r.PicKeyFlags = st.text(19);
        r.PicFileRotate = st.int32(20);

        sql::Statement dra = db_.prepare(QStringLiteral(
            "SELECT DraFileName, DraFileNameJP, DraFileTitle, DraFileMIME, DraFileNote FROM tPicInfoDra "
            "WHERE PicInfoID = ? ORDER BY ViewNo"));
        dra.bind(1, id);
        while (dra.step()) {
            auto d = r.DraFiles->Add();
            d->DraFileName = dra.text(0);
            d->DraFileNameJP = dra.text(1);
            d->DraFileTitle = dra.text(2);
            d->DraFileMIME = dra.text(3);
            d->DraFileNote = dra.text(4);
        }
        const std::pair<const char*, CPicInfo2Lines*> notes[] = {
            {"tPicInfoFolderNote", r.FolderNote.get()},
            {"tPicInfoShootNote", r.ShootNote.get()},
            {"tPicInfoManageNote", r.ManagedNote.get()},
            {"tPicInfoNote", r.PicInfoNote.get()},
        };
        for (const auto& [table, lines] : notes) {
            sql::Statement n = db_.prepare(
                QStringLiteral("SELECT Note FROM %1 WHERE PicInfoID = ? ORDER BY ViewNo").arg(QLatin1String(table)));
            n.bind(1, id);
            while (n.step())
                lines->Add()->Note = n.text(0);
        }
    } catch (const sql::SqlError& e) {
        // Shown in a box: the error table's words, the engine's to the log.
        if (error)
            *error = DatabaseErrorText(e);
    }
    return r;
}

QString PhotoFilePath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsSingleFileName(name))
        return {};
    return ChildPath(folder, name);
}

QString FormatShootDate(const QString& text)
{
    if (text.size() != 8)
        return text;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return text;
    return text.left(4) + QLatin1Char('-') + text.mid(4, 2) + QLatin1Char('-') + text.right(2);
}

QString PickerShootDate(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString t = text.size() < 8 ? QString(8 - text.size(), QLatin1Char('0')) + text : text;
    return t.left(4) + QLatin1Char('-') + t.mid(4, 2) + QLatin1Char('-') + t.right(2);
}

QString PixelText(qint64 width, qint64 height)
{
    const qint64 n = width * height;
    if (n <= 0)
        return {};
    if (n > 100000)
        return QString::number(qint64(std::nearbyint(double(n) / 10000.0))) + QStringLiteral(" 万画素");
    if (n > 10000)
        return QString::number(double(n) / 10000.0, 'f', 1) + QStringLiteral(" 万画素");
    return QString::number(n) + QStringLiteral(" 画素");
}

double ClampZoom(double factor)
{
    static const double lo = std::pow(1.2, -17);
    static const double hi = std::pow(1.2, 14);
    return std::clamp(factor, lo, hi);
}

double StepZoom(double factor, bool up)
{
    return ClampZoom(up ? factor * 1.2 : factor / 1.2);
}

int QuarterTurns(int picFileRotate)
{
    return picFileRotate >= 1 && picFileRotate <= 3 ? picFileRotate : 0;
}

NavigationStates NavigationToolStates(int count, int position)
{
    NavigationStates s;
    if (count <= 0)
        return s;
    s.first = s.previous = position != 1;
    s.next = s.last = position != count;
    return s;
}

} // namespace ob
