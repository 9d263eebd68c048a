#pragma once
// The other-documents register: tOTHRS with its original files in OTHRS/ORG
// and reserve lines, grouped into sub-folders of the tree. The older edition
// has three fixed sub-folders chosen by the type text (1 工事履行報告書,
// 2 段階確認書, -1 any other); the newer edition's sub-folders are the rows of
// tOTHRS_SUBFOLDER, chosen by SubFolderID.

#include "RecordRegister.h"
#include "RegisterHost.h"
#include "RegisterRecord.h"
#include "RegisterViews.h"

#include <QList>
#include <QMap>
#include <QString>

namespace ob {

class mdlRuleOthrs : public RecordRegister {
public:
    explicit mdlRuleOthrs(IRegisterHost& host);

    // The documents of a sub-folder; an empty clause for every document.
    RegisterFilter SubFolderFilter(qint32 subFolderId);
    int CountDocuments(qint32 subFolderId) override;
    // Every folder's count from one grouped query: 0 (all) and each sub-folder
    // id that holds documents (older edition: 1, 2 and -1 always; newer: ids above 0).
    QMap<qint32, int> CountDocumentsBySubFolder();
    int CountFiles(qint32 othrsid) override;
    // One Document per sub-folder of the edition: Key "othrs_folder" & id, Text, ID.
    Documents GetSubFolderNodes();
    Documents GetDocumentNodes(qint32 subFolderId) override;
    // The sub-folder's Japanese name, trimmed, and exactly 工事履行報告書 or
    // 段階確認書 when it holds one of them.
    QString GetSubFolderNameJP(qint32 subFolderId);
    // FolderID of the sub-folder named between the text's last "<" and ">"; 0 when none.
    qint32 SubFolderIDFromText(const QString& text);

    void SetListColumns(ListViewModel& list) const override;
    void FillListItem(ListViewModel& list, ListRow& row, const RegisterRecord& record, int fileCount) const override;
    void RefreshTreeNode(qint32 othrsid, TreeViewModel* tree) override { RefreshTreeNode(othrsid, tree, false); }
    // Re-creates the document's node under its sub-folder; none without the sub-folder node.
    void RefreshTreeNode(qint32 othrsid, TreeViewModel* tree, bool select);
    void FillDetailGrid(DetailGridModel* grid, qint32 othrsid) override;
    void LoadHistoryLists() override;
    void SetGridComboList(DetailGridModel* grid) const override;
    void SaveDetailCell(DetailGridModel* grid, qint32 othrsid, int row, QString& value, int& cancel) override;
    qint32 AddDocument(qint32 subFolderId, TreeViewModel* tree, ListViewModel* list, const QString& name);
    bool DeleteDocument(qint32 othrsid, TreeViewModel* tree, ListViewModel* list) override;
    void ReorderDocuments(const QList<qint32>& newOrder, ListViewModel* list, TreeViewModel* tree) override;
    // The record's original files in the main window's file list.
    void FillFileList(qint32 othrsid, ListViewModel* list);

    QString CachedStorage() const { return storage_; }

private:
    bool OlderEdition() const;
    int Block() const;
    QString OrgFolder();
    QString NodeKey(qint32 othrsid) const override;
    QString RowKey(qint32 othrsid) const override;
    bool ReadRecord(qint32 othrsid, RegisterRecord& record, int* fileCount) override;
    sql::Statement SelectListRows(sql::Database& db, qint32 subFolderId) override;
    RegisterRecord RecordOfListRow(const sql::Statement& st, int& fileCount) const override;
    QString ParentKey(const RegisterRecord& record) const;

    QString names_;
    QString types_;
    QString storage_;
    QString subFolders_;
};

} // namespace ob
