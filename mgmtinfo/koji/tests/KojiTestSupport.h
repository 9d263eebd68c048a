// A project made from the installed template with a chosen guideline code,
// and helpers to read what a save wrote.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>

#include "mdlAppCommon.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace kojitest {

inline QString makeProject(const QString& parent, int indexC, int photo = 5, const QByteArray& options = {})
{
    const QString folder = parent + "/proj";
    QDir().mkpath(folder);
    QFile::remove(folder + "/index.dt");
    QFile::copy(ob::AppPath() + "/index.tpl", folder + "/index.dt");
    QFile(folder + "/index.dt").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ob::sql::Database db;
    db.open(folder + "/index.dt");
    ob::GuidelineSettings g;
    g.IndexC = indexC;
    g.Photo = photo;
    db.exec("DELETE FROM tSYSOPTION");
    db.exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?1)", {g.toBytes()});
    if (!options.isEmpty())
        db.exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (1, 1, ?1)", {options});
    db.exec("DELETE FROM tKOJI");
    return folder;
}

inline QVariant scalar(const QString& file, const QString& sql)
{
    ob::sql::Database db;
    db.open(file, ob::sql::Database::Mode::ReadOnly);
    return db.scalar(sql);
}

} // namespace kojitest

#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>

#include "GuiTestInput.h"
#include "basRegCtrl2.h"

namespace kojitest {

// Lets queued events and timers run for ms milliseconds.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Focus into a box, type, and move on to another field.
inline void typeAndLeave(QWidget* box, const QString& text, QWidget* next)
{
    box->setFocus();
    spin(5);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    obtest::typeText(box, text);
    next->setFocus();
    spin(5);
}

inline QString stagedApp()
{
    return QString::fromLocal8Bit(std::getenv("OB_APP_DIR"));
}

// A temporary installation holding the code databases, and a fresh per-user
// data folder, so that history appends never touch the build's files.
struct TempInstallation {
    QTemporaryDir app;
    QTemporaryDir home;

    TempInstallation()
    {
        QDir().mkpath(app.path() + "/Data");
        for (const char* name : {"Corins.dat", "Tecris.dat", "index.tpl", "Data/KojiInfo.dat", "Data/DsgnInfo.dat"})
            QFile::copy(stagedApp() + "/" + name, app.path() + "/" + name);
        setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
        use(app.path());
    }
    ~TempInstallation() { use(stagedApp()); }

    static void use(const QString& folder)
    {
        ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), folder);
        ob::ResetAppCommonCache();
    }
};

} // namespace kojitest
