#pragma once
// Copying one file into the deliverable.

#include <QString>

#include <optional>

#include "basRegularFile.h"

namespace ob {

namespace import {
class FolderHandle;
}

struct CopyResult {
    bool ok = false;
    int errnum = 0; // errno of the failing call
    // The source is neither a regular file nor a folder (a FIFO, a device,
    // a socket): refused without reading it, since reading a FIFO or a
    // device may never end. A folder fails with EISDIR.
    bool notRegular = false;
    // The source ended short of the size it had when it was opened, or its
    // size or modification time differed once it was read: it changed while
    // it was read, and no copy was made.
    bool changed = false;
};

// Copies source over target: the bytes go to a temporary name in the target's
// folder, which is renamed onto the target when complete, so a failed copy
// never leaves a truncated file under the target's name. Copying a file onto
// itself is refused. The target keeps the source's modification time.
// With overwrite false an existing target is refused. A source that is not a
// regular file is refused before anything is read from it, as OpenRegularFile
// refuses it: a device under a name that is no link is opened first, so
// callers whose names come from a medium check the type before. A copy that
// ends short of the source's size at the open, or after which the source's
// size or modification time differs from the open's, fails (changed).
CopyResult CopyFileSafely(const QString& source, const QString& target, bool overwrite = true);
// The same from a source already opened (read from where its offset stands).
CopyResult CopyOpenedFile(const RegularFile& source, const QString& target, bool overwrite = true);

// Copies source as the new file name of folder, a folder held open (a run's
// own): the bytes go to an unnamed file of that folder, which takes the name
// only once complete, and only while nothing stands under it: a file or a
// link standing there, planted or not, is neither written over nor followed
// (EEXIST). The source is refused and checked as CopyFileSafely does.
// permissions: the new file's mode; none for what the process's mask makes
// of 0666.
CopyResult CopyFileInto(const QString& source, const import::FolderHandle& folder, const QString& name,
                        std::optional<unsigned> permissions = std::nullopt);
CopyResult CopyOpenedFileInto(const RegularFile& source, const import::FolderHandle& folder, const QString& name,
                              std::optional<unsigned> permissions = std::nullopt);

// The mode the process's mask gives a new file, with the owner's write
// permission whatever the mask takes: a copy the user edits in place later.
unsigned OwnerWritableMode();

} // namespace ob
