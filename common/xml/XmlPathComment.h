#pragma once
// The source-path comments of a data-check export. A native path may hold
// "--" (not allowed inside a comment), "%" and characters that code page 932
// cannot hold; those are written as %XX per UTF-8 byte so that the checkers
// can decode the comment back to the very same path. Control characters are
// escaped the same way, as dropping them would point at another file.

#include <QString>

#include "obcommon_export.h"

namespace ob::xml {

OBCOMMON_EXPORT QString EncodePathComment(const QString& path);
// Inverse of EncodePathComment; a "%" not followed by two hex digits stays.
OBCOMMON_EXPORT QString DecodePathComment(const QString& comment);

} // namespace ob::xml
