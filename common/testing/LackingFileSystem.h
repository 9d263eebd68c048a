#pragma once
// A test's file systems made to lack, for as long as the guard lives, what
// NFS, FUSE mounts or FAT media lack: the rename's no-replace flag, hard
// links, unnamed files (see NoReplace.h). Rows of a table name what they
// lack.

#include <string>

#include "NoReplace.h"

namespace ob::test {

class LackingFileSystem {
public:
    explicit LackingFileSystem(FileSystemLacks lacks) { SetFileSystemLacksSeam(lacks); }
    ~LackingFileSystem() { SetFileSystemLacksSeam({}); }
    LackingFileSystem(const LackingFileSystem&) = delete;
    LackingFileSystem& operator=(const LackingFileSystem&) = delete;
};

// The file systems the adds must work on: one that has all, one whose
// rename refuses the flag (NFS, FUSE: bindfs, sshfs, ntfs-3g), one that
// also makes no unnamed file, and one with neither hard links.
struct Lacking {
    const char* what;
    FileSystemLacks lacks;
};
inline const Lacking kLackingFileSystems[] = {
    {"nothing", {}},
    {"the no-replace flag", {true, false, false}},
    {"the flag and unnamed files", {true, false, true}},
    {"the flag, unnamed files and hard links", {true, true, true}},
};

} // namespace ob::test
