#include "mdlXMLRegConvert.h"

#include "check/CheckSettingsStore.h"
#include "check/CheckSwitchNames.h"
#include "basFileExist.h"

namespace ob::mdlXMLRegConvert {

namespace {

struct Conversion {
    const char* oldName; // directly in "xmlchk"
    const char* subKey;
    const char* newName;
};

// In the order of conversion: the drawing names lose their DS/DF prefix for DR.
constexpr Conversion kConversions[] = {
    // INDEX_C02
    {"ICContensCheck", "INDEX_C02", sw::ICContensCheck},
    {"ICKojiNendo", "INDEX_C02", sw::ICKojiNendo},
    {"ICKojiNumber", "INDEX_C02", sw::ICKojiNumber},
    {"ICKojiNumberType", "INDEX_C02", sw::ICKojiNumberType},
    {"ICKojiKasen", "INDEX_C02", sw::ICKojiKasen},
    {"ICKojiName", "INDEX_C02", sw::ICKojiName},
    {"ICKojiBunya", "INDEX_C02", sw::ICKojiBunya},
    {"ICKojiGyosyu", "INDEX_C02", sw::ICKojiGyosyu},
    {"ICKojiKosyu", "INDEX_C02", sw::ICKojiKosyu},
    {"ICKojiKoho", "INDEX_C02", sw::ICKojiKoho},
    {"ICKojiAddrCode", "INDEX_C02", sw::ICKojiAddrCode},
    {"ICKojiAddr", "INDEX_C02", sw::ICKojiAddr},
    {"ICKojiDate", "INDEX_C02", sw::ICKojiDate},
    {"ICKojiNaiyou", "INDEX_C02", sw::ICKojiNaiyou},
    {"ICBasyoSS", "INDEX_C02", sw::ICBasyoSS},
    {"ICBasyoSE", "INDEX_C02", sw::ICBasyoSE},
    {"ICBasyoKS", "INDEX_C02", sw::ICBasyoKS},
    {"ICBasyoKE", "INDEX_C02", sw::ICBasyoKE},
    {"ICBasyoWest", "INDEX_C02", sw::ICBasyoWest},
    {"ICBasyoEast", "INDEX_C02", sw::ICBasyoEast},
    {"ICBasyoNorth", "INDEX_C02", sw::ICBasyoNorth},
    {"ICBasyoSouth", "INDEX_C02", sw::ICBasyoSouth},
    {"ICSisetuName", "INDEX_C02", sw::ICSisetuName},
    {"ICKojiOrder1", "INDEX_C02", sw::ICKojiOrder1},
    {"ICKojiOrder2", "INDEX_C02", sw::ICKojiOrder2},
    {"ICKojiOrder3", "INDEX_C02", sw::ICKojiOrder3},
    {"ICKojiOrderCode", "INDEX_C02", sw::ICKojiOrderCode},
    {"ICKojiComp", "INDEX_C02", sw::ICKojiComp},
    {"ICKojiCompCode", "INDEX_C02", sw::ICKojiCompCode},
    {"ICReserve", "INDEX_C02", sw::ICReserve},
    // MEET02
    {"MEContensCheck", "MEET02", sw::MEContensCheck},
    {"MESerialNo", "MEET02", sw::MESerialNo},
    {"MEMeetTypeName", "MEET02", sw::MEMeetTypeName},
    {"MEMeetName", "MEET02", sw::MEMeetName},
    {"MEKanriKubun", "MEET02", sw::MEKanriKubun},
    {"MEMeetNo", "MEET02", sw::MEMeetNo},
    {"MEMaker", "MEET02", sw::MEMaker},
    {"MEOrderName", "MEET02", sw::MEOrderName},
    {"MEIssueDate", "MEET02", sw::MEIssueDate},
    {"MEAcceptDate", "MEET02", sw::MEAcceptDate},
    {"MECompleteDate", "MEET02", sw::MECompleteDate},
    {"MEIssueDateCheck", "MEET02", sw::MEIssueDateCheck},
    {"MEAcceptDateCheck", "MEET02", sw::MEAcceptDateCheck},
    {"MECompleteDateCheck", "MEET02", sw::MECompleteDateCheck},
    {"MEFileName", "MEET02", sw::MEFileName},
    {"MESoftwareName", "MEET02", sw::MESoftwareName},
    {"MENaiyo", "MEET02", sw::MENaiyo},
    {"MEDateCheck", "MEET02", sw::MEDateCheck},
    {"MEFileCharacterCheck", "MEET02", sw::MEFileCharacterCheck},
    {"MECompNote", "MEET02", sw::MECompNote},
    {"MEOrderNote", "MEET02", sw::MEOrderNote},
    {"MEReserve", "MEET02", sw::MEReserve},
    // PLAN02
    {"PLSerialNo", "PLAN02", sw::PLSerialNo},
    {"PLPlanName", "PLAN02", sw::PLPlanName},
    {"PLFileName", "PLAN02", sw::PLFileName},
    {"PLSoftwareName", "PLAN02", sw::PLSoftwareName},
    {"PLNaiyo", "PLAN02", sw::PLNaiyo},
    {"PLDateCheck", "PLAN02", sw::PLDateCheck},
    {"PLFileCharacterCheck", "PLAN02", sw::PLFileCharacterCheck},
    {"PLCompNote", "PLAN02", sw::PLCompNote},
    {"PLOrderNote", "PLAN02", sw::PLOrderNote},
    {"PLReserve", "PLAN02", sw::PLReserve},
    {"PLContensCheck", "PLAN02", sw::PLContensCheck},
    // OTHRS02
    {"OTSerialNo", "OTHRS02", sw::OTSerialNo},
    {"OTDataName", "OTHRS02", sw::OTDataName},
    {"OTDataKind", "OTHRS02", sw::OTDataKind},
    {"OTFilePlace", "OTHRS02", sw::OTFilePlace},
    {"OTFileName", "OTHRS02", sw::OTFileName},
    {"OTSoftwareName", "OTHRS02", sw::OTSoftwareName},
    {"OTNaiyo", "OTHRS02", sw::OTNaiyo},
    {"OTDateCheck", "OTHRS02", sw::OTDateCheck},
    {"OTFileCharacterCheck", "OTHRS02", sw::OTFileCharacterCheck},
    {"OTCompNote", "OTHRS02", sw::OTCompNote},
    {"OTOrderNote", "OTHRS02", sw::OTOrderNote},
    {"OTReserve", "OTHRS02", sw::OTReserve},
    {"OTContensCheck", "OTHRS02", sw::OTContensCheck},
    // FACILITY02
    {"FCSerialNo", "FACILITY02", sw::FCSerialNo},
    {"FCFacilityName", "FACILITY02", sw::FCFacilityName},
    {"FCFileName", "FACILITY02", sw::FCFileName},
    {"FCFileNameJP", "FACILITY02", sw::FCFileNameJP},
    {"FCSoftwareName", "FACILITY02", sw::FCSoftwareName},
    {"FCNaiyo", "FACILITY02", sw::FCNaiyo},
    {"FCDateCheck", "FACILITY02", sw::FCDateCheck},
    {"FCFileCharacterCheck", "FACILITY02", sw::FCFileCharacterCheck},
    {"FCCompNote", "FACILITY02", sw::FCCompNote},
    {"FCOrderNote", "FACILITY02", sw::FCOrderNote},
    {"FCReserve", "FACILITY02", sw::FCReserve},
    {"FCContensCheck", "FACILITY02", sw::FCContensCheck},
    // DRAWINGS02
    {"DSContensCheck", "DRAWINGS02", sw::DRContensCheck},
    {"DSZumenName", "DRAWINGS02", sw::DRZumenName},
    {"DSZumenFile", "DRAWINGS02", sw::DRZumenFile},
    {"DSMaker", "DRAWINGS02", sw::DRMaker},
    {"DSSoftwareName", "DRAWINGS02", sw::DRSoftwareName},
    {"DSZumenRatio", "DRAWINGS02", sw::DRZumenRatio},
    {"DSZumenNo", "DRAWINGS02", sw::DRZumenNo},
    {"DSDateCheck", "DRAWINGS02", sw::DRDateCheck},
    {"DSZumenLayer", "DRAWINGS02", sw::DRZumenLayer},
    {"DSSpecDateCheck", "DRAWINGS02", sw::DRSpecDateCheck},
    {"DSSpecCharacterCheck", "DRAWINGS02", sw::DRSpecCharacterCheck},
    {"DSBasyoSS", "DRAWINGS02", sw::DRBasyoSS},
    {"DSBasyoSE", "DRAWINGS02", sw::DRBasyoSE},
    {"DSBasyoKS", "DRAWINGS02", sw::DRBasyoKS},
    {"DSBasyoKE", "DRAWINGS02", sw::DRBasyoKE},
    {"DSBasyoWest", "DRAWINGS02", sw::DRBasyoWest},
    {"DSBasyoEast", "DRAWINGS02", sw::DRBasyoEast},
    {"DSBasyoNorth", "DRAWINGS02", sw::DRBasyoNorth},
    {"DSBasyoSouth", "DRAWINGS02", sw::DRBasyoSouth},
    {"DSPointDimension", "DRAWINGS02", sw::DRPointDimension},
    {"DSPointWest", "DRAWINGS02", sw::DRPointWest},
    {"DSPointEast", "DRAWINGS02", sw::DRPointEast},
    {"DSPointNorth", "DRAWINGS02", sw::DRPointNorth},
    {"DSPointSouth", "DRAWINGS02", sw::DRPointSouth},
    {"DSAddress", "DRAWINGS02", sw::DRAddress},
    {"DSBasePointLatitude", "DRAWINGS02", sw::DRBasePointLatitude},
    {"DSBasePointLongitude", "DRAWINGS02", sw::DRBasePointLongitude},
    {"DSBasePointNo", "DRAWINGS02", sw::DRBasePointNo},
    {"DSBasePointX", "DRAWINGS02", sw::DRBasePointX},
    {"DSBasePointY", "DRAWINGS02", sw::DRBasePointY},
    {"DSCompNote", "DRAWINGS02", sw::DRCompNote},
    {"DSOrderNote", "DRAWINGS02", sw::DROrderNote},
    {"DSFilePlace", "DRAWINGS02", sw::DRFilePlace},
    {"DSReserve", "DRAWINGS02", sw::DRReserve},
    // DRAWINGF02
    {"DFContensCheck", "DRAWINGF02", sw::DRContensCheck},
    {"DFZumenName", "DRAWINGF02", sw::DRZumenName},
    {"DFZumenFile", "DRAWINGF02", sw::DRZumenFile},
    {"DFMaker", "DRAWINGF02", sw::DRMaker},
    {"DFSoftwareName", "DRAWINGF02", sw::DRSoftwareName},
    {"DFZumenRatio", "DRAWINGF02", sw::DRZumenRatio},
    {"DFZumenNo", "DRAWINGF02", sw::DRZumenNo},
    {"DFDateCheck", "DRAWINGF02", sw::DRDateCheck},
    {"DFZumenLayer", "DRAWINGF02", sw::DRZumenLayer},
    {"DFBasyoSS", "DRAWINGF02", sw::DRBasyoSS},
    {"DFBasyoSE", "DRAWINGF02", sw::DRBasyoSE},
    {"DFBasyoKS", "DRAWINGF02", sw::DRBasyoKS},
    {"DFBasyoKE", "DRAWINGF02", sw::DRBasyoKE},
    {"DFBasyoWest", "DRAWINGF02", sw::DRBasyoWest},
    {"DFBasyoEast", "DRAWINGF02", sw::DRBasyoEast},
    {"DFBasyoNorth", "DRAWINGF02", sw::DRBasyoNorth},
    {"DFBasyoSouth", "DRAWINGF02", sw::DRBasyoSouth},
    {"DFPointDimension", "DRAWINGF02", sw::DRPointDimension},
    {"DFPointWest", "DRAWINGF02", sw::DRPointWest},
    {"DFPointEast", "DRAWINGF02", sw::DRPointEast},
    {"DFPointNorth", "DRAWINGF02", sw::DRPointNorth},
    {"DFPointSouth", "DRAWINGF02", sw::DRPointSouth},
    {"DFAddress", "DRAWINGF02", sw::DRAddress},
    {"DFBasePointLatitude", "DRAWINGF02", sw::DRBasePointLatitude},
    {"DFBasePointLongitude", "DRAWINGF02", sw::DRBasePointLongitude},
    {"DFBasePointNo", "DRAWINGF02", sw::DRBasePointNo},
    {"DFBasePointX", "DRAWINGF02", sw::DRBasePointX},
    {"DFBasePointY", "DRAWINGF02", sw::DRBasePointY},
    {"DFCompNote", "DRAWINGF02", sw::DRCompNote},
    {"DFOrderNote", "DRAWINGF02", sw::DROrderNote},
    {"DFFilePlace", "DRAWINGF02", sw::DRFilePlace},
    {"DFReserve", "DRAWINGF02", sw::DRReserve},
};

PreviousVersionLocator& locator()
{
    static PreviousVersionLocator l;
    return l;
}

} // namespace

void SetPreviousVersionLocator(PreviousVersionLocator l) { locator() = std::move(l); }

void ConvertCheckSettings()
{
    QString folder = locator() ? locator()() : QString();
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty() || !PathExists(folder + QStringLiteral("/obdesk1.EXE")))
        return;
    const QString section = checkset::kSection;
    if (checkset::TruthOf(checkset::ReadText(section, QLatin1String(sw::Convert_H1606), QStringLiteral("0"))))
        return;
    for (const Conversion& c : kConversions) {
        const QString value = checkset::ReadText(section, QLatin1String(c.oldName), QString());
        if (!value.isEmpty())
            checkset::WriteText(section + u'/' + QLatin1String(c.subKey), QLatin1String(c.newName), value);
    }
    checkset::WriteText(section, QLatin1String(sw::Convert_H1606), QStringLiteral("1"));
}

} // namespace ob::mdlXMLRegConvert
