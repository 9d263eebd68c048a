#pragma once
// The one way a file or folder takes a name only while nothing stands
// under it: a rename that never replaces, and the naming of an unnamed file
// (O_TMPFILE). Every rename of the product that must not overwrite goes
// through here, on every file system: where the kernel's no-replace flag is
// refused (NFS, FUSE mounts such as bindfs, sshfs, ntfs-3g), an exclusive
// hard link takes its place, and where there are no hard links either, a
// look and a plain rename.

#include <QByteArray>

#include <sys/types.h>

#include "obcommon_export.h"

namespace ob {

// Renames the entry from of the folder open at fromDir to to of the folder
// open at toDir (AT_FDCWD: the names are paths) unless something stands
// there. 0, EEXIST when the name is taken, else the errno of the step that
// failed. A link is renamed as itself, never followed.
OBCOMMON_EXPORT int RenameNoReplace(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);

// A new file of the folder open at dir that has no name (O_TMPFILE), open
// for writing; -1 with errno where the file system makes none (EOPNOTSUPP,
// EISDIR, EINVAL: a FAT medium, some network file systems).
OBCOMMON_EXPORT int OpenUnnamedIn(int dir, mode_t mode);
// Names the unnamed file open at fd name of the folder open at dir
// (AT_FDCWD: name is a path) unless something stands there: 0, EEXIST, or
// why not.
OBCOMMON_EXPORT int LinkUnnamed(int fd, int dir, const QByteArray& name);

// A second name to of the file from (of the folders open at fromDir and
// toDir), made only where nothing stands: 0, or the errno (EEXIST for a
// name taken; EPERM, EOPNOTSUPP, EMLINK where the file system has no hard
// links). The one door of the product's hard links, so that a file system
// made to lack them (SetFileSystemLacksSeam) lacks them everywhere.
OBCOMMON_EXPORT int LinkNoReplace(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);

// What a test makes the file systems lack, process-wide: the rename's
// no-replace flag (answered EINVAL), hard links (answered EPERM), unnamed
// files (answered EOPNOTSUPP). Nothing by default.
struct FileSystemLacks {
    bool renameFlag = false;
    bool hardLinks = false;
    bool unnamedFiles = false;
};
OBCOMMON_EXPORT void SetFileSystemLacksSeam(FileSystemLacks lacks);

} // namespace ob
