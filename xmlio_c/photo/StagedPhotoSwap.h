#pragma once
// The closing step of a photo run that built a new photo database and PHOTO
// tree in its staging folder (a replace, or a new project): the new ones take
// the place of the project's own by renames inside the project folder.

#include <QString>
#include <QStringList>

#include <functional>

#include "StagedProject.h"

namespace ob::photoimport {

using import::RenameNoReplace;

struct PhotoSwapOutcome {
    bool swapped = false;      // the new photo data stands in the project
    bool keepStaging = false;  // something of the project's own waits in the staging folder
    QStringList findings;      // what the user must be told, one line each
};

// The project's photo.dt and PHOTO step aside into a folder of their own that
// no later run clears, the staged ones (and index.dt when withIndex) are
// renamed in, and only then do the old ones go to the trash; where the trash
// refuses them they stay, visible, beside the new ones. A failed rename puts
// back what moved, so the project shows either its old photo data or the new.
// A run whose other database commits only once the new data stands passes
// that commit as afterSwap: when it fails, the renames are undone before the
// old data would have gone to the trash.
PhotoSwapOutcome SwapInStagedPhotoData(const QString& staging, const QString& project, bool withIndex,
                                       const std::function<bool()>& afterSwap = {});

} // namespace ob::photoimport
