#pragma once
// Small procedures of the export component: the division rules, the tree walk
// of the photo folders, unique file names and the checks on stored names.

#include <QString>

#include "basFileIO.h"      // GetUniqueFileName
#include "basPathSafety.h" // IsDeliverablePath

#include <memory>
#include <vector>

namespace ob {

// True when the user chose division and path lies on a removable, fixed or
// network drive.
bool IsDividedTarget(bool userDivide, const QString& path);
// The rule of the run: a removable drive is always divided, a fixed or network
// drive by the user's choice, any other drive never; False for an empty path.
bool IsDividedOutput(bool userDivide, const QString& saveFolder);

// A node of a tree walked depth first (the photo folders).
struct CTreeNode {
    QString Key;
    CTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<CTreeNode>> Children;

    CTreeNode* AddChild(const QString& key);
    CTreeNode* NextSibling() const;
};

// The node after node in a depth-first walk: its first child, else its next
// sibling, else NextUpperSibling; nullptr for nullptr.
CTreeNode* NextTreeNode(const CTreeNode* node);
// The parent's next sibling, or the same of the parent; nullptr at the top.
CTreeNode* NextUpperSibling(const CTreeNode* node);

// A stored name that is used as one part of a path (the common single-name
// rule: not empty, no '/', no '\', not "." or "..", no control character).
bool IsSingleName(const QString& name);
// path lies inside folder (lexically, after cleaning); folder itself is not
// inside.
bool IsInsideFolder(const QString& path, const QString& folder);
// folder without trailing '/' (the root "/" stays).
QString StripTrailingSlash(const QString& folder);

} // namespace ob
