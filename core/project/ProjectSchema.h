#pragma once
// The schema texts of the project databases (core/project/schema/*.sql) and of the
// master database, compiled into the library, and the statements that define
// one table.

#include <QString>
#include <QStringList>

namespace ob::ProjectSchema {

// Full texts, generated from the .sql files at build time.
const char* IndexText();                  // current index.dt (the template index.tpl)
const char* PhotoText();                  // photo.dt (the template photo.tpl)
const char* IndexOlderText();             // index.dt as an earlier version made it
const char* FacilityReserveOlderText();   // the facility tables keyed on facilityid
const char* KojiInfoText();               // the master database KojiInfo.dat (master/sql)

// The statements of text that create table: its CREATE TABLE and every CREATE
// INDEX on it, in the order of the text. Empty when the text has no such table.
// Table names are compared without case.
QStringList TableStatements(const char* text, const QString& table);

// The statements of index.sql for table (cached).
const QStringList& IndexTableStatements(const QString& table);

} // namespace ob::ProjectSchema
