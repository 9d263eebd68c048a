#pragma once
// The mark of a drawing file being replaced: the hidden folder ".~tm..." in
// a drawings folder where the old file and its images wait, and where the
// new copy is made, holds what finishing or undoing the replacement needs,
// should the program die before it cleaned up (FinishDrawingAsideFolders).
// Written by the drawing registers, read when a project is opened.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace ob {

namespace import {
class FolderHandle;
class RunLock;
}

// The name of the mark inside the aside folder (hidden: never an image).
inline const QString kDrawingAsideMark = QStringLiteral(".~aside");
// The prefix of an aside folder's name in the drawings folder (RunFolderName;
// older versions: ".~tm" and six random characters).
inline const QString kDrawingAsidePrefix = QStringLiteral(".~tm");

struct DrawingAsideMark {
    QString table;             // tDRAWING_S or tDRAWING_F
    qint32 id = 0;             // zumenid of the drawing
    QString current;           // the file the row named before (may be empty)
    QString temp;              // the copy's name inside the aside folder
    QStringList old;           // names moved aside from the drawings folder, main file last
    QString target;            // the new file's name in the drawings folder; empty until known
    // (name of a piece of the copy in the aside folder, name it takes in the
    // drawings folder), main file last.
    QList<QPair<QString, QString>> placed;
    // Written once the row's change is committed: the new files then stay
    // whatever the row says later, and only the old ones wait for the trash.
    // Marks of older versions never say it.
    bool committed = false;
};

// Writes the mark into aside whole and flushed (a temporary file renamed
// over it), or not at all: false then.
bool WriteDrawingAsideMark(const QString& aside, const DrawingAsideMark& mark);

enum class AsideMarkRead { Read, Missing, Unreadable };
// The mark of aside: Missing when there is none, or something stands there
// that is not one of ours (a link, a folder, text of another form);
// Unreadable when it could not be read (error gets why, errno).
AsideMarkRead ReadDrawingAsideMark(const QString& aside, DrawingAsideMark* mark, int* error = nullptr);

// The names a replacement makes in its aside folder before its first mark
// is written whole: its lock file, the mark's part, and a temporary name it
// tried (FreeTemporaryName's "~tm" and six characters). A folder without a
// mark that holds only these, as regular files, is a killed replacement's
// that had moved nothing yet.
bool IsNameBeforeTheMark(const QString& name);

// Removes the aside folder name of drawings, held as aside since it was
// made or taken over and locked by lock, once it holds nothing but its mark
// (and the mark's part), its lock file and a copy's temporary
// (IsCopyTemporaryName), and, with beforeTheMark, the names of
// IsNameBeforeTheMark: each goes through the held folder, never by a path,
// the lock file only once lock has ended (an open file unlinked keeps its
// folder on a FUSE disk), and the folder's name goes only while it names
// aside. False when anything of it stays.
bool RemoveAsideFolder(const import::FolderHandle& drawings, const QString& name, const import::FolderHandle& aside,
                       import::RunLock& lock, bool beforeTheMark = false);

} // namespace ob
