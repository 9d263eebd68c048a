#pragma once
// One facility document of FACILITY.XML for the report, kept under its serial number.

#include <memory>

#include "check/records/COrgFileInfo2.h"
#include "check/records/KeyedRecords.h"

namespace ob {

struct CFacilityInfo {
    QString Key;
    int FacilityID = 0;
    QString SerialNo;
    QString FacilityName;
    std::shared_ptr<COrgFileInfo2s> OrgFileInfo = std::make_shared<COrgFileInfo2s>();
    QString CompNote;
    QString OrderNote;
    QString Reserve;
};

class CFacilityInfos : public KeyedRecords<CFacilityInfo, &CFacilityInfo::FacilityID> {};

} // namespace ob
