#pragma once
// The names an add's copies take in the project, taken before the commit
// that makes its rows name them. A name is only chosen from what the
// project's folders held when the run listed them: another program may
// put a file under it before the rows commit, and the rows would then name
// that file. So each copy is linked into its project folder under its name
// (a hard link of the staged copy, made only where nothing stands), whole
// at once; a name found taken is given up for another before anything
// commits. The link is the staged copy itself: whoever finishes the run
// tells the run's own link from anyone's file by device and inode, and a
// run that dies before its commit leaves nothing the next run cannot take
// back out. Where the file system has no hard links, an empty file is made
// exclusively instead and the copy renamed over it after the commit; its
// name is noted in the run's mark of placeholders first, so that the
// finisher of a run that died before its commit removes exactly those.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace ob::import {

class FolderHandle;
class ProjectFolders;

// Gives the base name ("P0000003") the copies of base in the project
// folder folder ("/PHOTO/PIC"), one per extension, take instead, because
// another has taken a name of base there since it was chosen: the rows that
// named base name the new one from then on. Empty when no name is left or
// the rows could not be renamed: findings say why.
using RenameCopies =
    std::function<QString(const QString& folder, const QString& base, const QStringList& extensions, QStringList& findings)>;

// Takes the name of every copy of moves (as StagedPhotoCopies gives them)
// in its folder of targets, copies of one base name together; a name taken
// there already makes rename give the group another base, and the pairs of
// moves follow it. A folder the project does not have yet takes no name
// before the commit (the move makes it). False, with findings, when a name
// cannot be taken or none is left: nothing it took stays then, and the run
// must not commit.
bool ReserveNotedCopies(const FolderHandle& run, ProjectFolders& targets, QList<QPair<QString, QString>>& moves,
                        const RenameCopies& rename, QStringList& findings);

// Gives back the names of moves ReserveNotedCopies took, for a commit that
// did not happen: each name that holds the staged copy itself goes, and so
// does an empty file of the run's making where links were refused
// (placeholders); anything else found there stays.
void ReleaseNotedCopies(const FolderHandle& run, const FolderHandle& project, const QList<QPair<QString, QString>>& moves,
                        bool placeholders);

// The same for a run that died before its commit (its token not in the
// data, so no committed row names what it took): every copy of its PHOTO
// folder whose name in the project holds that copy itself goes from there,
// and so does every name its mark of placeholders notes while that is
// still an empty regular file of one link.
void ReleaseDeadRunCopies(const FolderHandle& run, const FolderHandle& project);

// What the user is told when the run could not note a name it reserves by
// an empty file in its folder staging, so that it commits nothing.
QString PlaceholdersNotNotedText(const QString& staging);
// What the user is told of a copy's name that could not be taken in the
// project, with why (errno).
QString NameNotTakenText(const QString& path, int error);

} // namespace ob::import
