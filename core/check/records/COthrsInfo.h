#pragma once
// The other documents of OTHRS.XML for the report: the older edition keeps its
// documents under their serial numbers, the newer one its sub-folders and their
// documents under their ordinals in the file.

#include <memory>

#include "check/records/COrgFileInfo2.h"
#include "check/records/KeyedRecords.h"

namespace ob {

struct COthrsInfo {
    QString Key;
    int OthrsID = 0;
    QString SerialNo;
    QString DataName;
    QString DataKind;
    QString FilePlace;
    std::shared_ptr<COrgFileInfo2s> OrgFileInfo = std::make_shared<COrgFileInfo2s>();
    QString CompNote;
    QString OrderNote;
    QString Reserve;
};

class COthrsInfos : public KeyedRecords<COthrsInfo, &COthrsInfo::OthrsID> {};

struct CSubFolderInfo {
    QString Key;
    int SubFolderID = 0;
    QString SubFolderName;
    QString SubFolderNameJP;
    std::shared_ptr<COthrsInfos> OthrsInfo = std::make_shared<COthrsInfos>();
};

class CSubFolderInfos : public KeyedRecords<CSubFolderInfo, &CSubFolderInfo::SubFolderID> {};

} // namespace ob
