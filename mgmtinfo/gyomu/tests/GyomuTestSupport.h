// A design-services project (a folder holding only design.dt) from the
// installed template, with a chosen design guideline code.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "mdlAppCommon.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace gyomutest {

inline QString makeDesignProject(const QString& parent, int indexD)
{
    const QString folder = parent + "/design";
    QDir().mkpath(folder);
    const QString file = folder + "/design.dt";
    QFile::remove(file);
    QFile::copy(ob::AppPath() + "/index.tpl", file);
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ob::sql::Database db;
    db.open(file);
    ob::GuidelineSettings g;
    g.IndexC = 0;
    g.IndexD = indexD;
    db.exec("DELETE FROM tSYSOPTION");
    db.exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?1)", {g.toBytes()});
    db.exec("DELETE FROM tGYOMU");
    return folder;
}

} // namespace gyomutest
