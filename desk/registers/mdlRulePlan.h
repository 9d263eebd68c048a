#pragma once
// The construction-plan register: tPLAN with its original files in PLAN/ORG
// and its reserve lines.

#include "NumberedRegister.h"

namespace ob {

extern const NumberedRegisterDef kPlanRegisterDef;

class mdlRulePlan : public NumberedRegister {
public:
    explicit mdlRulePlan(IRegisterHost& host) : NumberedRegister(kPlanRegisterDef, host) {}
};

} // namespace ob
