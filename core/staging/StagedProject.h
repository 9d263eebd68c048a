#pragma once
// The last step of an import that builds a new project in a staging folder:
// its entries move into the save folder by renames, index.dt last, so the
// save folder never shows a project that is not whole. A run that dies while
// its files still wait in the staging folder leaves there what a later run
// needs to finish the renames (FinishStagedMoves), so that rows it committed
// never lose their files to the clearing of dead runs' folders.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "staging/RunMarks.h"

#include <functional>
#include <optional>

namespace ob::sql {
class Database;
}

namespace ob::import {

class FolderHandle;
class RunTargets;

// A new project's fixed folders, parents first.
inline constexpr const char* kProjectFolders[] = {"DRAWINGS", "DRAWINGS/SPEC", "MEET",      "MEET/ORG",  "PLAN",
                                                  "PLAN/ORG", "DRAWINGF",      "PHOTO",     "PHOTO/PIC", "PHOTO/DRA",
                                                  "PHOTO/FIG", "OTHRS",        "OTHRS/ORG", "FACILITY",  "FACILITY/ORG"};

// Moves the entries of staging into save (which exists): a folder standing in
// both is merged into, index.dt moves last. A file of staging whose name is
// taken in save (index.dt included) moves nothing at all: inTheWay then names
// what stands in the way in save, and the save folder is as it was. So does
// anything in staging that is neither a folder itself nor a regular file (a
// link planted at PHOTO/PIC), at any depth: foreign then names it, and the
// user is told it stays (ForeignEntryText of RunFolderHandle). Once the first entry moves,
// staging holds a mark that makes a later run finish the move should this
// one end before it; a folder renamed whole is looked through again just
// before, and stays where something foreign came in meanwhile. step is told
// the name of each entry of staging before it moves. made, when given, holds
// the folders the run made below staging: one of them moved away or put in
// another's place by the time the move is marked would take the files its
// rows name with it, so nothing moves then, the mark goes again, and
// failures tell it (FolderDisplacedText). False when anything could not be
// moved, or a folder of staging could not be read (what it holds is not
// known then); failures then tell it, one sentence each, with why.
bool MoveStagedProject(const QString& staging, const QString& save, QStringList& failures, QStringList& inTheWay,
                       QStringList& foreign, const std::function<void(const QString&)>& step = {},
                       const RunTargets* made = nullptr);

// A run that moves files after a database commit tells a later run whether
// that commit happened: it writes a token into the database in the same
// transaction (WriteCommitToken) and notes the token beside its moves. Each
// token is one above what the database carried, so a database carries the
// token of every commit made into it, or a later one: a later run's commit
// never makes an earlier one look undone. A run that died before its commit
// leaves a token the next commit would write again: that commit first voids
// the dead run's mark, so its token never reads as the dead run's. The token
// is tied to the identity of the data it was committed into (DataIdentity),
// so that moves committed into photo data a replace has since swapped out
// never finish into the new, while our optimise, a copy of the project
// folder and another mount keep them the data's.
// Writes the next token into schema of db (the header's user_version), inside
// the caller's transaction, which holds the database's write lock; file is
// where that database stands. Data that carries no identity yet gets one in
// the same transaction, which a rollback takes back with it: the runs give
// it one before theirs (EnsureDataIdentity), so that no note is tied to an
// identity the data may lose. The marks of the other run folders beside
// file that wait for a token the database has not reached get their void. A
// token of 0 when none can follow what it carries, the file cannot be told
// or a void cannot be written: the caller must not commit then, and why
// gets the sentence that tells the user. Throws sql::SqlError.
CommitToken WriteCommitToken(sql::Database& db, const QString& schema, const QString& file, const QString& database,
                             QString* why = nullptr);

// Which file or folder stands at path (device and inode, not following a
// link); empty when nothing does.
QByteArray EntryIdentity(const QString& path);

// The same of the entry name of folder, no link followed.
QByteArray EntryIdentityAt(const FolderHandle& folder, const QString& name);

// Adds by to every device number EntryIdentity tells, as the same disk
// attached elsewhere shows the same files: for tests of another mount.
void ShiftDeviceNumbers(quint64 by);

// A run about to commit rows that name files still waiting in its staging
// folder notes first, in that folder, its commit token and where each file
// goes: pairs of paths "/PHOTO/PIC/P0000001.JPG" below staging and below
// save. False when the note cannot be written (the run must not commit then).
bool NotePendingMoves(const QString& staging, const CommitToken& commit, const QList<QPair<QString, QString>>& moves);

enum class CommitState {
    Unknown,     // no database the token names could be read
    Happened,
    NotHappened,
    OtherData,   // the data it was committed into no longer stands there
    Unmarked,    // the data standing there carries no identity at all (a
                 // tool copied its tables into a new file): whether it is
                 // the data committed into cannot be told any more
    Voided,      // the database carries it, but a later run found it
                 // rolled back: what waits for it may still be committed
                 // data, never to be removed outright
};
// Whether the database the token names (below staging or save) carries it,
// or a later one, and no later run voided it. A database left with a hot
// journal is rolled back by the engine first.
CommitState TokenCommitted(const QString& staging, const QString& save, const CommitToken& commit);

// Opens the project databases of save (index.dt, photo.dt) so that the
// engine rolls back what a dead run left in their journals, then removes the
// engine's super-journals ("index.dt-mj…") that no journal names any more.
// What the user is told when save could not be listed (and nothing was
// removed); empty otherwise.
QString SettleDeadTransactions(const QString& save);

// Whether name is the engine's name of the super-journal of a commit over
// the project's databases (index.dt or photo.dt the first), by the one rule
// the database file system keeps to; a file of the user's that merely
// carries part of it ("index.dt-mj-notes.txt") is not.
bool IsProjectSuperJournal(const QString& name);

// What the user is told of an entry of the staging folder that could not be
// moved into the save folder, with why (errno) when that is known.
QString EntryNotMovedText(const QString& path, int error = 0);

// What a run whose move into the save folder failed tells the user: with
// the staging folder where its data waits, when it waits.
QString NotMovedText(const QString& waitingIn);

// True when the staging folder holds a move begun or renames noted, or
// could not be looked at: it must then not be removed before
// FinishStagedMoves says so.
bool StagedMovesPending(const QString& staging);

// Finishes what a dead run left in staging: the move it began, the renames it
// noted once its commit is known to have happened into the photo data that
// stands (a rolled-back run's copies stay where they are, to go with the
// folder; copies committed into photo data a replace swapped out go to the
// trash with their folder; copies a later run voided, though the data
// carries their token, go to the trash too), the photo data it swapped
// (FinishDeadSwap). A note or mark that does not name what a run writes, or
// that is no regular file (a link), is left alone and told. Files
// whose place is taken stay, told. A folder or mark that could not be
// opened or read, or a folder of the run that is gone while its copies are
// not in the project, keeps the whole folder, told (MoveNotedCopies). dataReplaced: a replace has just swapped the
// photo data, so a note of an older version, which cannot tell the data it
// was committed into, is taken for the old data's. findings get what the
// user must be told. True when nothing of staging waits any more, so that
// the folder may be removed.
bool FinishStagedMoves(const QString& staging, const QString& save, QStringList& findings, bool dataReplaced = false);

// Moves folder to the trash, origin recorded as where it stood; a finding
// when the trash refuses it (it then stays).
bool TrashLeftover(const QString& folder, QStringList& findings);

} // namespace ob::import
