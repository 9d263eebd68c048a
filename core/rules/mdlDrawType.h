#pragma once

#include <QString>

namespace ob {

namespace mdlDrawType {
// "完成図面"/"発注図面" for drawing codes 1 to 3, "完成図"/"発注図" otherwise.
QString GetDrawTypeName(int standardType, bool isFinish);
} // namespace mdlDrawType

} // namespace ob
