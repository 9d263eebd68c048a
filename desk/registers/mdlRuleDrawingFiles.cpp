// Adding drawings, their files and images, deletion and new orders.
#include "mdlRuleDrawing.h"
#include "DrawingAsideMark.h"
#include "DrawingFileSeam.h"
#include "project/DbErrors.h"

#include "FieldRuleTable.h"
#include "RegisterFileCopy.h"
#include "RegisterIdMap.h"
#include "RegisterRenumber.h"
#include "RuntimeErrors.h"
#include "sql/Sqlite.h"
#include "FolderListing.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basShell.h"
#include "mdlRuleCommon.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"
#include "staging/RunLock.h"
#include "staging/RunMarks.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace ob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString NameOr(const QString& name, const QString& none)
{
    return name.isEmpty() ? none : name;
}

// The images beside a file: (image path, its extension as spelt on disk) for
// each image extension in order, names compared without regard to case.
// A folder whose entries could not be read gives none, and unlisted, when
// given, gets why (errno): the caller says its images were not handled.
QList<QPair<QString, QString>> ImagesOf(const QString& path, int* unlisted = nullptr)
{
    QList<QPair<QString, QString>> images;
    const QString folder = ParentOf(path);
    const QString name = FileNameOf(path);
    const QString base = BaseNameOf(path);
    int error = 0;
    const std::optional<QList<FolderEntry>> listed = ListFolder(folder, &error);
    if (!listed) {
        if (unlisted)
            *unlisted = error;
        return images;
    }
    QHash<QString, QString> entries;   // case-folded name → name
    for (const FolderEntry& entry : *listed)
        if (!entry.name.startsWith(u'.'))
            entries.insert(entry.name.toCaseFolded(), entry.name);
    for (const char16_t* ext : kDrawingImageExtensions) {
        const QString found = entries.value((base + QString::fromUtf16(ext)).toCaseFolded());
        if (!found.isEmpty() && found != name && QFileInfo(folder + u'/' + found).isFile())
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

using Moves = QList<QPair<QString, QString>>;

// The moves that bring a file and, withImages, its images to target's base
// name: images first (the main file's name is what tells them apart
// afterwards), the main file last. A folder that could not be listed gives
// unlisted why (errno): images would be left behind unseen.
Moves PlacingOf(const QString& source, const QString& target, bool withImages, int* unlisted)
{
    Moves plan;
    if (withImages) {
        for (const auto& [image, ext] : ImagesOf(source, unlisted))
            plan.append({image, TargetImage(target, ext)});
    }
    plan.append({source, target});
    return plan;
}

// Makes the moves of PlacingOf, never over an existing file: a move only
// takes a name that no file holds in any letter case (an image whose name
// another file holds stays behind). An image whose free name it cannot take
// stops the placement: the file would go in without it. The moves made, in
// order.
Moves MoveSet(const Moves& plan, bool* mainMoved)
{
    Moves moves;
    *mainMoved = false;
    for (qsizetype i = 0; i + 1 < plan.size(); ++i) {
        const auto& [image, to] = plan.at(i);
        if (!FindNameNoCase(ParentOf(to), FileNameOf(to)).isEmpty())
            continue;
        if (!QFile::rename(image, to))
            return moves;
        moves.append({image, to});
    }
    const auto& [source, target] = plan.last();
    const bool moved = QFileInfo(source).isFile() && QFile::rename(source, target);
    if (moved)
        moves.append({source, target});
    *mainMoved = moved;
    return moves;
}

// A hidden folder of its own in folder, where a replaced file and its images
// wait under their own names until the replacement is committed (and go to
// the trash from there under those names); its path empty when none can be
// had. It is locked (lock) before anything is written there, until the
// replacement is over: an opening of the project meanwhile, by this program
// or another, leaves it alone. The drawings folder and the aside folder stay
// held, so that the folder is removed through them.
struct AsideFolder {
    import::FolderHandle drawings;
    QString name;
    import::FolderHandle held;
    QString path;
};

AsideFolder FreeAsideFolder(const QString& folder, import::RunLock& lock)
{
    AsideFolder aside;
    aside.drawings = import::FolderHandle::OpenFollowing(folder);
    aside.name = RunFolderName(kDrawingAsidePrefix, NewRunId());
    if (!aside.drawings.IsOpen() || ::mkdirat(aside.drawings.Fd(), QFile::encodeName(aside.name).constData(), 0700) != 0)
        return aside;
    aside.held = aside.drawings.Child(aside.name);
    // Not held: an opening took the new folder for a dead run's, and
    // removes it.
    lock = import::RunLock::Take(aside.held);
    if (lock.IsHeld())
        aside.path = aside.drawings.PathOf(aside.name);
    return aside;
}

// Removes the aside folder once it holds nothing but its mark and lock,
// through the folders held: the aside swapped for a link leads nowhere.
void RemoveAsideFolder(const AsideFolder& aside, import::RunLock& lock)
{
    ob::RemoveAsideFolder(aside.drawings, aside.name, aside.held, lock);
}

// A file and, withImages, its images: what steps aside, the file last. A
// folder that could not be listed gives unlisted why (errno): images would
// stay behind under the new file's names.
QStringList AsideSetOf(const QString& source, bool withImages, int* unlisted)
{
    QStringList files;
    if (withImages) {
        for (const auto& image : ImagesOf(source, unlisted))
            files.append(image.first);
    }
    files.append(source);
    return files;
}

// Moves the files of AsideSetOf into the folder aside, each under its own
// name. The moves made, in order.
Moves MoveAside(const QStringList& files, const QString& aside, bool* mainMoved)
{
    Moves moves;
    for (qsizetype i = 0; i + 1 < files.size(); ++i) {
        const QString to = aside + u'/' + FileNameOf(files.at(i));
        if (QFile::rename(files.at(i), to))
            moves.append({files.at(i), to});
    }
    const QString& source = files.last();
    const QString to = aside + u'/' + FileNameOf(source);
    const bool moved = QFileInfo(source).isFile() && QFile::rename(source, to);
    if (moved)
        moves.append({source, to});
    *mainMoved = moved;
    return moves;
}

// True when none of the files moved aside is still there.
bool AllGone(const Moves& asideMoves)
{
    return std::none_of(asideMoves.cbegin(), asideMoves.cend(),
                        [](const auto& move) { return import::EntryStands(move.second); });
}

void MoveBack(const Moves& moves)
{
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        QFile::rename(it->second, it->first);
}

// Removes a file and its images; false when something of them may still
// be there (the folder could not be listed, a removal failed).
bool RemoveWithImages(const QString& path)
{
    if (path.isEmpty())
        return true;
    int unlisted = 0;
    bool removed = true;
    for (const auto& image : ImagesOf(path, &unlisted))
        removed = QFile::remove(image.first) && removed;
    removed = (QFile::remove(path) || !import::EntryStands(path)) && removed;
    return removed && unlisted == 0;
}

// The files the register's other drawings name, and their base names, both
// case-folded as the file system compares them.
struct OtherDrawingFiles {
    QSet<QString> names;
    QSet<QString> bases;
    QHash<QString, QString> fileOfBase; // case-folded base name → a file of that base name

    bool NamesFile(const QString& name) const { return names.contains(name.toCaseFolded()); }
    // Images go by base name: another drawing's file of that base name owns them too.
    bool SharesImages(const QString& name) const { return bases.contains(BaseNameOf(name).toCaseFolded()); }
};

OtherDrawingFiles OtherFilesOf(sql::Database& db, const QString& table, qint32 exceptId)
{
    OtherDrawingFiles others;
    sql::Statement st = db.prepare(
        QStringLiteral("SELECT ZumenFileName FROM %1 WHERE zumenid <> ? AND COALESCE(ZumenFileName, '') <> ''").arg(table));
    st.bind(1, exceptId);
    while (st.step()) {
        const QString name = FileNameOf(st.text(0));
        others.names.insert(name.toCaseFolded());
        others.bases.insert(BaseNameOf(name).toCaseFolded());
        others.fileOfBase.insert(BaseNameOf(name).toCaseFolded(), name);
    }
    return others;
}

// What of a drawing's file may go to the trash: the file unless another
// drawing names it, its images unless another drawing's file shares their
// base name.
QStringList TrashSetOf(const QString& path, const OtherDrawingFiles& others, int* unlisted)
{
    QStringList files;
    const QString name = FileNameOf(path);
    if (!others.NamesFile(name) && QFileInfo(path).isFile())
        files.append(path);
    if (!others.SharesImages(name)) {
        for (const auto& image : ImagesOf(path, unlisted))
            files.append(image.first);
    }
    return files;
}

// What the user is told when a drawing file went to the trash without its
// images, which could not be looked for.
QString ImagesLeftText(const QString& folder, int unlisted)
{
    return UnlistedFolderText(folder, unlisted) + QStringLiteral("画像ファイルはごみ箱へ移動していません。");
}

} // namespace

bool mdlRuleDrawing::CopyDrawingFile(const QString& source, const QString& target, int* unlisted, int* failed)
{
    // Images that could not be looked for would be left behind unseen:
    // nothing is copied.
    int error = 0;
    const QList<QPair<QString, QString>> images = ImagesOf(source, &error);
    if (error != 0) {
        if (unlisted)
            *unlisted = error;
        return false;
    }
    // The images travel with the file: one that does not copy fails the
    // copy, as the file would, and failed gets why.
    int why = 0;
    bool copied = QFileInfo(source).isFile() && CopyFileReplacing(source, target, &why);
    for (qsizetype i = 0; copied && i < images.size(); ++i)
        copied = CopyFileReplacing(images.at(i).first, TargetImage(target, images.at(i).second), &why);
    if (failed)
        *failed = copied ? 0 : why;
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
        // The name may be a file's, taken as if typed: the user hears of what
        // the conversion changed.
        converted = host_.ConvertTold(raw, 6, code == 2 || code == 3 ? 40 : 64);
        software = host_.ConvertTold(softwareName, 6, 128);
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
    // A name no file of the folder can have is refused before anything is
    // copied or moved aside.
    if (const QString refusal = UnusableFileNameRefusal(src.fileName()); !refusal.isEmpty()) {
        host_.MsgBox(refusal, vbOKOnly | vbExclamation, QString());
        return false;
    }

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
                           + QStringLiteral("(置き換えられるファイルはごみ箱へ移動します。)");
        if (host_.MsgBox(text, vbOKCancel | vbExclamation, QStringLiteral("置き換え確認")) != vbOK)
            return false;
    }

    // The copy is made in a hidden folder of its own, the old file and its
    // images step aside into it under their own names, the new ones take
    // their place, and only after the commit the old ones go to the trash
    // (still under their own names); every failure until the commit puts the
    // folder back as it was. Before each step the folder's mark says what
    // stands where, so that a program killed half-way has the replacement
    // finished or undone when the project is opened next
    // (FinishDrawingAsideFolders).
    QString temp, aside, target;
    AsideFolder asideFolder;
    import::RunLock asideLock; // held until the replacement is over
    QStringList imagesLeft; // new images another drawing's file keeps out
    QString imagesOwner;
    Moves asideMoves, placedMoves;
    DrawingAsideMark mark;
    mark.table = QString::fromLatin1(def_.table);
    mark.id = id;
    mark.current = currentName;
    const auto undo = [&] {
        for (const auto& placed : placedMoves)
            QFile::remove(placed.second);
        placedMoves.clear();
        MoveBack(asideMoves);
        const bool tempGone = RemoveWithImages(temp);
        // An old file that did not move back, or a piece of the copy that
        // stayed, keeps the mark: the next opening puts it back or removes it.
        if (!aside.isEmpty() && AllGone(asideMoves) && tempGone)
            RemoveAsideFolder(asideFolder, asideLock);
        asideMoves.clear();
    };
    const auto copyFailed = [&](int why = 0) {
        undo();
        host_.MsgBox(QStringLiteral("追加元ファイルのコピーに失敗しました。") + FileErrorReason(why), vbOKOnly | vbCritical,
                     QStringLiteral("エラー"));
        return false;
    };
    const auto unlistedStop = [&](const QString& shown, int why) {
        undo();
        host_.MsgBox(UnlistedFolderText(shown, why) + QStringLiteral("ファイルの登録はおこなわれませんでした。"),
                     vbOKOnly | vbExclamation, QStringLiteral("登録中止"));
        return false;
    };
    const auto unmarked = [&] {
        undo();
        host_.MsgBox(QStringLiteral("図面フォルダ '%1' に作業用の記録を書き込めなかったため、ファイルの登録はおこなわれませんでした。")
                         .arg(folder),
                     vbOKOnly | vbExclamation, QStringLiteral("登録中止"));
        return false;
    };
    QString output, software, stored;
    bool softwareStored = false;
    bool tempGone = false;
    try {
        sql::Savepoint sp(*db, "setdrawingfile");
        if (!QFileInfo::exists(source)) {   // gone since the question was asked
            host_.MsgBox(QStringLiteral("追加元ファイルが見つからないため置き換えを中断します。") + kCrLf
                             + QStringLiteral("追加元ファイルが削除されたか、デバイスから読み取れません。"),
                         vbOKOnly | vbCritical, QStringLiteral("エラー"));
            return false;
        }
        // The images of the old file and of the copy are found by listing
        // the folders; one that cannot be read stops the registration.
        if (QDir().mkpath(folder)) {
            asideFolder = FreeAsideFolder(folder, asideLock);
            aside = asideFolder.path;
            if (!aside.isEmpty()) {
                ReachDrawingFileStep(DrawingFileStep::AsideMade);
                temp = FreeTemporaryName(aside);
            }
            if (!temp.isEmpty()) {
                mark.temp = FileNameOf(temp);
                if (!WriteDrawingAsideMark(aside, mark))
                    return unmarked();
            }
        }
        int unlisted = 0;
        int notCopied = 0;
        if (!temp.isEmpty() && !CopyDrawingFile(source, temp, &unlisted, &notCopied))
            return unlisted != 0 ? unlistedStop(ParentOf(source), unlisted) : copyFailed(notCopied);
        if (temp.isEmpty())
            return copyFailed();
        if (replacing) {
            // What another drawing also names (the file, or images of its base
            // name) stays where it is and is never trashed.
            const OtherDrawingFiles others = OtherFilesOf(*db, def_.table, id);
            if (!others.NamesFile(currentName)) {
                const QStringList oldFiles = AsideSetOf(current, !others.SharesImages(currentName), &unlisted);
                if (unlisted != 0)
                    return unlistedStop(folder, unlisted);
                for (const QString& file : oldFiles)
                    mark.old.append(FileNameOf(file));
                if (!WriteDrawingAsideMark(aside, mark))
                    return unmarked();
                bool moved = false;
                asideMoves = MoveAside(oldFiles, aside, &moved);
                if (!moved)
                    return copyFailed();
            }
        }
        ReachDrawingFileStep(DrawingFileStep::AsideMoved);
        target = ChildPath(folder, src.fileName());
        if (!target.isEmpty() && import::EntryStands(target))
            target = MakeUniqueFileName(target);
        if (target.isEmpty()) {
            undo();
            host_.MsgBox(QStringLiteral("ファイル '%1' は、同じ名前のファイルが多すぎるため追加できませんでした。").arg(src.fileName()),
                         vbOKOnly | vbExclamation, QString());
            return false;
        }
        // Images go by base name: where another drawing's file has the new
        // file's base name, images of that name are that drawing's, so the
        // new ones are not taken and the user hears of it.
        const OtherDrawingFiles others = OtherFilesOf(*db, def_.table, id);
        const bool imagesShared = others.SharesImages(FileNameOf(target));
        if (imagesShared) {
            for (const auto& image : ImagesOf(temp, &unlisted))
                imagesLeft.append(BaseNameOf(target) + image.second);
            if (unlisted != 0)
                return unlistedStop(aside, unlisted);
            imagesOwner = others.fileOfBase.value(BaseNameOf(FileNameOf(target)).toCaseFolded());
        }
        const Moves placing = PlacingOf(temp, target, !imagesShared, &unlisted);
        if (unlisted != 0)
            return unlistedStop(aside, unlisted);
        mark.target = FileNameOf(target);
        for (const auto& [piece, to] : placing)
            mark.placed.append({FileNameOf(piece), FileNameOf(to)});
        if (!WriteDrawingAsideMark(aside, mark))
            return unmarked();
        bool placed = false;
        placedMoves = MoveSet(placing, &placed);
        if (!placed)
            return copyFailed();
        ReachDrawingFileStep(DrawingFileStep::Placed);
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
        ReachDrawingFileStep(DrawingFileStep::Updated);
        sp.release();
        // From here the new files are the row's: the mark says so, so that
        // an opening that still finds the old files here (the trash refused
        // them) never judges by the row as it reads then, which later edits
        // change, and only sends them to the trash. Should this write fail,
        // the mark as it was still tells the commit by the row.
        mark.committed = true;
        WriteDrawingAsideMark(aside, mark);
        ReachDrawingFileStep(DrawingFileStep::Committed);
        currentFileExt_ = ext;
        // An image whose name was taken would stay behind under the temporary name.
        tempGone = RemoveWithImages(temp);
    } catch (const std::exception& error) {
        undo();
        host_.ReportError(error);
        return false;
    }
    // Only now the old file and its images go, recorded as coming from the
    // drawings folder: a restore must not aim at the aside folder, which is
    // removed next.
    if (!asideMoves.isEmpty()) {
        QStringList old;
        for (const auto& move : asideMoves)
            old.append(move.second);
        host_.MoveFilesToTrash(old, folder);
    }
    // A file the trash refused, or a piece of the copy that did not go,
    // stays there with the mark: the next opening tries again.
    if (!aside.isEmpty() && AllGone(asideMoves) && tempGone)
        RemoveAsideFolder(asideFolder, asideLock);
    if (!imagesLeft.isEmpty())
        host_.MsgBox(QStringLiteral("画像ファイル '") + imagesLeft.join(QStringLiteral("', '"))
                         + QStringLiteral("' は取り込みませんでした。") + kCrLf
                         + QStringLiteral("別の図面のファイル '") + imagesOwner
                         + QStringLiteral("' と拡張子を除いた名前が同じため、この名前の画像はその図面のものになります。"),
                     vbOKOnly | vbInformation, QStringLiteral("画像ファイル"));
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
                           + QStringLiteral("(削除したファイルはごみ箱へ移動します。)");
        if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
            return false;
    }
    const QString output = MakeOutputFileName(storedOutput, QString(), zumenNo);
    QStringList trash;
    int unlisted = 0;
    try {
        sql::Savepoint sp(*db, "deldrawingfile");
        db->exec(QStringLiteral("UPDATE %1 SET ZumenFileName = '', OutputFileName = ? WHERE zumenid = ?").arg(def_.table),
                 {output, id});
        if (exists)
            trash = TrashSetOf(path, OtherFilesOf(*db, def_.table, id), &unlisted);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    currentFileExt_.clear();
    if (!trash.isEmpty())
        host_.MoveFilesToTrash(trash);
    if (unlisted != 0)
        host_.MsgBox(ImagesLeftText(Folder(), unlisted), vbOKOnly | vbExclamation, QStringLiteral("削除"));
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
              + QStringLiteral("' はごみ箱へ移動します。)");
    if (host_.MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("削除確認")) != vbYes)
        return false;

    IdPairs renumbered;
    QStringList trash;
    int unlisted = 0;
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
        // The row is gone: every drawing that still names a file is another one.
        if (exists)
            trash = TrashSetOf(path, OtherFilesOf(*db, def_.table, 0), &unlisted);
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
    // Only after the commit: a failed delete must not leave a row naming a trashed file.
    if (!trash.isEmpty())
        host_.MoveFilesToTrash(trash);
    if (unlisted != 0)
        host_.MsgBox(ImagesLeftText(Folder(), unlisted), vbOKOnly | vbExclamation, QStringLiteral("削除"));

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
