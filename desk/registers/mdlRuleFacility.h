#pragma once
// The facility-document register: the plan register on tFACILITY, with its
// original files in FACILITY/ORG. The category exists only for the index
// guideline codes 2 and 7.

#include "NumberedRegister.h"
#include "project/GuidelineEditions.h"

namespace ob {

extern const NumberedRegisterDef kFacilityRegisterDef;

class mdlRuleFacility : public NumberedRegister {
public:
    explicit mdlRuleFacility(IRegisterHost& host) : NumberedRegister(kFacilityRegisterDef, host) {}
    // Whether a project with this index guideline code has facility documents.
    static bool IsAvailable(int indexC) { return GuidelineEditions::HasFacilityDocuments(indexC); }
};

} // namespace ob
