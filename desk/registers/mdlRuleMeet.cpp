/*
 * Runs the meeting-record register on tMEET: it fills the tree, the document list and the detail
 * grid, saves single grid cells, and adds, deletes and reorders records. The edition of the
 * project's guideline chooses the list columns, the grid rows and the length limits, so row
 * numbers mean different fields in the two editions. Reads log an error and return what they have.
 * Writes run in a savepoint, report errors to the user and update the views only after the
 * release. Deleting and reordering change record ids, so child tables, serial references, tree
 * keys and list keys all have to follow the same mapping.
 */
#include "mdlRuleMeet.h"
#include "project/DbErrors.h"

#include "DetailGrid.h"
#include "FieldRuleTable.h"
#include "RegisterRenumber.h"
#include "RegisterRenumberRows.h"
#include "sql/Sqlite.h"
#include "VbSemantics.h"
#include "mdlRuleCommon.h"
#include "mdlRuleFiles.h"

#include <QDate>
#include <QDateTime>

namespace ob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Tree nodes and list rows of the same record have different prefixes: record 12 is "dirmeet12" in
// the tree and "docmeet12" in the list.
const QString kNodePrefix = QStringLiteral("dirmeet");
const QString kRowPrefix = QStringLiteral("docmeet");

// The tables whose meetid follows the record when DeleteNumberedRecord or ApplyNumberedOrder
// changes ids. The drawing and photo link tables are not among them, because their rows hang on a
// link id that does not change with the record's number.
const NumberedTables kTables{"tMEET", "meetid", {"tMEET_ORGFILES", "tMEET_RESERVE"}};

// Columns of tMEET that the list and the grid read, by name.
const char* const kRecordColumns =
    "r.meetid, r.serialno, r.meettypename, r.meetname, r.kanrikubun, r.meetno, r.maker, r.ordername, "
    "r.issuedate, r.acceptdate, r.completedate, r.compnote, r.ordernote, r.UpperSerialNo, r.LowerSerialNo, "
    "r.DrawLinkID, r.PhotoLinkID";
// Must equal the number of names in kRecordColumns. Both record queries select the file count
// directly after them, so this is also the zero-based index at which it is read; adding a column
// without raising it would read that column as the count.
constexpr int kRecordColumnCount = 17;

// Plain grid rows and the column each writes; an empty entry is not a plain row.
const char* const kOlderColumns[] = {"serialno", "meettypename", "meetname", "kanrikubun", "meetno", "maker",
                                     "ordername", "issuedate", "acceptdate", "completedate", "compnote",
                                     "ordernote"};
// The index is the grid row. The two empty entries are rows 6 and 7, the drawing and photo links,
// which are not single columns of tMEET.
const char* const kNewerColumns[] = {"serialno", "UpperSerialNo", "LowerSerialNo", "meettypename", "meetname",
                                     "kanrikubun", nullptr, nullptr, "maker", "ordername", "issuedate",
                                     "acceptdate", "completedate", "compnote", "ordernote"};
// The reserve row comes right after the plain rows, so this number is also the length of
// kOlderColumns, and kNewerReserveRow is that of kNewerColumns. SaveDetailCell relies on both as
// the upper bound when it indexes the arrays.
constexpr int kOlderReserveRow = 12;
constexpr int kNewerReserveRow = 15;
constexpr int kNewerDrawLinkRow = 6;
constexpr int kNewerPhotoLinkRow = 7;

// The history each row feeds and offers.
int HistoryOfRow(bool older, int row)
{
    // A field has the same history code in both editions and only its row differs: the name is row
    // 2 in the older grid and row 4 in the newer one, and both give 7. Zero means the row has no
    // such history. The meeting type is left out, since its list is offered but not fed from typed
    // values.
    if (older) {
        switch (row) {
        case 2: return 7;
        case 3: return 8;
        case 5: return 9;
        case 6: return 10;
        default: return 0;
        }
    }
    switch (row) {
    case 4: return 7;
    case 5: return 8;
    case 8: return 9;
    case 9: return 10;
    default: return 0;
    }
}

// A date argument as "yyyy-MM-dd"; empty when it holds no date.
QString DateArgument(const QVariant& v)
{
    // The type of the variant decides how it is read. An invalid date, a text that is no date, or
    // any other type gives an empty text, and AddDocument then leaves the column out of its
    // insert.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // IsDate is asked first, so CDate only gets text that can be converted. A time of day in the
    // text is dropped.
    case QMetaType::QString:
        return IsDate(v.toString()) ? CDate(v.toString()).date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    default:
        return QString();
    }
}

} // namespace

mdlRuleMeet::mdlRuleMeet(IRegisterHost& host) : RecordRegister(host, "mdlRuleMeet") {}

QString mdlRuleMeet::NodeKey(qint32 meetid) const
{
    return kNodePrefix + QString::number(meetid);
}

QString mdlRuleMeet::RowKey(qint32 meetid) const
{
    return kRowPrefix + QString::number(meetid);
}

bool mdlRuleMeet::OlderEdition()
{
    return FieldRuleTable::IsOlderEdition(host_.StandardTypeIndexC());
}

// Start of this edition's meeting rules in the field rule table; FillDetailGrid passes it on so
// that each grid row is tied to its rule.
int mdlRuleMeet::Block()
{
    return FieldRuleTable::BlockFor(RuleCategory::Meet, host_.StandardTypeIndexC());
}

// The definition can be used without a null test because kOrgFilesMeet is in the file table and is
// not a drawing code.
QString mdlRuleMeet::OrgFolder()
{
    const QString folder = host_.ProjectFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + QLatin1String(OrgFileTable(kOrgFilesMeet)->folder);
}

// 1 to 7 select one meeting type by its stored name, -1 selects the records that have none of the
// seven names, and any other number, such as 0, gives an empty filter for the whole register.
// Names are bound as parameters in the order of the question marks.
RegisterFilter mdlRuleMeet::SubFolderFilter(qint32 type)
{
    RegisterFilter f;
    if (type >= 1 && type <= 7) {
        f.clause = QStringLiteral("meettypename = ?");
        f.params = {MeetTypeName(type)};
    } else if (type == -1) {
        QStringList tests;
        for (qint32 t = 1; t <= 7; ++t) {
            tests << QStringLiteral("meettypename <> ?");
            f.params << MeetTypeName(t);
        }
        // The NULL test is needed because a comparison with NULL is not true in SQL. Without it a
        // record that has no type would appear in no type folder at all.
        f.clause = QStringLiteral("(meettypename IS NULL OR (") + tests.join(QStringLiteral(" AND ")) + QStringLiteral("))");
    }
    return f;
}

// Type 0 counts the whole register. A failed read gives 0 just like an empty register, and
// ReorderDocuments stops on either.
int mdlRuleMeet::CountDocuments(qint32 type)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    const RegisterFilter f = SubFolderFilter(type);
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tMEET") + f.Where(), f.params, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeet", e);
        return 0;   // counts read 0 on any error
    }
}

// One grouped query serves all folders. Key 0 is the total and key -1 the records without one of
// the seven type names. The entries are set to 0 beforehand because the query returns no line for
// a type without records.
QMap<qint32, int> mdlRuleMeet::CountDocumentsByType()
{
    QMap<qint32, int> counts;
    for (const MeetTypeInfo& t : MeetTypes())
        counts.insert(t.type, 0);
    counts.insert(0, 0);
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return counts;
    try {
        // The same untrimmed comparison as the type filters, so each folder
        // shows what its list holds.
        QString cases;
        QVariantList params;
        // Builds "CASE meettypename WHEN ? THEN 1 ... ELSE -1 END". A NULL type matches no WHEN
        // and falls to -1, which agrees with the filter SubFolderFilter gives for -1.
        for (qint32 t = 1; t <= 7; ++t) {
            cases += QStringLiteral(" WHEN ? THEN %1").arg(t);
            params << MeetTypeName(t);
        }
        sql::Statement st = db->prepare(QStringLiteral("SELECT CASE meettypename%1 ELSE -1 END AS t, COUNT(*) "
                                                       "FROM tMEET GROUP BY t").arg(cases));
        st.bindAll(params);
        while (st.step()) {
            // Each record is in exactly one group, so adding up the groups gives the total under
            // key 0 without a second query.
            counts[st.int32(0)] = st.int32(1);
            counts[0] += st.int32(1);
        }
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeet", e);
        // Counts read 0 on any error.
    }
    return counts;
}

int mdlRuleMeet::CountFiles(qint32 meetid)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tMEET_ORGFILES WHERE meetid = ?"), {meetid}, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeet", e);
        return 0;
    }
}

// Nodes come in id order, and the ids become part of the node keys, so a tree filled before a
// renumbering has to be re-keyed or filled again.
Documents mdlRuleMeet::GetDocumentNodes(qint32 type)
{
    Documents docs;
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return docs;
    const RegisterFilter f = SubFolderFilter(type);
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT meetid, meetname FROM tMEET%1 ORDER BY meetid").arg(f.Where()));
        st.bindAll(f.params);
        while (st.step())
            docs.Add(NodeKey(st.int32(0)), st.text(1));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeet", e);
        // Reads never report: the tree shows the nodes read so far.
    }
    return docs;
}

namespace {

QList<ListColumn> MeetColumns(bool older)
{
    // Added in this order; the serial number is then shown first.
    QList<ListColumn> cols{
        {QStringLiteral("meetname"), QStringLiteral("名称"), 2100, ColumnAlign::Left, 0},
        {QStringLiteral("serialno"), QStringLiteral("シリアル番号"), 1200, ColumnAlign::Right, 0},
        {QStringLiteral("meettypename"), QStringLiteral("種類"), 600, ColumnAlign::Left, 0},
        {QStringLiteral("kanrikubun"), QStringLiteral("管理区分"), 1350, ColumnAlign::Left, 0},
    };
    // The only difference between the editions' lists: the older one shows meetno between the
    // control class and the maker.
    if (older)
        cols.append({QStringLiteral("meetno"), QStringLiteral("番号"), 900, ColumnAlign::Left, 0});
    cols.append({
        {QStringLiteral("maker"), QStringLiteral("作成者"), 1200, ColumnAlign::Left, 0},
        {QStringLiteral("ordername"), QStringLiteral("提出先"), 1200, ColumnAlign::Left, 0},
        {QStringLiteral("issuedate"), QStringLiteral("発行日付"), 1200, ColumnAlign::Left, 0},
        {QStringLiteral("acceptdate"), QStringLiteral("受理日付"), 1200, ColumnAlign::Left, 0},
        {QStringLiteral("completedate"), QStringLiteral("完了日付"), 1200, ColumnAlign::Left, 0},
        {QStringLiteral("filecount"), QStringLiteral("ファイル数"), 990, ColumnAlign::Left, 0},
    });
    // Positions are given after the optional column has been added, so they have no gap in either
    // edition. serialno gets 1, and the others count up from 2 in the order above: meetname 2,
    // meettypename 3, and so on.
    int position = 2;
    for (ListColumn& c : cols)
        c.position = c.key == u"serialno" ? 1 : position++;
    return cols;
}

// The record columns with the file count: the whole list takes its counts
// from one grouped query; a single record counts through the index.
QString ListSelect(const RegisterFilter& f)
{
    // The filter names only tMEET's columns, which the grouped counts lack.
    return QStringLiteral("SELECT %1, COALESCE(c.n, 0) FROM tMEET r LEFT JOIN "
                          "(SELECT meetid, COUNT(*) AS n FROM tMEET_ORGFILES GROUP BY meetid) c ON c.meetid = r.meetid"
                          "%2 ORDER BY r.meetid")
        .arg(QLatin1String(kRecordColumns), f.Where());
}

} // namespace

void mdlRuleMeet::SetListColumnsOld(ListViewModel& list) const
{
    list.SetColumns(MeetColumns(true));
}

void mdlRuleMeet::SetListColumns(ListViewModel& list) const
{
    list.SetColumns(MeetColumns(false));
}

// Column keys are the database column names, so a cell is found in the record by its column's key.
// The file count is not part of the record and comes as an argument. A new list column therefore
// needs its name in kRecordColumns or a case of its own here, or it stays empty.
void mdlRuleMeet::FillListItem(ListViewModel& list, ListRow& row, const RegisterRecord& record, int fileCount) const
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

// False stands for no database, a missing record and a failed read alike. fileCount may be null
// when the caller does not need it. record is assigned only once a row has been found, so a
// caller's values are otherwise left alone.
bool mdlRuleMeet::ReadRecord(qint32 meetid, RegisterRecord& record, int* fileCount)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return false;
    try {
        sql::Statement st = db->prepare(
            QStringLiteral("SELECT %1, (SELECT COUNT(*) FROM tMEET_ORGFILES c WHERE c.meetid = r.meetid) "
                           "FROM tMEET r WHERE r.meetid = ?").arg(QLatin1String(kRecordColumns)));
        st.bind(1, meetid);
        if (!st.step())
            return false;
        record = RecordOfRow(st, kRecordColumnCount);
        if (fileCount)
            *fileCount = st.int32(kRecordColumnCount);
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeet", e);
        return false;
    }
}

void mdlRuleMeet::SetDocumentListColumns(ListViewModel& list)
{
    if (OlderEdition())
        SetListColumnsOld(list);
    else
        SetListColumns(list);
}

// Column order is fixed by ListSelect: first the record columns, then the file count.
// RecordOfListRow reads rows by these positions, so the two have to be changed together.
sql::Statement mdlRuleMeet::SelectListRows(sql::Database& db, qint32 type)
{
    const RegisterFilter f = SubFolderFilter(type);
    sql::Statement st = db.prepare(ListSelect(f));
    st.bindAll(f.params);
    return st;
}

RegisterRecord mdlRuleMeet::RecordOfListRow(const sql::Statement& st, int& fileCount) const
{
    fileCount = st.int32(kRecordColumnCount);
    return RecordOfRow(st, kRecordColumnCount);
}

// Updates the node's text and hangs it under the folder of its present meeting type, since an edit
// may have changed the type. A record or node that cannot be found leaves the tree unchanged.
void mdlRuleMeet::RefreshTreeNode(qint32 meetid, TreeViewModel* tree, bool select)
{
    if (!tree)
        return;
    RegisterRecord r;
    if (!ReadRecord(meetid, r, nullptr))
        return;
    const QString key = NodeKey(meetid);
    TreeNode* node = tree->Find(key);
    if (!node)
        return;
    // Set before the folder is looked up, so a new name is shown even when the node has to stay
    // where it is.
    node->text = r.value(QStringLiteral("meetname"));
    const QString folder = MeetFolderKey(MeetTypeOfName(r.value(QStringLiteral("meettypename")).trimmed()));
    // A tree without the folder keeps the node where it is rather than lose it.
    if (!tree->Find(folder))
        return;
    // A copy is needed because node points into the tree and must not be used once Remove has
    // taken the node out.
    const TreeNode copy = *node;
    tree->Remove(key);
    tree->Add(folder, key, copy.text, copy.image, copy.selectedImage);
    if (select) {
        tree->selectedKey = key;
        tree->scrolledToKey = key;
    }
}

// Cached with "|" between the entries, the form SetGridComboList hands to the grid. The cache does
// not follow the host by itself, so it is reloaded after an item has been added.
void mdlRuleMeet::ReloadHistory(int code)
{
    histories_[code] = host_.GetHistoryList(code, QStringLiteral("|"));
}

void mdlRuleMeet::LoadHistoryLists()
{
    // Code 6 is the list of the meeting-type row; 7 to 10 are the codes HistoryOfRow returns.
    for (int code = 6; code <= 10; ++code)
        ReloadHistory(code);
}

// Prepares the editor of the current row: a drop-down list for rows with a history, "..." for a
// button, or empty text for plain typing. It reads only the cached histories, so LoadHistoryLists
// has to run before any list can appear.
void mdlRuleMeet::SetGridComboList(DetailGridModel* grid) const
{
    if (!grid)
        return;
    const int row = grid->currentRow;
    const bool older = FieldRuleTable::IsOlderEdition(host_.StandardTypeIndexC());
    const QString button = QStringLiteral("...");
    QString list;
    // Rows follow the order of kOlderColumns and kNewerColumns. The type is row 1 in the older
    // grid and row 3 in the newer one; the dates are rows 7 to 9 and 10 to 12. The newer grid also
    // has buttons for the upper and lower serial numbers and the two link rows.
    if (older) {
        if (row == 1)
            list = histories_.value(6);
        else if (int code = HistoryOfRow(true, row))
            list = histories_.value(code);
        else if (row >= 7 && row <= 9)
            list = button;
    } else {
        if (row == 3)
            list = histories_.value(6);
        else if (int code = HistoryOfRow(false, row))
            list = histories_.value(code);
        else if (row == 1 || row == 2 || row == 6 || row == 7 || (row >= 10 && row <= 12))
            list = button;
    }
    grid->comboList = list;
}

// Builds one text per grid row, in row order, and hands them over together. The position in values
// is the grid row, so an entry left out or added would shift every field below it. A record that
// cannot be read clears the grid, so that the previous record's values do not stay visible.
void mdlRuleMeet::FillDetailGrid(DetailGridModel* grid, qint32 meetid)
{
    if (!grid)
        return;
    const int base = Block();
    RegisterRecord r;
    sql::Database* db = host_.ProjectDatabase();
    if (!db || !ReadRecord(meetid, r, nullptr)) {
        grid->Clear();
        return;
    }
    QStringList reserve;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT Reserve FROM tMEET_RESERVE WHERE meetid = ? ORDER BY vno"));
        st.bind(1, meetid);
        while (st.step())
            reserve.append(st.text(0));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeet", e);
        // Reads never report: the reserve cell shows the lines read so far.
    }
    QStringList values;
    if (OlderEdition()) {
        for (const char* c : kOlderColumns)
            values << r.value(QLatin1String(c));
    } else {
        // The two link rows must be caught before the column lookup, because their entries in
        // kNewerColumns are null; their text comes from methods of their own.
        for (int row = 0; row < kNewerReserveRow; ++row) {
            if (row == kNewerDrawLinkRow)
                values << GetDrawLinkText(meetid);
            else if (row == kNewerPhotoLinkRow)
                values << GetPhotoLinkText(meetid);
            else
                values << r.value(QLatin1String(kNewerColumns[row]));
        }
    }
    // Comes last and so lands on the reserve row: 12 values precede it in the older edition and 15
    // in the newer one.
    values << reserve.join(kCrLf);
    FillDetailGridRows(*grid, base, values);
}

// Stores one edited cell. value goes both ways: it arrives as typed and leaves as stored after
// conversion, so the grid can show what was kept. cancel is 0 on success and -1 when there is no
// grid or the write failed. The row decides the path: a plain column, the reserve lines or the
// photo links.
void mdlRuleMeet::SaveDetailCell(DetailGridModel* grid, qint32 meetid, int row, QString& value, int& cancel)
{
    cancel = 0;
    if (!grid) {
        cancel = -1;
        return;
    }
    // Zero means the row has no rule entry; limit and input kind are then passed on as 0.
    const int e = GridRowEntry(*grid, row);
    const int maxBytes = e ? FieldRuleTable::Number(e + RuleMaxLength) : 0;
    const int kind = e ? FieldRuleTable::Number(e + RuleInputKind) : 0;
    const bool older = OlderEdition();
    const int reserveRow = older ? kOlderReserveRow : kNewerReserveRow;
    // Stays null for the reserve row, the link rows and rows outside the grid, which sends them
    // past the plain-column branch.
    const char* column = nullptr;
    if (older && row >= 0 && row < kOlderReserveRow)
        column = kOlderColumns[row];
    else if (!older && row >= 0 && row < kNewerReserveRow)
        column = kNewerColumns[row];

    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "savecell");
        if (column) {
            value = host_.ConvertTold(value, kind, maxBytes);
            // The column name comes from the fixed arrays above, and only the value and id are
            // bound. If the update changes no row, the record does not exist yet and is inserted
            // with just this column.
            db->exec(QStringLiteral("UPDATE tMEET SET %1 = ? WHERE meetid = ?").arg(column), {value, meetid});
            if (db->changes() == 0)
                db->exec(QStringLiteral("INSERT INTO tMEET (meetid, %1) VALUES (?, ?)").arg(column), {meetid, value});
        } else if (row == reserveRow) {
            // All lines of the record are replaced. Empty lines are dropped and the rest numbered
            // without gaps: "A\r\n\r\nB" is stored as A with vno 1 and B with vno 2, and value
            // becomes "A\r\nB".
            const QStringList lines = value.split(kCrLf);
            db->exec(QStringLiteral("DELETE FROM tMEET_RESERVE WHERE meetid = ?"), {meetid});
            sql::Statement ins = db->prepare(QStringLiteral("INSERT INTO tMEET_RESERVE (meetid, Reserve, vno) VALUES (?, ?, ?)"));
            value.clear();
            int vno = 0;
            for (const QString& line : lines) {
                // Each line is converted separately, so the length limit applies to a line and not
                // to the whole text. A conversion note is only marked as pending here, so a text
                // of many lines does not bring up a message for each one.
                const QString converted = host_.ConvertInput(line, kind, maxBytes, 0, false);
                if (!host_.LastConversionDescription().isEmpty() && !converted.isEmpty())
                    host_.SetStrConvMessagePending(true);
                if (converted.isEmpty())
                    continue;
                if (vno > 0)
                    value += kCrLf;
                value += converted;
                ins.bind(1, meetid).bind(2, converted).bind(3, ++vno);
                ins.exec();
            }
        } else if (!older && row == kNewerPhotoLinkRow) {
            SavePhotoLinks(*db, meetid, kind, maxBytes, value);
        }
        // The drawing-link row is stored by its own dialog.
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        cancel = -1;
        return;
    }
    // An emptied cell is a valid edit but nothing to offer again. The history is touched only
    // after the release, and the cached list is reloaded only when the host reports the item as
    // added.
    if (value.isEmpty())
        return;
    if (const int code = HistoryOfRow(older, row); code && host_.AddHistoryItem(code, value))
        ReloadHistory(code);
}

// Inserts a record at the end of the register and returns its id, or 0 on failure. The serial
// number starts out equal to the id. A type outside 1 to 7 leaves meettypename unset, so such a
// record counts among those without a type.
qint32 mdlRuleMeet::AddDocument(qint32 type, TreeViewModel* tree, ListViewModel* list, const QString& name,
                                const QVariant& issueDate, const QVariant& acceptDate, const QVariant& completeDate)
{
    qint32 id = 0;
    QString converted;
    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "adddoc");
        // The highest id plus one; an empty register starts at 1.
        id = db->scalar(QStringLiteral("SELECT MAX(meetid) FROM tMEET"), {}, 0).toInt() + 1;
        // Link ids above every one in use: a record renumbered by a deletion
        // keeps its link ids, so the new meetid may already name links.
        const qint32 linkId = db->scalar(QStringLiteral(
            "SELECT MAX(m) FROM (SELECT MAX(DrawLinkID) AS m FROM tMEET UNION ALL SELECT MAX(PhotoLinkID) FROM tMEET "
            "UNION ALL SELECT MAX(LinkID) FROM tMEET_REFERRER_DRAW UNION ALL SELECT MAX(LinkID) FROM tMEET_REFERRER_PHOTO)"),
            {}, 0).toInt() + 1;
        // Without a name the record gets a default text with its id, so record 5 is called
        // "新しい打合せ簿5". That text goes through the same conversion but is not put into the history.
        const QString raw = name.isEmpty() ? QStringLiteral("新しい打合せ簿") + QString::number(id) : name;
        converted = host_.ConvertTold(raw, 6, OlderEdition() ? 80 : 254);
        // Column names and values grow side by side from here on. Each addition to one needs its
        // partner in the other at the same position, or values end up in the wrong columns.
        QString columns = QStringLiteral("meetid, serialno, vno, DrawLinkID, PhotoLinkID, meetname");
        QVariantList values{id, QString::number(id), id, linkId, linkId, converted};
        if (type >= 1 && type <= 7) {
            columns += QStringLiteral(", meettypename");
            values << MeetTypeName(type);
        }
        const std::pair<const char*, const QVariant*> dates[] = {
            {"issuedate", &issueDate}, {"acceptdate", &acceptDate}, {"completedate", &completeDate}};
        // Only dates that could be read are added; a missing one leaves its column out instead of
        // storing an empty text.
        for (const auto& [column, arg] : dates) {
            const QString d = DateArgument(*arg);
            if (d.isEmpty())
                continue;
            columns += QStringLiteral(", ") + QLatin1String(column);
            values << d;
        }
        QString marks = QStringLiteral("?");
        // One mark per value: the six fixed values give six marks, and a type and one date make it
        // eight.
        for (qsizetype i = 1; i < values.size(); ++i)
            marks += QStringLiteral(", ?");
        db->exec(QStringLiteral("INSERT INTO tMEET (%1) VALUES (%2)").arg(columns, marks), values);
        // The history offers what was stored, never what the conversion took out.
        if (!name.isEmpty() && !converted.isEmpty() && host_.AddHistoryItem(7, converted))
            ReloadHistory(7);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return 0;
    }
    // Called after the release, so tree and list do not show a record whose insert failed.
    AddRowAndNode(id, type, converted, tree, list);
    return id;
}

// Shows a new record in whichever views are given; either may be null. If a list row was added, it
// is selected and the tree only opens the folder and scrolls to the node. Otherwise the node
// itself becomes the tree's selection.
void mdlRuleMeet::AddRowAndNode(qint32 id, qint32 type, const QString& name, TreeViewModel* tree, ListViewModel* list)
{
    const QString nodeKey = NodeKey(id);
    const QString folder = MeetFolderKey(type);
    bool nodeAdded = false;
    if (tree) {
        nodeAdded = tree->Add(folder, nodeKey, name, QStringLiteral("docclose"), QStringLiteral("docopen"));
        if (TreeNode* f = tree->Find(folder))
            f->tag.clear();   // the folder is counted again
    }
    bool rowAdded = false;
    if (list) {
        RegisterRecord r;
        int files = 0;
        // Read back from the database, so the row shows the values as stored, with the serial
        // number, the dates and the file count.
        if (ReadRecord(id, r, &files)) {
            ListRow& row = list->Add(RowKey(id), QStringLiteral("DOCUMENT"));
            FillListItem(*list, row, r, files);
            rowAdded = true;
        }
    }
    if (rowAdded) {
        list->Select(RowKey(id));
        if (nodeAdded) {
            // Find needs no null test here, because nodeAdded is true only when the node was
            // placed under this folder.
            tree->Find(folder)->expanded = true;
            tree->scrolledToKey = nodeKey;
        }
    } else if (nodeAdded) {
        tree->selectedKey = nodeKey;
        tree->scrolledToKey = nodeKey;
    }
}

// Collects name and files, asks, then deletes the record, its links and the references to it in
// one savepoint. Later records move down to close the gap. False means that nothing was deleted,
// because the user declined or an error was reported.
bool mdlRuleMeet::DeleteDocument(qint32 meetid, TreeViewModel* tree, ListViewModel* list)
{
    // No record has an id below 1; closing a "gap" from there would renumber the register from 0.
    if (meetid < 1)
        return false;
    sql::Database* db = host_.ProjectDatabase();
    QString name;
    QStringList files;
    if (db) {
        RegisterRecord r;
        if (ReadRecord(meetid, r, nullptr))
            name = r.value(QStringLiteral("meetname"));
        try {
            // Collected before the delete, because the file rows that name them go with the
            // record; afterwards the files could no longer be found from the database.
            files = RecordFilesToTrash(*db, "tMEET_ORGFILES", "meetid", OrgFolder(), meetid);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleMeet", e);
            // The question names what could be read; the delete itself reports a failing database.
        }
    }
    const QString text = DeleteQuestion(QStringLiteral("打合せ簿"), name, files);
    if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
        return false;

    QList<QPair<qint32, qint32>> renumbered;
    try {
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "deldoc");
        // The link ids have to be read while the record still exists. The NOT EXISTS tests below
        // run after its deletion, so only another record with the same link id can keep the link
        // rows.
        qint32 drawLink = 0;
        qint32 photoLink = 0;
        {
            sql::Statement st = db->prepare(QStringLiteral("SELECT DrawLinkID, PhotoLinkID FROM tMEET WHERE meetid = ?"));
            st.bind(1, meetid);
            if (st.step()) {
                drawLink = st.int32(0);
                photoLink = st.int32(1);
            }
        }
        renumbered = DeleteNumberedRecord(*db, kTables, meetid);
        // The record's links go with it, unless an older fault left another
        // record holding the same link id.
        if (drawLink > 0)
            db->exec(QStringLiteral("DELETE FROM tMEET_REFERRER_DRAW WHERE LinkID = ?1 AND NOT EXISTS "
                                    "(SELECT 1 FROM tMEET WHERE DrawLinkID = ?1)"), {drawLink});
        if (photoLink > 0)
            db->exec(QStringLiteral("DELETE FROM tMEET_REFERRER_PHOTO WHERE LinkID = ?1 AND NOT EXISTS "
                                    "(SELECT 1 FROM tMEET WHERE PhotoLinkID = ?1)"), {photoLink});
        // References to the deleted record are cleared, those to renumbered records follow them.
        QList<QPair<QString, QString>> map{{QString::number(meetid), QString()}};
        for (const auto& [oldId, newId] : renumbered)
            if (oldId != newId)
                map.append({QString::number(oldId), QString::number(newId)});
        // With record 3 deleted and 4 and 5 moved down, the map is "3" to empty, "4" to "3" and
        // "5" to "4". The pairs overlap, so they are handed over as one map: applied one after
        // another in the wrong order, a reference just set to "3" could be cleared.
        RewriteSerialReferences(*db, map);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    // Views and collected files are dealt with only after the release, so a failed delete leaves
    // the tree, the list and the files as they were.
    DropDeletedRecord(meetid, files, renumbered, tree, list);
    return true;
}

// newOrder[oldId] is the new id. With 2 and 3 exchanged, changed holds both, records and child
// rows swap numbers, and serial references to "2" become "3" and the other way round. Tree and
// list are re-keyed only once the database has accepted the order.
void mdlRuleMeet::ReorderDocuments(const QList<qint32>& newOrderIn, ListViewModel* list, TreeViewModel* tree)
{
    QList<qint32> newOrder = newOrderIn;
    const QList<qint32> changed = MovedIds(newOrder);
    sql::Database* db = host_.ProjectDatabase();
    // Reads 0 for a failing database as well as for an empty register; in both cases nothing is
    // moved.
    const int rows = CountDocuments(0);
    if (rows == 0 || !db)
        return;
    const qint32 offset = MoveOffset(rows, newOrder);
    try {
        sql::Savepoint sp(*db, "reorder");
        ApplyNumberedOrder(*db, kTables, changed, newOrder, offset);
        QList<QPair<QString, QString>> map;
        for (qint32 b : changed)
            map.append({QString::number(b), QString::number(newOrder[b])});
        // The whole map goes in one call because pairs may form a swap. Changing "2" to "3" first
        // and then "3" to "2" would leave both references at "2".
        RewriteSerialReferences(*db, map);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return;
    }
    // Gets the same changed ids, order and offset as the database move, so the keys in the views
    // end up matching the stored ids.
    RekeyReordered(changed, newOrder, offset, list, tree);
}

} // namespace ob

namespace ob {

// The helper keeps only a reference to the host, so a temporary object is enough for each call.
void mdlRuleMeet::FillFileList(qint32 meetid, ListViewModel* list)
{
    mdlRuleFiles(host_).FillFileList(kOrgFilesMeet, meetid, list);
}

} // namespace ob
