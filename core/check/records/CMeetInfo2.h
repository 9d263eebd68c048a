#pragma once
// One meeting record of MEET.XML for the report, kept under its serial number.

#include <memory>

#include "check/records/COrgFileInfo2.h"
#include "check/records/KeyedRecords.h"

namespace ob {

struct CMeetInfo2 {
    QString Key;
    int MeetID = 0;
    QString SerialNo;
    QString UpSerialNo;
    QString LwSerialNo;
    QString MeetTypeName;
    QString MeetName;
    QString KanriKUbun;
    QString MeetNo;
    QString ReferZumen;
    QString ReferPhoto;
    QString Maker;
    QString OrderName;
    QString IssueDate;
    QString AcceptDate;
    QString CompleteDate;
    std::shared_ptr<COrgFileInfo2s> OrgFileInfo = std::make_shared<COrgFileInfo2s>();
    QString CompNote;
    QString OrderNote;
    QString Reserve;
};

class CMeetInfo2s : public KeyedRecords<CMeetInfo2, &CMeetInfo2::MeetID> {};

} // namespace ob
