#pragma once
// The copies an add notes before its commit (NotePendingMoves) and moves
// into the project after it: by the run itself right after its commit, and
// by the clearing for a run that ended first. One loop does both, so that a
// copy that cannot move is told one way whoever moves it, and a folder of
// the run that cannot be opened, is gone or is a link is never taken for
// one that holds nothing: its copies stay, and the user is told.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace ob::import {

class FolderHandle;
class ProjectFolders;

// Who moves the noted copies: the run that noted them, right after its
// commit (a copy missing from its place in the run folder was never moved
// in, so the rows name a file that is gone), or the clearing for a run that
// ended before (a copy missing from its place was moved in by that run).
enum class NotedBy { ThisRun, DeadRun };

// Moves each pair of moves (below the run folder and below the project, as
// a note holds them: "/PHOTO/PIC/P0000001.JPG", or a database "/photo.dt")
// from its folder of run, opened below it without following a link, into
// its folder of targets, by a rename that never replaces what stands there.
// A folder of the run that is a link or could not be opened leaves every
// copy where it is; one that is gone while its copies are not in the
// project is told, the rows naming them. findings get one sentence for each
// failure. True when every copy stands in the project.
bool MoveNotedCopies(const FolderHandle& run, ProjectFolders& targets, const QList<QPair<QString, QString>>& moves,
                     NotedBy by, QStringList& findings);

// Before the commit that makes rows name the copies: every folder of the
// project the moves go into is a folder of its own or still missing (made
// at the move). False, with the sentence in findings, when one is a link,
// a file or could not be opened: the run must not commit then.
bool TargetsTakeNotedCopies(ProjectFolders& targets, const QList<QPair<QString, QString>>& moves, QStringList& findings);

// The copies of the run's PHOTO folder as the pairs an add notes, read
// through the run folder's handle. nullopt, with why in findings, when a
// folder of it could not be listed or holds what a run never copies there
// (a link, a FIFO): the run must not commit then.
std::optional<QList<QPair<QString, QString>>> StagedPhotoCopies(const FolderHandle& run, QStringList& findings);

// What an add says when its copies could not all move in after its commit:
// they wait in its folder.
// Whether toName of target is a copy of name of source made by a copy of
// the project that kept no hard links (cp -r, a file manager): two regular
// files of one link each, of the same size and bytes. Where the run had
// linked its copy under the name it reserved, such a copy of the project
// holds the same picture twice.
bool IsUnlinkedCopyOf(const FolderHandle& source, const QString& name, const FolderHandle& target, const QString& toName);

QString CopiesKeptText(const QString& staging);
// What an add says when a folder of the project cannot take its copies, so
// that it commits nothing.
QString CopiesRefusedText();
// The one sentence of a copy whose rename into the project failed, with why
// (errno).
QString CopyNotMovedText(const QString& from, const QString& to, int error);
// What the user is told of a folder or copy of a run that is gone while
// committed rows name what it held.
QString NotedCopiesGoneText(const QString& path);

} // namespace ob::import
