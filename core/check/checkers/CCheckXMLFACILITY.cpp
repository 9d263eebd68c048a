#include "check/checkers/CCheckXMLFACILITY.h"

#include "check/CheckSwitchNames.h"
#include "check/mdlCheckerFactory.h"
#include "rules/mdlXMLFileName.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLFACILITY_02)
OB_REGISTER_CHECKER(CCheckXMLFACILITY_03)

namespace {

const QString kFacilityName = QString::fromUtf8("設備図書名称");

// The older facility file carries DTD_version "01", as the older writer puts it.
constexpr RecordListSpec kOlder = {
    .category = 8, .root = "facilitydata", .record = "設備図書情報", .switches = SwitchCategory::Facility,
    .newer = false, .dtdVersion = "01", .testedCode1 = 2, .testedCode2 = 2,
    .orgName = "設備図書オリジナルファイル名", .orgNameJP = nullptr,
    .orgSoft = "設備図書オリジナルファイル作成ソフトバージョン情報", .orgSoftBytes = 128, .orgNaiyoBytes = 254,
    .nameRule = mdlXMLFileName::IsFacilityFileName, .orgWalkWithoutSerial = true,
    .swContents = sw::FCContensCheck, .swSerial = sw::FCSerialNo, .swFileName = sw::FCFileName,
    .swFileNameJP = nullptr, .swSoftware = sw::FCSoftwareName, .swNaiyo = sw::FCNaiyo,
    .swCompNote = sw::FCCompNote, .swOrderNote = sw::FCOrderNote, .swReserve = sw::FCReserve,
    .pass = {"設備図書オリジナルファイル", 42, OriginalWording::Forbidden, sw::FCDateCheck, sw::FCFileCharacterCheck},
    .itSoftwareInfo = 1, .itRecordMissing = 7, .itMakerTags = 0, .itSerial = 8, .itOrgMissing = 10,
    .itOtherRepeat = 16, .itOrgName = 11, .itOrgNameJP = 0, .itOrgSoft = 12, .itOrgNaiyo = 13,
    .itCompNote = 17, .itOrderNote = 18, .itReserve = 19,
};

constexpr RecordListSpec kNewer = {
    .category = 8, .root = "facilitydata", .record = "設備図書情報", .switches = SwitchCategory::Facility,
    .newer = true, .dtdVersion = "03", .testedCode1 = 7, .testedCode2 = 7,
    .orgName = "設備図書オリジナルファイル名", .orgNameJP = "設備図書オリジナルファイル日本語名",
    .orgSoft = "設備図書オリジナルファイル作成ソフトバージョン情報", .orgSoftBytes = 254, .orgNaiyoBytes = 254,
    .nameRule = mdlXMLFileName::IsFacilityFileName, .orgWalkWithoutSerial = true,
    .swContents = sw::FCContensCheck, .swSerial = sw::FCSerialNo, .swFileName = sw::FCFileName,
    .swFileNameJP = sw::FCFileNameJP, .swSoftware = sw::FCSoftwareName, .swNaiyo = sw::FCNaiyo,
    .swCompNote = sw::FCCompNote, .swOrderNote = sw::FCOrderNote, .swReserve = sw::FCReserve,
    .pass = {"設備図書オリジナルファイル", 42, OriginalWording::MachineDependentSpaced, sw::FCDateCheck,
             sw::FCFileCharacterCheck},
    .itSoftwareInfo = 0, .itRecordMissing = 1, .itMakerTags = 31, .itSerial = 2, .itOrgMissing = 19,
    .itOtherRepeat = 26, .itOrgName = 20, .itOrgNameJP = 21, .itOrgSoft = 22, .itOrgNaiyo = 23,
    .itCompNote = 27, .itOrderNote = 28, .itReserve = 29,
};

} // namespace

void CCheckXMLFACILITY::declareFields(Group& g) { g.single(kFacilityName); }

void CCheckXMLFACILITY::judgeFields(const Group& g)
{
    record_->FacilityName = g.text(kFacilityName);
    judgeOnce(g, kFacilityName, spec().newer ? 6 : 9, on(sw::FCFacilityName), 6, spec().newer ? 254 : 80);
}

std::shared_ptr<COrgFileInfo2s> CCheckXMLFACILITY::newRecord(int serial)
{
    record_ = records_->Add(serial);
    return record_ ? record_->OrgFileInfo : nullptr;
}

const RecordListSpec& CCheckXMLFACILITY_02::spec() const { return kOlder; }
const RecordListSpec& CCheckXMLFACILITY_03::spec() const { return kNewer; }

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLFACILITY_02::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {1, 41, 0},  {2, 41, 1},  {3, 41, 2},  {4, 41, 3},  {5, 41, 4},  {6, 41, 5},  {7, 42, 0},
        {8, 42, 1},  {9, 42, 2},  {10, 42, 3}, {16, 42, 4}, {11, 42, 5}, {12, 42, 6}, {13, 42, 7},
        {17, 42, 8}, {18, 42, 9}, {19, 42, 10},
    };
    return table;
}

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLFACILITY_03::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {1, 42, 0},  {31, 43, 0}, {2, 42, 1},  {6, 42, 2},  {19, 42, 3}, {26, 42, 4}, {20, 42, 5},
        {21, 42, 11}, {22, 42, 6}, {23, 42, 7}, {27, 42, 8}, {28, 42, 9}, {29, 42, 10},
    };
    return table;
}

} // namespace ob
