#pragma once
// The document registers whose records keep id = serialno = position and read
// as a RegisterRecord: meeting records, other documents and the numbered
// registers (plans, facilities). Their list fill, row refresh and the
// re-keying after a delete or a new order are the same steps on each
// register's own keys and columns, so they are written here once; each
// register gives its keys, how it selects and reads its rows, and its cells.

#include "DocumentRegister.h"
#include "RegisterHost.h"
#include "RegisterRecord.h"
#include "RegisterRenumber.h"
#include "RegisterViews.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ob {

namespace sql {
class Database;
class Statement;
}

class RecordRegister : public DocumentRegister {
public:
    // Rebuilds the whole document list in id order; a read that fails midway
    // is logged and the list keeps the rows read so far.
    void FillDocumentList(ListViewModel* list, qint32 selector) override;
    void RefreshListItem(qint32 id, ListViewModel* list) override;
    virtual void FillListItem(ListViewModel& list, ListRow& row, const RegisterRecord& record, int fileCount) const = 0;

protected:
    // logSource names the register in the database error log.
    RecordRegister(IRegisterHost& host, const char* logSource);

    virtual QString NodeKey(qint32 id) const = 0;
    virtual QString RowKey(qint32 id) const = 0;
    virtual bool ReadRecord(qint32 id, RegisterRecord& record, int* fileCount) = 0;
    // The list's columns as FillDocumentList sets them.
    virtual void SetDocumentListColumns(ListViewModel& list) { SetListColumns(list); }
    // The selector's records in id order, bound and ready to step; the id is column 0.
    virtual sql::Statement SelectListRows(sql::Database& db, qint32 selector) = 0;
    // The record and its file count in the current row of SelectListRows.
    virtual RegisterRecord RecordOfListRow(const sql::Statement& st, int& fileCount) const = 0;

    KeyOfId NodeKeys() const;
    KeyOfId RowKeys() const;
    // A re-keyed row shows its new number as FillListItem writes it.
    static RowArrived SerialArrived(ListViewModel& list);

    // The views after a committed delete: the record's files go to the trash
    // (only now, so that a failed delete leaves no row naming trashed files),
    // its node and row go, and the renumbered ones take their new keys.
    void DropDeletedRecord(qint32 id, const QStringList& files, const QList<QPair<qint32, qint32>>& renumbered,
                           TreeViewModel* tree, ListViewModel* list);
    // The views after a committed new order: the moved rows and nodes take their new keys.
    void RekeyReordered(const QList<qint32>& changed, const QList<qint32>& newOrder, qint32 offset,
                        ListViewModel* list, TreeViewModel* tree);

    IRegisterHost& host_;

private:
    const char* logSource_;
};

} // namespace ob
