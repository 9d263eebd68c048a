#pragma once
// The special-specification files of a medium (DRAWINGS/SPEC): no management
// file names them, so every file of the folder is taken, in name order, and
// judged by its name, its date and its content; findings name it by its path
// below the medium's root. Nothing outside the medium is opened: an entry
// that cannot be opened as a file by its name (a link out of the folder or to
// nothing, a control character, a folder, a FIFO) is a finding of its own.

#include <QString>

#include "rules/CErrorLogs.h"

namespace ob {
class CheckPoint;
}

namespace ob::verify {

class SpecFolderCheck {
public:
    QString Folder; // empty or absent: nothing to check
    int StandardTypeDrawing = 0;
    bool DateCheck = false;
    bool ContentCheck = false;
    int DateMin = -99999999;
    int DateMax = 99999999;
    // The 2004 editions: full-width symbols allowed, the medium's edition
    // chooses the SXF checker. Older: the path alone.
    bool Newer = true;
    // The run's check points, passed before every file and between the lines
    // of its content; none: never.
    CheckPoint* Points = nullptr;

    // DRAWINGS/SPEC of the medium whose management folder holds
    // managementFile, each name matched without regard to letter case; empty
    // when either leads out of the medium through a link.
    static QString FolderOf(const QString& managementFile);

    // Findings under tag (the order drawings' category), 0, 0. When a file's
    // date cannot be read the check stops there with a finding that says it
    // failed, and returns false; false too when the user stopped the run.
    bool Run(CErrorLogs& logs, int tag) const;
};

} // namespace ob::verify
