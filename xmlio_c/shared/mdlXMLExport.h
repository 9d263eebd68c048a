#pragma once
// Small procedures of the export component: the division rules, the tree walk
// of the photo folders, unique file names and the checks on stored names.

#include <QString>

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

// path when neither it nor the same path without its extension exists; else
// the first "<folder>/<base>-<n>.<ext>" (n = 1 .. 10000) for which neither the
// name nor the name without ".<ext>" exists; path unchanged when none is free.
// A name without an extension gets "<base>-<n>".
QString GetUniqueFileName(const QString& path);

// A stored name that is used as one part of a path (the common single-name
// rule: not empty, no '/', no '\', not "." or "..", no control character).
bool IsSingleName(const QString& name);
// A '/'-separated path inside the deliverable ("/DRAWINGS/SUB/A.P21"): a
// leading '/' and single names between the separators.
bool IsDeliverablePath(const QString& relative);
// path lies inside folder (lexically, after cleaning); folder itself is not
// inside.
bool IsInsideFolder(const QString& path, const QString& folder);
// folder without trailing '/' (the root "/" stays).
QString StripTrailingSlash(const QString& folder);

} // namespace ob
