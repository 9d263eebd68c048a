#pragma once
// One construction plan of PLAN.XML for the report, kept under its serial number.

#include <memory>

#include "check/records/COrgFileInfo2.h"
#include "check/records/KeyedRecords.h"

namespace ob {

struct CPlanInfo {
    QString Key;
    int PlanID = 0;
    QString SerialNo;
    QString PlanName;
    std::shared_ptr<COrgFileInfo2s> OrgFileInfo = std::make_shared<COrgFileInfo2s>();
    QString CompNote;
    QString OrderNote;
    QString Reserve;
};

class CPlanInfos : public KeyedRecords<CPlanInfo, &CPlanInfo::PlanID> {};

} // namespace ob
