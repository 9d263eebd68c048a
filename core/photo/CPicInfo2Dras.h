#pragma once
// Reference drawings of a photo, in their display order, optionally keyed.

#include "photo/CPicInfo2Dra.h"
#include "photo/KeyedCollection.h"

namespace ob {

class CPicInfo2Dras : public LineCollection<CPicInfo2Dra> {
};

} // namespace ob
