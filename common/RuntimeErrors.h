#pragma once
// Run-time errors as the system numbers them, their Japanese texts, the one table
// that maps Linux and Qt failures to those numbers, and the routine that shows
// the pending error to the user.

#include <QFileDevice>
#include <QString>

#include <exception>

#include "obcommon_export.h"

namespace ob {

// System error numbers used by the logic.
enum RuntimeErrorNumber : int {
    errOutOfMemory = 7,
    errBadFileName = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDiskFull = 57,
    errBadFileNameOrNumber = 64,
    errDeviceUnavailable = 68,
    errDiskNotReady = 71,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errCannotCreateObject = 429,
    errDatabaseFile = 20477,
    errDialogCancelled = 32755,
};

// The error record: number, description, source, help file and help context.
struct OBCOMMON_EXPORT RuntimeError {
    int number = 0;
    QString description;
    QString source;
    QString helpFile;
    int helpContext = 0;

    bool isSet() const { return number != 0; }
};

// Exception form of the record, for layers that throw rather than return.
class OBCOMMON_EXPORT RuntimeErrorException : public std::exception {
public:
    explicit RuntimeErrorException(RuntimeError error);
    const RuntimeError& error() const { return error_; }
    const char* what() const noexcept override;

private:
    RuntimeError error_;
    QByteArray what_;
};

// The pending error of the running thread (VB's Err).
class OBCOMMON_EXPORT Err {
public:
    static const RuntimeError& Current();
    static int Number();
    static void Raise(int number, const QString& source = {}, const QString& description = {},
                      const QString& helpFile = {}, int helpContext = 0);
    static void Set(const RuntimeError& error);
    static void Clear();
};

// Message text shown for number; description is the error's own description,
// used where the table says so.
OBCOMMON_EXPORT QString ErrorText(int number, const QString& description = {});

// What the failing call named, where errno alone does not say which number.
enum class PathKind {
    File,   // ENOENT → 53 (file not found)
    Folder, // ENOENT → 76 (path not found)
};

// errno → system error number (ENOENT 53/76, EEXIST/EACCES/EPERM/EROFS/ETXTBSY/EBUSY 75,
// ENOSPC/EDQUOT 57, ENAMETOOLONG/EINVAL/EILSEQ 52, ENOMEM 7, ENOMEDIUM 71,
// ENXIO/ENODEV 68, ENOTDIR 76, EISDIR 75, EBADF 54); 0 for 0; any other errno → 75.
OBCOMMON_EXPORT int ErrorNumberFromErrno(int errnum, PathKind kind = PathKind::File);
// QFileDevice failures → system error number (0 for NoError). Qt does not keep
// errno, so an open failure is told apart by looking at path: a missing folder
// gives 76, a missing file 53, anything else 75.
OBCOMMON_EXPORT int ErrorNumberFromFileError(QFileDevice::FileError error, const QString& path = {});
// What a step that failed with errnum adds to its sentence when the disk is
// full (ENOSPC, EDQUOT): the run-time error's words for it; empty for any
// other errno, whose step tells its failure as before.
OBCOMMON_EXPORT QString DiskFullReason(int errnum);
// A record for errnum with the number's text as description and the given source.
OBCOMMON_EXPORT RuntimeError ErrorFromErrno(int errnum, const QString& source,
                                            PathKind kind = PathKind::File);

// Shows error through the prompt service: nothing for 0; 32755 is only cleared;
// else a warning box with an OK button, titled with the source, holding
// ErrorText, after which the default mouse pointer is restored.
OBCOMMON_EXPORT void ShowRuntimeError(const RuntimeError& error);
// Shows and clears the pending error of this thread.
OBCOMMON_EXPORT void ShowRuntimeError();

} // namespace ob
