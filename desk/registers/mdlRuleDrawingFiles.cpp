// Adding drawings, their files and images, deletion and new orders.
#include "mdlRuleDrawing.h"
#include "project/DbErrors.h"

#include "FieldRuleTable.h"
#include "RegisterIdMap.h"
#include "RegisterRenumber.h"
#include "RuntimeErrors.h"
#include "sql/Sqlite.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "mdlRuleCommon.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>

namespace ob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString NameOr(const QString& name, const QString& none)
{
    return name.isEmpty() ? none : name;
}

// The images beside a file: (image path, its extension as spelt on disk) for
// each image extension in order, names compared without regard to case.
QList<QPair<QString, QString>> ImagesOf(const QString& path)
{
    QList<QPair<QString, QString>> images;
    const QString folder = ParentOf(path);
    const QString name = FileNameOf(path);
    const QString base = BaseNameOf(path);
    QHash<QString, QString> entries;   // case-folded name → name
    for (const QString& entry : SortedEntries(folder, QDir::Files))
        entries.insert(entry.toCaseFolded(), entry);
    for (const char16_t* ext : kDrawingImageExtensions) {
        const QString found = entries.value((base + QString::fromUtf16(ext)).toCaseFolded());
        if (!found.isEmpty() && found != name)
            images.append({folder + u'/' + found, found.mid(base.size())});
    }
    return images;
}

QString TargetImage(const QString& target, const QString& ext)
{
    return ParentOf(target) + u'/' + BaseNameOf(target) + ext;
}

// A name in folder that nothing uses, made by QTemporaryFile; empty when none can be had.
QString FreeTemporaryName(const QString& folder)
{
    QTemporaryFile file(folder + QStringLiteral("/~tmXXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = file.fileName();
    file.close();
    QFile::remove(name);
    return name;
}

// Never over an existing file: a move only takes a free name.
bool MoveDrawingFileImpl(const QString& source, const QString& target)
{
    // Images first: the main file's name is what tells them apart afterwards.
    for (const auto& [image, ext] : ImagesOf(source))
        QFile::rename(image, TargetImage(target, ext));
    return QFileInfo(source).isFile() && QFile::rename(source, target);
}

void RemoveWithImages(const QString& path)
{
    if (path.isEmpty())
        return;
    for (const auto& image : ImagesOf(path))
        QFile::remove(image.first);
    QFile::remove(path);
}

} // namespace

QStringList mdlRuleDrawing::DrawingFileSet(const QString& path)
{
    QStringList files;
    if (path.isEmpty())
        return files;
    if (QFileInfo(path).isFile())
        files.append(path);
    for (const auto& image : ImagesOf(path))
        files.append(image.first);
    return files;
}

bool mdlRuleDrawing::CopyDrawingFile(const QString& source, const QString& target)
{
    bool copied = false;
    if (QFileInfo(source).isFile()) {
        QFile::remove(target);
        copied = QFile::copy(source, target);
    }
    for (const auto& [image, ext] : ImagesOf(source)) {
        const QString to = TargetImage(target, ext);
        QFile::remove(to);
        QFile::copy(image, to);
    }
    return copied;
}

qint32 mdlRuleDrawing::AddDocument(ListViewModel* list, const QString& name, const QString& softwareName)
{
    qint32 id = 0;
    QString converted;
    QString software;
    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        sql::Savepoint sp(*db, "adddrawing");
        qint32 number = 0;
        {
            sql::Statement st = db->prepare(QStringLiteral("SELECT ZumenNo FROM %1").arg(def_.table));
            while (st.step())
                number = std::max(number, LeadingNumber(st.text(0)));
        }
        id = db->scalar(QStringLiteral("SELECT MAX(zumenid) FROM %1").arg(def_.table), {}, 0).toInt() + 1;
        const int code = StandardCode();
        const QString raw = name.isEmpty() ? QStringLiteral("新しい図面") + QString::number(id) : name;
        converted = host_.ConvertInput(raw, 6, code == 2 || code == 3 ? 40 : 64, 0, false);
        software = host_.ConvertInput(softwareName, 6, 128, 0, false);
        db->exec(QStringLiteral("INSERT INTO %1 (zumenid, ZumenName, ZumenNo, SoftwareName, vno) VALUES (?, ?, ?, ?, ?)")
                     .arg(def_.table),
                 {id, converted, QString::number(number + 1), software, id});
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return 0;
    }
    if (!name.isEmpty()) {
        if (host_.AddHistoryItem(def_.historyBase + 0, converted))
            ReloadHistory(def_.historyBase + 0);
        if (host_.AddHistoryItem(def_.historyBase + 2, software))
            ReloadHistory(def_.historyBase + 2);
    }
    if (list) {
        ListRow& row = list->Add(RowKey(id), QStringLiteral("DOCUMENT"));
        RowValues values;
        values.insert(QStringLiteral("ZumenName"), converted);
        values.insert(QStringLiteral("SoftwareName"), software);
        values.insert(QStringLiteral("vno"), QString::number(id));
        FillListItem(*list, row, values, ListedFile(), PaddingWidthNow());
        list->Select(RowKey(id));
    }
    return id;
}

bool mdlRuleDrawing::SetDrawingFile(qint32 id, const QString& source, DetailGridModel* grid)
{
    sql::Database* db = host_.ProjectDatabase();
    if (id < 1 || !db)
        return false;
    const QString folder = Folder();
    QString drawingName, currentName, zumenNo;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT ZumenName, ZumenFileName, ZumenNo FROM %1 WHERE zumenid = ?")
                                            .arg(def_.table));
        st.bind(1, id);
        if (!st.step())
            return false;
        drawingName = NameOr(st.text(0), QStringLiteral("(図面名なし)"));
        currentName = st.text(1);
        zumenNo = st.text(2);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleDrawingFiles", e);
        return false;
    }
    // A stored name that cannot name a file of the folder is a broken link: never touched.
    const QString current = ChildPath(folder, currentName);
    const QFileInfo src(source);
    if (!src.isFile())
        return false;

    const bool replacing = !current.isEmpty() && QFileInfo(current).isFile();
    if (replacing) {
        // Any two spellings of one file (links, "..") name the same file.
        if (QFileInfo(current).canonicalFilePath() == src.canonicalFilePath()) {
            host_.MsgBox(QStringLiteral("追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。"),
                         vbOKOnly | vbExclamation, QStringLiteral("登録中止"));
            return false;
        }
        const QString text = QStringLiteral("選択された図面 '") + drawingName + QStringLiteral("' にはファイル '")
                           + currentName + QStringLiteral("' が既に存在しています。") + kCrLf
                           + QStringLiteral("このファイルを置き換えますか?") + kCrLf
                           + QStringLiteral("(置き換えられるファイルは Windows のごみ箱へ移動します。)");
        if (host_.MsgBox(text, vbOKCancel | vbExclamation, QStringLiteral("置き換え確認")) != vbOK)
            return false;
    }

    // The new file is put in place before anything of the old one is touched;
    // every failure until the commit restores the folder as it was.
    QString temp, aside, target;
    bool targetPlaced = false;
    const auto undo = [&] {
        if (targetPlaced)
            RemoveWithImages(target);
        if (!aside.isEmpty())
            MoveDrawingFileImpl(aside, current);
        RemoveWithImages(temp);
    };
    QString output, software, stored;
    bool softwareStored = false;
    try {
        sql::Savepoint sp(*db, "setdrawingfile");
        if (!QFileInfo::exists(source)) {   // gone since the question was asked
            host_.MsgBox(QStringLiteral("追加元ファイルが見つからないため置き換えを中断します。") + kCrLf
                             + QStringLiteral("追加元ファイルが削除されたか、デバイスから読み取れません。"),
                         vbOKOnly | vbCritical, QStringLiteral("エラー"));
            return false;
        }
        if (QDir().mkpath(folder))
            temp = FreeTemporaryName(folder);
        if (temp.isEmpty() || !CopyDrawingFile(source, temp)) {
            undo();
            host_.MsgBox(QStringLiteral("追加元ファイルのコピーに失敗しました。"), vbOKOnly | vbCritical, QStringLiteral("エラー"));
            return false;
        }
        target = ChildPath(folder, src.fileName());
        if (replacing && target == current) {
            // The new file takes the old one's name: the old one steps aside until the commit.
            aside = FreeTemporaryName(folder);
            if (aside.isEmpty() || !MoveDrawingFileImpl(current, aside)) {
                aside.clear();
                undo();
                host_.MsgBox(QStringLiteral("追加元ファイルのコピーに失敗しました。"), vbOKOnly | vbCritical, QStringLiteral("エラー"));
                return false;
            }
        }
        const QFileInfo existing(target);
        if (!target.isEmpty() && (existing.exists() || existing.isSymLink()))
            target = MakeUniqueFileName(target);
        if (target.isEmpty()) {
            undo();
            host_.MsgBox(QStringLiteral("ファイル '%1' は、同じ名前のファイルが多すぎるため追加できませんでした。").arg(src.fileName()),
                         vbOKOnly | vbExclamation, QString());
            return false;
        }
        targetPlaced = MoveDrawingFileImpl(temp, target);
        if (!targetPlaced) {
            undo();
            host_.MsgBox(QStringLiteral("追加元ファイルのコピーに失敗しました。"), vbOKOnly | vbCritical, QStringLiteral("エラー"));
            return false;
        }
        const QString ext = FileExtension(target).toUpper();
        {
            sql::Statement st = db->prepare(QStringLiteral("SELECT OutputFileName, SoftwareName FROM %1 WHERE zumenid = ?")
                                                .arg(def_.table));
            st.bind(1, id);
            if (!st.step())
                RaiseNoCurrentRecord();
            output = MakeOutputFileName(st.text(0), ext, zumenNo);
            stored = st.text(1);
        }
        software = host_.ConvertInput(host_.SoftwareTextForFile(target), 6, 128, 0, false);
        softwareStored = stored.isEmpty();
        db->exec(QStringLiteral("UPDATE %1 SET ZumenFileName = ?, OutputFileName = ?%2 WHERE zumenid = ?")
                     .arg(def_.table, softwareStored ? QStringLiteral(", SoftwareName = ?") : QString()),
                 softwareStored ? QVariantList{FileNameOf(target), output, software, id}
                                : QVariantList{FileNameOf(target), output, id});
        sp.release();
        currentFileExt_ = ext;
        RemoveWithImages(temp);   // an image whose name was taken would stay behind under the temporary name
    } catch (const std::exception& error) {
        undo();
        host_.ReportError(error);
        return false;
    }
    // Only now the old file goes, unless another drawing still names it.
    if (replacing) {
        bool shared = false;
        try {
            shared = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ZumenFileName = ? AND zumenid <> ?").arg(def_.table),
                                {currentName, id}, 0).toInt() > 0;
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mdlRuleDrawingFiles", e);
            shared = true;   // when in doubt a file stays
        }
        if (!shared || !aside.isEmpty())
            host_.MoveFilesToTrash(DrawingFileSet(aside.isEmpty() ? current : aside));
    }
    if (grid && grid->rows.size() > 2 && grid->cols > 2) {
        grid->rows[1].value = FileNameOf(target);
        grid->rows[2].value = output;
        if (softwareStored && grid->rows.size() > 4)
            grid->rows[4].value = software;
    }
    if (host_.AddHistoryItem(def_.historyBase + 2, software))
        ReloadHistory(def_.historyBase + 2);
    return true;
}

bool mdlRuleDrawing::DeleteDrawingFile(qint32 id, DetailGridModel* grid)
{
    sql::Database* db = host_.ProjectDatabase();
    if (id < 1 || !db)
        return false;
    QString drawingName, fileName, zumenNo, storedOutput;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT ZumenName, ZumenFileName, ZumenNo, OutputFileName FROM %1 WHERE zumenid = ?")
                                            .arg(def_.table));
        st.bind(1, id);
        if (!st.step())
            return false;
        drawingName = NameOr(st.text(0), QStringLiteral("(図面名なし)"));
        fileName = st.text(1);
        zumenNo = st.text(2);
        storedOutput = st.text(3);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleDrawingFiles", e);
        return false;
    }
    const QString path = ChildPath(Folder(), fileName);
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
    if (exists) {
        const QString text = QStringLiteral("選択された図面 '") + drawingName + QStringLiteral("' のファイル '") + fileName
                           + QStringLiteral("' を削除しますか?") + kCrLf + kCrLf
                           + QStringLiteral("(削除したファイルは Windows のごみ箱へ移動します。)");
        if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
            return false;
    }
    const QString output = MakeOutputFileName(storedOutput, QString(), zumenNo);
    bool shared = false;
    try {
        sql::Savepoint sp(*db, "deldrawingfile");
        db->exec(QStringLiteral("UPDATE %1 SET ZumenFileName = '', OutputFileName = ? WHERE zumenid = ?").arg(def_.table),
                 {output, id});
        shared = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ZumenFileName = ?").arg(def_.table), {fileName}, 0)
                     .toInt() > 0;
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    currentFileExt_.clear();
    if (exists && !shared)
        host_.MoveFilesToTrash(DrawingFileSet(path));
    if (grid && grid->rows.size() > 2) {
        grid->rows[1].value.clear();
        grid->rows[2].value = output;
    }
    return true;
}

bool mdlRuleDrawing::DeleteDocument(qint32 id, TreeViewModel*, ListViewModel* list)
{
    sql::Database* db = host_.ProjectDatabase();
    if (id < 1 || !db)
        return false;
    QString name, fileName;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT ZumenName, ZumenFileName FROM %1 WHERE zumenid = ?").arg(def_.table));
        st.bind(1, id);
        // Nothing under that number: closing a "gap" there would renumber other drawings.
        if (!st.step())
            return false;
        name = st.text(0);
        fileName = st.text(1);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleDrawingFiles", e);
        return false;
    }
    const QString path = ChildPath(Folder(), fileName);
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
    QString text = QStringLiteral("選択された図面 '") + NameOr(name, QStringLiteral("(名称なし)"))
                 + QStringLiteral("' を削除してもよろしいですか?") + kCrLf;
    if (exists)
        text += kCrLf + QStringLiteral("(この図面に関連付けられたファイル '") + fileName
              + QStringLiteral("' は Windows のごみ箱へ移動します。)");
    if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
        return false;

    IdPairs renumbered;
    bool shared = false;
    try {
        sql::Savepoint sp(*db, "deldrawing");
        db->exec(QStringLiteral("DELETE FROM %1 WHERE zumenid = ?").arg(def_.table), {id});
        db->exec(QStringLiteral("DELETE FROM %1 WHERE zumenID = ?").arg(def_.reserveTable), {id});
        for (const char* child : {def_.blTable, def_.xyTable, def_.layerTable})
            db->exec(QStringLiteral("DELETE FROM %1 WHERE LinkID = ?").arg(child), {id});
        // Links to the deleted drawing would otherwise come to name the one that takes its number.
        db->exec(QStringLiteral("DELETE FROM tMEET_REFERRER_DRAW WHERE ZumenType = ? AND ZumenID = ?"), {def_.zumenType, id});
        {
            sql::Statement st = db->prepare(QStringLiteral("SELECT zumenid FROM %1 WHERE zumenid > ? ORDER BY zumenid").arg(def_.table));
            st.bind(1, id);
            qint32 next = id;
            while (st.step())
                renumbered.append({st.int32(0), next++});
        }
        if (!renumbered.isEmpty()) {
            RegisterIdMap map(*db, renumbered);
            map.ApplyUnique(def_.table, "zumenid", MoveOffset(renumbered.last().first, {}), true, QStringLiteral("vno = new"));
            map.Apply(def_.reserveTable, "zumenID");
            for (const char* child : {def_.blTable, def_.xyTable, def_.layerTable})
                map.Apply(child, "LinkID");
            map.Apply("tMEET_REFERRER_DRAW", "ZumenID", QStringLiteral("ZumenType = ?"), {def_.zumenType});
        }
        shared = !fileName.isEmpty()
            && db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ZumenFileName = ?").arg(def_.table), {fileName}, 0).toInt() > 0;
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    // Only after the commit: a failed delete must not leave a row naming a trashed file.
    if (exists && !shared)
        host_.MoveFilesToTrash(DrawingFileSet(path));

    if (list) {
        const int width = PaddingWidthNow();
        list->Remove(RowKey(id));
        RekeyRenumbered(*list, [this](qint32 n) { return RowKey(n); }, renumbered,
                        [list, width](ListRow& row, qint32 newId) {
                            list->SetCell(row, QStringLiteral("vno"), PadNumber(QString::number(newId), width));
                        });
        PadNumberColumns(list);
    }
    return true;
}

void mdlRuleDrawing::ReorderDocuments(const QList<qint32>& newOrderIn, ListViewModel* list, TreeViewModel*)
{
    QList<qint32> newOrder = newOrderIn;
    const QList<qint32> moved = MovedIds(newOrder);
    sql::Database* db = host_.ProjectDatabase();
    const int rows = CountDocuments();
    if (rows == 0 || !db || moved.isEmpty())
        return;
    const qint32 offset = MoveOffset(rows, newOrder);
    try {
        sql::Savepoint sp(*db, "reorderdrawings");
        IdPairs pairs;
        for (qint32 b : moved)
            pairs.append({b, newOrder[b]});
        RegisterIdMap map(*db, pairs);
        // The drawings pass through the free range above offset, marked by flags1;
        // the child rows and links follow in one update each.
        map.ApplyUnique(def_.table, "zumenid", offset, true, QStringLiteral("vno = new"));
        map.Apply(def_.reserveTable, "zumenID");
        for (const char* child : {def_.blTable, def_.xyTable, def_.layerTable})
            map.Apply(child, "LinkID");
        map.Apply("tMEET_REFERRER_DRAW", "ZumenID", QStringLiteral("ZumenType = ?"), {def_.zumenType});
        db->exec(QStringLiteral("UPDATE %1 SET flags1 = 0 WHERE flags1 <> 0").arg(def_.table));
        db->exec(QStringLiteral("UPDATE tMEET_REFERRER_DRAW SET flags1 = 0 WHERE ZumenType = ? AND flags1 <> 0"), {def_.zumenType});
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return;
    }
    if (list) {
        const int width = PaddingWidth(rows);
        RekeyMoved(*list, [this](qint32 n) { return RowKey(n); }, moved, newOrder, offset,
                   [list, width](ListRow& row, qint32 newId) {
                       list->SetCell(row, QStringLiteral("vno"), PadNumber(QString::number(newId), width));
                   });
    }
}

} // namespace ob
