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
QByteArray StoredBytes(sql::Database& db, int dataType);

// The stored GuidelineSettings of the project in folder, read read-only on a
// connection of its own; zeros, after the engine's error is shown, when it
// cannot be read.
GuidelineSettings ReadGuidelineSettingsOf(const QString& folder);

} // namespace ob::ProjectSettings
