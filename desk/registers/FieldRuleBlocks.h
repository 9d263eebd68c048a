#pragma once
// The blocks of the field rule table as data. Each register adds its blocks
// to the list in FieldRuleBlocks.cpp.

#include "FieldRuleTable.h"

#include <span>

namespace ob {

extern const FieldRuleBlock kRuleMeetOlder;       // 1000
extern const FieldRuleBlock kRuleMeetNewer;       // 11000
extern const FieldRuleBlock kRulePlanOlder;       // 2000
extern const FieldRuleBlock kRulePlanNewer;       // 12000
extern const FieldRuleBlock kRuleFacilityOlder;   // 4000
extern const FieldRuleBlock kRuleFacilityNewer;   // 14000
extern const FieldRuleBlock kRuleOthrsOlder;      // 3000
extern const FieldRuleBlock kRuleOthrsNewer;      // 13000
extern const FieldRuleBlock kRuleDrawingA;        // 31000
extern const FieldRuleBlock kRuleDrawingB;        // 32000
extern const FieldRuleBlock kRuleDrawingC;        // 33000

std::span<const FieldRuleBlock* const> AllFieldRuleBlocks();

} // namespace ob
