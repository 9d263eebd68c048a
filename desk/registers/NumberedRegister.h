#pragma once
// The numbered document register: records keep id = serialno = vno = their
// position 1..n, each with original files in an ORG folder and reserve lines.
// The construction-plan register is this register on tPLAN; the facility
// register is the same on tFACILITY (mdlRulePlan.h, mdlRuleFacility.h).

#include "Document.h"
#include "FieldRuleTable.h"
#include "RecordRegister.h"
#include "RegisterHost.h"
#include "RegisterRenumberRows.h"
#include "RegisterViews.h"

#include <QList>
#include <QMap>
#include <QString>

namespace ob {

// The names that make one numbered register. Table and column names come
// only from these fixed descriptions.
struct NumberedRegisterDef {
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
    int orgFilesCode = 0;           // the original-file table code of the file lists
};

class NumberedRegister : public RecordRegister {
public:
    NumberedRegister(const NumberedRegisterDef& def, IRegisterHost& host);

    void SetListColumns(ListViewModel& list) const override;
    // Record values by column name, as read for the list and grid.
    using Record = RegisterRecord;
    void FillListItem(ListViewModel& list, ListRow& row, const Record& record, int fileCount) const override;
    int CountFiles(qint32 id) override;
    int CountDocuments(qint32 selector) override;
    int CountDocuments() { return CountDocuments(0); }
    using RecordRegister::FillDocumentList;
    void FillDocumentList(ListViewModel* list) { FillDocumentList(list, 0); }
    void RefreshTreeNode(qint32 id, TreeViewModel* tree) override;
    void FillDetailGrid(DetailGridModel* grid, qint32 id) override;
    Documents GetDocumentNodes(qint32 selector) override;
    Documents GetDocumentNodes() { return GetDocumentNodes(0); }
    void LoadHistoryLists() override;
    void SetGridComboList(DetailGridModel* grid) const override;
    void SaveDetailCell(DetailGridModel* grid, qint32 id, int row, QString& value, int& cancel) override;
    // Inserts the next record (default name when name is empty), adds and selects its node and row; 0 on failure.
    qint32 AddDocument(TreeViewModel* tree, ListViewModel* list, const QString& name);
    bool DeleteDocument(qint32 id, TreeViewModel* tree, ListViewModel* list) override;
    void ReorderDocuments(const QList<qint32>& newOrder, ListViewModel* list, TreeViewModel* tree) override;

    // The record's original files in the main window's file list.
    void FillFileList(qint32 id, ListViewModel* list);

    const QString& CachedHistoryList() const { return history_; }
    const NumberedRegisterDef& Def() const { return def_; }

private:
    bool ReadRecord(qint32 id, Record& record, int* fileCount) override;
    sql::Statement SelectListRows(sql::Database& db, qint32 selector) override;
    Record RecordOfListRow(const sql::Statement& st, int& fileCount) const override;
    QString OrgFolder();
    NumberedTables Tables() const;
    int Block();
    QString NodeKey(qint32 id) const override;
    QString RowKey(qint32 id) const override;

    const NumberedRegisterDef& def_;
    QString history_;
};

} // namespace ob
