#include "GeneratedProject.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include "check/testing/TestImages.h"
#include "project/ProjectSchema.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace ob::bench {

namespace {

// head, fill up to size, then tail: a picture keeps its closing mark last.
void writeFile(const QString& path, int size, char fill, const QByteArray& head = {}, const QByteArray& tail = {})
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(head);
    f.write(QByteArray(std::max(0, size - int(head.size() + tail.size())), fill));
    f.write(tail);
}

} // namespace

GeneratedProject::GeneratedProject(int photos, int documents, int photoBytes, int documentBytes, bool jpegHeaders,
                                   bool complete)
{
    folder_ = dir_.path() + QStringLiteral("/project");
    for (const char* sub : {"MEET/ORG", "PHOTO/PIC", "PHOTO/DRA"})
        QDir(folder_).mkpath(QString::fromLatin1(sub));
    GuidelineSettings codes;
    codes.IndexC = 6;
    codes.DrawingS = codes.DrawingF = 5;
    codes.Photo = 5;

    sql::Database index;
    index.open(folder_ + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
    index.execScript(QString::fromUtf8(ProjectSchema::IndexText()));
    {
        sql::Savepoint sp(index);
        index.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (1, ?, ?)"),
                   {GuidelineSettings::kDataType, codes.toBytes()});
        // A complete project: its index file follows its DTD.
        if (complete) {
            index.exec(QStringLiteral(
                "INSERT INTO tKOJI (ID, KojiNendo, KojiNo, KojiName, CorinsVersion, KojiBunya, KojiGyoshu, KojiBegin,"
                " KojiEnd, KojiNaiyo, Land, PlaceDW, PlaceDE, PlaceDN, PlaceDS, OrderName1, OrderName2, OrderName3,"
                " OrderCode, CompName) VALUES (1, '2004', '123456', '舗装工事', '3.0', '土木', '舗装工事', '20040401',"
                " '20050331', '舗装の打換え', '00', '1394500', '1394600', '0354000', '0353900', '国土交通省',"
                " '関東地方整備局', '東京国道事務所', '12345678', '舗装建設株式会社')"));
            index.exec(QStringLiteral("INSERT INTO tKOJI_KOSYU (id, Kosyu, Koho, vno) VALUES (1, '舗装工', '表層工', 1)"));
            index.exec(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '千代田区', 1)"));
        } else {
            index.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', '舗装工事', '20040401')"));
        }
        auto& meet = index.cached(complete ? QStringLiteral(
            "INSERT INTO tMEET (meetid, serialno, meetname, vno, meettypename, maker, ordername, issuedate, acceptdate)"
            " VALUES (?1, ?1, ?2, ?1, '協議', '受注者', '監督職員', '20040510', '20040511')")
                                           : QStringLiteral(
            "INSERT INTO tMEET (meetid, serialno, meetname, vno) VALUES (?1, ?1, ?2, ?1)"));
        auto& org = index.cached(complete ? QStringLiteral(
            "INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno, SoftwareName, Naiyo)"
            " VALUES (?1, ?1, ?2, 1, '文書作成ソフト 1.0', '協議書')")
                                          : QStringLiteral(
            "INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (?1, ?1, ?2, 1)"));
        for (int i = 1; i <= documents; ++i) {
            const QString name = QStringLiteral("打合せ%1.pdf").arg(i);
            meet.bind(1, i).bind(2, QStringLiteral("打合せ簿%1").arg(i));
            meet.exec();
            org.bind(1, i).bind(2, name);
            org.exec();
            writeFile(folder_ + QStringLiteral("/MEET/ORG/") + name, documentBytes, 'd');
        }
        sp.release();
    }
    sql::Database photo;
    photo.open(folder_ + QStringLiteral("/photo.dt"), sql::Database::Mode::Create);
    photo.execScript(QString::fromUtf8(ProjectSchema::PhotoText()));
    sql::Savepoint sp(photo);
    photo.exec(QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, ViewNo) VALUES (1, 0, 1, 1)"));
    auto& pic = photo.cached(complete ? QStringLiteral(
        "INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1, Folder2, Folder3,"
        " Folder4, Folder5, PicFileTitle)"
        " VALUES (?1, ?1, ?2, 1, ?1, '工事', '施工状況写真', '舗装工', '表層工', '舗設', '舗設状況')")
                                      : QStringLiteral(
        "INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1)"
        " VALUES (?1, ?1, ?2, 1, ?1, '工事写真')"));
    const QByteArray jpeg = jpegHeaders ? testimages::Jpeg(1280, 960) : QByteArray();
    const QByteArray jpegHead = jpeg.isEmpty() ? jpeg : jpeg.chopped(2);
    const QByteArray jpegEnd = jpeg.isEmpty() ? jpeg : jpeg.right(2);
    for (int i = 1; i <= photos; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        pic.bind(1, i).bind(2, name);
        pic.exec();
        writeFile(folder_ + QStringLiteral("/PHOTO/PIC/") + name, photoBytes, 'p', jpegHead, jpegEnd);
    }
    sp.release();
}

} // namespace ob::bench
