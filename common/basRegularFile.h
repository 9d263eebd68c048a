#pragma once
// One way to open a file that came from outside (a medium, a user's folder):
// its type is known before the open, since opening a FIFO waits for a writer
// and opening a device may act on it. Every reader of an outside file opens it
// here, so that a FIFO, device or socket where a file is expected is refused
// at once with a reason instead of freezing the program.

#include <QFile>
#include <QString>

#include <sys/stat.h>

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
    int fd = -1; // open read-only, close-on-exec; -1 on a fault
    FileOpenFault fault = FileOpenFault::None;
    int errnum = 0; // errno of the failing call (EISDIR / EINVAL for a folder / other type)
    struct stat info {}; // the opened file's status (size, times, device and inode) when fd >= 0
    // The same check's size and last change (milliseconds since the epoch),
    // so that a reader needs no other status call.
    qint64 size = 0;
    qint64 modifiedMs = 0;
};

enum class FileReadMode {
    Blocking,
    // The descriptor keeps O_NONBLOCK, which spares a system call per file;
    // for readers that clear it themselves should a read ever meet EAGAIN.
    NonBlocking,
};

// The type of the name without opening it (links followed).
OBCOMMON_EXPORT FileOpenFault RegularFileFault(const QString& path);
OBCOMMON_EXPORT bool IsRegularFile(const QString& path);

// Opens the file for reading when it is a regular file. A name that is no link
// costs one open that never blocks nor follows a link, and the type is checked
// on the opened file, so a FIFO, device or socket is refused without a read
// and a name replaced meanwhile cannot slip through. A link's target is
// checked by name before it is opened (a link to a device is never opened),
// then again on the opened file. The caller owns the descriptor.
OBCOMMON_EXPORT RegularFileOpen OpenRegularFileFd(const QString& path, FileReadMode mode = FileReadMode::Blocking);

// The same into a QFile that owns the descriptor (closed with the QFile).
OBCOMMON_EXPORT bool OpenRegularFile(QFile& file, const QString& path, FileOpenFault* fault = nullptr,
                                     QIODevice::OpenMode extra = {});

// The reason in the user's words: "ファイルが見つかりません。",
// "フォルダです。ファイルではありません。", "通常のファイルではありません（FIFO、デバイスなど）。",
// "ファイルを開けません。"; empty for None.
OBCOMMON_EXPORT QString FileOpenFaultText(FileOpenFault fault);

} // namespace ob
