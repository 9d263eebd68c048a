#pragma once

#include <QString>

namespace ob {

namespace mdlChangeDate {
// Exactly eight digits yyyymmdd become yyyy-mm-dd; anything else is returned as is.
QString ChangeDate(const QString& value);
} // namespace mdlChangeDate

} // namespace ob
