// A project with a record and its file in every category, which the export
// wizard writes out without a question; shared by the window tests that
// export before they read a deliverable back.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace obtest {

inline void sql(const QString& file, const QString& text)
{
    ob::sql::Database db;
    db.open(file, ob::sql::Database::Mode::ReadWrite);
    db.exec(text);
}

inline void addFile(const QString& path, int size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(size, 'x'));
}

// A project of the newest edition (index 7, drawings 6, photos 5) made from
// the installation's templates, with a record and its file in every category
// and one photo with a reference drawing.
inline QString makeFullProject(const QString& parent, int indexC = 7, int drawing = 6)
{
    const QString folder = parent + QStringLiteral("/道路工事");
    for (const QString& sub : ob::mdlDBAccess::ProjectSubFolders())
        QDir().mkpath(folder + QLatin1Char('/') + sub);
    const QString index = folder + QStringLiteral("/index.dt");
    const QString photo = folder + QStringLiteral("/photo.dt");
    QFile::copy(ob::AppPath() + QStringLiteral("/index.tpl"), index);
    QFile::copy(ob::AppPath() + QStringLiteral("/photo.tpl"), photo);
    QFile::setPermissions(index, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(photo, QFile::ReadOwner | QFile::WriteOwner);
    ob::GuidelineSettings codes;
    codes.IndexC = indexC;
    codes.Photo = 5;
    codes.Drawing = codes.DrawingS = codes.DrawingF = drawing;
    {
        ob::sql::Database db;
        db.open(index, ob::sql::Database::Mode::ReadWrite);
        db.exec(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
        db.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?)"), {codes.toBytes()});
    }
    const char* statements[] = {
        "DELETE FROM tKOJI",
        "INSERT INTO tKOJI (ID, KojiName, KojiRosen, KojiBegin, KojiEnd, KojiNendo, KojiNo) VALUES"
        " (1, '道路改良工事', '国道1号', '20240401', '20250331', '2024', '1')",
        "INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, vno)"
        " VALUES (1, '1', '平面図', 'a.p21', 'D0GN001Z.P21', 1)",
        "INSERT INTO tDRAWING_F (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, vno)"
        " VALUES (1, '1', '平面図', 'a.p21', 'D0GN001Z.P21', 1)",
        "INSERT INTO tMEET (meetid, serialno, meetname, issuedate, vno) VALUES (1, '1', '打合せ', '20240510', 1)",
        "INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, '議事録.doc', 1)",
        "INSERT INTO tPLAN (planid, serialno, planname, vno) VALUES (1, '1', '施工計画', 1)",
        "INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (1, 1, 'p.doc', 1)",
        "INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, 'ORG001', 1)",
        "INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, SubFolderID, vno)"
        " VALUES (1, '1', '段階確認', '段階確認書', 1, 1)",
        "INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES (1, 1, 'o.doc', 1)",
        "INSERT INTO tFACILITY (facilityid, serialno, facilityname, vno) VALUES (1, '1', '設備', 1)",
        "INSERT INTO tFACILITY_ORGFILES (id, facilityid, FileName, vno) VALUES (1, 1, 'f.pdf', 1)",
    };
    for (const char* st : statements)
        sql(index, QString::fromUtf8(st));
    sql(photo, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (1, 0, '工事写真', 1, 1)"));
    sql(photo, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1)"
                              " VALUES (1, 1, 'P0000001.JPG', 1, 1, '工事写真')"));
    sql(photo, QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName, ViewNo) VALUES (1, 1, 'D0000001.JPG', 1)"));
    for (const char* file : {"DRAWINGS/a.p21", "DRAWINGF/a.p21", "MEET/ORG/議事録.doc", "PLAN/ORG/p.doc",
                             "OTHRS/ORG/o.doc", "FACILITY/ORG/f.pdf", "PHOTO/PIC/P0000001.JPG", "PHOTO/DRA/D0000001.JPG"})
        addFile(folder + QLatin1Char('/') + QString::fromUtf8(file), 64);
    return folder;
}

} // namespace obtest
