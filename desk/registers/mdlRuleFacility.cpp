/*
 * Defines the facility register as constant data: its table and column names, folder, Japanese
 * texts and category.
 */
#include "mdlRuleFacility.h"

#include "mdlRuleFiles.h"

namespace ob {

const NumberedRegisterDef kFacilityRegisterDef{
    "tFACILITY", "tFACILITY_ORGFILES", "tFACILITY_RESERVE", "facilityid", "facilityname", "FACILITY/ORG",
    27,
    u"facility", u"dirfacility", u"docfacility",
    u"新しい設備図書", u"設備図書",
    RuleCategory::Facility,
    kOrgFilesFacility,
};

} // namespace ob
