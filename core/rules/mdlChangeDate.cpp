#include "rules/mdlChangeDate.h"

#include "rules/mdlXMLFileName.h"

namespace ob {

namespace mdlChangeDate {
QString ChangeDate(const QString& value)
{
    if (!mdlXMLFileName::MatchesPattern(value, QStringLiteral("########")))
        return value;
    return value.left(4) + QLatin1Char('-') + value.mid(4, 2) + QLatin1Char('-') + value.mid(6);
}
} // namespace mdlChangeDate

} // namespace ob
