#pragma once
// The numbered document register: records keep id = serialno = vno = their
// position 1..n, each with original files in an ORG folder and reserve lines.
// The construction-plan register is this register on tPLAN; the facility
// register is the same on tFACILITY (mdlRulePlan.h, mdlRuleFacility.h).

#include "Document.h"
#include "FieldRuleTable.h"
#include "RegisterHost.h"
#include "RegisterViews.h"

#include <QList>
#include <QMap>
#include <QString>

namespace ob {

// The names that make one numbered register. Table and column names come
// only from these fixed descriptions.
struct NumberedRegisterSpec {
    const char* recordTable;     // tPLAN
    const char* orgFilesTable;   // tPLAN_ORGFILES
    const char* reserveTable;    // tPLAN_RESERVE
    const char* idColumn;        // planid
    const char* nameColumn;      // planname
    const char* orgSubFolder;    // PLAN/ORG, below the project folder
    int historyCode;             // name history
    const char16_t* folderNodeKey;  // "plan"
    const char16_t* nodePrefix;     // "dirplan"
    const char16_t* rowPrefix;      // "docplan"
    const char16_t* defaultName;    // "新しい施工計画書"
    const char16_t* documentWord;   // "施工計画書", in the delete question
    RuleCategory category;
};

class NumberedRegister {
public:
    NumberedRegister(const NumberedRegisterSpec& spec, IRegisterHost& host);

    // The grid and list column keys of the record.
    void SetListColumns(ListViewModel& list) const;
    // Record values by column name, as read for the list and grid.
    using Record = QMap<QString, QString>;
    void FillListItem(ListViewModel& list, ListRow& row, const Record& record, int fileCount) const;
    int CountFiles(qint32 id);
    int CountDocuments();
    void FillDocumentList(ListViewModel* list);
    void RefreshListItem(qint32 id, ListViewModel* list);
    void RefreshTreeNode(qint32 id, TreeViewModel* tree);
    void FillDetailGrid(DetailGridModel* grid, qint32 id);
    Documents GetDocumentNodes();
    void LoadHistoryLists();
    void SetGridComboList(DetailGridModel* grid) const;
    // Stores one edited value; value comes back as stored; cancel = -1 when the store failed.
    void SaveDetailCell(DetailGridModel* grid, qint32 id, int row, QString& value, int& cancel);
    qint32 AddDocument(TreeViewModel* tree, ListViewModel* list, const QString& name);
    bool DeleteDocument(qint32 id, TreeViewModel* tree, ListViewModel* list);
    // newOrder[oldId] = newId; index 0 is unused, 0 means "not shown".
    void ReorderDocuments(const QList<qint32>& newOrder, ListViewModel* list, TreeViewModel* tree);

    const QString& CachedHistoryList() const { return history_; }
    const NumberedRegisterSpec& Spec() const { return spec_; }

private:
    bool ReadRecord(qint32 id, Record& record, int* fileCount);
    QString OrgFolder();
    int Block();
    QString NodeKey(qint32 id) const;
    QString RowKey(qint32 id) const;

    const NumberedRegisterSpec& spec_;
    IRegisterHost& host_;
    QString history_;
};

} // namespace ob
