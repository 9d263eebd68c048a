#pragma once
// The fixed nodes of the folder tree: the project and its category folders,
// with the captions the project's index guideline code chooses.

#include <QString>

#include <vector>

namespace ob {

struct FolderNodeSpec {
    QString key;
    QString caption;
    QString parentKey; // empty for the top node
    bool expanded = false;
};

// In tree order; "facility" only for the index codes 2 and 7.
std::vector<FolderNodeSpec> FolderNodeSpecs(int indexCode, const QString& kojiName);

// "(12)" for 12 documents; empty for none.
QString CountText(int count);

// The caption of the top node for a construction name.
QString RootCaption(const QString& kojiName);

// The panes a click on a node shows (PaneMask: bit 1 document list, bit 2
// property grid, bit 4 file list); fixed keys are compared before prefixes.
int PaneMaskForNode(const QString& key);

} // namespace ob
