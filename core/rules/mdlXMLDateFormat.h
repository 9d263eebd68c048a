#pragma once
// The shape of years and dates (not whether the date exists: 2004-13-39 passes).

#include <QString>

namespace ob {

namespace mdlXMLDateFormat {
bool IsYear(const QString& value);   // [12]###
bool IsDate8(const QString& value);  // [12]###[01]#[0123]#
bool IsDate10(const QString& value); // [12]###-[01]#-[0123]#
} // namespace mdlXMLDateFormat

} // namespace ob
