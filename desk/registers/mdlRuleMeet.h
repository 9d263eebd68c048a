#pragma once
// The meeting-record register: tMEET with its original files in MEET/ORG,
// reserve lines, the meeting-type folders of the tree, and the links of a
// record (upper and lower serial numbers, drawings, photos).

#include "CString.h"
#include "MeetType.h"
#include "RecordRegister.h"
#include "RegisterHost.h"
#include "RegisterRecord.h"
#include "RegisterViews.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace ob {

namespace sql {
class Database;
}

class mdlRuleMeet : public RecordRegister {
public:
    explicit mdlRuleMeet(IRegisterHost& host);

    // ---- the register ----------------------------------------------------

    // The rows of a meeting type: 1..7 their name, -1 none of the seven
    // (compared untrimmed), every other number all rows.
    static RegisterFilter SubFolderFilter(qint32 type);
    int CountDocuments(qint32 type) override;
    // Every folder's count from one grouped query: 0 (all), 1..7 and -1.
    QMap<qint32, int> CountDocumentsByType();
    int CountFiles(qint32 meetid) override;
    Documents GetDocumentNodes(qint32 type) override;

    void SetListColumnsOld(ListViewModel& list) const;
    void SetListColumns(ListViewModel& list) const override;
    void FillListItem(ListViewModel& list, ListRow& row, const RegisterRecord& record, int fileCount) const override;
    void RefreshTreeNode(qint32 meetid, TreeViewModel* tree) override { RefreshTreeNode(meetid, tree, false); }
    // Re-files the record's node under the folder of its trimmed type, as the
    // folder's last child; creates no node.
    void RefreshTreeNode(qint32 meetid, TreeViewModel* tree, bool select);
    void FillDetailGrid(DetailGridModel* grid, qint32 meetid) override;
    void LoadHistoryLists() override;
    void SetGridComboList(DetailGridModel* grid) const override;
    void SaveDetailCell(DetailGridModel* grid, qint32 meetid, int row, QString& value, int& cancel) override;
    // A date argument counts when it holds a date (QDate, QDateTime, or text
    // that reads as one); any other leaves its column unset.
    qint32 AddDocument(qint32 type, TreeViewModel* tree, ListViewModel* list, const QString& name,
                       const QVariant& issueDate = {}, const QVariant& acceptDate = {},
                       const QVariant& completeDate = {});
    bool DeleteDocument(qint32 meetid, TreeViewModel* tree, ListViewModel* list) override;
    void ReorderDocuments(const QList<qint32>& newOrder, ListViewModel* list, TreeViewModel* tree) override;
    // The record's original files in the main window's file list.
    void FillFileList(qint32 meetid, ListViewModel* list);

    // The cached history of a code 6..10 ("|" before every name).
    QString CachedHistoryList(int code) const { return histories_.value(code); }

    // ---- links and serial numbers ------------------------------------------

    QString GetUpperSerialNo(qint32 meetid);
    QString GetLowerSerialNo(qint32 meetid);
    // Write into the record's row, inside the caller's transaction; a missing row changes nothing.
    void SetUpperSerialNo(qint32 meetid, const QString& text);
    void SetLowerSerialNo(qint32 meetid, const QString& text);

    static QString MakeZumenKey(qint32 zumenType, qint32 zumenId);
    static qint32 ZumenTypeOfKey(const QString& key);
    static qint32 ZumenIDOfKey(const QString& key);
    // OutputFileName of an order (1) or completion (2) drawing; empty otherwise.
    QString GetDrawingOutputFileName(qint32 zumenType, qint32 zumenId);
    // The record's drawing keys in vno order; nothing without a drawing link id.
    std::optional<CString> GetDrawLinks(qint32 meetid);
    // Replaces the record's drawing links in one savepoint; false without a
    // drawing link id, or (reported) when the database refused.
    bool SaveDrawLinks(qint32 meetid, const CString* keys);
    QString GetDrawLinkText(qint32 meetid);
    QString GetPhotoLinkText(qint32 meetid);
    // One record of the log; a refusal of this record alone is passed over,
    // one of the whole database (busy, read-only) is thrown.
    void DeletePhotoLink(qint32 serialNo);
    void RenumberPhotoLink(qint32 oldSerialNo, qint32 newSerialNo);
    // Applies PhotoRen.log of the project folder and removes it. A
    // read-only project leaves it alone; a log that cannot be read, or that
    // the database refuses as a whole (read-only, locked by another writer),
    // is kept with nothing applied and the user told why; so is a log that
    // cannot be removed once applied.
    void ApplyPhotoRenumberLog();

private:
    QString NodeKey(qint32 meetid) const override;
    QString RowKey(qint32 meetid) const override;
    bool ReadRecord(qint32 meetid, RegisterRecord& record, int* fileCount) override;
    // The older edition's list has its own columns.
    void SetDocumentListColumns(ListViewModel& list) override;
    sql::Statement SelectListRows(sql::Database& db, qint32 type) override;
    RegisterRecord RecordOfListRow(const sql::Statement& st, int& fileCount) const override;
    bool OlderEdition();
    // Told once: the log is applied again whenever a meeting record is
    // shown, and the same failure would otherwise come back at each click.
    void TellPhotoLogKept(const QString& why);
    void TellPhotoLog(const QString& text);
    int Block();
    QString OrgFolder();
    void ReloadHistory(int code);
    QString LinkText(const char* linkColumn, qint32 meetid);
    QString ReadSerial(const char* column, qint32 meetid);
    void WriteSerial(const char* column, qint32 meetid, const QString& text);
    void SavePhotoLinks(sql::Database& db, qint32 meetid, int kind, int maxBytes, QString& value);
    void AddRowAndNode(qint32 meetid, qint32 type, const QString& name, TreeViewModel* tree, ListViewModel* list);

    QMap<int, QString> histories_;
    QString photoLogTold_; // the last sentence told of the log, until it applies
};

// The join of 3.121: a text is appended after ", " once the text is not
// empty, and replaces it while it is still empty.
QString JoinLinkTexts(const QStringList& texts);

// Rewrites UpperSerialNo and LowerSerialNo of tMEET by the map old → new text,
// each reference at most once and compared as exact text (flags1 marks the
// rows still to do). Runs inside the caller's transaction.
void RewriteSerialReferences(sql::Database& db, const QList<QPair<QString, QString>>& map);

} // namespace ob
