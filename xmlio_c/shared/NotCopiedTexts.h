#pragma once
// What both imports say of a file they do not copy: one sentence for each
// cause, the same in the deliverable import, the photo management file import
// and the photo program's data import.

#include <QString>

#include "basRegularFile.h"
#include "mdlFileCopy.h"

namespace ob {

// Where a link had to stay to be copied.
enum class LinkBound {
    Medium,      // the deliverable's medium
    PhotoFolder, // the photo program's PHOTO folder
};

// A link whose target lies outside its bound.
QString LinkOutText(const QString& path, LinkBound bound);

// Something under the name that is no file to copy (fault: Folder,
// NotRegular, Missing; any other fault reads as a file that could not be
// opened).
QString NotCopiedText(const QString& path, FileOpenFault fault);

// A copy that was tried and failed, with the reason errnum gives.
QString CopyFailedText(const QString& path, int errnum);

// The same for a copy's own result (path: the source copied): a source that
// changed while it was read says so, a target whose folder is missing while
// the source stands says that, any other failure gives its errno's reason.
QString CopyFailedText(const QString& path, const CopyResult& result);

// A copy not tried because its target could not be made ready (no free
// name, a folder that cannot be made, a link standing under the name).
// errnum: why its folder could not be had, when that is known; the
// sentence then gives that reason as a failed copy's would.
QString TargetNotReadyText(const QString& path, int errnum = 0);

} // namespace ob
