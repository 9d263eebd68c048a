#pragma once
// Why a chosen registration file gives nothing to take into an editor, and
// the warning the import shows for it: the user learns, with the file named,
// whether it is a file of another kind or holds no record, instead of a bare
// run-time error.

#include <QString>

#include "koji/CorinsFile.h"
#include "koji/TecrisFile.h"

namespace ob::mgmtinfo {

enum class RegistrationFailure {
    None,
    Unreadable,   // the reader showed why (ShowRuntimeError)
    NotRead,      // a folder, FIFO, missing or unreadable file: told by the reader's sentence
    NotOfItsKind, // no text, not laid out as a file of the kind, or empty
    NoRecord,     // a CORINS file with its first lines only
};

// After ReadFile answered read. A CORINS file without a first line and
// without records, and a TECRIS file from which nothing was read, are no
// file of their kind.
RegistrationFailure CorinsFailure(const CorinsFile& file, bool read);
RegistrationFailure TecrisFailure(const TecrisFile& file, bool read);

// The import's warning for a failure other than None, titled
// RegistrationFailureTitle: "CORINS ファイルからデータの読み込みに失敗しました。"
// (TECRIS with the file names it reads), with a line that names path and
// says why, except for an unreadable file, whose error the reader showed.
// A file not read (NotRead) is told by notRead alone, the reader's one
// sentence that names it (RegistrationNotReadText).
QString RegistrationFailureText(bool corins, RegistrationFailure failure, const QString& path,
                                const QString& notRead = {});
QString RegistrationFailureTitle(bool corins);

} // namespace ob::mgmtinfo
