#pragma once
// OTHRS.XML of the older editions (every index code but 6 and 7): one flat
// list of documents, kept in OthrsInfoDt under their serial numbers.

#include "check/checkers/CCheckXMLRecordList.h"
#include "check/records/COthrsInfo.h"

namespace ob {

class CCheckXMLOTHRS_02 : public CCheckXMLRecordList {
public:
    const std::shared_ptr<COthrsInfos>& OthrsInfoDt() const { return records_; }
    std::shared_ptr<void> RecordCollection() const override { return records_; }

    // The two document kinds of the older edition.
    static bool IsDataKind(const QString& text);

protected:
    const RecordListSpec& spec() const override;
    const std::vector<ItemPos>& itemTable() const override;
    void declareFields(Group& g) override;
    void judgeFields(const Group& g) override;
    std::shared_ptr<COrgFileInfo2s> newRecord(int serial) override;
    void setSerialText(const QString& text) override { record_->SerialNo = text; }

private:
    std::shared_ptr<COthrsInfos> records_ = std::make_shared<COthrsInfos>();
    std::shared_ptr<COthrsInfo> record_;
};

} // namespace ob
