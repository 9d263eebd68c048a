#include "DrawingAsideFinish.h"

#include "DrawingAsideMark.h"
#include "FolderListing.h"
#include "basFileIO.h"
#include "basShell.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"
#include "staging/RunLock.h"
#include "staging/RunMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace ob {

namespace {

// The drawings folders and the tables whose rows name their files; a mark
// naming any other table is not one of ours.
struct DrawingFolder {
    const char* folder;
    const char* table;
};
constexpr DrawingFolder kDrawingFolders[] = {{"DRAWINGS", "tDRAWING_S"}, {"DRAWINGF", "tDRAWING_F"}};

bool IsFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

QString StayedText(const QString& aside)
{
    return QStringLiteral("図面ファイルの置き換えが途中で終わった作業用フォルダ '%1' を片付けられませんでした。"
                          "中のファイルはそのまま残してあります。")
        .arg(aside);
}

// The pieces of the copy still in the aside folder: its file and its images
// ("<temp>" and "<temp>.<ext>"). False when the folder cannot be listed.
bool TempPieces(const QString& aside, const QString& temp, QStringList* pieces)
{
    const std::optional<QList<FolderEntry>> entries = ListFolder(aside);
    if (!entries)
        return false;
    for (const FolderEntry& entry : *entries)
        if (entry.name == temp || entry.name.startsWith(temp + u'.'))
            pieces->append(entry.name);
    return true;
}

// Settles one aside folder; false when a step failed (the folder and its
// mark then stay).
bool Settle(const QString& drawings, const QString& aside, const DrawingAsideMark& mark, sql::Database& db,
            const import::FolderHandle& drawingsHeld, const import::FolderHandle& asideHeld, import::RunLock& lock)
{
    // A mark that says the commit happened is believed over the row: the row
    // may have changed since (renumbered by a delete, its file cleared or
    // replaced again), and the files in the drawings folder are then the
    // committed ones, maybe another drawing's. Only the old files wait here.
    bool committed = mark.committed;
    if (!committed) {
        QString named;
        try {
            sql::Statement st = db.prepare(QStringLiteral("SELECT ZumenFileName FROM %1 WHERE zumenid = ?").arg(mark.table));
            st.bind(1, mark.id);
            if (st.step())
                named = st.text(0);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("DrawingAsideFinish", e);
            return false;
        }
        const QString newFile = mark.target.isEmpty() ? QString() : drawings + u'/' + mark.target;
        // The copy's main piece has left the aside folder only by its move into place.
        const bool mainPlaced = !mark.placed.isEmpty() && !import::EntryStands(aside + u'/' + mark.placed.last().first)
                             && !newFile.isEmpty() && IsFile(newFile);
        if (!mark.target.isEmpty() && named == mark.target) {
            // A new file of another name than the old one: the row tells the commit.
            // Under the old name the row reads the same before and after it; what
            // stands decides. Once the new file took the name, it is kept: it is
            // whole under the name the row holds, and the old one goes to the
            // trash, where the user can still take it back; were the old one put
            // back instead, a replacement the user confirmed and the program may
            // have committed would silently be undone. Before that the old one
            // moves back and the row, never changed, names it as before.
            committed = mark.target != mark.current || mainPlaced;
        }
    }
    bool ok = true;
    QStringList pieces;
    if (!TempPieces(aside, mark.temp, &pieces))
        return false;
    if (committed) {
        for (const QString& name : mark.old) {
            const QString path = aside + u'/' + name;
            if (import::EntryStands(path) && !MoveToTrashFrom(path, drawings + u'/' + name))
                ok = false;
        }
    } else {
        // The new files first: an image of the new file may hold the name an old image moves back to.
        for (const auto& [piece, name] : mark.placed) {
            const QString path = drawings + u'/' + name;
            if (!import::EntryStands(aside + u'/' + piece) && IsFile(path) && !QFile::remove(path))
                ok = false;
        }
        for (const QString& name : mark.old) {
            const QString from = aside + u'/' + name;
            const QString to = drawings + u'/' + name;
            if (import::EntryStands(from) && (import::EntryStands(to) || !QFile::rename(from, to)))
                ok = false;
        }
    }
    for (const QString& piece : pieces)
        if (!QFile::remove(aside + u'/' + piece))
            ok = false;
    if (!ok)
        return false;
    // The mark, its lock file and the folder go through the folders held;
    // this finisher's lock ends only before its file goes.
    return RemoveAsideFolder(drawingsHeld, FileNameOf(aside), asideHeld, lock);
}

} // namespace

QStringList FinishDrawingAsideFolders(const QString& projectFolder, sql::Database& db)
{
    QStringList findings;
    for (const DrawingFolder& each : kDrawingFolders) {
        const QString drawings = projectFolder + u'/' + QLatin1String(each.folder);
        int error = 0;
        const std::optional<QList<FolderEntry>> entries = ListFolder(drawings, &error);
        if (!entries) {
            if (error != ENOENT && error != ENOTDIR)
                findings << UnlistedFolderText(drawings, error)
                                + QStringLiteral("図面ファイルの置き換えの後始末がされていないかもしれません。");
            continue;
        }
        import::FolderHandle drawingsHeld; // opened at the first aside folder
        for (const FolderEntry& entry : *entries) {
            if (!entry.name.startsWith(kDrawingAsidePrefix))
                continue;
            const QString aside = drawings + u'/' + entry.name;
            if (!import::IsRealFolder(aside))
                continue;
            DrawingAsideMark mark;
            int unread = 0;
            // A replacement that still goes, in this program or another that
            // has the project open, holds the folder's lock: its files are
            // its own. Once the lock is taken the run is over, and the mark
            // is read, as its run left it.
            const import::FolderHandle held = import::FolderHandle::Open(aside);
            import::RunLock lock = import::RunLock::TakeOver(held);
            if (!lock.IsHeld())
                continue;
            const AsideMarkRead read = ReadDrawingAsideMark(aside, &mark, &unread);
            // Without a mark of ours nothing there is known to be ours, but
            // for what a replacement killed before its first mark makes: a
            // folder holding only that goes; anything else stays.
            if (read == AsideMarkRead::Missing) {
                if (!ReadRunFolderName(kDrawingAsidePrefix, entry.name))
                    continue; // an older version's name, or none of a run's
                if (!drawingsHeld.IsOpen())
                    drawingsHeld = import::FolderHandle::OpenFollowing(drawings);
                RemoveAsideFolder(drawingsHeld, entry.name, held, lock, true);
                continue;
            }
            if (read == AsideMarkRead::Read && mark.table != QLatin1String(each.table))
                continue;
            if (!drawingsHeld.IsOpen())
                drawingsHeld = import::FolderHandle::OpenFollowing(drawings);
            if (read == AsideMarkRead::Unreadable || !Settle(drawings, aside, mark, db, drawingsHeld, held, lock))
                findings << StayedText(aside);
        }
    }
    return findings;
}

} // namespace ob
