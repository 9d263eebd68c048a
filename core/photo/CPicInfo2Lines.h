#pragma once
// Note lines of a photo, in line order, optionally keyed.

#include "photo/CPicInfo2Line.h"
#include "photo/KeyedCollection.h"

namespace ob {

class CPicInfo2Lines : public LineCollection<CPicInfo2Line> {
};

} // namespace ob
