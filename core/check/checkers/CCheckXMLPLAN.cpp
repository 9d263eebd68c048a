#include "check/checkers/CCheckXMLPLAN.h"

#include "check/CheckSwitchNames.h"
#include "check/mdlCheckerFactory.h"
#include "rules/mdlXMLFileName.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLPLAN_02)
OB_REGISTER_CHECKER(CCheckXMLPLAN_03)

namespace {

const QString kPlanName = QString::fromUtf8("施工計画書名称");

constexpr RecordListSpec kOlder = {
    .category = 4, .root = "plandata", .record = "施工計画書情報", .switches = SwitchCategory::Plan, .newer = false,
    .dtdVersion = "02", .testedCode1 = 1, .testedCode2 = 2,
    .orgName = "施工計画書オリジナルファイル名", .orgNameJP = nullptr,
    .orgSoft = "施工計画書オリジナルファイル作成ソフトバージョン情報", .orgSoftBytes = 128, .orgNaiyoBytes = 254,
    .nameRule = mdlXMLFileName::IsPlanFileName, .orgWalkWithoutSerial = true,
    .swContents = sw::PLContensCheck, .swSerial = sw::PLSerialNo, .swFileName = sw::PLFileName,
    .swFileNameJP = nullptr, .swSoftware = sw::PLSoftwareName, .swNaiyo = sw::PLNaiyo,
    .swCompNote = sw::PLCompNote, .swOrderNote = sw::PLOrderNote, .swReserve = sw::PLReserve,
    .pass = {"施工計画書オリジナルファイル", 26, OriginalWording::Forbidden, sw::PLDateCheck, sw::PLFileCharacterCheck},
    .itSoftwareInfo = 1, .itRecordMissing = 7, .itMakerTags = 0, .itSerial = 8, .itOrgMissing = 10,
    .itOtherRepeat = 16, .itOrgName = 11, .itOrgNameJP = 0, .itOrgSoft = 12, .itOrgNaiyo = 13,
    .itCompNote = 17, .itOrderNote = 18, .itReserve = 19,
};

constexpr RecordListSpec kNewer = {
    .category = 4, .root = "plandata", .record = "施工計画書情報", .switches = SwitchCategory::Plan, .newer = true,
    .dtdVersion = "03", .testedCode1 = 6, .testedCode2 = 7,
    .orgName = "施工計画書オリジナルファイル名", .orgNameJP = "施工計画書オリジナルファイル日本語名",
    .orgSoft = "施工計画書オリジナルファイル作成ソフトバージョン情報", .orgSoftBytes = 254, .orgNaiyoBytes = 254,
    .nameRule = mdlXMLFileName::IsPlanFileName, .orgWalkWithoutSerial = true,
    .swContents = sw::PLContensCheck, .swSerial = sw::PLSerialNo, .swFileName = sw::PLFileName,
    .swFileNameJP = sw::PLFileNameJP, .swSoftware = sw::PLSoftwareName, .swNaiyo = sw::PLNaiyo,
    .swCompNote = sw::PLCompNote, .swOrderNote = sw::PLOrderNote, .swReserve = sw::PLReserve,
    .pass = {"施工計画書オリジナルファイル", 26, OriginalWording::MachineDependent, sw::PLDateCheck,
             sw::PLFileCharacterCheck},
    .itSoftwareInfo = 0, .itRecordMissing = 1, .itMakerTags = 31, .itSerial = 2, .itOrgMissing = 19,
    .itOtherRepeat = 26, .itOrgName = 20, .itOrgNameJP = 21, .itOrgSoft = 22, .itOrgNaiyo = 23,
    .itCompNote = 27, .itOrderNote = 28, .itReserve = 29,
};

} // namespace

void CCheckXMLPLAN::declareFields(Group& g) { g.single(kPlanName); }

void CCheckXMLPLAN::judgeFields(const Group& g)
{
    record_->PlanName = g.text(kPlanName);
    judgeOnce(g, kPlanName, spec().newer ? 6 : 9, on(sw::PLPlanName), 6, spec().newer ? 254 : 80);
}

std::shared_ptr<COrgFileInfo2s> CCheckXMLPLAN::newRecord(int serial)
{
    record_ = records_->Add(serial);
    return record_ ? record_->OrgFileInfo : nullptr;
}

const RecordListSpec& CCheckXMLPLAN_02::spec() const { return kOlder; }
const RecordListSpec& CCheckXMLPLAN_03::spec() const { return kNewer; }

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLPLAN_02::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {1, 25, 0},  {2, 25, 1},  {3, 25, 2},  {4, 25, 3},  {5, 25, 4},  {6, 25, 5},  {7, 26, 0},
        {8, 26, 1},  {9, 26, 2},  {10, 26, 3}, {14, 26, 3}, {15, 26, 3}, {16, 26, 4}, {11, 26, 5},
        {12, 26, 6}, {13, 26, 7}, {17, 26, 8}, {18, 26, 9}, {19, 26, 10},
    };
    return table;
}

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLPLAN_03::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {31, 27, 0}, {1, 26, 0},  {2, 26, 1},  {6, 26, 2},  {19, 26, 3}, {24, 26, 3}, {25, 26, 3},
        {26, 26, 4}, {20, 26, 5}, {22, 26, 6}, {23, 26, 7}, {27, 26, 8}, {28, 26, 9}, {29, 26, 10},
        {21, 26, 11},
    };
    return table;
}

} // namespace ob
