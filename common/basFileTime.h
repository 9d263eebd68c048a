#pragma once
// File times as local date-times to the whole second. An invalid QDateTime
// stands for the original's date 0 ("no date").

#include <QDateTime>
#include <QString>

#include "obcommon_export.h"

namespace ob {

// True when the file exists and its times could be read; the outputs are left
// unchanged otherwise. A file system that keeps no creation time gives the time
// of the last status change as the creation time.
OBCOMMON_EXPORT bool GetFileTimes(const QString& path, QDateTime* created, QDateTime* accessed,
                                  QDateTime* written);
// Sets the times that are valid; an invalid one is left as it is. The creation
// time cannot be set on this platform and is ignored. True when the file exists
// and every time asked for was set.
OBCOMMON_EXPORT bool SetFileTimes(const QString& path, const QDateTime& created, const QDateTime& accessed,
                                  const QDateTime& written);

} // namespace ob
