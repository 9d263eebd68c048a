#pragma once
// Module state of mdlDBAccess, shared by its source files only.

#include <QString>

#include <memory>

#include "ProjectLock.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace ob::mdlDBAccess::detail {

struct State {
    QString projectFolder;
    std::unique_ptr<sql::Database> project;
    // Held while the project is open: no other program replaces its
    // databases as whole files meanwhile.
    ProjectHold hold;
    bool readOnly = false;
    int depth = 0;
    GuidelineSettings guideline;
    OptionSettings options;
    WorkSettings work;
};

State& S();

// Savepoint name of transaction level n (1-based).
QString LevelName(int level);

} // namespace ob::mdlDBAccess::detail
