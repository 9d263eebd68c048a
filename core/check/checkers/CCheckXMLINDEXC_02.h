#pragma once
// The index management file of the older editions (construction codes 1 and 2,
// and any code but 6 and 7).

#include "check/checkers/CCheckXMLINDEXC.h"

namespace ob {

class CCheckXMLINDEXC_02 : public CCheckXMLINDEXC {
protected:
    QString expectedDtdVersion() const override;
    void LoadCheckSetting() override;
    void CheckRootElement(const xml::Node& root) override;
    const std::vector<ItemPos>& itemTable() const override;

private:
    void CheckBasicInfo(const xml::Node& e);
    void CheckSoftwareInfo(const xml::Node& e);
    void CheckConstructionInfo(const xml::Node& e);
    void CheckLocationInfo(const xml::Node& e);
    void CheckFacilityInfo(const xml::Node& e);
    void CheckClientInfo(const xml::Node& e);
    void CheckContractorInfo(const xml::Node& e);
};

} // namespace ob
