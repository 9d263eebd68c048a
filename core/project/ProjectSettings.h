#pragma once
// Reading the settings records of tSYSOPTION on an explicit connection, and the
// guideline codes of a project that is not the one open in this process.

#include <QByteArray>
#include <QString>

#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace ob::ProjectSettings {

// Raw bytes of the first stored row of dataType; empty when there is none.
// Throws sql::SqlError when the table cannot be read.
// The settings table of a schema of the connection, quoted.
QString OptionsTable(const QString& schema);

// schema names an attached project database where the connection's main one
// is another (the photo data, which has a tSYSOPTION of its own).
QByteArray StoredBytes(sql::Database& db, int dataType, const QString& schema = QStringLiteral("main"));

// The stored GuidelineSettings of the project in folder, read read-only on a
// connection of its own; zeros, after the engine's error is shown, when it
// cannot be read.
GuidelineSettings ReadGuidelineSettingsOf(const QString& folder);

} // namespace ob::ProjectSettings
