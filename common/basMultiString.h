#pragma once

#include <QString>
#include <QStringList>

#include "obcommon_export.h"

namespace ob {

// The pieces of text between delimiters, in order: an empty text gives one empty
// piece, a trailing delimiter an empty last piece. An empty delimiter gives the
// whole text as the one piece.
OBCOMMON_EXPORT QStringList SplitString(const QString& text, const QString& delimiter);

} // namespace ob
