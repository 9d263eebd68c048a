#include "KeyedList.h"
#include "VbSemantics.h"

#include <cmath>

namespace ob::detail {

Locator Locator::from(const QVariant& v, bool allowFloat)
{
    Locator l;
    if (!v.isValid() || v.isNull())
        return l;
    if (IsWholeNumberValue(v)) {
        l.kind = Position;
        l.position = v.toLongLong();
        return l;
    }
    switch (v.typeId()) {
    case QMetaType::QString:
        if (!v.toString().isEmpty()) {
            l.kind = Key;
            l.key = v.toString();
        }
        return l;
    case QMetaType::Double:
    case QMetaType::Float:
        if (allowFloat) {
            l.kind = Position;
            l.position = qint64(std::nearbyint(v.toDouble()));
        } else {
            l.kind = Other;
        }
        return l;
    default: l.kind = Other; return l;
    }
}

} // namespace ob::detail
