/*
 * Keeps the original files attached to register records in step in three places: the rows of the
 * file tables, the copies in the project's category folders, and the rows of the list model. A
 * numeric table code picks an entry of kTables, which supplies the table, column, folder and key
 * names used to build SQL and list keys. A list row is keyed by the table's prefix plus the file's
 * id, so a change of ids in the database has to be followed by a re-keying of the list. Adding,
 * deleting and reordering write inside one savepoint and touch the list only after its release.
 * Reads log a database error and keep what they have, while writes report it to the user.
 */
#include "mdlRuleFiles.h"
#include "RegisterFileCopy.h"
#include "project/DbErrors.h"

#include "FieldRuleTable.h"
#include "MeetType.h"
#include "RegisterIdMap.h"
#include "RegisterRenumber.h"
#include "RuntimeErrors.h"
#include "sql/Sqlite.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "mdlRuleCommon.h"
#include "mdlRuleSpec.h"

#include <QDir>

#include <algorithm>

namespace ob {

namespace {

// Also the separator between reserve lines: EditFileInfo joins the stored lines with it for the
// dialog and splits the edited text at it again, so both sides have to use the same one.
const QString kCrLf = QStringLiteral("\r\n");
// Width of the number column while rows are filled; the list is evened out afterwards.
constexpr int kFileRowWidth = 3;

// The last three numbers of an entry are the history codes for title, software and contents, in
// that order. A null parent column marks a drawing table; those two entries have no histories and
// serve only to refresh a list row. Table and column names are pasted into SQL text, so they have
// to stay fixed literals here, while ids and texts are bound as parameters.
const OrgFileTableDef kTables[] = {
    {kOrgFilesMeet, "tMEET_ORGFILES", "id", "meetid", "FileName", u"filemeet", "MEET/ORG", 31, 11, 12},
    {kOrgFilesPlan, "tPLAN_ORGFILES", "id", "planid", "FileName", u"fileplan", "PLAN/ORG", 32, 14, 15},
    {kOrgFilesOthrs, "tOTHRS_ORGFILES", "id", "othrsid", "FileName", u"fileothrs", "OTHRS/ORG", 33, 25, 26},
    {kOrgFilesFacility, "tFACILITY_ORGFILES", "id", "facilityid", "FileName", u"filefacility", "FACILITY/ORG", 34, 28, 29},
    {kDrawingsS, "tDRAWING_S", "zumenid", nullptr, "ZumenFileName", u"docdrws", "DRAWINGS", 0, 0, 0},
    {kDrawingsF, "tDRAWING_F", "zumenid", nullptr, "ZumenFileName", u"docdrwf", "DRAWINGF", 0, 0, 0},
};

QString Prefix(const OrgFileTableDef& def)
{
    return QString::fromUtf16(def.prefix);
}

// Builds the function that the re-keying helpers call to turn an id into a list key, for example 7
// into "fileplan7" for the plan table. The prefix is captured by value, so the function does not
// depend on def.
KeyOfId Keys(const OrgFileTableDef& def)
{
    const QString prefix = Prefix(def);
    return [prefix](qint32 id) { return prefix + QString::number(id); };
}

// The missing parent column is the mark. Queries that filter by parent would have no column name
// for such an entry, which is why OrgFileTable hands it out only on request.
bool IsDrawingTable(const OrgFileTableDef& def)
{
    return def.parentColumn == nullptr;
}

// Of these tables only tOTHRS_ORGFILES is used with a ReserveLinkID column, whose lines are kept
// in tOTHRS_ORGFILES_RESERVE. Statements shared by the four file tables have to ask this before
// they name that column.
bool HasReserveLink(const OrgFileTableDef& def)
{
    return def.code == kOrgFilesOthrs;
}

// A text of candidates for a drop-down: the history without its leading separator.
QString Candidates(const QString& history)
{
    // One leading separator is cut and no more: "\r\nA\r\nB" becomes "A\r\nB", and a text that
    // starts with an entry is returned unchanged.
    return history.startsWith(kCrLf) ? history.mid(kCrLf.size()) : history;
}

} // namespace

// Without withDrawings a drawing code gives nullptr just like an unknown one, so the methods that
// filter by parentColumn cannot receive an entry where it is null. The result points into the
// static table and must not be freed.
const OrgFileTableDef* OrgFileTable(int code, bool withDrawings)
{
    for (const OrgFileTableDef& def : kTables)
        if (def.code == code && (withDrawings || !IsDrawingTable(def)))
            return &def;
    return nullptr;
}

// An empty project folder has to give an empty result. Joined blindly it would become "/PLAN/ORG",
// a path at the root of the drive; AddFiles takes the empty text as "no project".
QString mdlRuleFiles::Folder(const OrgFileTableDef& def)
{
    const QString folder = host_.ProjectFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + QString::fromLatin1(def.folder);
}

// The last number of a column is its display position, not its place in this list: the file name
// comes first here but is shown second, after the number column. The key "vno" is also used by
// DeleteFile to rewrite single cells.
void mdlRuleFiles::SetListColumns(ListViewModel& list)
{
    list.SetColumns({
        {QStringLiteral("FileName"), QStringLiteral("ファイル名"), 2100, ColumnAlign::Left, 2},
        {QStringLiteral("vno"), QStringLiteral("No"), 555, ColumnAlign::Right, 1},
        {QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ColumnAlign::Right, 3},
        {QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ColumnAlign::Left, 4},
        {QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ColumnAlign::Left, 5},
        {QStringLiteral("SoftwareName"), QStringLiteral("作成ソフトバージョン"), 2400, ColumnAlign::Left, 6},
        {QStringLiteral("Naiyo"), QStringLiteral("オリジナルファイル内容"), 2400, ColumnAlign::Left, 7},
    });
}

// The file name is read through fileColumn, because the drawing tables call it ZumenFileName. The
// result of Fill is passed on, and callers use it as "the file exists" to choose the icon.
bool mdlRuleFiles::FillRow(const OrgFileTableDef& def, ListViewModel& list, ListRow& row, FileRowFormatter& format,
                           const FolderFiles& files, const RowValues& values, int width)
{
    return format.Fill(list, row, values, files.Resolve(values.value(QString::fromLatin1(def.fileColumn))), width);
}

// values must hold the entry's id and file columns, since the id becomes part of the row key.
// Number cells are filled to the fixed width only, so the caller has to run PadNumberColumns once
// after its last row.
void mdlRuleFiles::AddRow(const OrgFileTableDef& def, ListViewModel& list, FileRowFormatter& format,
                          const FolderFiles& files, const RowValues& values)
{
    const QString name = values.value(QString::fromLatin1(def.fileColumn));
    ListRow& row = list.Add(Prefix(def) + values.value(QString::fromLatin1(def.idColumn)), QString());
    const bool exists = FillRow(def, list, row, format, files, values, kFileRowWidth);
    row.smallIcon = FileRowFormatter::IconKey(exists, name);
}

// Columns are set and old rows cleared even when id is 0 or no project is open, so the caller then
// sees an empty list with its headings. The list is hidden while it is filled and gets its former
// visibility back at the end, also after a failed read.
void mdlRuleFiles::FillFileList(int code, qint32 id, ListViewModel* list)
{
    const OrgFileTableDef* def = OrgFileTable(code);
    if (!list || !def)
        return;
    const bool wasVisible = list->visible;
    list->visible = false;
    SetListColumns(*list);
    list->ClearRows();
    sql::Database* db = host_.ProjectDatabase();
    if (id > 0 && db) {
        FileRowFormatter format;
        const FolderFiles files(Folder(*def));
        try {
            // Files with the same vno are put in id order, so the list looks the same on every
            // fill.
            sql::Statement st = db->prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY vno, id")
                                                .arg(def->table, def->parentColumn));
            st.bind(1, id);
            while (st.step())
                AddRow(*def, *list, format, files, RowValuesOf(st));
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleFiles", e);
            // A list that cannot be read shows what was read so far.
        }
    }
    if (!list->Rows().isEmpty())
        PadNumberColumns(list);
    list->visible = wasVisible;
}

// Only updates: if the list has no row for the id, or the table has no record, nothing is changed
// and no row is added. It works for drawings too, because key, id column and file column all come
// from the table entry.
void mdlRuleFiles::RefreshListItem(int code, qint32 id, ListViewModel* list)
{
    const OrgFileTableDef* def = OrgFileTable(code, true);
    sql::Database* db = host_.ProjectDatabase();
    if (!list || !def || !db)
        return;
    ListRow* row = list->Find(Prefix(*def) + QString::number(id));
    if (!row)
        return;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(def->table, def->idColumn));
        st.bind(1, id);
        if (!st.step())
            return;
        FileRowFormatter format;
        const RowValues values = RowValuesOf(st);
        const bool exists = FillRow(*def, *list, *row, format, FolderFiles(Folder(*def)), values, kFileRowWidth);
        // A drawing's row keeps the document image; a file's shows its type.
        if (!IsDrawingTable(*def))
            row->smallIcon = FileRowFormatter::IconKey(exists, values.value(QString::fromLatin1(def->fileColumn)));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleFiles", e);
        return;   // the row keeps what it showed
    }
    PadNumberColumns(list);
}

// The tree node decides the table and the selected list row decides the id. With the node
// "dirplan5" and the selected row "fileplan12" the code becomes kOrgFilesPlan and file 12 is read
// again. The node's own number plays no part.
int mdlRuleFiles::RefreshListItemByKey(const QString& treeKey, ListViewModel* list)
{
    if (!list || treeKey.isEmpty() || list->selectedKey.isEmpty() || !list->Find(list->selectedKey))
        return 0;
    // Copied before the list is refilled, so that the same row can be selected again if it is
    // still there.
    const QString selected = list->selectedKey;
    if (treeKey == u"spec") {
        mdlRuleSpec(host_).FillDocumentList(list);
        if (list->Find(selected))
            list->Select(selected);
        return 0;
    }
    // Meeting records have a folder node per meeting type besides "meet", so the node key is
    // compared with the folder key of each type.
    const auto types = MeetTypes();
    const bool meetFolder = treeKey == u"meet" || std::any_of(types.begin(), types.end(), [&](const MeetTypeInfo& t) {
                                return treeKey == QStringView(t.folderKey);
                            });
    // Zero is not a code in kTables, so a tree key that matches none of the tests below ends with
    // a null definition and nothing is refreshed.
    int code = 0;
    if (treeKey == u"drawings")
        code = kDrawingsS;
    else if (treeKey == u"drawingf")
        code = kDrawingsF;
    else if (meetFolder || treeKey.startsWith(u"dirmeet"))
        code = kOrgFilesMeet;
    else if (treeKey == u"plan" || treeKey.startsWith(u"dirplan"))
        code = kOrgFilesPlan;
    else if (treeKey == u"othrs" || treeKey.startsWith(u"othrs_folder") || treeKey.startsWith(u"dirothrs"))
        code = kOrgFilesOthrs;
    else if (treeKey == u"facility" || treeKey.startsWith(u"dirfacility"))
        code = kOrgFilesFacility;
    const OrgFileTableDef* def = OrgFileTable(code, true);
    // The same tree node can go with a list of documents instead of files. A selected key without
    // this table's file prefix is such a row, and its number would be the id of something else.
    if (!def || !KeyStartsWith(selected, Prefix(*def)))
        return 0;
    const qint32 id = KeyNumber(selected, Prefix(*def));
    if (id != 0)
        RefreshListItem(code, id, list);
    return 0;
}

int OrgFileTitleLimit()
{
    return 254;
}

int OrgFileSoftwareLimit(bool olderEdition)
{
    return olderEdition ? 128 : 254;
}

int OrgFileContentsLimit(bool olderEdition, int code)
{
    return olderEdition && (code == kOrgFilesMeet || code == kOrgFilesOthrs) ? 128 : 254;
}

// Each source file is copied first and registered under the name the copy received. Paths that are
// not existing files are skipped without a message, while refusals are collected and told together
// at the end. One savepoint covers the inserts of the whole batch, so an error on a later file
// also ends the registration of the earlier ones and the result is 0.
int mdlRuleFiles::AddFiles(int code, qint32 id, const QStringList& paths, ListViewModel* list)
{
    const OrgFileTableDef* def = OrgFileTable(code);
    if (!list || !def)
        return 0;
    const QString folder = Folder(*def);
    QList<RowValues> added;
    QStringList softwareTexts;
    QStringList notAdded;
    // Every file that was not added is told once, whatever ended the add.
    const auto tell = [&] {
        if (!notAdded.isEmpty())
            host_.MsgBox(notAdded.join(QStringLiteral("\r\n")), vbOKOnly | vbExclamation, QString());
    };
    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db || folder.isEmpty())
            RaiseNoProject();
        sql::Savepoint sp(*db, "addfiles");
        // New files go behind the record's last one: with a highest vno of 3 the first added file
        // gets 4. A record without files starts from the default 0 and so gets 1.
        qint32 vno = db->scalar(QStringLiteral("SELECT MAX(vno) FROM %1 WHERE %2 = ?").arg(def->table, def->parentColumn),
                                {id}, 0).toInt();
        // Ids run over the whole table, not per record, so the maximum is taken without a filter.
        // Both counters are advanced here in memory, which holds only because the inserts all
        // happen in this loop.
        qint32 next = db->scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(def->table), {}, 0).toInt() + 1;
        const bool older = FieldRuleTable::IsOlderEdition(host_.StandardTypeIndexC());
        const int softwareMax = OrgFileSoftwareLimit(older);
        // The title and contents start as the file's name, taken as if typed:
        // a name may hold what no stored value takes (a zero-width space, a
        // byte-order mark), and the user hears of what went.
        const auto take = [&](const QString& text, int maxBytes) {
            return host_.ConvertTold(text, 6, maxBytes);
        };
        const bool reserveLink = HasReserveLink(*def);
        // Prepared once and bound again for each file. The fourth parameter group adds an eighth
        // column and mark only for the table with reserve links; the first seven positions are the
        // same for all tables.
        sql::Statement ins = db->prepare(
            QStringLiteral("INSERT INTO %1 (id, %2, FileName, FileNameJP, Naiyo, SoftwareName, vno%3) VALUES (?, ?, ?, ?, ?, ?, ?%4)")
                .arg(def->table, def->parentColumn, reserveLink ? QStringLiteral(", ReserveLinkID") : QString(),
                     reserveLink ? QStringLiteral(", ?") : QString()));
        for (const QString& source : paths) {
            const QFileInfo src(source);
            if (!src.isFile())
                continue;
            const RegisterFileCopy copy = CopyIntoRegisterFolder(host_, folder, source);
            // Refusal text and target are tested separately. The text is what the user is told,
            // but only an empty target keeps the file out of the register.
            if (!copy.refusal.isEmpty())
                notAdded << copy.refusal;
            if (copy.target.isEmpty())
                continue;
            const QString& target = copy.target;
            // Software text and title come from the source file, whereas the stored FileName comes
            // from the copy. The title therefore keeps the user's own name even when the copy is
            // called something else.
            const QString software = take(host_.SoftwareTextForFile(source), softwareMax);
            const QString base = BaseNameOf(src.fileName());
            const QString title = take(base, OrgFileTitleLimit());
            const QString contents = take(base, OrgFileContentsLimit(older, code));
            // Holds the same values as the insert, under the column names AddRow reads, so the new
            // list rows can be built later without querying the table again.
            RowValues row;
            row.insert(QStringLiteral("id"), QString::number(next));
            row.insert(QStringLiteral("FileName"), QFileInfo(target).fileName());
            row.insert(QStringLiteral("FileNameJP"), title);
            row.insert(QStringLiteral("Naiyo"), contents);
            row.insert(QStringLiteral("SoftwareName"), software);
            // vno is raised here, and the bind below uses the raised value. Moving this line
            // behind the bind would store one number and show another. Files skipped above do not
            // reach it, so they leave no gap.
            row.insert(QStringLiteral("vno"), QString::number(++vno));
            ins.bind(1, next).bind(2, id).bind(3, row.value("FileName")).bind(4, title).bind(5, contents)
                .bind(6, software).bind(7, vno);
            if (reserveLink) {
                // Each file keeps its reserve lines under a number no other file or line uses.
                const bool used = db->scalar(QStringLiteral(
                                                 "SELECT EXISTS (SELECT 1 FROM tOTHRS_ORGFILES WHERE ReserveLinkID = ?1) "
                                                 "OR EXISTS (SELECT 1 FROM tOTHRS_ORGFILES_RESERVE WHERE LinkID = ?1)"),
                                             {next}, 0).toBool();
                // Normally the link is the file's own id. If that number is taken, the link goes
                // one above the largest in either table: with id 5 in use and a highest link of 9
                // the file gets 10. The COALESCE calls matter because MAX with several arguments
                // gives NULL in SQLite as soon as one of them is NULL, as with an empty table.
                const qint32 link = used ? db->scalar(QStringLiteral(
                                                          "SELECT MAX(COALESCE((SELECT MAX(ReserveLinkID) FROM tOTHRS_ORGFILES), 0), "
                                                          "COALESCE((SELECT MAX(LinkID) FROM tOTHRS_ORGFILES_RESERVE), 0))"),
                                                      {}, 0).toInt() + 1
                                         : next;
                ins.bind(8, link);
            }
            ins.exec();
            // Remembered only after the insert has succeeded, so the list and the history never
            // get a file whose insert failed.
            added.append(row);
            softwareTexts.append(software);
            ++next;
        }
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        tell();
        return 0;
    }
    // Told after the savepoint has ended, so no write is left open while the message box waits for
    // the user.
    tell();
    // Only the software text is offered for reuse. Title and contents are still just the file's
    // name here and enter their histories when the user edits them in EditFileInfo.
    for (const QString& software : std::as_const(softwareTexts))
        host_.AddHistoryItem(def->softwareHistory, software);
    if (!added.isEmpty()) {
        FileRowFormatter format;
        const FolderFiles files(folder);
        for (const RowValues& row : std::as_const(added))
            AddRow(*def, *list, format, files, row);
        PadNumberColumns(list);
    }
    return int(added.size());
}

// Reads the row, asks, deletes and renumbers in one savepoint, then trashes the file and updates
// the list. Two numberings are closed up: the ids of the whole table and the vno of the one
// record. Without a database the question is still asked, and a yes then ends in the reported "no
// project" error. False means nothing was deleted, whether by refusal or by failure.
bool mdlRuleFiles::DeleteFile(int code, qint32 fileId, ListViewModel* list)
{
    const OrgFileTableDef* def = OrgFileTable(code);
    sql::Database* db = host_.ProjectDatabase();
    if (!def || fileId < 1)
        return false;
    QString name;
    qint32 record = 0;
    qint32 reserveLink = 0;
    bool found = false;
    if (db) {
        try {
            // The link column is appended last, so the name stays at index 0 and the record id at
            // index 1 for every table; index 2 may be read only for the table that has it.
            sql::Statement st = db->prepare(QStringLiteral("SELECT FileName, %1%2 FROM %3 WHERE id = ?")
                                                .arg(def->parentColumn,
                                                     HasReserveLink(*def) ? QStringLiteral(", ReserveLinkID") : QString(),
                                                     def->table));
            st.bind(1, fileId);
            if (st.step()) {
                found = true;
                name = st.text(0);
                record = st.int32(1);
                reserveLink = HasReserveLink(*def) ? st.int32(2) : 0;
            }
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleFiles", e);
            // The delete itself reports a failing database.
        }
    }
    // Nothing registered under that number: closing a "gap" there would renumber other files.
    if (db && !found)
        return false;

    const QString text = QStringLiteral("選択されたファイル '%1' を削除してもよろしいですか?")
                             .arg(name.isEmpty() ? QStringLiteral("(名称なし)") : name)
                       + kCrLf + kCrLf + QStringLiteral("(削除したファイルはごみ箱へ移動します。)");
    if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
        return false;

    // A stored name that is not a single name inside the folder is never trashed.
    const QString path = ChildPath(Folder(*def), name);
    // Decided inside the savepoint but acted on only after its release. The count of rows naming
    // the file runs after this file's row is gone, so 0 means that no other row needs the file.
    QStringList trash;
    IdPairs renumbered;
    try {
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "delfile");
        if (HasReserveLink(*def)) {
            // The ids below close the gap table-wide: a file whose reserve lines
            // hang on its id would take over another file's lines. Pin them first.
            db->exec(QStringLiteral("UPDATE tOTHRS_ORGFILES SET ReserveLinkID = id WHERE COALESCE(ReserveLinkID, 0) < 1"));
            // A link below 1 means the lines hang on the file's id, the same rule the update above
            // applies when it pins the links.
            db->exec(QStringLiteral("DELETE FROM tOTHRS_ORGFILES_RESERVE WHERE LinkID = ?"),
                     {reserveLink < 1 ? fileId : reserveLink});
        }
        db->exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(def->table), {fileId});
        {
            // Ids above the deleted one are given the following free numbers in ascending order:
            // after deleting 3, the ids 4, 5 and 7 become 3, 4 and 5, so older gaps are closed as
            // well. The block ends the reading statement before the same table is updated.
            sql::Statement st = db->prepare(QStringLiteral("SELECT id FROM %1 WHERE id > ? ORDER BY id").arg(def->table));
            st.bind(1, fileId);
            qint32 next = fileId;
            while (st.step())
                renumbered.append({st.int32(0), next++});
        }
        // The pairs are in ascending order, so the last old id is the largest in the table, and
        // the offset for the move is worked out from it.
        if (!renumbered.isEmpty()) {
            RegisterIdMap map(*db, renumbered);
            map.ApplyUnique(def->table, "id", MoveOffset(renumbered.last().first, {}), true);
        }
        // Has to run after the ids have moved, because it collects the new ones. The remaining
        // files are numbered from 1 without gaps, so 1, 2, 4 becomes 1, 2, 3. The ids are gathered
        // first, so the table is not updated while it is still being read for them. A file without
        // a parent record is left out.
        if (record > 0) {
            sql::Statement st = db->prepare(QStringLiteral("SELECT id FROM %1 WHERE %2 = ? ORDER BY vno, id")
                                                .arg(def->table, def->parentColumn));
            sql::Statement upd = db->prepare(QStringLiteral("UPDATE %1 SET vno = ? WHERE id = ?").arg(def->table));
            st.bind(1, record);
            QList<qint32> ids;
            while (st.step())
                ids.append(st.int32(0));
            for (qsizetype i = 0; i < ids.size(); ++i) {
                upd.bind(1, qint32(i + 1)).bind(2, ids[i]);
                upd.exec();
            }
        }
        // A file that another row still names stays where it is.
        if (!path.isEmpty() && QFileInfo(path).isFile()
            && db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FileName = ?").arg(def->table), {name}, 0).toInt() == 0)
            trash.append(path);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    // Only after the commit: a failed delete must not leave a row naming a trashed file.
    host_.MoveFilesToTrash(trash);

    if (list && record > 0) {
        // The deleted row must go first: the next file takes over its id, and so its key.
        list->Remove(Prefix(*def) + QString::number(fileId));
        RekeyRenumbered(*list, Keys(*def), renumbered, [](ListRow&, qint32) {});
        // Every file of the record after the deleted one has a new number.
        try {
            // The ids read here are the new ones, so this lookup works only because the rows were
            // re-keyed just above.
            sql::Statement st = db->prepare(QStringLiteral("SELECT id, vno FROM %1 WHERE %2 = ?").arg(def->table, def->parentColumn));
            st.bind(1, record);
            while (st.step())
                if (ListRow* row = list->Find(Prefix(*def) + st.text(0)))
                    list->SetCell(*row, QStringLiteral("vno"), PadNumber(st.text(1), kFileRowWidth));
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleFiles", e);
            // The numbers shown stay until the list is filled again.
        }
        PadNumberColumns(list);
    }
    return true;
}

// The record's files swap ids among themselves, and vno then follows the new ids. With files 4, 5,
// 6 and the order 4 to 6, 5 to 4, 6 to 5, the old file 5 becomes id 4 and gets vno 1. An entry of
// 0 leaves a file out. Rows of other records keep their ids.
void mdlRuleFiles::ReorderFiles(int code, qint32 id, const QList<qint32>& newOrder, ListViewModel* list)
{
    const OrgFileTableDef* def = OrgFileTable(code);
    sql::Database* db = host_.ProjectDatabase();
    if (!def || !db)
        return;
    QList<qint32> moved;
    // Same size as newOrder but filled only for files of this record that really change, so the
    // list is re-keyed by what was done and not by what was asked for.
    QList<qint32> order(newOrder.size(), 0);
    qint32 offset = 0;
    try {
        const qint32 rows = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(def->table), {}, 0).toInt();
        if (rows == 0)
            return;
        const qint32 maxId = db->scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(def->table), {}, 0).toInt();
        // Ids may have gaps and so exceed the row count; the larger of the two is what the offset
        // has to clear.
        offset = MoveOffset(std::max(rows, maxId), newOrder);
        sql::Savepoint sp(*db, "reorderfiles");
        // Only the record's own files take part.
        QList<qint32> taking;
        {
            sql::Statement st = db->prepare(QStringLiteral("SELECT id FROM %1 WHERE %2 = ? ORDER BY id")
                                                .arg(def->table, def->parentColumn));
            st.bind(1, id);
            while (st.step()) {
                const qint32 b = st.int32(0);
                // Ids start at 1, so index 0 is unused. A file with an id beyond the end of
                // newOrder has no entry there and stays as it is; without the size test the lookup
                // would run past the list.
                if (b > 0 && b < newOrder.size() && newOrder[b] != 0) {
                    taking.append(newOrder[b]);
                    // A file that keeps its id still belongs to taking, because its vno may
                    // change, but it needs no move.
                    if (newOrder[b] != b) {
                        moved.append(b);
                        order[b] = newOrder[b];
                    }
                }
            }
        }
        IdPairs pairs;
        for (qint32 b : moved)
            pairs.append({b, order[b]});
        // Reserve lines without a link of their own are found through the file's id. The link has
        // to be written down before the ids move, or a file going from 4 to 6 would show the lines
        // of the old file 6. Only this record's ids move, so only its rows are pinned.
        if (HasReserveLink(*def))
            db->exec(QStringLiteral("UPDATE tOTHRS_ORGFILES SET ReserveLinkID = id WHERE othrsid = ? AND COALESCE(ReserveLinkID, 0) < 1"), {id});
        {
            // The extra condition limits the move to the record's own rows, so an id held by
            // another record is not taken for one of the pairs.
            RegisterIdMap map(*db, pairs);
            map.ApplyUnique(def->table, "id", offset, true, {}, QStringLiteral("%1 = ?").arg(def->parentColumn), {id});
        }
        // Holds new ids, so ascending order is the requested order; position 0 gets vno 1.
        std::sort(taking.begin(), taking.end());
        sql::Statement upd = db->prepare(QStringLiteral("UPDATE %1 SET vno = ?, flags1 = 0 WHERE id = ?").arg(def->table));
        for (qsizetype i = 0; i < taking.size(); ++i) {
            upd.bind(1, qint32(i + 1)).bind(2, taking[i]);
            upd.exec();
        }
        // The loop above reset flags1 only for files that took part; this covers the remaining
        // rows of the table.
        db->exec(QStringLiteral("UPDATE %1 SET flags1 = 0 WHERE flags1 <> 0").arg(def->table));
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return;
    }
    if (!list)
        return;
    // Rows need their new keys before the loop below, which looks them up by the ids now in the
    // table.
    RekeyMoved(*list, Keys(*def), moved, order, offset, [](ListRow&, qint32) {});
    // The record's rows show their new numbers and, re-keyed, their new files.
    try {
        FileRowFormatter format;
        const FolderFiles files(Folder(*def));
        sql::Statement st = db->prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(def->table, def->parentColumn));
        st.bind(1, id);
        while (st.step()) {
            const RowValues values = RowValuesOf(st);
            if (ListRow* row = list->Find(Prefix(*def) + values.value(QStringLiteral("id")))) {
                const bool exists = FillRow(*def, *list, *row, format, files, values, kFileRowWidth);
                row->smallIcon = FileRowFormatter::IconKey(exists, values.value(QStringLiteral("FileName")));
            }
        }
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleFiles", e);
        // The rows keep what they showed until the list is filled again.
    }
    PadNumberColumns(list);
}

// Works in three steps: the stored row fills the request, the dialog changes the request in place,
// and the result is written back in one savepoint. 0 is returned for an unknown file, a cancelled
// dialog or an error, with the stored texts left as they were.
qint32 mdlRuleFiles::EditFileInfo(int code, qint32 fileId)
{
    const OrgFileTableDef* def = OrgFileTable(code);
    sql::Database* db = host_.ProjectDatabase();
    if (fileId <= 0 || !def)
        return 0;
    const bool others = HasReserveLink(*def);
    const bool older = FieldRuleTable::IsOlderEdition(host_.StandardTypeIndexC());

    OrgFileInfoRequest request;
    // The older edition decides first: there even other documents get the older form, and their
    // reserve lines are then not written back below.
    request.form = older ? OrgFileInfoRequest::Form::Older
                 : others ? OrgFileInfoRequest::Form::NewerOthers : OrgFileInfoRequest::Form::Newer;
    request.editType = code;
    request.softwareCandidates = Candidates(host_.GetHistoryList(def->softwareHistory, kCrLf));
    request.contentsCandidates = Candidates(host_.GetHistoryList(def->contentsHistory, kCrLf));
    qint32 link = 0;
    if (!db)
        return 0;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(def->table));
        st.bind(1, fileId);
        if (!st.step())
            return 0;
        const RowValues row = RowValuesOf(st);
        const QString folder = Folder(*def);
        const QString name = row.value(QStringLiteral("FileName"));
        const QString path = ChildPath(folder, name);
        request.fileName = path.isEmpty() ? folder + u'/' + name : path;
        request.fileTitleJP = row.value(QStringLiteral("FileNameJP"));
        request.software = row.value(QStringLiteral("SoftwareName"));
        request.contents = row.value(QStringLiteral("Naiyo"));
        if (others) {
            request.serialNo = row.value(QStringLiteral("vno"));
            link = LeadingNumber(row.value(QStringLiteral("ReserveLinkID")));
            // Same fallback as in DeleteFile: a file without a link of its own keeps its lines
            // under its id.
            if (link < 1)
                link = fileId;
            QStringList lines;
            sql::Statement res = db->prepare(QStringLiteral("SELECT Reserve FROM tOTHRS_ORGFILES_RESERVE WHERE LinkID = ? ORDER BY vno, id"));
            res.bind(1, link);
            while (res.step())
                lines.append(res.text(0));
            request.reserve = lines.join(kCrLf);
        }
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleFiles", e);
        return 0;   // nothing can be shown, nothing is asked
    }

    // The dialog edits the request itself, so everything read from it below is the user's input.
    if (!host_.EditOrgFileInfo(request))
        return 0;

    // Turned on again on both ways out of the write. A new return added between here and the end
    // of the write has to do the same.
    host_.SetDBWatchEnabled(false);
    try {
        sql::Savepoint sp(*db, "editfile");
        db->exec(QStringLiteral("UPDATE %1 SET FileNameJP = ?, SoftwareName = ?, Naiyo = ? WHERE id = ?").arg(def->table),
                 {request.fileTitleJP, request.software, request.contents, fileId});
        // The row may have gone while the dialog was open. An UPDATE that matches nothing is not
        // an error in SQL, so it is turned into one here; otherwise the user would be told the
        // texts were saved.
        if (db->changes() == 0)
            RaiseNoCurrentRecord();
        // All lines are replaced instead of compared. "A\r\n\r\nB" is stored as three rows with
        // vno 1 to 3, so a blank line in between survives, and an empty text leaves no rows. In
        // the older edition stored lines stay untouched.
        if (others && link > 0 && !older) {
            db->exec(QStringLiteral("DELETE FROM tOTHRS_ORGFILES_RESERVE WHERE LinkID = ?"), {link});
            if (!request.reserve.isEmpty()) {
                qint32 next = db->scalar(QStringLiteral("SELECT MAX(id) FROM tOTHRS_ORGFILES_RESERVE"), {}, 0).toInt() + 1;
                sql::Statement ins = db->prepare(
                    QStringLiteral("INSERT INTO tOTHRS_ORGFILES_RESERVE (id, LinkID, Reserve, vno) VALUES (?, ?, ?, ?)"));
                int vno = 0;
                for (const QString& line : request.reserve.split(kCrLf)) {
                    ins.bind(1, next++).bind(2, link).bind(3, line).bind(4, ++vno);
                    ins.exec();
                }
            }
        }
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        host_.SetDBWatchEnabled(true);
        return 0;
    }
    host_.SetDBWatchEnabled(true);

    const QList<QPair<int, QString>> histories{{def->titleHistory, request.fileTitleJP},
                                               {def->softwareHistory, request.software},
                                               {def->contentsHistory, request.contents}};
    // Runs only after the release, so texts that failed to save are not offered later. The name
    // code here is the history's code and hides the table code of the parameter list. Blank texts
    // are not recorded.
    for (const auto& [code, value] : histories)
        if (!value.trimmed().isEmpty())
            host_.AddHistoryItem(code, value);
    return fileId;
}

} // namespace ob
