#pragma once
// What a file system keeps at its own root: ext file systems make
// "lost+found", Windows and macOS make their folders on a stick they have
// seen. None of it is the user's, and a user cannot remove most of it, so at
// the root of a mounted file system it neither refuses the save folder nor
// becomes part of the deliverable: the export writes none of it, lists none
// of it and clears none of it.

#include <QString>

namespace ob {

namespace import {
class FolderHandle;
}

// Whether the folder held is the root of a mounted file system (it lies on
// another device than the folder above it, or is the root itself).
bool IsMountRoot(const import::FolderHandle& folder);

// Whether name is one of the folders a file system or an operating system
// keeps at a medium's root ("lost+found", "System Volume Information",
// "$RECYCLE.BIN", ".Trashes", ".fseventsd", ".Spotlight-V100"); names are
// compared without regard to case, as a FAT medium does.
bool IsFileSystemOwnName(const QString& name);

} // namespace ob
