#pragma once
// Reference drawings of a photo, in their display order, optionally keyed.

#include "CPicInfo2Dra.h"
#include "KeyedCollection.h"

namespace ob {

class CPicInfo2Dras : public LineCollection<CPicInfo2Dra> {
};

} // namespace ob
