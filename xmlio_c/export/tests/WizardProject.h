/*
 * Builds a throwaway project on disk: the constructor lays out the folders, copies the two
 * template databases into them, and stores the guideline codes and one tKOJI row. Tests then add
 * records through Index and Photo and files through AddFile, or call FillEverything for a full
 * set. Each SQL call works through a database object that lives only for that call, so nothing
 * stays open here while the code under test uses the same files.
 */
#pragma once
// A project folder made from the installation's templates, with one record in
// every category, their registered files and one photo with a reference
// drawing: what the export wizard reads before a run.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"
#include "mdlAppCommon.h"

namespace ob::test {

class WizardProject {
public:
    // The order counts: the folders must exist before the templates are copied into them, and the
    // copies must be in place before SetCodes and Index run SQL on them.
    explicit WizardProject(int indexC = 7, int photoCode = 5, int drawingCode = 6)
    {
        folder = dir.path() + QStringLiteral("/工事");
        for (const char* sub : {"DRAWINGS/SPEC", "MEET/ORG", "PLAN/ORG", "DRAWINGF", "PHOTO/PIC", "PHOTO/DRA",
                                "PHOTO/FIG", "OTHRS/ORG", "FACILITY/ORG"})
            QDir().mkpath(folder + QLatin1Char('/') + QString::fromLatin1(sub));
        QFile::copy(AppPath() + QStringLiteral("/index.tpl"), IndexPath());
        QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), PhotoPath());
        // QFile::copy carries the permissions of the source over, and an installed template may be
        // read-only, so the owner is given write access before the first statement.
        QFile::setPermissions(IndexPath(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(PhotoPath(), QFile::ReadOwner | QFile::WriteOwner);
        SetCodes(indexC, photoCode, drawingCode);
        // Rows the template may bring are removed first, so exactly one tKOJI row, ID 1, remains.
        Index(QStringLiteral("DELETE FROM tKOJI"));
        Index(QStringLiteral("INSERT INTO tKOJI (ID, KojiName, KojiRosen, KojiBegin, KojiEnd, KojiNendo, KojiNo)"
                             " VALUES (1, '道路改良工事', '国道1号', '20240401', '20250331', '2024', '1')"));
    }

    QString IndexPath() const { return folder + QStringLiteral("/index.dt"); }
    QString PhotoPath() const { return folder + QStringLiteral("/photo.dt"); }

    // Stores the codes as one serialized GuidelineSettings in the tSYSOPTION row of DataType 2.
    // The old row is deleted first, so a test can call this again to change the codes of a project
    // already made.
    void SetCodes(int indexC, int photoCode, int drawingCode)
    {
        GuidelineSettings codes;
        codes.IndexC = indexC;
        codes.Photo = photoCode;
        // One drawing code serves all three fields; fields not set here keep the defaults of
        // GuidelineSettings.
        codes.Drawing = codes.DrawingS = codes.DrawingF = drawingCode;
        Index(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
        Index(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?)"), {codes.toBytes()});
    }

    void Index(const QString& sql, const QVariantList& params = {}) const { run(IndexPath(), sql, params); }
    void Photo(const QString& sql, const QVariantList& params = {}) const { run(PhotoPath(), sql, params); }

    // Writes size bytes of 'x' at a path relative to the project folder, making missing parent
    // folders, and returns the full path. The content is no real document or picture, so it only
    // suits code that looks at names and sizes. A file already there is overwritten.
    QString AddFile(const QString& relative, qint64 size) const
    {
        const QString path = folder + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(int(size), 'x'));
        return path;
    }

    // One record in every category with its file, one photo and its
    // reference drawing.
    void FillEverything() const
    {
        // Ids are written as 1 throughout, so the links from file rows to their records (meetid,
        // planid, othrsid, facilityid) hold without looking anything up.
        for (const char* t : {"tDRAWING_S", "tDRAWING_F"})
            Index(QStringLiteral("INSERT INTO %1 (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, vno)"
                                 " VALUES (1, '1', '平面図', 'a.p21', 'D0GN001Z.P21', 1)")
                      .arg(QString::fromLatin1(t)));
        AddFile(QStringLiteral("DRAWINGS/a.p21"), 100);
        AddFile(QStringLiteral("DRAWINGF/a.p21"), 100);
        Index(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, issuedate, vno)"
                             " VALUES (1, '1', '打合せ', '20240510', 1)"));
        Index(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, 'm.doc', 1)"));
        AddFile(QStringLiteral("MEET/ORG/m.doc"), 10);
        Index(QStringLiteral("INSERT INTO tPLAN (planid, serialno, planname, vno) VALUES (1, '1', '施工計画', 1)"));
        Index(QStringLiteral("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (1, 1, 'p.doc', 1)"));
        AddFile(QStringLiteral("PLAN/ORG/p.doc"), 10);
        // The tOTHRS row below refers to this subfolder through SubFolderID 1.
        Index(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, 'ORG001', 1)"));
        Index(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, SubFolderID, vno)"
                             " VALUES (1, '1', '段階確認', '段階確認書', 1, 1)"));
        Index(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES (1, 1, 'o.doc', 1)"));
        AddFile(QStringLiteral("OTHRS/ORG/o.doc"), 10);
        Index(QStringLiteral("INSERT INTO tFACILITY (facilityid, serialno, facilityname, vno) VALUES (1, '1', '設備', 1)"));
        Index(QStringLiteral("INSERT INTO tFACILITY_ORGFILES (id, facilityid, FileName, vno) VALUES (1, 1, 'f.pdf', 1)"));
        AddFile(QStringLiteral("FACILITY/ORG/f.pdf"), 10);
        Photo(QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (1, 0, '工事写真', 1, 1)"));
        Photo(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1)"
                             " VALUES (1, 1, 'P0000001.JPG', 1, 1, '工事写真')"));
        // Tied to the photo through PicInfoID 1, as the photo is tied to its folder through
        // FolderID 1.
        Photo(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName, ViewNo) VALUES (1, 1, 'D0000001.JPG', 1)"));
        AddFile(QStringLiteral("PHOTO/PIC/P0000001.JPG"), 5121);
        AddFile(QStringLiteral("PHOTO/DRA/D0000001.JPG"), 1);
    }

    // Owns everything on disk: the folder and its contents are deleted when this object is
    // destroyed.
    QTemporaryDir dir;
    QString folder;

private:
    // Runs one statement; the params fill its ? marks in order.
    static void run(const QString& file, const QString& sql, const QVariantList& params)
    {
        sql::Database db;
        db.open(file, sql::Database::Mode::ReadWrite);
        db.exec(sql, params);
    }
};

} // namespace ob::test
