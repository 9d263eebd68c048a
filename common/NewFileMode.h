#pragma once
// The modes new files get from the process's file-creation mask.

#include <sys/types.h>

#include "obcommon_export.h"

namespace ob {

// The process's file-creation mask, read as it stands now. Copies run on
// several threads, so it is read from the kernel's status text, which leaves
// the mask alone; only where that text lacks it is the mask set and put back.
OBCOMMON_EXPORT mode_t CurrentUmask();

// The mode of a project's databases (index.dt, photo.dt), whatever makes
// them: a new project, an import's new project or new photo data, the photo
// program's data taken in. It is what the mask makes of a new file's 0666
// (0644 under the usual 022), the same for every program, so that a folder
// shared by several users keeps them all in.
OBCOMMON_EXPORT unsigned ProjectDatabaseMode();

} // namespace ob
