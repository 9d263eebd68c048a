/*
 * Keeps three things in step for the specification files: the rows of tDRAWING_S_SPECFILES, the
 * files in DRAWINGS/SPEC and the rows of the list view. An id is also the file's position, so
 * deleting closes the gap it leaves and reordering rewrites ids, with vno following each time.
 * Database changes run inside a savepoint, and the list is touched only after its release, so a
 * failed change leaves the list as it was. Errors while reading are logged, while errors in a
 * change are reported through the host.
 */
#include "mdlRuleSpec.h"
#include "RegisterFileCopy.h"
#include "project/DbErrors.h"

#include "FileListRows.h"
#include "RegisterRenumber.h"
#include "sql/Sqlite.h"
#include "basPathSafety.h"
#include "mdlRuleCommon.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>

namespace ob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRowPrefix = QStringLiteral("docspec");

// Id 3 gives "docspec3". The key follows the id, so each renumbering has to re-key the list rows
// as well.
QString RowKey(qint32 id)
{
    return kRowPrefix + QString::number(id);
}

// A re-keyed row shows its new number as plain text.
RowArrived VnoArrived(ListViewModel& list)
{
    // The list is captured by reference, so the returned callback must not outlive it; both
    // callers use it up within one re-keying call.
    return [&list](ListRow& row, qint32 newId) { list.SetCell(row, QStringLiteral("vno"), QString::number(newId)); };
}

} // namespace

// Empty when the host has no project folder. AddFiles takes that as having no project, so the
// fixed part must not be appended to an empty path.
QString mdlRuleSpec::SpecFolder()
{
    const QString folder = host_.ProjectFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/DRAWINGS/SPEC");
}

// An empty table, a closed project and a failed read all give 0, and callers cannot tell them
// apart. ReorderDocuments therefore does nothing in each of these cases.
int mdlRuleSpec::CountDocuments()
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return 0;
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tDRAWING_S_SPECFILES"), {}, 0).toInt();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleSpec", e);
        return 0;   // counts read 0 on any error
    }
}

void mdlRuleSpec::SetListColumns(ListViewModel& list) const
{
    // FillListItem chooses the text by these keys, and PadNumberColumns and VnoArrived look up
    // "FileSize" and "vno" by name. A key renamed only here would leave its cells empty.
    list.SetColumns({
        {QStringLiteral("FileName"), QStringLiteral("ファイル名"), 1800, ColumnAlign::Left, 2},
        {QStringLiteral("vno"), QStringLiteral("No"), 555, ColumnAlign::Right, 1},
        {QStringLiteral("FileSize"), QStringLiteral("サイズ"), 990, ColumnAlign::Right, 3},
        {QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ColumnAlign::Left, 4},
        {QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ColumnAlign::Left, 5},
    });
}

void mdlRuleSpec::FillListItem(ListViewModel& list, ListRow& row, qint32 vno, const QString& fileName,
                               const QString& path) const
{
    const QFileInfo info(path);
    const bool exists = !path.isEmpty() && info.isFile();
    // The tag doubles as the sign that the file is there: AddListRow chooses the icon by it, and a
    // missing file leaves it empty.
    row.tag = exists ? path : QString();
    for (const ListColumn& col : list.columns) {
        QString text;
        if (col.key == u"FileName") {
            // With no usable path the stored name is shown as it is, so the row can still be
            // recognised and selected for deletion.
            text = path.isEmpty() ? fileName : info.fileName();
        } else if (col.key == u"FileSize") {
            text = exists ? FileSizeKBText(info.size()) : kMissingSizeText;
        } else if (col.key == u"FileType") {
            text = exists ? QMimeDatabase().mimeTypeForFile(info).comment() : kLinkLostText;
        } else if (col.key == u"Date") {
            if (exists) {
                text = ListDateTimeText(info.lastModified());
            }
        } else if (col.key == u"vno") {
            text = QString::number(vno);
        }
        list.SetCell(row, col.key, text);
    }
}

void mdlRuleSpec::PadNumberColumns(ListViewModel* list)
{
    if (!list)
        return;
    const int col = list->ColumnIndex(QStringLiteral("FileSize"));
    if (col <= 0)   // only a sub-item column is padded
        return;
    QStringList texts;
    // PadTexts gets the whole column in one go, so texts[i] must belong to row i. A row with too
    // few cells adds an empty text to keep the two aligned.
    for (const ListRow& r : list->Rows())
        texts.append(col < r.cells.size() ? r.cells[col] : QString());
    PadTexts(texts);
    for (qsizetype i = 0; i < texts.size(); ++i)
        list->SetCell(list->RowAt(i), QStringLiteral("FileSize"), texts[i]);
}

void mdlRuleSpec::AddListRow(ListViewModel& list, qint32 id, qint32 vno, const QString& fileName)
{
    const QString path = ChildPath(SpecFolder(), fileName);
    // The UNKNOWN icon stays when the file is missing; an existing "a.pdf" changes it to PDF.
    ListRow& row = list.Add(RowKey(id), QStringLiteral("UNKNOWN"));
    FillListItem(list, row, vno, fileName, path);
    // The tag holds the path of an existing file: no second look at the disk for the icon.
    if (!row.tag.isEmpty())
        row.smallIcon = QFileInfo(path).suffix().toUpper();
}

void mdlRuleSpec::FillDocumentList(ListViewModel* list)
{
    if (!list)
        return;
    // The list is hidden while it is filled and then gets its earlier state back, so one the
    // caller had hidden stays hidden. Without a project it ends with its columns and no rows.
    const bool wasVisible = list->visible;
    list->visible = false;
    SetListColumns(*list);
    list->ClearRows();
    if (sql::Database* db = host_.ProjectDatabase()) {
        try {
            sql::Statement st = db->prepare(QStringLiteral("SELECT id, FileName, vno FROM tDRAWING_S_SPECFILES ORDER BY id"));
            while (st.step())
                AddListRow(*list, st.int32(0), st.int32(2), st.text(1));
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleSpec", e);
            // A list that cannot be read shows what was read so far.
        }
    }
    PadNumberColumns(list);
    list->visible = wasVisible;
}

int mdlRuleSpec::AddFiles(const QStringList& paths, ListViewModel* list)
{
    const QString folder = SpecFolder();
    QList<qint32> added;
    QStringList names;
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
        sql::Savepoint sp(*db, "addspec");
        // MAX(id) of an empty table is NULL, which reads as 0, so the first file gets id 1. With
        // ids 1 to 3 present, the next is 4.
        qint32 next = db->scalar(QStringLiteral("SELECT MAX(id) FROM tDRAWING_S_SPECFILES"), {}, 0).toInt() + 1;
        sql::Statement ins = db->prepare(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (?, ?, ?)"));
        for (const QString& source : paths) {
            const QFileInfo src(source);
            if (!src.isFile())
                continue;
            // The two results are tested separately: a refusal is only collected for the message,
            // while an empty target is what keeps the file out of the table.
            const RegisterFileCopy copy = CopyIntoRegisterFolder(host_, folder, source);
            if (!copy.refusal.isEmpty())
                notAdded << copy.refusal;
            if (copy.target.isEmpty())
                continue;
            // The name comes from the copy, not the source, because the copy may have been given
            // another free name. Only the bare name is stored; ChildPath joins it to the folder
            // again when it is needed.
            const QString name = QFileInfo(copy.target).fileName();
            ins.bind(1, next).bind(2, name).bind(3, next);
            ins.exec();
            added.append(next);
            names.append(name);
            // The number moves on only after a row was inserted, so skipped sources leave no gap:
            // three paths starting at 4, the second of them not a file, get 4 and 5.
            ++next;
        }
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        tell();
        return 0;
    }
    tell();
    if (list) {
        for (int i = 0; i < added.size(); ++i)
            AddListRow(*list, added[i], added[i], names[i]);
        PadNumberColumns(list);
    }
    return int(added.size());
}

bool mdlRuleSpec::DeleteFiles(const QStringList& ids, ListViewModel* list)
{
    sql::Database* db = host_.ProjectDatabase();
    const QString folder = SpecFolder();
    QList<qint32> deleted;
    QStringList names;   // unique, for the question
    QStringList files;   // paths that may be trashed
    if (db) {
        try {
            sql::Statement st = db->prepare(QStringLiteral("SELECT FileName FROM tDRAWING_S_SPECFILES WHERE id = ?"));
            for (const QString& text : ids) {
                // Texts that give no positive id, repeated ids and ids without a row are passed
                // over, so "deleted" holds each existing id once.
                const qint32 id = LeadingNumber(text);
                if (id <= 0 || deleted.contains(id))
                    continue;
                st.reset();
                st.bind(1, id);
                if (!st.step())
                    continue;
                deleted.append(id);
                const QString name = st.text(0);
                const QString path = ChildPath(folder, name);
                const QString shown = path.isEmpty() ? name : path;
                // Two rows can name the same file. It is then asked about and trashed once, so the
                // question counts distinct names, not rows: rows 2 and 5 both naming a.pdf bring
                // up the single-file question.
                if (!names.contains(shown)) {
                    names.append(shown);
                    if (!path.isEmpty())
                        files.append(path);
                }
            }
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleSpec", e);
            // Reads never report; only the rows read so far are deleted.
        }
    }
    // Nothing registered is selected: there is nothing to ask about, and closing
    // a "gap" from 0 would renumber the whole list.
    if (deleted.isEmpty())
        return false;
    // Rows below the lowest deleted id keep their numbers; renumbering starts here.
    const qint32 min = *std::min_element(deleted.begin(), deleted.end());

    QString text = names.size() >= 2
        ? QStringLiteral("選択された %1 個のファイルを削除してもよろしいですか?").arg(names.size())
        : QStringLiteral("選択されたファイル '%1' を削除してもよろしいですか?").arg(QFileInfo(names.value(0)).fileName());
    text += kCrLf + kCrLf + QStringLiteral("(削除したファイルはごみ箱へ移動します。)");
    // The second button, No, is the default, so pressing Enter alone deletes nothing.
    if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
        return false;

    QList<QPair<qint32, qint32>> renumbered;
    try {
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "delspec");
        sql::Statement del = db->prepare(QStringLiteral("DELETE FROM tDRAWING_S_SPECFILES WHERE id = ?"));
        for (qint32 id : deleted) {
            del.bind(1, id);
            del.exec();
        }
        // A file that a remaining row still names stays where it is.
        sql::Statement named = db->prepare(QStringLiteral("SELECT COUNT(*) FROM tDRAWING_S_SPECFILES WHERE FileName = ?"));
        // The count runs after the deletes and so sees only the remaining rows. Paths with no file
        // on disk are dropped too, since there is nothing to move.
        files.removeIf([&](const QString& path) {
            named.reset();
            named.bind(1, QFileInfo(path).fileName());
            return !QFileInfo(path).isFile() || (named.step() && named.int64(0) > 0);
        });
        {
            // The new numbers are gathered in full before any update, so the query never walks
            // over ids that are changing. From ids 1 to 6 with 2 and 4 deleted, min is 2 and the
            // pairs are 3 to 2, 5 to 3 and 6 to 4.
            sql::Statement st = db->prepare(QStringLiteral("SELECT id FROM tDRAWING_S_SPECFILES WHERE id >= ? ORDER BY id"));
            st.bind(1, min);
            qint32 next = min;
            while (st.step())
                renumbered.append({st.int32(0), next++});
        }
        // Ascending order never lands on an id still in use.
        sql::Statement upd = db->prepare(QStringLiteral("UPDATE tDRAWING_S_SPECFILES SET id = ?, vno = ? WHERE id = ?"));
        for (const auto& [oldId, newId] : renumbered) {
            if (oldId == newId)
                continue;
            upd.bind(1, newId).bind(2, newId).bind(3, oldId);
            upd.exec();
        }
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    // Only after the commit: a failed delete must not leave rows naming trashed files.
    host_.MoveFilesToTrash(files);

    if (list) {
        QStringList keys;
        for (qint32 id : deleted)
            keys.append(RowKey(id));
        // The deleted rows must go first, because the renumbered ones take over their keys:
        // docspec2 has to be gone before docspec3 can become docspec2.
        list->Remove(keys);
        RekeyRenumbered(*list, RowKey, renumbered, VnoArrived(*list));
    }
    return true;
}

void mdlRuleSpec::ReorderDocuments(const QList<qint32>& newOrderIn, ListViewModel* list)
{
    QList<qint32> newOrder = newOrderIn;
    const QList<qint32> changed = MovedIds(newOrder);
    sql::Database* db = host_.ProjectDatabase();
    const int rows = CountDocuments();
    if (rows == 0 || !db)
        return;
    const qint32 offset = MoveOffset(rows, newOrder);
    try {
        sql::Savepoint sp(*db, "reorderspec");
        // The ids change in two passes, because a target may still be taken. To swap 1 and 2 with
        // an offset of 10, the first pass gives 11 and 12 and the second gives 2 and 1. Going
        // straight from 1 to 2 would meet the row still numbered 2. The offset must therefore lie
        // beyond the ids in use.
        sql::Statement first = db->prepare(QStringLiteral("UPDATE tDRAWING_S_SPECFILES SET id = ?, flags1 = 1 WHERE id = ?"));
        sql::Statement second = db->prepare(
            QStringLiteral("UPDATE tDRAWING_S_SPECFILES SET id = ?, vno = ?, flags1 = 0 WHERE id = ? AND flags1 <> 0"));
        for (qint32 b : changed) {
            first.bind(1, b + offset).bind(2, b);
            first.exec();
        }
        for (qint32 b : changed) {
            second.bind(1, newOrder[b]).bind(2, newOrder[b]).bind(3, b + offset);
            second.exec();
        }
        // Clears marks the second pass did not reach, so that the next reorder does not take them
        // for its own.
        db->exec(QStringLiteral("UPDATE tDRAWING_S_SPECFILES SET flags1 = 0 WHERE flags1 <> 0"));
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return;
    }
    if (list)
        RekeyMoved(*list, RowKey, changed, newOrder, offset, VnoArrived(*list));
}

} // namespace ob
