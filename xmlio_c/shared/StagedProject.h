#pragma once
// The last step of an import that builds a new project in a staging folder:
// its entries move into the save folder by renames, index.dt last, so the
// save folder never shows a project that is not whole.

#include <QString>
#include <QStringList>

namespace ob::import {

// A new project's fixed folders, parents first.
inline constexpr const char* kProjectFolders[] = {"DRAWINGS", "DRAWINGS/SPEC", "MEET",      "MEET/ORG",  "PLAN",
                                                  "PLAN/ORG", "DRAWINGF",      "PHOTO",     "PHOTO/PIC", "PHOTO/DRA",
                                                  "PHOTO/FIG", "OTHRS",        "OTHRS/ORG", "FACILITY",  "FACILITY/ORG"};

// Moves the entries of staging into save (which exists): a folder standing in
// both is merged into, a file already there is kept and the moved one takes a
// free name; index.dt moves last and never over an existing one. False when
// anything could not be moved; failures then names it.
bool MoveStagedProject(const QString& staging, const QString& save, QStringList& failures);

} // namespace ob::import
