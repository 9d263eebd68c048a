#include "FieldRuleBlocks.h"

namespace ob {

namespace {

const FieldRuleBlock* const kBlocks[] = {
    &kRulePlanOlder,
    &kRulePlanNewer,
    &kRuleFacilityOlder,
    &kRuleFacilityNewer,
    &kRuleMeetOlder,
    &kRuleMeetNewer,
    &kRuleOthrsOlder,
    &kRuleOthrsNewer,
    &kRuleDrawingA,
    &kRuleDrawingB,
    &kRuleDrawingC,
};

} // namespace

std::span<const FieldRuleBlock* const> AllFieldRuleBlocks()
{
    return kBlocks;
}

} // namespace ob
