#include "check/checkers/CCheckXMLOTHRS_02.h"

#include "check/CheckSwitchNames.h"
#include "check/mdlCheckerFactory.h"
#include "rules/mdlXMLFileName.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLOTHRS_02)

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

bool isPrgOrChkFileName(const QString& name)
{
    return mdlXMLFileName::IsPrgFileName(name) || mdlXMLFileName::IsChkFileName(name);
}

constexpr RecordListSpec kSpec = {
    .category = 7, .root = "othrsdata", .record = "その他資料情報", .switches = SwitchCategory::Othrs,
    .newer = false, .dtdVersion = "02", .testedCode1 = 1, .testedCode2 = 2,
    .orgName = "その他資料オリジナルファイル名", .orgNameJP = nullptr,
    .orgSoft = "その他資料オリジナルファイル作成ソフトバージョン情報", .orgSoftBytes = 128, .orgNaiyoBytes = 128,
    .nameRule = isPrgOrChkFileName, .orgWalkWithoutSerial = false,
    .swContents = sw::OTContensCheck, .swSerial = sw::OTSerialNo, .swFileName = sw::OTFileName,
    .swFileNameJP = nullptr, .swSoftware = sw::OTSoftwareName, .swNaiyo = sw::OTNaiyo,
    .swCompNote = sw::OTCompNote, .swOrderNote = sw::OTOrderNote, .swReserve = sw::OTReserve,
    .pass = {"その他資料オリジナルファイル", 39, OriginalWording::Forbidden, sw::OTDateCheck, sw::OTFileCharacterCheck},
    .itSoftwareInfo = 1, .itRecordMissing = 7, .itMakerTags = 0, .itSerial = 8, .itOrgMissing = 12,
    .itOtherRepeat = 18, .itOrgName = 13, .itOrgNameJP = 0, .itOrgSoft = 14, .itOrgNaiyo = 15,
    .itCompNote = 19, .itOrderNote = 20, .itReserve = 21,
};

} // namespace

bool CCheckXMLOTHRS_02::IsDataKind(const QString& text)
{
    return text == s("工事履行報告書") || text == s("段階確認書");
}

const RecordListSpec& CCheckXMLOTHRS_02::spec() const { return kSpec; }

void CCheckXMLOTHRS_02::declareFields(Group& g)
{
    g.single(s("資料名")).single(s("その他資料種類")).single(s("保管場所"));
}

void CCheckXMLOTHRS_02::judgeFields(const Group& g)
{
    const QString name = s("資料名"), kind = s("その他資料種類"), place = s("保管場所");
    record_->DataName = g.text(name);
    judgeOnce(g, name, 9, on(sw::OTDataName), 6, 80);
    record_->DataKind = g.text(kind);
    if (judgeOnce(g, kind, 10, on(sw::OTDataKind), 6, 32) && contentsOn() && !record_->DataKind.isEmpty()
        && !IsDataKind(record_->DataKind))
        AddErrorLog(CErrorLog::kCustomType,
                    u'\'' + record_->DataKind + QStringLiteral("'はその他資料種類種類として正しくありません。"), 10);
    record_->FilePlace = g.text(place);
    judgeOnce(g, place, 11, on(sw::OTFilePlace), 6, 80);
}

std::shared_ptr<COrgFileInfo2s> CCheckXMLOTHRS_02::newRecord(int serial)
{
    record_ = records_->Add(serial);
    return record_ ? record_->OrgFileInfo : nullptr;
}

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLOTHRS_02::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {1, 37, 0},  {2, 37, 1},  {3, 37, 2},  {4, 37, 3},  {5, 37, 4},   {6, 37, 5},   {7, 39, 0},
        {8, 39, 1},  {9, 39, 2},  {10, 39, 3}, {11, 39, 4}, {12, 39, 5},  {18, 39, 6},  {13, 39, 7},
        {14, 39, 8}, {15, 39, 9}, {19, 39, 10}, {20, 39, 11}, {21, 39, 12},
    };
    return table;
}

} // namespace ob
