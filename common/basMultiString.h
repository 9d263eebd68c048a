#pragma once

#include <QString>
#include <QStringList>

#include "obcommon_export.h"

namespace ob {

// The texts between delimiters, in order: an empty text gives one empty
// text, a trailing delimiter an empty last text. An empty delimiter gives the
// whole text as the only one.
OBCOMMON_EXPORT QStringList SplitString(const QString& text, const QString& delimiter);

} // namespace ob
