#pragma once
// One way to open a file that came from outside (a medium, a user's folder):
// its type is known before the open, since opening a FIFO waits for a writer
// and opening a device may act on it. Every reader of an outside file opens it
// here, so that a FIFO, device or socket where a file is expected is refused
// at once with a reason instead of freezing the program.

#include <QFile>
#include <QString>

#include "obcommon_export.h"

namespace ob {

enum class FileOpenFault {
    None,
    Missing,    // no such name (or a path that cannot be reached)
    Folder,     // a folder stands under the name
    NotRegular, // a FIFO, device or socket
    Unreadable, // a regular file that could not be opened
};

struct RegularFileOpen {
    int fd = -1; // open read-only, blocking, close-on-exec; -1 on a fault
    FileOpenFault fault = FileOpenFault::None;
    int errnum = 0; // errno of the failing call (EISDIR / EINVAL for a folder / other type)
    // What the check of the opened file found: its size and last change
    // (milliseconds since the epoch), so that a reader needs no other status call.
    qint64 size = 0;
    qint64 modifiedMs = 0;
};

// The type of the name without opening it (links followed).
OBCOMMON_EXPORT FileOpenFault RegularFileFault(const QString& path);
OBCOMMON_EXPORT bool IsRegularFile(const QString& path);

// Opens the file for reading when it is a regular file: the type is checked by
// name, the open never blocks, and the opened file is checked again (the name
// may have been replaced in between). The caller owns the descriptor, which
// is made blocking unless the caller only reads at positions (a regular
// file's reads never wait either way; a check of thousands of photos saves
// the two calls).
enum class FdBlocking { Blocking, AsOpened };
OBCOMMON_EXPORT RegularFileOpen OpenRegularFileFd(const QString& path, FdBlocking blocking = FdBlocking::Blocking);
// The same for a name the caller has just seen to be a regular file by a
// status call of its own (a folder's entry looked up): only the open and the
// check of the opened file.
OBCOMMON_EXPORT RegularFileOpen OpenSeenRegularFileFd(const QString& path,
                                                      FdBlocking blocking = FdBlocking::Blocking);

// The same into a QFile that owns the descriptor (closed with the QFile).
OBCOMMON_EXPORT bool OpenRegularFile(QFile& file, const QString& path, FileOpenFault* fault = nullptr,
                                     QIODevice::OpenMode extra = {});

// The reason in the user's words: "ファイルが見つかりません。",
// "フォルダです。ファイルではありません。", "通常のファイルではありません（FIFO、デバイスなど）。",
// "ファイルを開けません。"; empty for None.
OBCOMMON_EXPORT QString FileOpenFaultText(FileOpenFault fault);

} // namespace ob
