#pragma once
// Handing files to the desktop: open with the associated program, open an
// address, show properties; copy and delete files as the Windows shell's file
// operation did (deletion with undo goes to the trash). Window handles of the
// original have no meaning here and are left out.

#include <QString>
#include <QStringList>

#include "obcommon_export.h"

namespace ob {

// Shell results: above 32 means the request was taken.
enum ShellResult : int {
    SE_ERR_FNF = 2,
    SE_ERR_PNF = 3,
    SE_ERR_ACCESSDENIED = 5,
    SE_ERR_OOM = 8,
    SE_ERR_BADFORMAT = 11,
    SE_ERR_SHARE = 26,
    SE_ERR_ASSOCINCOMPLETE = 27,
    SE_ERR_DDETIMEOUT = 28,
    SE_ERR_DDEFAIL = 29,
    SE_ERR_DDEBUSY = 30,
    SE_ERR_NOASSOC = 31,
    SE_ERR_DLLNOTFOUND = 32,
    SHELL_OPENED = 42,
};

// File-operation flags the callers pass (84, 80, 81).
enum FileOperationFlags : int {
    FOF_MULTIDESTFILES = 0x0001,
    FOF_SILENT = 0x0004,
    FOF_NOCONFIRMATION = 0x0010,
    FOF_ALLOWUNDO = 0x0040,
    FOF_NOERRORUI = 0x0400,
};

// File-operation results besides 0 (success).
enum FileOperationResult : int {
    FO_FILE_NOT_FOUND = 2,
    FO_PATH_NOT_FOUND = 3,
    FO_ACCESS_DENIED = 5,
    FO_NOT_ENOUGH_MEMORY = 8,
    FO_NOT_READY = 21,
    FO_DISK_FULL = 112,
    FO_INVALID_NAME = 123,
    FO_SAME_FILE = 0x71,
    FO_DEST_SUBTREE = 0x76, // a folder copied into itself
    FO_CANCELLED = 1223,
};

// An existing file or folder with its program (no parameters), or, with
// parameters, the file as a program started with those arguments (split as a
// command line, never through a shell) in workingFolder. 0 without any call when
// the path does not exist; else SHELL_OPENED or a shell error code. Nothing
// waits for the desktop's answer: with showError, a "no program" that comes
// after the return is shown when it comes.
OBCOMMON_EXPORT int OpenFile(const QString& path, const QString& parameters = {},
                             const QString& workingFolder = {}, bool showError = false);
// A file or folder the program has just saved, opened with its program. When
// the desktop has no program for it the user is told that it was saved, where,
// and that nothing was found to open it, also when the desktop says so only
// after the return. True when it was handed to the desktop.
OBCOMMON_EXPORT bool OpenSavedFile(const QString& path);
// The file manager at the user's home folder.
OBCOMMON_EXPORT void OpenExplorer(bool showError);
// "mailto:" with the address percent-encoded as the URL's path; empty for an
// address holding a control character.
OBCOMMON_EXPORT QString MailToUrl(const QString& address);
// A new mail to the address in the desktop's mail program; an address with a
// control character is refused (SE_ERR_BADFORMAT) without a call.
OBCOMMON_EXPORT int OpenMailTo(const QString& address, bool showError);
// The address with the desktop's URL handler. A refusal is reported with the
// access-denied text and the hint to open the address by hand.
OBCOMMON_EXPORT int OpenURL(const QString& address, bool showError);
// Nonzero when the file manager showed the properties; 0 without a call when
// the file does not exist.
OBCOMMON_EXPORT int ShowFileProperties(const QString& path);

// Lists are paths separated (and optionally ended) by NUL characters.
OBCOMMON_EXPORT QStringList SplitFileList(const QString& list);
OBCOMMON_EXPORT QString JoinFileList(const QStringList& paths);

// Copies the sources to the target folder, or with FOF_MULTIDESTFILES each source
// to the target of the same place. Existing targets are replaced with
// FOF_NOCONFIRMATION, else the user is asked. Each file is written to a
// temporary name and renamed, so a failed copy never leaves half a file. 0 on
// success, else a FileOperationResult; failures are shown unless FOF_NOERRORUI.
OBCOMMON_EXPORT int CopyFiles(const QString& sourceList, const QString& targetList, int flags,
                              const QString& progressTitle = {});
// Deletes the paths: with FOF_ALLOWUNDO into the trash, and where there is no
// trash for a path the failure is reported and the path kept (never removed for
// good without undo). 1 without any call for an empty list; 0 on success.
OBCOMMON_EXPORT int DeleteFiles(const QString& pathList, int flags, const QString& progressTitle = {});
// Moves path to the user's trash with origin recorded as the place it came
// from, the place a restore puts it back to: for a file that was set aside
// under its own name before it went. False when it could not go; it then
// stays where it is, and error, when given, gets why (errno; SendToTrash).
OBCOMMON_EXPORT bool MoveToTrashFrom(const QString& path, const QString& origin, int* error = nullptr);

// Copies one file over dst through a temporary file beside it; *errnum gets the
// failing errno (0 on success).
OBCOMMON_EXPORT bool CopyFileReplacing(const QString& src, const QString& dst, int* errnum = nullptr);
// The same for a dst that must not exist: a file another program put there
// meanwhile is never overwritten (EEXIST). The source must be a regular file.
OBCOMMON_EXPORT bool CopyFileNew(const QString& src, const QString& dst, int* errnum = nullptr);
// name is of the temporary file a copy above writes beside its dst until
// it is complete. One left in a folder only a dead run wrote into is that
// run's, and goes with the folder.
OBCOMMON_EXPORT bool IsCopyTemporaryName(const QString& name);

OBCOMMON_EXPORT QString ShellErrorText(int code); // "" for a code outside the table
// Warning box under the program's title with the text of the code; nothing for other codes.
OBCOMMON_EXPORT void ShowShellError(int code, bool late = false);

} // namespace ob
