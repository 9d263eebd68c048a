#pragma once
// The operations every document register offers the main window, as one
// contract: list columns and rows, counts, tree nodes, the property grid and
// its saving, deletion and new orders. Registers with folders inside their
// category (meeting types, sub-folders) take the folder as selector; the
// others ignore it. Additions differ by category and stay with each register.

#include "Document.h"
#include "RegisterViews.h"

#include <QList>
#include <QString>

namespace ob {

class DocumentRegister {
public:
    virtual ~DocumentRegister();

    virtual void SetListColumns(ListViewModel& list) const = 0;
    // Original files of a document; 0 when none or on any error.
    virtual int CountFiles(qint32 id) = 0;
    // Documents under a tree folder; 0 when none or on any error.
    virtual int CountDocuments(qint32 selector) = 0;
    // Rebuilds the whole document list in id order.
    virtual void FillDocumentList(ListViewModel* list, qint32 selector) = 0;
    // Re-reads one record into its existing row; adds no row.
    virtual void RefreshListItem(qint32 id, ListViewModel* list) = 0;
    virtual void RefreshTreeNode(qint32 id, TreeViewModel* tree) = 0;
    // One grid row per field of the edition's block; an empty grid when the record is missing.
    virtual void FillDetailGrid(DetailGridModel* grid, qint32 id) = 0;
    virtual Documents GetDocumentNodes(qint32 selector) = 0;
    virtual void LoadHistoryLists() = 0;
    virtual void SetGridComboList(DetailGridModel* grid) const = 0;
    // Validates, converts and stores one edited value; value comes back as
    // stored; cancel = -1 when the store failed.
    virtual void SaveDetailCell(DetailGridModel* grid, qint32 id, int row, QString& value, int& cancel) = 0;
    // Asks, deletes with child rows, closes the gap, trashes the files, re-keys rows and nodes.
    virtual bool DeleteDocument(qint32 id, TreeViewModel* tree, ListViewModel* list) = 0;
    // newOrder[oldId] = newId; index 0 is unused, 0 means "not shown".
    virtual void ReorderDocuments(const QList<qint32>& newOrder, ListViewModel* list, TreeViewModel* tree) = 0;
};

} // namespace ob
