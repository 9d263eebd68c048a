/*
 * Fills in the tables, folder, key prefixes and texts with which the shared numbered register
 * handles construction plans.
 */
#include "mdlRulePlan.h"

#include "mdlRuleFiles.h"

namespace ob {

const NumberedRegisterDef kPlanRegisterDef{
    "tPLAN", "tPLAN_ORGFILES", "tPLAN_RESERVE", "planid", "planname", "PLAN/ORG",
    13,
    u"plan", u"dirplan", u"docplan",
    u"新しい施工計画書", u"施工計画書",
    RuleCategory::Plan,
    kOrgFilesPlan,
};

} // namespace ob
