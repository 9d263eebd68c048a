#pragma once
// FACILITY.XML: the facility documents of the telecommunication editions (_02
// for index code 2, _03 for 7). Records are kept in FacilityInfoDt under their
// serial numbers.

#include "check/checkers/CCheckXMLRecordList.h"
#include "check/records/CFacilityInfo.h"

namespace ob {

class CCheckXMLFACILITY : public CCheckXMLRecordList {
public:
    const std::shared_ptr<CFacilityInfos>& FacilityInfoDt() const { return records_; }
    std::shared_ptr<void> RecordCollection() const override { return records_; }

protected:
    void declareFields(Group& g) override;
    void judgeFields(const Group& g) override;
    std::shared_ptr<COrgFileInfo2s> newRecord(int serial) override;
    void setSerialText(const QString& text) override { record_->SerialNo = text; }

private:
    std::shared_ptr<CFacilityInfos> records_ = std::make_shared<CFacilityInfos>();
    std::shared_ptr<CFacilityInfo> record_;
};

class CCheckXMLFACILITY_02 : public CCheckXMLFACILITY {
protected:
    const RecordListSpec& spec() const override;
    const std::vector<ItemPos>& itemTable() const override;
};

class CCheckXMLFACILITY_03 : public CCheckXMLFACILITY {
protected:
    const RecordListSpec& spec() const override;
    const std::vector<ItemPos>& itemTable() const override;
};

} // namespace ob
