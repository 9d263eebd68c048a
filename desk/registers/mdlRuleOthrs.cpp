/*
 * Keeps the register of miscellaneous documents in tOTHRS and presents it in a tree, a list and a
 * detail grid. Much of the logic branches on OlderEdition(): the older edition groups documents by
 * the text in othrstypename into two fixed types and a rest, the newer one by SubFolderID into the
 * rows of tOTHRS_SUBFOLDER. Reads that catch an SqlError log it and go on with what they have,
 * while edits work inside a savepoint, report failures through the host and change tree and list
 * after the release. LoadHistoryLists must run before SetGridComboList, which hands out the texts
 * cached there.
 */
#include "mdlRuleOthrs.h"
#include "project/DbErrors.h"

#include "DetailGrid.h"
#include "FieldRuleTable.h"
#include "RegisterRenumber.h"
#include "RegisterRenumberRows.h"
#include "sql/Sqlite.h"
#include "mdlRuleCommon.h"
#include "mdlRuleFiles.h"

namespace ob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kReportName = QStringLiteral("工事履行報告書");
const QString kStageName = QStringLiteral("段階確認書");
const QString kFolderPrefix = QStringLiteral("othrs_folder");

// Numbers of the host's history lists. The name list serves both editions, the type and storage
// lists just the older one.
constexpr int kNamesHistory = 22;
constexpr int kTypesHistory = 23;
constexpr int kStorageHistory = 24;

// The record table, its key column and the dependent tables, as DeleteNumberedRecord and
// ApplyNumberedOrder take them. tOTHRS_ORGFILES_RESERVE is not among them because its rows hang on
// LinkID and not on othrsid, so DeleteDocument clears it separately.
const NumberedTables kTables{"tOTHRS", "othrsid", {"tOTHRS_ORGFILES", "tOTHRS_RESERVE"}};

// Builds the tree key of a group, such as othrs_folder2, or othrs_folder-1 for the rest group.
// Nodes find their parent by this text, so GetSubFolderNodes, ParentKey and AddDocument all have
// to go through it.
QString FolderKey(qint32 id) { return kFolderPrefix + QString::number(id); }

// The document columns with the sub-folder text and the file count, both
// from joins: the sub-folder table grouped once, the files counted once.
const char* const kSelect =
    "SELECT r.othrsid, r.serialno, r.othrsname, r.othrstypename, r.storage, r.compnote, r.ordernote, "
    "r.SubFolderID, COALESCE(s.t, '') AS subfoldertext, COALESCE(c.n, 0) FROM tOTHRS r "
    "LEFT JOIN (SELECT FolderID, MIN(FolderNameJP || ' <' || FolderName || '>') AS t FROM tOTHRS_SUBFOLDER "
    "GROUP BY FolderID) s ON r.SubFolderID > 0 AND s.FolderID = r.SubFolderID "
    "LEFT JOIN (SELECT othrsid, COUNT(*) AS n FROM tOTHRS_ORGFILES GROUP BY othrsid) c ON c.othrsid = r.othrsid";
// Columns 0 to 8 of kSelect form the record, and column 9 is the file count, which is why this
// constant also serves as the index of the count. A column added to the record part of kSelect has
// to raise it.
constexpr int kRecordColumnCount = 9;

// The index is the grid row in the older edition. FillDetailGrid shows the values in this order
// and SaveDetailCell writes them back by it, so a change of order moves both together, but the row
// numbers in SetGridComboList and the history choice must follow by hand.
const char* const kOlderColumns[] = {"serialno", "othrsname", "othrstypename", "storage", "compnote", "ordernote"};
// The row after the six columns, which holds the lines of tOTHRS_RESERVE as one text.
constexpr int kOlderReserveRow = 6;

} // namespace

mdlRuleOthrs::mdlRuleOthrs(IRegisterHost& host) : RecordRegister(host, "mdlRuleOthrs") {}

QString mdlRuleOthrs::NodeKey(qint32 othrsid) const
{
    return QStringLiteral("dirothrs") + QString::number(othrsid);
}

QString mdlRuleOthrs::RowKey(qint32 othrsid) const
{
    return QStringLiteral("docothrs") + QString::number(othrsid);
}

bool mdlRuleOthrs::OlderEdition() const
{
    return FieldRuleTable::IsOlderEdition(host_.StandardTypeIndexC());
}

int mdlRuleOthrs::Block() const
{
    return FieldRuleTable::BlockFor(RuleCategory::Others, host_.StandardTypeIndexC());
}

QString mdlRuleOthrs::OrgFolder()
{
    const QString folder = host_.ProjectFolder();
    // Without a project folder the result stays empty; otherwise the subfolder name would turn
    // into a path at the root.
    return folder.isEmpty() ? QString() : folder + u'/' + QLatin1String(OrgFileTable(kOrgFilesOthrs)->folder);
}

// Turns a group id into a condition with bound values. An id of 0 leaves the filter empty, which
// selects all documents; in the newer edition negative ids do the same.
RegisterFilter mdlRuleOthrs::SubFolderFilter(qint32 id)
{
    RegisterFilter f;
    if (OlderEdition()) {
        if (id == 1 || id == 2) {
            f.clause = QStringLiteral("othrstypename = ?");
            f.params = {id == 1 ? kReportName : kStageName};
        } else if (id == -1) {
            // In SQL a comparison with NULL is not true, so documents without a type need the
            // explicit IS NULL to land in the rest group.
            f.clause = QStringLiteral("(othrstypename IS NULL OR (othrstypename <> ? AND othrstypename <> ?))");
            f.params = {kReportName, kStageName};
        }
    } else if (id > 0) {
        f.clause = QStringLiteral("SubFolderID = ?");
        f.params = {id};
    }
    return f;
}

int mdlRuleOthrs::CountDocuments(qint32 id)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    const RegisterFilter f = SubFolderFilter(id);
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tOTHRS") + f.Where(), f.params, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        return 0;
    }
}

// Gets the counts of the groups and the total from a single grouped query. With three reports, one
// stage record and two other documents, the older edition yields 3 under key 1, 1 under key 2, 2
// under key -1 and 6 under key 0.
QMap<qint32, int> mdlRuleOthrs::CountDocumentsBySubFolder()
{
    QMap<qint32, int> counts{{0, 0}};
    const bool older = OlderEdition();
    // The three fixed groups are seeded so that they appear even when empty. In the newer edition
    // a sub-folder without documents gets no entry, and callers have to read a missing key as 0.
    if (older)
        counts.insert({{1, 0}, {2, 0}, {-1, 0}});
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return counts;
    try {
        // A NULL type matches neither WHEN and falls to ELSE, which agrees with the rest group of
        // SubFolderFilter.
        sql::Statement st = db->prepare(older
            ? QStringLiteral("SELECT CASE othrstypename WHEN ? THEN 1 WHEN ? THEN 2 ELSE -1 END AS t, COUNT(*) "
                             "FROM tOTHRS GROUP BY t")
            : QStringLiteral("SELECT SubFolderID, COUNT(*) FROM tOTHRS GROUP BY SubFolderID"));
        if (older)
            st.bind(1, kReportName).bind(2, kStageName);
        while (st.step()) {
            // Key 0 is the category's total; a document without a sub-folder
            // (newer edition, SubFolderID 0 or less) counts only there.
            if (st.int32(0) != 0 && (older || st.int32(0) > 0))
                counts[st.int32(0)] += st.int32(1);
            counts[0] += st.int32(1);
        }
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        // Counts read 0 on any error.
    }
    return counts;
}

int mdlRuleOthrs::CountFiles(qint32 othrsid)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tOTHRS_ORGFILES WHERE othrsid = ?"), {othrsid}, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        return 0;
    }
}

// The older edition answers with its three fixed groups and needs no project database. The newer
// one lists the sub-folders as "FolderNameJP <FolderName>", the form that SubFolderIDFromText
// takes apart again.
Documents mdlRuleOthrs::GetSubFolderNodes()
{
    Documents docs;
    if (OlderEdition()) {
        docs.Add(FolderKey(1), kReportName, 1);
        docs.Add(FolderKey(2), kStageName, 2);
        docs.Add(FolderKey(-1), QStringLiteral("(その他)"), -1);
        return docs;
    }
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return docs;
    try {
        sql::Statement st = db->prepare(QStringLiteral(
            "SELECT FolderID, FolderNameJP || ' <' || FolderName || '>' FROM tOTHRS_SUBFOLDER ORDER BY vno, FolderID"));
        while (st.step())
            docs.Add(FolderKey(st.int32(0)), st.text(1), st.int32(0));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        // Reads never report.
    }
    return docs;
}

// Takes the same ids as SubFolderFilter, so 0 lists the documents of all groups.
Documents mdlRuleOthrs::GetDocumentNodes(qint32 id)
{
    Documents docs;
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return docs;
    const RegisterFilter f = SubFolderFilter(id);
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT othrsid, othrsname FROM tOTHRS%1 ORDER BY othrsid").arg(f.Where()));
        st.bindAll(f.params);
        while (st.step())
            docs.Add(NodeKey(st.int32(0)), st.text(1));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        // Reads never report.
    }
    return docs;
}

QString mdlRuleOthrs::GetSubFolderNameJP(qint32 id)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return QString();
    QString name;
    try {
        name = db->scalar(QStringLiteral("SELECT FolderNameJP FROM tOTHRS_SUBFOLDER WHERE FolderID = ? ORDER BY vno"), {id})
                   .toString().trimmed();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        return QString();
    }
    // A name that merely contains one of the two fixed type names is cut down to it. AddDocument
    // stores the result in othrstypename, which the older edition compares for equality; a prefix
    // or suffix left in place would put the document into the rest group there.
    if (name.contains(kReportName))
        return kReportName;
    if (name.contains(kStageName))
        return kStageName;
    return name;
}

qint32 mdlRuleOthrs::SubFolderIDFromText(const QString& text)
{
    // Searching from the end keeps an angle bracket inside the Japanese name from being taken for
    // the start of the folder name. For "報告 <OTHRS01>" open is 3 and close is 11, so the 7
    // characters between them are looked up.
    const qsizetype open = text.lastIndexOf(u'<');
    const qsizetype close = text.lastIndexOf(u'>');
    // Covers missing brackets, brackets in the wrong order, which give a negative length, and
    // folder names of fewer than two characters. All of them yield 0, meaning no sub-folder.
    if (open < 0 || close < 0 || close - open - 1 < 2)
        return 0;
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    try {
        return db->scalar(QStringLiteral("SELECT FolderID FROM tOTHRS_SUBFOLDER WHERE FolderName = ? ORDER BY vno"),
                          {text.mid(open + 1, close - open - 1)}, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        return 0;
    }
}

// The column keys double as field names of the record, through which FillListItem finds the cell
// text. A new key must therefore be a field of kSelect or get a branch of its own there.
void mdlRuleOthrs::SetListColumns(ListViewModel& list) const
{
    if (OlderEdition())
        list.SetColumns({
            {QStringLiteral("othrsname"), QStringLiteral("資料名"), 2100, ColumnAlign::Left, 2},
            {QStringLiteral("serialno"), QStringLiteral("シリアル番号"), 1200, ColumnAlign::Right, 1},
            {QStringLiteral("othrstypename"), QStringLiteral("種類"), 1500, ColumnAlign::Left, 3},
            {QStringLiteral("storage"), QStringLiteral("保管場所"), 2000, ColumnAlign::Left, 4},
            {QStringLiteral("filecount"), QStringLiteral("ファイル数"), 990, ColumnAlign::Left, 5},
        });
    else
        list.SetColumns({
            {QStringLiteral("othrsname"), QStringLiteral("資料名"), 2400, ColumnAlign::Left, 1},
            {QStringLiteral("othrstypename"), QStringLiteral("サブフォルダ名"), 2400, ColumnAlign::Left, 2},
            {QStringLiteral("filecount"), QStringLiteral("ファイル数"), 990, ColumnAlign::Left, 3},
        });
}

void mdlRuleOthrs::FillListItem(ListViewModel& list, ListRow& row, const RegisterRecord& record, int fileCount) const
{
    const bool older = OlderEdition();
    for (const ListColumn& col : list.columns) {
        QString text;
        if (col.key == u"filecount")
            text = QString::number(fileCount);
        else if (col.key == u"serialno")
            text = SerialCell(record.value(col.key));
        else if (col.key == u"othrstypename" && !older)
            text = record.value(QStringLiteral("subfoldertext"));
        else
            text = record.value(col.key);
        list.SetCell(row, col.key, text);
    }
}

// Returns false when there is no project, no such row or a database error. The record and the
// count are written once a row has been found; fileCount may be null if the caller does not need
// it.
bool mdlRuleOthrs::ReadRecord(qint32 othrsid, RegisterRecord& record, int* fileCount)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return false;
    try {
        sql::Statement st = db->prepare(QLatin1String(kSelect) + QStringLiteral(" WHERE r.othrsid = ?"));
        st.bind(1, othrsid);
        if (!st.step())
            return false;
        record = RecordOfRow(st, kRecordColumnCount);
        if (fileCount)
            *fileCount = st.int32(kRecordColumnCount);
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleOthrs", e);
        return false;
    }
}

// Hands back the prepared statement unstepped; the caller steps through it and reads each row with
// RecordOfListRow. Nothing is caught here, so an SqlError reaches the caller.
sql::Statement mdlRuleOthrs::SelectListRows(sql::Database& db, qint32 id)
{
    // The filter names only tOTHRS columns, which the joined sub-folder
    // names and file counts lack, so it needs no qualifying.
    const RegisterFilter f = SubFolderFilter(id);
    sql::Statement st = db.prepare(QLatin1String(kSelect) + f.Where() + QStringLiteral(" ORDER BY r.othrsid"));
    st.bindAll(f.params);
    return st;
}

// Expects the statement to stand on a row of SelectListRows, since it relies on the column order
// of kSelect.
RegisterRecord mdlRuleOthrs::RecordOfListRow(const sql::Statement& st, int& fileCount) const
{
    fileCount = st.int32(kRecordColumnCount);
    return RecordOfRow(st, kRecordColumnCount);
}

// Derives the group from the stored record, so a document whose type or sub-folder was edited gets
// its new parent. An empty or unknown type belongs to the rest group, -1.
QString mdlRuleOthrs::ParentKey(const RegisterRecord& r) const
{
    if (OlderEdition()) {
        const QString type = r.value(QStringLiteral("othrstypename")).trimmed();
        return FolderKey(type == kReportName ? 1 : type == kStageName ? 2 : -1);
    }
    return FolderKey(LeadingNumber(r.value(QStringLiteral("SubFolderID"))));
}

void mdlRuleOthrs::RefreshTreeNode(qint32 othrsid, TreeViewModel* tree, bool select)
{
    if (!tree)
        return;
    // The record is read before the old node is removed, so a failed read leaves the tree as it
    // was.
    RegisterRecord r;
    if (!ReadRecord(othrsid, r, nullptr))
        return;
    const QString key = NodeKey(othrsid);
    // The node is removed and added again instead of renamed, because the edit may have moved it
    // to another folder.
    tree->Remove(key);
    const bool added = tree->Add(ParentKey(r), key, r.value(QStringLiteral("othrsname")),
                                 QStringLiteral("docclose"), QStringLiteral("docopen"));
    if (select && added) {
        tree->selectedKey = key;
        tree->scrolledToKey = key;
    }
}

void mdlRuleOthrs::FillDetailGrid(DetailGridModel* grid, qint32 othrsid)
{
    if (!grid)
        return;
    const int base = Block();
    RegisterRecord r;
    sql::Database* db = host_.ProjectDatabase();
    if (!db || !ReadRecord(othrsid, r, nullptr)) {
        grid->Clear();
        return;
    }
    // The values are positional: the first goes with row 0 of the block, and SaveDetailCell maps
    // the same row numbers back to columns. Both must change together.
    QStringList values;
    if (OlderEdition()) {
        QStringList reserve;
        try {
            sql::Statement st = db->prepare(QStringLiteral("SELECT Reserve FROM tOTHRS_RESERVE WHERE othrsid = ? ORDER BY vno"));
            st.bind(1, othrsid);
            while (st.step())
                reserve.append(st.text(0));
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleOthrs", e);
            // Reads never report.
        }
        for (const char* c : kOlderColumns)
            values << r.value(QLatin1String(c));
        // Joined with the separator that SaveDetailCell splits on, so the lines survive a round
        // trip through one cell.
        values << reserve.join(kCrLf);
    } else {
        // Row 1 shows the sub-folder as text, although the table stores its number.
        values << r.value(QStringLiteral("othrsname")) << r.value(QStringLiteral("subfoldertext"))
               << r.value(QStringLiteral("compnote")) << r.value(QStringLiteral("ordernote"));
    }
    FillDetailGridRows(*grid, base, values);
}

// Caches the choices for the grid cells. Saving a cell or adding a document reloads the name list,
// and the storage list too where it applies, but the types and sub-folders are refreshed nowhere
// else, so a changed sub-folder shows up after the next call.
void mdlRuleOthrs::LoadHistoryLists()
{
    const QString bar = QStringLiteral("|");
    names_ = host_.GetHistoryList(kNamesHistory, bar);
    if (OlderEdition()) {
        types_ = host_.GetHistoryList(kTypesHistory, bar);
        storage_ = host_.GetHistoryList(kStorageHistory, bar);
        return;
    }
    // No leading bar: the cell offers only a choice among the sub-folders.
    QStringList texts;
    for (const Document& d : GetSubFolderNodes())
        texts << d.Text;
    subFolders_ = texts.join(bar);
}

void mdlRuleOthrs::SetGridComboList(DetailGridModel* grid) const
{
    if (!grid)
        return;
    // Rows without a list get an empty string, which also clears the choices left from the row
    // visited before. The older edition starts with the serial number, so its name row is 1 and
    // not 0.
    const int row = grid->currentRow;
    QString list;
    if (OlderEdition())
        list = row == 1 ? names_ : row == 2 ? types_ : row == 3 ? storage_ : QString();
    else
        list = row == 0 ? names_ : row == 1 ? subFolders_ : QString();
    grid->comboList = list;
}

// Stores one edited cell. The value is both input and output: it comes back as converted, so the
// grid can show what was stored. cancel is 0 on success and -1 when the edit failed.
void mdlRuleOthrs::SaveDetailCell(DetailGridModel* grid, qint32 othrsid, int row, QString& value, int& cancel)
{
    cancel = 0;
    if (!grid) {
        cancel = -1;
        return;
    }
    // An entry of 0 means that the row has no rule, and the length and input kind then stay 0.
    const int e = GridRowEntry(*grid, row);
    const int maxBytes = e ? FieldRuleTable::Number(e + RuleMaxLength) : 0;
    const int kind = e ? FieldRuleTable::Number(e + RuleInputKind) : 0;
    const bool older = OlderEdition();

    // Stays null for the reserve row and for rows outside the grid. The latter write nothing and
    // still count as accepted.
    const char* column = nullptr;
    if (older && row >= 0 && row < kOlderReserveRow)
        column = kOlderColumns[row];
    else if (!older)
        column = row == 0 ? "othrsname" : row == 1 ? "SubFolderID" : row == 2 ? "compnote" : row == 3 ? "ordernote" : nullptr;
    // The older edition's type row offers a list, but what is typed there is not added to it; just
    // the name and storage rows feed a history.
    int history = 0;
    if (older)
        history = row == 1 ? kNamesHistory : row == 3 ? kStorageHistory : 0;
    else
        history = row == 0 ? kNamesHistory : 0;

    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "savecell");
        if (column) {
            value = host_.ConvertTold(value, kind, maxBytes);
            // The sub-folder cell holds text while the column holds a number. Text that names no
            // known sub-folder is stored as 0, which takes the document out of all sub-folders.
            const QVariant stored = qstrcmp(column, "SubFolderID") == 0 ? QVariant(SubFolderIDFromText(value)) : QVariant(value);
            // A column name cannot be bound as a parameter, so it is put into the statement; it
            // comes from the literals chosen above. The value and the id are bound.
            db->exec(QStringLiteral("UPDATE tOTHRS SET %1 = ? WHERE othrsid = ?").arg(QLatin1String(column)), {stored, othrsid});
            // SQLite counts a matched row as changed even if the value stays the same, so 0 means
            // that no record has this id yet, and one is created.
            if (db->changes() == 0)
                db->exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, %1) VALUES (?, ?)").arg(QLatin1String(column)),
                         {othrsid, stored});
        } else if (older && row == kOlderReserveRow) {
            // Each line becomes a row of its own, and the old rows are replaced as a whole. Lines
            // that are empty after conversion are dropped without using up a number: "A", "" and
            // "B" are stored as A with vno 1 and B with vno 2, and value becomes the two lines A
            // and B.
            const QStringList lines = value.split(kCrLf);
            db->exec(QStringLiteral("DELETE FROM tOTHRS_RESERVE WHERE othrsid = ?"), {othrsid});
            sql::Statement ins = db->prepare(QStringLiteral("INSERT INTO tOTHRS_RESERVE (othrsid, Reserve, vno) VALUES (?, ?, ?)"));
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
                ins.bind(1, othrsid).bind(2, converted).bind(3, ++vno);
                ins.exec();
            }
        }
        // The history is offered inside the transaction, before the commit.
        if (history && !value.isEmpty() && host_.AddHistoryItem(history, value)) {
            if (history == kNamesHistory)
                names_ = host_.GetHistoryList(kNamesHistory, QStringLiteral("|"));
            else
                storage_ = host_.GetHistoryList(kStorageHistory, QStringLiteral("|"));
        }
        // Reached when all statements and the history update went through; an exception skips it
        // and sets cancel instead.
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        cancel = -1;
    }
}

// Adds a document and returns its id, or 0 when it was refused or failed. Tree and list may be
// null.
qint32 mdlRuleOthrs::AddDocument(qint32 subFolderId, TreeViewModel* tree, ListViewModel* list, const QString& name)
{
    const bool older = OlderEdition();
    // The newer edition needs a real sub-folder numbered 1 to 999, so a document cannot be added
    // to the category as a whole. The older edition accepts any id and sorts unknown ones into the
    // rest.
    if (!older && (subFolderId < 1 || subFolderId > 999)) {
        host_.MsgBox(QStringLiteral("標題を追加できません。"), vbExclamation, QStringLiteral("その他フォルダ"));
        return 0;
    }
    qint32 id = 0;
    QString converted;
    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "adddoc");
        // The new number follows the highest one in use: 5 after 4, and 1 in an empty table, where
        // MAX gives NULL and is read as 0.
        id = db->scalar(QStringLiteral("SELECT MAX(othrsid) FROM tOTHRS"), {}, 0).toInt() + 1;
        const QString raw = name.isEmpty() ? QStringLiteral("新しい資料") + QString::number(id) : name;
        // The last argument is the length limit, the place where SaveDetailCell passes maxBytes:
        // 80 for the older edition and 254 for the newer.
        converted = host_.ConvertTold(raw, 6, older ? 80 : 254);
        qint32 storedFolder = subFolderId;
        QString type;
        if (older) {
            // Ids other than 1 and 2 are stored as -1 with an empty type, which SubFolderFilter
            // and ParentKey both assign to the rest group.
            storedFolder = subFolderId == 1 || subFolderId == 2 ? subFolderId : -1;
            type = subFolderId == 1 ? kReportName : subFolderId == 2 ? kStageName : QString();
        } else {
            type = GetSubFolderNameJP(subFolderId);
        }
        db->exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, vno, othrsname, othrstypename, SubFolderID) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, QString::number(id), id, converted, type, storedFolder});
        // The history offers what was stored, never what the conversion took out.
        if (!name.isEmpty() && !converted.isEmpty() && host_.AddHistoryItem(kNamesHistory, converted))
            names_ = host_.GetHistoryList(kNamesHistory, QStringLiteral("|"));
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return 0;
    }

    // From here on the record is stored, and a node or row that cannot be added no longer changes
    // the returned id.
    const QString nodeKey = NodeKey(id);
    const QString folder = FolderKey(older && subFolderId < 1 ? -1 : subFolderId);
    const bool nodeAdded = tree
        && tree->Add(folder, nodeKey, converted, QStringLiteral("docclose"), QStringLiteral("docopen"));
    bool rowAdded = false;
    if (list) {
        RegisterRecord r;
        int files = 0;
        // Read back from the database so that the row shows the stored values together with the
        // joined sub-folder text.
        if (ReadRecord(id, r, &files)) {
            ListRow& row = list->Add(RowKey(id), QStringLiteral("DOCUMENT"));
            FillListItem(*list, row, r, files);
            rowAdded = true;
        }
    }
    // The list takes the selection if it got a row, and the tree then just opens the folder and
    // scrolls to the node. Without a row the tree node itself is selected.
    if (rowAdded) {
        list->Select(RowKey(id));
        if (nodeAdded) {
            // Find is used without a null check because nodeAdded says that the node was just
            // added under this folder.
            tree->Find(folder)->expanded = true;
            tree->scrolledToKey = nodeKey;
        }
    } else if (nodeAdded) {
        tree->selectedKey = nodeKey;
        tree->scrolledToKey = nodeKey;
    }
    return id;
}

// Asks first, then deletes the record and renumbers the others. Returns false if the user declines
// or the delete fails, and in both cases the tree, the list and the files are left alone.
bool mdlRuleOthrs::DeleteDocument(qint32 othrsid, TreeViewModel* tree, ListViewModel* list)
{
    if (othrsid < 1)
        return false;
    sql::Database* db = host_.ProjectDatabase();
    QString name;
    QStringList files;
    if (db) {
        RegisterRecord r;
        if (ReadRecord(othrsid, r, nullptr))
            name = r.value(QStringLiteral("othrsname"));
        try {
            // Collected before the delete, because both the question and the later clean-up in
            // DropDeletedRecord need the list.
            files = RecordFilesToTrash(*db, "tOTHRS_ORGFILES", "othrsid", OrgFolder(), othrsid);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleOthrs", e);
            // The question names what could be read.
        }
    }
    const QString text = DeleteQuestion(QStringLiteral("その他資料"), name, files, QStringLiteral("資料"));
    // The second button is the default, so pressing Enter answers No.
    if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
        return false;

    QList<QPair<qint32, qint32>> renumbered;
    try {
        if (!db)
            RaiseNoProject();
        // A file's link number is its ReserveLinkID, or its own id if that is NULL or below 1.
        // File 12 with 0 and file 13 with 12 both point to LinkID 12; if 13 belongs to another
        // document, deleting the document of file 12 keeps those lines.
        sql::Savepoint sp(*db, "deldoc");
        // The reserve lines of the document's files go with them, or they would
        // attach to a file added later under the same number; lines that a
        // file of another document also names stay.
        db->exec(QStringLiteral(
            "DELETE FROM tOTHRS_ORGFILES_RESERVE WHERE LinkID IN "
            "(SELECT CASE WHEN COALESCE(ReserveLinkID, 0) < 1 THEN id ELSE ReserveLinkID END FROM tOTHRS_ORGFILES WHERE othrsid = ?1) "
            "AND LinkID NOT IN "
            "(SELECT CASE WHEN COALESCE(ReserveLinkID, 0) < 1 THEN id ELSE ReserveLinkID END FROM tOTHRS_ORGFILES WHERE othrsid <> ?1)"),
                 {othrsid});
        // Has to follow the statement above, which finds the link numbers through this document's
        // rows in tOTHRS_ORGFILES. The returned number pairs go on to DropDeletedRecord for the
        // tree and list keys.
        renumbered = DeleteNumberedRecord(*db, kTables, othrsid);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    DropDeletedRecord(othrsid, files, renumbered, tree, list);
    return true;
}

void mdlRuleOthrs::ReorderDocuments(const QList<qint32>& newOrderIn, ListViewModel* list, TreeViewModel* tree)
{
    // MovedIds gets a working copy, and the calls below use that copy and not the caller's list.
    QList<qint32> newOrder = newOrderIn;
    const QList<qint32> changed = MovedIds(newOrder);
    sql::Database* db = host_.ProjectDatabase();
    // Counts the documents of all groups, since the numbering runs across the whole table. A
    // failed count also reads 0 and ends the reordering here.
    const int rows = CountDocuments(0);
    if (rows == 0 || !db)
        return;
    // Computed once and passed to both ApplyNumberedOrder and RekeyReordered; with different
    // values the keys in the views would no longer match the numbers in the database.
    const qint32 offset = MoveOffset(rows, newOrder);
    try {
        sql::Savepoint sp(*db, "reorder");
        ApplyNumberedOrder(*db, kTables, changed, newOrder, offset);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return;
    }
    // The keys contain the document number, so they are rewritten after the new order is stored;
    // on an error the views keep the old keys, which still fit.
    RekeyReordered(changed, newOrder, offset, list, tree);
}

} // namespace ob

namespace ob {

void mdlRuleOthrs::FillFileList(qint32 othrsid, ListViewModel* list)
{
    // The file list is handled by mdlRuleFiles; a temporary instance on the same host lasts for
    // this one call, and kOrgFilesOthrs selects this register's files.
    mdlRuleFiles(host_).FillFileList(kOrgFilesOthrs, othrsid, list);
}

} // namespace ob
