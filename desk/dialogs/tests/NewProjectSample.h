#pragma once
// The new project the creation tests make: a construction name, guideline
// codes and a creation day that every such test shares.

#include <QDate>
#include <QString>

#include "NewProjectLogic.h"

namespace ob::test {

inline NewProjectRequest SampleNewProject(const QString& location, const QString& folder)
{
    NewProjectRequest r;
    r.location = location;
    r.folder = folder;
    r.name = QStringLiteral("電気通信設備工事");
    r.codes = {7, 6, 6, 5};
    r.today = QDate(2026, 12, 16);
    return r;
}

} // namespace ob::test
