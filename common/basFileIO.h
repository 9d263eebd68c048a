#pragma once
// Path text, folders, disks and size texts. Paths use '/'; what the original
// said of a drive root ("X:\") holds here for the mount root of a path. None of
// these routines shows a message; each answers a failure through its result.

#include <QString>
#include <QVariant>

#include <optional>

#include "obcommon_export.h"

namespace ob {

// --- Path text (no disk access) ---

// Text before the last '/'; the whole text when there is none. The parent of a
// name directly under the root ("/a") is "/".
OBCOMMON_EXPORT QString ParentOf(const QString& path);
// Text after the last '/'; the whole text when there is none.
OBCOMMON_EXPORT QString FileNameOf(const QString& path);
// FileNameOf without the part from its last dot.
OBCOMMON_EXPORT QString BaseNameOf(const QString& path);
// Text after the last dot of the whole text; the whole text when there is no dot.
OBCOMMON_EXPORT QString ExtensionOf(const QString& name);
// The path cut before the first dot behind the last '/'.
OBCOMMON_EXPORT QString PathWithoutExtension(const QString& path);
// One '/' appended when the path is not empty and does not end with one.
OBCOMMON_EXPORT QString AddBackslash(const QString& path);
// Every trailing '/' removed; the root "/" stays as it is.
OBCOMMON_EXPORT QString StripTrailingBackslash(const QString& path);
// Trimmed; then while longer than one character and enclosed in the same quote
// (double or single), the quotes go and the rest is trimmed again.
OBCOMMON_EXPORT QString StripQuotes(const QString& text);
// Relative path from a folder to a file; empty when either is not absolute.
OBCOMMON_EXPORT QString RelativePathOf(const QString& fromFolder, const QString& toFile);
// 0 for a character not allowed in a file name (\ / : * ? " < > |, and with
// strict also + , ; = [ ]); else the key code unchanged.
OBCOMMON_EXPORT int FilterFileNameKey(int keyCode, bool strict);

// --- Roots and drives (these ask the file system) ---

// The mount root of an absolute path (of its nearest existing ancestor); empty
// for an empty or relative path.
OBCOMMON_EXPORT QString RootOf(const QString& path);
// True when the trimmed absolute path is itself a mount root.
OBCOMMON_EXPORT bool IsRootPath(const QString& path);
OBCOMMON_EXPORT bool IsDriveReady(const QString& path);

enum DriveKind : int {
    DriveUnknown = 0,
    DriveRemovable = 1,
    DriveFixed = 2,
    DriveNetwork = 3,
    DriveCdRom = 4,
    DriveRamDisk = 5,
};
// Kind of the mount holding the path; 0 when it cannot be had.
OBCOMMON_EXPORT int GetDriveType(const QString& path);
// The kind from a mount's device, file-system type and whether the block device
// is removable (a pure mapping, used by GetDriveType).
OBCOMMON_EXPORT int DriveKindOf(const QString& device, const QString& fileSystemType, bool removable);
// Japanese name of the drive kind; empty when it cannot be had.
OBCOMMON_EXPORT QString GetDriveTypeName(const QString& path);
OBCOMMON_EXPORT QString DriveKindName(int kind, const QString& device = {});

// --- Folders and disks ---

// Creates every missing folder of an absolute path, parents first; False for a
// relative path or at the first folder that cannot be made (those made stay),
// with the reason in whyNot when given (a line of Japanese for the user) and
// mkdir's errno in error.
OBCOMMON_EXPORT bool CreateFolderTree(const QString& path, QString* whyNot = nullptr, int* error = nullptr);
// Why a folder could not be made, as the user reads it, from mkdir's errno.
OBCOMMON_EXPORT QString FolderCreationReason(int errnum);
// Why a file or folder could not be opened, read, written, copied or moved,
// as the user reads it, from the errno of the call that failed; the number
// itself when it is none of the usual ones, nothing for 0.
OBCOMMON_EXPORT QString FileErrorReason(int errnum);
// The longest start of name whose UTF-8 form takes at most maxBytes bytes
// (file systems take 255 per name), cut between characters as they are
// shown: never inside a surrogate pair or before a combining mark. Blanks
// left at the end of a cut name go with the cut.
OBCOMMON_EXPORT QString FitNameBytes(const QString& name, int maxBytes);
// Reads up to n bytes of the open file fd from offset into to, across short
// reads and interrupts; the bytes read, fewer at the file's end or on an
// error (errno then tells it).
OBCOMMON_EXPORT qint64 ReadFullyAt(int fd, char* to, qint64 n, qint64 offset);
// The real path of the file or folder open at fd, as the system names it
// (every link resolved); empty when it cannot be told.
OBCOMMON_EXPORT QString RealPathOf(int fd);
// Writes what the system holds of the file or folder at path to the disk
// (fsync); false when it cannot be opened or synced.
OBCOMMON_EXPORT bool FlushToDisk(const QString& path);
// path when neither it nor the same path without its extension exists; else
// the first "<folder>/<base>-<n>.<ext>" (n = 1 .. 10000) for which neither the
// name nor the name without ".<ext>" exists; path unchanged when none is free.
// A name without an extension gets "<base>-<n>".
OBCOMMON_EXPORT QString GetUniqueFileName(const QString& path);
// True when a scratch file "f<n>" could be created and removed in the folder.
OBCOMMON_EXPORT bool CanWriteFolder(const QString& folder);
// Bytes available to the user on the disk holding the path; 0 when unknown.
OBCOMMON_EXPORT qint64 GetDiskFreeBytes(const QString& path);
OBCOMMON_EXPORT std::optional<double> GetDiskTotalBytes(const QString& path);
OBCOMMON_EXPORT std::optional<double> GetDiskUserFreeBytes(const QString& path);
// Logical sector size of the device; 512 when it cannot be had.
OBCOMMON_EXPORT int GetSectorSize(const QString& path);
// The file system's block size; 0 when it cannot be had.
OBCOMMON_EXPORT int GetClusterSize(const QString& folder);
OBCOMMON_EXPORT qint64 RoundUpToUnit(qint64 size, qint64 unit);

// The desktop's type name of an existing file; for a missing file or one the
// desktop has no name for, ExtensionOf(path) + " ファイル".
OBCOMMON_EXPORT QString GetFileTypeName(const QString& path);
// Short (8.3) names do not exist here: the path unchanged.
OBCOMMON_EXPORT QString ShortPathOf(const QString& path);
// Nothing is cached here; kept for the main window's unload.
OBCOMMON_EXPORT void ReleaseFileSystem();

// --- Size texts ---

// "0 バイト", "5.00 バイト", "1.00 KB", "977 KB": divided by 1024 while the
// rounded value is 1000 or more; two decimals below 100, else "000". A value
// that is not a whole number gives its own text.
OBCOMMON_EXPORT QString FormatFileSize(const QVariant& size);
OBCOMMON_EXPORT QString FormatFileSize(qint64 size);
// "0 KB" for 0; else round-half-even(size / 1024 - 1) + 1 kilobytes as "#,##0 KB".
OBCOMMON_EXPORT QString FormatSizeKB(const QVariant& size);
OBCOMMON_EXPORT QString FormatSizeKB(qint64 size);

} // namespace ob
