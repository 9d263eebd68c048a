/*
 * Builds the on-disk surroundings of an export run: a project folder with its code database and
 * source files, and an installation folder that the settings point to. The project half only
 * writes below its folder. The installation half changes a shared setting, so its object must
 * outlive every run that relies on it.
 */
#include "ExportTestSupport.h"

#include <QtEndian>

#include "sql/Sqlite.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"

namespace ob::test {

FixtureProject::FixtureProject(const QString& root) : folder(root)
{
    QDir().mkpath(folder);
    for (const char* sub : {"DRAWINGS/SPEC", "MEET/ORG", "PLAN/ORG", "DRAWINGF", "PHOTO/PIC", "PHOTO/DRA",
                            "OTHRS/ORG", "FACILITY/ORG"})
        QDir(folder).mkpath(QString::fromLatin1(sub));
}

void FixtureProject::SetCodes(qint32 indexC, qint32 drawingS, qint32 drawingF, qint32 photo)
{
    QByteArray record(32, '\0');
    // The position in this array fixes the byte offset, four per entry: photo lands at byte 8, and
    // drawingS fills both 12 and 16.
    const qint32 values[8] = {indexC, 0, photo, drawingS, drawingS, drawingF, 0, 0};
    for (int i = 0; i < 8; ++i)
        qToLittleEndian<qint32>(values[i], record.data() + i * 4);
    sql::Database db;
    db.open(folder + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
    db.exec(QStringLiteral("PRAGMA synchronous = OFF")); // a scratch database
    // Emptying the table first lets a repeated call replace the codes instead of adding a second
    // row.
    db.execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS tSYSOPTION (ID INTEGER, DataType INTEGER, "
                                 "DataSource BLOB, Comments TEXT); DELETE FROM tSYSOPTION;"));
    db.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (1, 2, ?)"), {record});
}

QString FixtureProject::AddFile(const QString& relative, qint64 length)
{
    const QString path = folder + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(static_cast<int>(length), 'x'));
    return path;
}

FixtureInstallation::FixtureInstallation()
{
    // Must be read before the setting is overwritten below, since the destructor puts this value
    // back.
    previous = ReadSetting(QStringLiteral("Common"), QStringLiteral("Path"), QString()).toString();
    QDir(dir.path()).mkpath(QStringLiteral("define/KKC"));
    QDir(dir.path()).mkpath(QStringLiteral("define/XSLC"));
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), dir.path());
    ResetAppCommonCache();
}

FixtureInstallation::~FixtureInstallation()
{
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), previous);
    ResetAppCommonCache();
}

QString FixtureInstallation::AddDefine(const QString& relative, const QByteArray& content)
{
    // Unlike AddFile, this creates no parent folders, so relative must lie directly in define or
    // in a subfolder that already exists, such as KKC or XSLC.
    const QString path = dir.path() + QStringLiteral("/define/") + relative;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace ob::test
