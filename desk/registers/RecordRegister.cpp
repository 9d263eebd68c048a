#include "RecordRegister.h"
#include "project/DbErrors.h"

#include "sql/Sqlite.h"
#include "mdlRuleCommon.h"

namespace ob {

RecordRegister::RecordRegister(IRegisterHost& host, const char* logSource) : host_(host), logSource_(logSource) {}

void RecordRegister::FillDocumentList(ListViewModel* list, qint32 selector)
{
    if (!list)
        return;
    const bool wasVisible = list->visible;
    list->visible = false;
    SetDocumentListColumns(*list);
    list->ClearRows();
    if (sql::Database* db = host_.ProjectDatabase()) {
        try {
            sql::Statement st = SelectListRows(*db, selector);
            while (st.step()) {
                int files = 0;
                const RegisterRecord r = RecordOfListRow(st, files);
                ListRow& row = list->Add(RowKey(st.int32(0)), QStringLiteral("DOCUMENT"));
                FillListItem(*list, row, r, files);
            }
        } catch (const sql::SqlError& e) {
            LogDatabaseError(logSource_, e);
            // A list that cannot be read shows what was read so far.
        }
    }
    LoadHistoryLists();
    list->visible = wasVisible;
}

void RecordRegister::RefreshListItem(qint32 id, ListViewModel* list)
{
    if (!list)
        return;
    RegisterRecord r;
    int files = 0;
    ListRow* row = list->Find(RowKey(id));
    if (row && ReadRecord(id, r, &files))
        FillListItem(*list, *row, r, files);
}

KeyOfId RecordRegister::NodeKeys() const
{
    return [this](qint32 id) { return NodeKey(id); };
}

KeyOfId RecordRegister::RowKeys() const
{
    return [this](qint32 id) { return RowKey(id); };
}

RowArrived RecordRegister::SerialArrived(ListViewModel& list)
{
    return [&list](ListRow& row, qint32 newId) {
        list.SetCell(row, QStringLiteral("serialno"), SerialCell(QString::number(newId)));
    };
}

void RecordRegister::DropDeletedRecord(qint32 id, const QStringList& files,
                                       const QList<QPair<qint32, qint32>>& renumbered, TreeViewModel* tree,
                                       ListViewModel* list)
{
    host_.MoveFilesToTrash(files);
    if (tree) {
        tree->Remove(NodeKey(id));
        RekeyRenumbered(*tree, NodeKeys(), renumbered);
    }
    if (list) {
        list->Remove(RowKey(id));
        RekeyRenumbered(*list, RowKeys(), renumbered, SerialArrived(*list));
    }
}

void RecordRegister::RekeyReordered(const QList<qint32>& changed, const QList<qint32>& newOrder, qint32 offset,
                                    ListViewModel* list, TreeViewModel* tree)
{
    if (list)
        RekeyMoved(*list, RowKeys(), changed, newOrder, offset, SerialArrived(*list));
    if (tree)
        RekeyMoved(*tree, NodeKeys(), changed, newOrder, offset);
}

} // namespace ob
