#pragma once
// PLAN.XML: the construction plans of both editions (_02 for the older index
// codes, _03 for 6 and 7). Records are kept in PlanInfoDt under their serial
// numbers.

#include "check/checkers/CCheckXMLRecordList.h"
#include "check/records/CPlanInfo.h"

namespace ob {

class CCheckXMLPLAN : public CCheckXMLRecordList {
public:
    const std::shared_ptr<CPlanInfos>& PlanInfoDt() const { return records_; }
    std::shared_ptr<void> RecordCollection() const override { return records_; }

protected:
    void declareFields(Group& g) override;
    void judgeFields(const Group& g) override;
    std::shared_ptr<COrgFileInfo2s> newRecord(int serial) override;
    void setSerialText(const QString& text) override { record_->SerialNo = text; }

private:
    std::shared_ptr<CPlanInfos> records_ = std::make_shared<CPlanInfos>();
    std::shared_ptr<CPlanInfo> record_;
};

class CCheckXMLPLAN_02 : public CCheckXMLPLAN {
protected:
    const RecordListSpec& spec() const override;
    const std::vector<ItemPos>& itemTable() const override;
};

class CCheckXMLPLAN_03 : public CCheckXMLPLAN {
protected:
    const RecordListSpec& spec() const override;
    const std::vector<ItemPos>& itemTable() const override;
};

} // namespace ob
