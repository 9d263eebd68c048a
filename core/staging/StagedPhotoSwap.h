#pragma once
// The closing step of a photo run that built a new photo database and PHOTO
// tree in its staging folder (a replace): the new ones take the place of the
// project's own by renames inside the project folder.

#include <QString>
#include <QStringList>

#include <functional>

#include "staging/StagedProject.h"

namespace ob::sql {
class Database;
}

namespace ob::photoimport {

// The mark a swap leaves in its staging folder before its first rename.
using import::kSwapMark;

struct PhotoSwapOutcome {
    bool swapped = false;      // the new photo data stands in the project
    bool keepStaging = false;  // something of the project's own waits in the staging folder
    // Another program holds a writer's lock on the project's photo.dt:
    // nothing was swapped, and the run stops with ProjectInUseText.
    bool inUse = false;
    // Not swapped, and the project's photo data stands as it was: false
    // when the swap could not be undone whole (findings say what is where).
    bool restored = true;
    QStringList findings;      // what the user must be told, one line each
};

// What a photo run says when another program holds the project's data.
QString ProjectInUseText();

// The project's photo.dt and PHOTO step aside into the folder named after
// the staging folder's run (".~tmold-<run>"), the staged ones (and index.dt
// when withIndex) are renamed in, and only then do the old ones go to the
// trash; where the trash refuses them they stay, visible, beside the new
// ones. A failed rename puts back what moved, so the project shows either its
// old photo data or the new. A run whose other database commits only once
// the new data stands passes that commit as afterSwap, and the token that
// commit writes as commit: when it fails, the renames are undone before the
// old data would have gone to the trash. The staged photo.dt carries an
// identity of its own (RenewDataIdentity), so that what waits for the old
// data is never taken for the new's. Once swapped, the folders that adds
// kept for the old data go to the trash with it (ClearStaleStagingFolders).
//
// Another program that writes the project's photo.dt would commit into the
// data that goes to the trash: the swap goes only while no other holds its
// writer's lock, and holds that lock itself from before its mark until the
// new data stands.
//
// Before the first rename the staging folder holds a mark of the swap: a run
// that dies in the middle leaves it to FinishDeadSwap. made, when given,
// holds the folders the run made below staging: one of them moved away or
// put in another's place by the time the swap is marked would leave the new
// photo data without the pictures its rows name, so nothing is swapped
// then, told (FolderDisplacedText).
PhotoSwapOutcome SwapInStagedPhotoData(const QString& staging, const QString& project, bool withIndex,
                                       const std::function<bool()>& afterSwap = {},
                                       const import::CommitToken& commit = {}, const import::RunTargets* made = nullptr);

// The same swap for a run whose transaction on db, begun by the caller,
// writes the project's index.dt (attached as schema): it gets the swap's
// commit token and commits once the new photo data stands.
PhotoSwapOutcome SwapInCommitting(const QString& staging, const QString& project, bool withIndex, sql::Database& db,
                                  const QString& schema, const import::RunTargets* made = nullptr);

// Ends the swap a dead run marked in staging: when its commit happened (or
// its swap had nothing left to commit), the new photo data takes its place
// and the old goes to the trash; else the old is put back, and whatever the
// undo took out of the project goes to the trash. A mark that does not name
// a whole swap of this run, consistent with what stands where, is left alone
// with a finding, and no link is ever moved in. True when nothing of it
// waits in staging any more.
bool FinishDeadSwap(const QString& staging, const QString& project, QStringList& findings);

} // namespace ob::photoimport
