#pragma once
// Window-free decisions of the main window's document and file commands:
// which register an addition, a deletion or a file's information goes to,
// how many files may be chosen, and the new order a reordered list commits.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "MainViewRules.h"

namespace ob {

// ---- Adding a document -----------------------------------------------------

enum class AddMode { None, List, Tree };

struct AddDocumentPlan {
    NodeCategory category = NodeCategory::None;
    AddMode mode = AddMode::None;
    qint32 selector = 0;   // meeting type or other-documents sub-folder
    int drawingCode = 0;   // 27 or 31
};
// T the selected node, P its parent.
AddDocumentPlan PlanAddDocument(const QString& nodeKey, const QString& parentKey, int indexC);

// ---- Adding files ------------------------------------------------------------

// Files may be added to every node but "root" (and none without a node).
bool CanAddFilesTo(const QString& nodeKey);
// Whether several files may be chosen: one for a drawing, and one when a new
// document is made from the file.
bool AddFilesMultiple(const QString& nodeKey, bool treeActive, bool rowSelected);

struct AddFilesPlan {
    NodeCategory category = NodeCategory::None;  // None: nothing is registered
    bool documentNode = false;  // T is a record's own node: its files
    bool existing = false;      // the document selected in the list takes the files
    qint32 id = 0;              // the record of a document node or of the existing document
    qint32 selector = 0;        // meeting type or sub-folder of a new document
    int code = 0;               // original-file table code, or 27/31 for drawings
};
// T the selected node, L the document list's selected row.
AddFilesPlan PlanAddFiles(const QString& nodeKey, const QString& rowKey, bool treeActive);

// ---- Deleting and file information -------------------------------------------

enum class DeleteTarget { None, TreeDocument, ListDocument, SpecFile, File, GridValue };

struct DeletePlan {
    DeleteTarget target = DeleteTarget::None;
    NodeCategory category = NodeCategory::None;
    qint32 id = 0;        // record, spec file or original file
    qint32 ownerId = 0;   // the record owning a deleted original file
    int code = 0;         // original-file table code, or 27/31 for drawings
};
DeletePlan PlanDelete(ActiveControl active, const QString& nodeKey, const QString& rowKey,
                      const QString& fileKey);

struct FileInfoPlan {
    int code = 0;         // 0: nothing to edit
    qint32 fileId = 0;
};
FileInfoPlan PlanEditFileInfo(const QString& nodeKey, const QString& fileKey);

// ---- New orders ----------------------------------------------------------------

// The row prefix of the document list (fileList false) or the file list for
// the selected node; empty when that list cannot be renumbered.
QString ReorderRowPrefix(const QString& nodeKey, bool fileList);

struct NewOrder {
    QList<qint32> order;  // order[oldId] = newId, index 0 unused, 0 for ids not shown
    bool changed = false;
};
// The ids of the rows in display order: the k-th row gets the k-th smallest id.
NewOrder ComputeNewOrder(const QList<qint32>& shownIds);

// ---- Dropped files ------------------------------------------------------------

// The dropped entries that are existing local files, in their order, each once;
// folders and missing paths drop out.
QStringList ExistingDroppedFiles(const QList<QUrl>& urls);

} // namespace ob
