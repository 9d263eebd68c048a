#include "NumberedRegister.h"
#include "project/DbErrors.h"

#include "DetailGrid.h"
#include "RegisterRenumber.h"
#include "RegisterRenumberRows.h"
#include "sql/Sqlite.h"
#include "mdlRuleCommon.h"
#include "mdlRuleFiles.h"

#include <QFileInfo>

namespace ob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Record columns read for the list and the grid, after the id.
const char* const kRecordColumns[] = {"serialno", "compnote", "ordernote", "vno"};

} // namespace

NumberedRegister::NumberedRegister(const NumberedRegisterDef& def, IRegisterHost& host)
    : RecordRegister(host, "NumberedRegister"), def_(def)
{
}

QString NumberedRegister::NodeKey(qint32 id) const
{
    return QString::fromUtf16(def_.nodePrefix) + QString::number(id);
}

QString NumberedRegister::RowKey(qint32 id) const
{
    return QString::fromUtf16(def_.rowPrefix) + QString::number(id);
}

QString NumberedRegister::OrgFolder()
{
    const QString folder = host_.ProjectFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + QString::fromLatin1(def_.orgSubFolder);
}

int NumberedRegister::Block()
{
    return FieldRuleTable::BlockFor(def_.category, host_.StandardTypeIndexC());
}

void NumberedRegister::SetListColumns(ListViewModel& list) const
{
    list.SetColumns({
        {QString::fromLatin1(def_.nameColumn), QStringLiteral("名称"), 2700, ColumnAlign::Left, 2},
        {QStringLiteral("serialno"), QStringLiteral("シリアル番号"), 1200, ColumnAlign::Right, 1},
        {QStringLiteral("filecount"), QStringLiteral("ファイル数"), 990, ColumnAlign::Left, 3},
    });
}

void NumberedRegister::FillListItem(ListViewModel& list, ListRow& row, const Record& record, int fileCount) const
{
    for (const ListColumn& col : list.columns) {
        QString text;
        if (col.key == u"filecount")
            text = QString::number(fileCount);
        else if (col.key == u"serialno")
            text = SerialCell(record.value(col.key));
        else
            text = record.value(col.key);
        list.SetCell(row, col.key, text);
    }
}

int NumberedRegister::CountFiles(qint32 id)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                              .arg(def_.orgFilesTable, def_.idColumn),
                          {id}, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("NumberedRegister", e);
        return 0;   // counts read 0 on any error
    }
}

int NumberedRegister::CountDocuments(qint32)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(def_.recordTable), {}, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("NumberedRegister", e);
        return 0;
    }
}

namespace {

// The record columns with the record's file count. The whole list takes its
// counts from one grouped query, so that thousands of records need no query
// per row; a single record counts its own files through the index.
QString RecordSelect(const NumberedRegisterDef& s, bool single)
{
    QString cols = QStringLiteral("r.%1, r.%2").arg(s.idColumn, s.nameColumn);
    for (const char* c : kRecordColumns)
        cols += QStringLiteral(", r.") + QLatin1String(c);
    if (single)
        return QStringLiteral("SELECT %1, (SELECT COUNT(*) FROM %4 c WHERE c.%3 = r.%3) FROM %2 r WHERE r.%3 = ?")
            .arg(cols, s.recordTable, s.idColumn, s.orgFilesTable);
    return QStringLiteral("SELECT %1, COALESCE(c.n, 0) FROM %2 r LEFT JOIN "
                          "(SELECT %3, COUNT(*) AS n FROM %4 GROUP BY %3) c ON c.%3 = r.%3 ORDER BY r.%3")
        .arg(cols, s.recordTable, s.idColumn, s.orgFilesTable);
}

NumberedRegister::Record RecordFrom(const NumberedRegisterDef& s, const sql::Statement& st, int* fileCount)
{
    NumberedRegister::Record r;
    r.insert(QString::fromLatin1(s.idColumn), st.text(0));
    r.insert(QString::fromLatin1(s.nameColumn), st.text(1));
    int col = 2;
    for (const char* c : kRecordColumns)
        r.insert(QString::fromLatin1(c), st.text(col++));
    if (fileCount)
        *fileCount = st.int32(col);
    return r;
}

} // namespace

bool NumberedRegister::ReadRecord(qint32 id, Record& record, int* fileCount)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return false;
    try {
        sql::Statement st = db->prepare(RecordSelect(def_, true));
        st.bind(1, id);
        if (!st.step())
            return false;
        record = RecordFrom(def_, st, fileCount);
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("NumberedRegister", e);
        return false;
    }
}

sql::Statement NumberedRegister::SelectListRows(sql::Database& db, qint32)
{
    return db.prepare(RecordSelect(def_, false));
}

NumberedRegister::Record NumberedRegister::RecordOfListRow(const sql::Statement& st, int& fileCount) const
{
    return RecordFrom(def_, st, &fileCount);
}

void NumberedRegister::RefreshTreeNode(qint32 id, TreeViewModel* tree)
{
    if (!tree)
        return;
    Record r;
    TreeNode* node = tree->Find(NodeKey(id));
    if (node && ReadRecord(id, r, nullptr))
        node->text = r.value(QString::fromLatin1(def_.nameColumn));
}

Documents NumberedRegister::GetDocumentNodes(qint32)
{
    Documents docs;
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return docs;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                            .arg(def_.idColumn, def_.nameColumn, def_.recordTable));
        while (st.step())
            docs.Add(NodeKey(st.int32(0)), st.text(1));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("NumberedRegister", e);
        // Reads never report: the tree shows the nodes read so far.
    }
    return docs;
}

void NumberedRegister::FillFileList(qint32 id, ListViewModel* list)
{
    mdlRuleFiles(host_).FillFileList(def_.orgFilesCode, id, list);
}

void NumberedRegister::LoadHistoryLists()
{
    history_ = host_.GetHistoryList(def_.historyCode, QStringLiteral("|"));
}

void NumberedRegister::SetGridComboList(DetailGridModel* grid) const
{
    if (!grid)
        return;
    grid->comboList = grid->currentRow == 1 ? history_ : QString();
}

void NumberedRegister::FillDetailGrid(DetailGridModel* grid, qint32 id)
{
    if (!grid)
        return;
    const int base = Block();
    Record r;
    sql::Database* db = host_.ProjectDatabase();
    if (!ReadRecord(id, r, nullptr) || !db) {
        grid->Clear();
        return;
    }
    QStringList reserve;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT Reserve FROM %1 WHERE %2 = ? ORDER BY vno")
                                            .arg(def_.reserveTable, def_.idColumn));
        st.bind(1, id);
        while (st.step())
            reserve.append(st.text(0));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("NumberedRegister", e);
        // Reads never report: the reserve cell shows the lines read so far.
    }
    FillDetailGridRows(*grid, base, {
        r.value(QStringLiteral("serialno")),
        r.value(QString::fromLatin1(def_.nameColumn)),
        r.value(QStringLiteral("compnote")),
        r.value(QStringLiteral("ordernote")),
        reserve.join(kCrLf),
    });
}

void NumberedRegister::SaveDetailCell(DetailGridModel* grid, qint32 id, int row, QString& value, int& cancel)
{
    cancel = 0;
    if (!grid) {
        cancel = -1;
        return;
    }
    const int e = GridRowEntry(*grid, row);
    const int maxBytes = e ? FieldRuleTable::Number(e + RuleMaxLength) : 0;
    const int kind = e ? FieldRuleTable::Number(e + RuleInputKind) : 0;

    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "savecell");
        if (row >= 0 && row <= 3) {
            const char* const columns[] = {"serialno", def_.nameColumn, "compnote", "ordernote"};
            value = host_.ConvertTold(value, kind, maxBytes);
            db->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                         .arg(def_.recordTable, columns[row], def_.idColumn),
                     {value, id});
            if (db->changes() == 0)
                db->exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                             .arg(def_.recordTable, def_.idColumn, columns[row]),
                         {id, value});
        } else if (row == 4) {
            const QStringList lines = value.split(kCrLf);
            db->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(def_.reserveTable, def_.idColumn), {id});
            sql::Statement ins = db->prepare(QStringLiteral("INSERT INTO %1 (%2, Reserve, vno) VALUES (?, ?, ?)")
                                                 .arg(def_.reserveTable, def_.idColumn));
            value.clear();
            int vno = 0;
            for (const QString& line : lines) {
                const QString converted = host_.ConvertInput(line, kind, maxBytes, 0, false);
                if (!host_.LastConversionDescription().isEmpty() && !converted.isEmpty())
                    host_.SetStrConvMessagePending(true);
                if (converted.isEmpty())
                    continue;
                if (vno > 0)
                    value += kCrLf;
                value += converted;
                ins.bind(1, id).bind(2, converted).bind(3, ++vno);
                ins.exec();
            }
        }
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        cancel = -1;
        return;
    }
    if (row == 1 && !value.isEmpty() && host_.AddHistoryItem(def_.historyCode, value))
        LoadHistoryLists();
}

qint32 NumberedRegister::AddDocument(TreeViewModel* tree, ListViewModel* list, const QString& name)
{
    qint32 id = 0;
    QString converted;
    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "adddoc");
        id = db->scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(def_.idColumn, def_.recordTable), {}, 0)
                 .toInt() + 1;
        const QString raw = name.isEmpty() ? QString::fromUtf16(def_.defaultName) + QString::number(id) : name;
        const int maxBytes = FieldRuleTable::IsOlderEdition(host_.StandardTypeIndexC()) ? 80 : 254;
        converted = host_.ConvertTold(raw, 6, maxBytes);
        db->exec(QStringLiteral("INSERT INTO %1 (%2, serialno, %3, vno) VALUES (?, ?, ?, ?)")
                     .arg(def_.recordTable, def_.idColumn, def_.nameColumn),
                 {id, QString::number(id), converted, id});
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return 0;
    }
    // The history offers what was stored, never what the conversion took out.
    if (!name.isEmpty() && !converted.isEmpty() && host_.AddHistoryItem(def_.historyCode, converted))
        LoadHistoryLists();

    const QString nodeKey = NodeKey(id);
    const bool nodeAdded = tree
        && tree->Add(QString::fromUtf16(def_.folderNodeKey), nodeKey, converted,
                     QStringLiteral("docclose"), QStringLiteral("docopen"));
    bool rowAdded = false;
    if (list) {
        Record r;
        int files = 0;
        if (ReadRecord(id, r, &files)) {
            ListRow& row = list->Add(RowKey(id), QStringLiteral("DOCUMENT"));
            FillListItem(*list, row, r, files);
            rowAdded = true;
        }
    }
    if (!rowAdded) {
        if (nodeAdded) {
            tree->selectedKey = nodeKey;
            tree->scrolledToKey = nodeKey;
        }
    } else {
        list->Select(RowKey(id));
        if (nodeAdded) {
            if (TreeNode* parent = tree->Find(QString::fromUtf16(def_.folderNodeKey)))
                parent->expanded = true;
            tree->scrolledToKey = nodeKey;
        }
    }
    return id;
}

NumberedTables NumberedRegister::Tables() const
{
    return {def_.recordTable, def_.idColumn, {def_.orgFilesTable, def_.reserveTable}};
}

bool NumberedRegister::DeleteDocument(qint32 id, TreeViewModel* tree, ListViewModel* list)
{
    // No record has an id below 1; closing a "gap" from there would renumber the register from 0.
    if (id < 1)
        return false;
    sql::Database* db = host_.ProjectDatabase();
    QString name;
    QStringList files;   // existing original files, unique, in vno order
    if (db) {
        Record r;
        if (ReadRecord(id, r, nullptr))
            name = r.value(QString::fromLatin1(def_.nameColumn));
        try {
            files = RecordFilesToTrash(*db, def_.orgFilesTable, def_.idColumn, OrgFolder(), id);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("NumberedRegister", e);
            // The question names what could be read; the delete itself reports a failing database.
        }
    }

    const QString text = DeleteQuestion(QString::fromUtf16(def_.documentWord), name, files);
    if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
        return false;

    QList<QPair<qint32, qint32>> renumbered;   // (old, new), ascending
    try {
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "deldoc");
        renumbered = DeleteNumberedRecord(*db, Tables(), id);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    DropDeletedRecord(id, files, renumbered, tree, list);
    return true;
}

void NumberedRegister::ReorderDocuments(const QList<qint32>& newOrderIn, ListViewModel* list, TreeViewModel* tree)
{
    QList<qint32> newOrder = newOrderIn;
    const QList<qint32> changed = MovedIds(newOrder);
    sql::Database* db = host_.ProjectDatabase();
    const int rows = CountDocuments();
    if (rows == 0 || !db)
        return;
    const qint32 offset = MoveOffset(rows, newOrder);
    try {
        sql::Savepoint sp(*db, "reorder");
        ApplyNumberedOrder(*db, Tables(), changed, newOrder, offset);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return;
    }
    RekeyReordered(changed, newOrder, offset, list, tree);
}

} // namespace ob
