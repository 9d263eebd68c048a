#pragma once
// One way to open a file that came from outside (a medium, a user's folder),
// so that a FIFO, device or socket where a file is expected is refused with a
// reason instead of freezing the program: opening a FIFO waits for a writer.
//
// A name that is no link is opened at once, without blocking and without
// following a link, and the type is checked on the opened file: a FIFO opens
// without waiting and is closed unread, but a device under the name IS opened
// before it is refused. A caller whose names come from a medium and that must
// never open a device takes the type from its folder listing (or one lstat)
// first, and opens only what is a regular file or a link. A link's target is
// checked by name before it is opened, so a link to a device is never opened.

#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <cerrno>

#include "obcommon_export.h"

namespace ob {

enum class FileOpenFault {
    None,
    Missing,    // no such name (or a folder on the path is none)
    Folder,     // a folder stands under the name
    NotRegular, // a FIFO, device or socket
    Unreadable, // a regular file that could not be opened, or a name whose
                // status could not be read (no right to its folder, EIO)
};

enum class FileReadMode {
    Blocking,
    // The descriptor keeps O_NONBLOCK, which spares a system call per file;
    // for readers that clear it themselves should a read ever meet EAGAIN.
    NonBlocking,
};

// A regular file opened read-only (close-on-exec), closed when the object
// goes; or the fault that kept it closed. Moved, never copied, so exactly one
// owner closes the descriptor.
class OBCOMMON_EXPORT RegularFile {
public:
    RegularFile() = default;
    // Opens path as the header says; see isOpen() and fault().
    explicit RegularFile(const QString& path, FileReadMode mode = FileReadMode::Blocking);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    FileOpenFault fault() const { return fault_; }
    int errnum() const { return errnum_; } // errno of the failing call (EISDIR / EINVAL for a folder / other type)

    // The file's status as of the open: read from the opened file, or from
    // the name when it could not be opened (Unreadable, but not when the
    // status itself could not be read). hasStatus() is
    // false for every other fault.
    bool hasStatus() const { return hasStatus_; }
    const struct stat& status() const { return status_; }
    qint64 size() const { return static_cast<qint64>(status_.st_size); }
    qint64 modifiedMs() const; // last change, milliseconds since the epoch

    // Gives up the descriptor to a new owner; the object is closed after it.
    int release();

private:
    void close();

    int fd_ = -1;
    FileOpenFault fault_ = FileOpenFault::Missing;
    int errnum_ = ENOENT;
    bool hasStatus_ = false;
    struct stat status_ {};
};

// The type of the name without opening it (links followed). errnum, when
// given: the status call's errno for Missing and Unreadable, EISDIR / EINVAL
// for a folder / other type, 0 for a regular file.
OBCOMMON_EXPORT FileOpenFault RegularFileFault(const QString& path, int* errnum = nullptr);
OBCOMMON_EXPORT bool IsRegularFile(const QString& path);

// The same open into a QFile that owns the descriptor (closed with the QFile);
// errnum as RegularFile::errnum().
OBCOMMON_EXPORT bool OpenRegularFile(QFile& file, const QString& path, FileOpenFault* fault = nullptr,
                                     QIODevice::OpenMode extra = {}, int* errnum = nullptr);

// The reason in the user's words: "ファイルが見つかりません。",
// "フォルダです。ファイルではありません。", "通常のファイルではありません（FIFO、デバイスなど）。",
// "ファイルを開けません。" followed by why (errnum, in the words of
// FileErrorReason) when it is known; empty for None.
OBCOMMON_EXPORT QString FileOpenFaultText(FileOpenFault fault, int errnum = 0);

// The errno of the status call when something may stand under the name but
// could not be looked at (a link to itself, a failing medium, a folder on the
// way that may not be searched); 0 when it was looked at or nothing is there.
OBCOMMON_EXPORT int UnlookedErrno(const QString& path);
// What such a name is told as: "<named>を調べられませんでした。" and why.
OBCOMMON_EXPORT QString NotLookedAtText(const QString& named, int errnum);
// A file listed but not read as one: "<named>が見つかりません。" only when
// nothing stands at path; NotLookedAtText when it could not be looked at.
OBCOMMON_EXPORT QString NotThereText(const QString& named, const QString& path);

// A chosen file that is not there, named whole, so that a path typed or
// given on the command line shows where it was looked for:
// "ファイル '<path>' が見つかりません。" ("ファイルが見つかりません。" without one).
OBCOMMON_EXPORT QString MissingFileText(const QString& path);

} // namespace ob
