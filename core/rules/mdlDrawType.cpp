#include "rules/mdlDrawType.h"

namespace ob {

namespace mdlDrawType {
QString GetDrawTypeName(int standardType, bool isFinish)
{
    const bool older = standardType >= 1 && standardType <= 3;
    if (isFinish)
        return older ? QStringLiteral("完成図面") : QStringLiteral("完成図");
    return older ? QStringLiteral("発注図面") : QStringLiteral("発注図");
}
} // namespace mdlDrawType

} // namespace ob
