#include "rules/mdlXMLDateFormat.h"

#include "rules/mdlXMLFileName.h"

namespace ob {

namespace mdlXMLDateFormat {
bool IsYear(const QString& v) { return mdlXMLFileName::MatchesPattern(v, QStringLiteral("[12]###")); }
bool IsDate8(const QString& v) { return mdlXMLFileName::MatchesPattern(v, QStringLiteral("[12]###[01]#[0123]#")); }
bool IsDate10(const QString& v)
{
    return mdlXMLFileName::MatchesPattern(v, QStringLiteral("[12]###-[01]#-[0123]#"));
}
} // namespace mdlXMLDateFormat

} // namespace ob
