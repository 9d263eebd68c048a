#pragma once
// The marks a run leaves in its staging folder (the note of its moves, the
// mark of its swap, the void of a commit found rolled back) and the commit
// line they share. A project folder may come from elsewhere (a copy, a
// shared folder), so a mark is outside input to whoever reads it: a run
// writes marks only as regular files of its folder and reads them only as
// such, never through a link at any step.

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <optional>

namespace ob::import {

// Something stands at path (a dangling link too).
inline bool EntryStands(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// A folder standing at path itself, no link to one.
inline bool IsRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// The names of the marks.
inline const QString kMoveBegun = QStringLiteral(".~move");
inline const QString kPendingMoves = QStringLiteral(".~moves");
inline const QString kVoided = QStringLiteral(".~void");
inline const QString kSwapMark = QStringLiteral(".~swap");
// The names a run reserved in the project by an empty file (where hard
// links are refused), one project path a line, each noted before its file
// is made.
inline const QString kPlaceholders = QStringLiteral(".~names");

// True for a mark's name, for the name a mark is written under before it
// takes its own, and for the run's lock file: none ever moves with the
// project.
bool IsMarkName(const QString& name);

enum class MarkState {
    Missing,
    Regular,
    Foreign, // a link, folder or anything else no run writes
    // The folder or the mark could not be opened or read (out of
    // descriptors, an I/O error): neither missing nor foreign, and nothing
    // is decided by it.
    Unread,
};
struct Mark {
    MarkState state = MarkState::Missing;
    QByteArray head;    // its first bytes, up to the reader's limit
    bool whole = false; // head holds all of it
    int error = 0;      // why it is Unread (errno)
};
// Reads the mark name of folder, no link followed, as far as maxBytes.
Mark ReadMark(const QString& folder, const QString& name, qint64 maxBytes);

// Writes the mark name into folder whole, flushed to the disk, as a
// regular file of the folder, or not at all: false also when the folder is
// a link or something other than a regular file stands under the name.
bool WriteMark(const QString& folder, const QString& name, const QByteArray& content);

// True when one of folder's marks is something no run writes: the folder
// is then no run's as it left it. False too when the folder or a mark could
// not be looked at; unread then gets why (errno), else 0.
bool HoldsForeignMark(const QString& folder, int* unread = nullptr);

// What a run's commit is told by: the token the database carries once the
// commit happened, the database below the save or staging folder
// ("/photo.dt"), and the identity of the data it went into (DataIdentity;
// in marks of older versions that file's device and inode, or nothing).
struct CommitToken {
    qint32 token = 0; // 0: none
    QString database;
    QByteArray data;
};

// The line "#commit <token> <database> [<data>]" of a note or swap mark.
QByteArray CommitLine(const CommitToken& commit);
// The commit such a line names, split at its tabs; nullopt for any other.
std::optional<CommitToken> ReadCommitLine(const QList<QByteArray>& parts);

} // namespace ob::import
