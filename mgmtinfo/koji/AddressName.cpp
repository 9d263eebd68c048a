/*
 * Picks which part of the name to keep by plain string comparison, "000" under any prefecture
 * code, and joins both otherwise.
 */
#include "koji/AddressName.h"

namespace ob::mgmtinfo {

QString AddressNameOf(const QString& code1, const QString& code2, const QString& prefecture,
                      const QString& municipality)
{
    if (code2 == QLatin1String("000"))
        return prefecture;
    if (code1 == QLatin1String("99") && code2 == QLatin1String("999"))
        return municipality;
    return prefecture + municipality;
}

} // namespace ob::mgmtinfo
