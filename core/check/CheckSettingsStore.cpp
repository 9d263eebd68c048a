/*
 * Holds the rule lists of each category and edition and works out the number that every listed
 * switch has for a run. EditionList and ListFor pick a list; its section and the value's name form
 * the key used alike in the settings file and in CheckSwitchOverlay. CheckSwitches::Load settles
 * each value from a fixed rule, the overlay, the file or the default, and Number then answers from
 * memory. An overlay must be filled before Load and must outlive the CheckSwitches made with it,
 * because Extra still asks it later.
 */
#include "check/CheckSettingsStore.h"

#include <QSettings>
#include <QVarLengthArray>

#include "check/CheckSwitchNames.h"
#include "VbSemantics.h"
#include "basRegCtrl2.h"

namespace ob {

namespace {

// The value lists in their fixed order, with their read defaults.
// INDEX_C02
constexpr SwitchDef kINDEX_C02[] = {
    {sw::ICContensCheck, 1},
    {sw::ICKojiNendo, 1},
    {sw::ICKojiNumber, 1},
    {sw::ICKojiKasen, 0},
    {sw::ICKojiName, 1},
    {sw::ICKojiBunya, 1},
    {sw::ICKojiGyosyu, 1},
    {sw::ICKojiKosyu, 1},
    {sw::ICKojiKoho, 1},
    {sw::ICKojiAddrCode, 1},
    {sw::ICKojiAddr, 1},
    {sw::ICKojiDate, 1},
    {sw::ICKojiNaiyou, 1},
    {sw::ICKojiNumberType, 1},
    {sw::ICBasyoSS, 0},
    {sw::ICBasyoSE, 0},
    {sw::ICBasyoKS, 0},
    {sw::ICBasyoKE, 0},
    {sw::ICBasyoWest, 0},
    {sw::ICBasyoEast, 0},
    {sw::ICBasyoNorth, 0},
    {sw::ICBasyoSouth, 0},
    {sw::ICSisetuName, 0},
    {sw::ICKojiOrder1, 1},
    {sw::ICKojiOrder2, 1},
    {sw::ICKojiOrder3, 1},
    {sw::ICKojiOrderCode, 1},
    {sw::ICKojiComp, 1},
    {sw::ICKojiCompCode, 0},
    {sw::ICReserve, 0},
};
// INDEX_C03
constexpr SwitchDef kINDEX_C03[] = {
    {sw::Contents, 1},
    {sw::ICKojiNendo, 1},
    {sw::ICKojiNumber, 1},
    {sw::ICBasyoKasen, 0},
    {sw::ICKojiName, 1},
    {sw::ICKojiBunya, 1},
    {sw::ICKojiGyosyu, 1},
    {sw::ICKojiKosyu, 1},
    {sw::ICKojiKoho, 1},
    {sw::ICKojiAddrCode, 1},
    {sw::ICKojiAddr, 1},
    {sw::ICKojiDate, 1},
    {sw::ICKojiNaiyou, 1},
    {sw::ICKojiNumberType, 3},
    {sw::ICBasyoSS, 0},
    {sw::ICBasyoSE, 0},
    {sw::ICBasyoKS, 0},
    {sw::ICBasyoKE, 0},
    {sw::ICBasyoWest, 1},
    {sw::ICBasyoEast, 1},
    {sw::ICBasyoNorth, 1},
    {sw::ICBasyoSouth, 1},
    {sw::ICSisetuName, 0},
    {sw::ICKojiOrder1, 1},
    {sw::ICKojiOrder2, 1},
    {sw::ICKojiOrder3, 1},
    {sw::ICKojiOrderCode, 1},
    {sw::ICKojiComp, 1},
    {sw::ICKojiCompCode, 0},
    {sw::ICReserve, 0},
    {sw::ICKojiCorinsVersion, 1},
    {sw::ICBasyoLand, 1},
    {sw::ICBasyoDivision, 0},
    {sw::ICBasyoKasenCode, 0},
    {sw::ICBasyoLRCode, 0},
};
// DRAWINGS02
constexpr SwitchDef kDRAWINGS02[] = {
    {sw::DRDataCheck, 1},
    {sw::DRZumenName, 1},
    {sw::DRZumenFile, 1},
    {sw::DRMaker, 1},
    {sw::DRSoftwareName, 1},
    {sw::DRZumenRatio, 1},
    {sw::DRZumenNo, 1},
    {sw::DRBasyoSS, 0},
    {sw::DRBasyoSE, 0},
    {sw::DRBasyoKS, 0},
    {sw::DRBasyoKE, 0},
    {sw::DRBasyoWest, 0},
    {sw::DRBasyoEast, 0},
    {sw::DRBasyoNorth, 0},
    {sw::DRBasyoSouth, 0},
    {sw::DRPointDimension, 0},
    {sw::DRPointWest, 0},
    {sw::DRPointEast, 0},
    {sw::DRPointNorth, 0},
    {sw::DRPointSouth, 0},
    {sw::DRAddress, 0},
    {sw::DRBasePointLatitude, 0},
    {sw::DRBasePointLongitude, 0},
    {sw::DRBasePointNo, 0},
    {sw::DRBasePointX, 0},
    {sw::DRBasePointY, 0},
    {sw::DRCompNote, 0},
    {sw::DROrderNote, 0},
    {sw::DRFilePlace, 0},
    {sw::DRReserve, 0},
    {sw::DRContensCheck, 1},
    {sw::DRDateCheck, 0},
    {sw::DRSpecDateCheck, 0},
    {sw::DRSpecCharacterCheck, 0},
    {sw::DRZumenLayer, 0},
};
// DRAWINGS03
constexpr SwitchDef kDRAWINGS03[] = {
    {sw::DRDataCheck, 1},
    {sw::DRZumenName, 1},
    {sw::DRZumenFile, 1},
    {sw::DRMaker, 1},
    {sw::DRSoftwareName, 1},
    {sw::DRZumenRatio, 1},
    {sw::DRZumenNo, 1},
    {sw::DRTargetKosyu, 1},
    {sw::DRAddedZumenMark, 0},
    {sw::DRAddedZumenNote, 0},
    {sw::DRDateCheck, 0},
    {sw::DRZumenLayer, 0},
    {sw::DRSpecDateCheck, 0},
    {sw::DRSpecCharacterCheck, 0},
    {sw::DRBaseNecessary, 1},
    {sw::DRBasePointLand, 1},
    {sw::DRBasePointLatitude, 0},
    {sw::DRBasePointLongitude, 0},
    {sw::DRBasePointNo, 0},
    {sw::DRBasePointX, 0},
    {sw::DRBasePointY, 0},
    {sw::DRAddLayerName, 1},
    {sw::DRAddLayerNote, 0},
    {sw::DRCompNote, 0},
    {sw::DROrderNote, 0},
    {sw::DRReserve, 0},
    {sw::DRContensCheck, 1},
};
// MEET02
constexpr SwitchDef kMEET02[] = {
    {sw::MEDataCheck, 1},
    {sw::MESerialNo, 1},
    {sw::MEMeetTypeName, 1},
    {sw::MEMeetName, 1},
    {sw::MEKanriKubun, 0},
    {sw::MEMeetNo, 0},
    {sw::MEMaker, 1},
    {sw::MEOrderName, 1},
    {sw::MEIssueDate, 1},
    {sw::MEAcceptDate, 1},
    {sw::MECompleteDate, 0},
    {sw::MEFileName, 1},
    {sw::MESoftwareName, 1},
    {sw::MENaiyo, 1},
    {sw::MECompNote, 0},
    {sw::MEOrderNote, 0},
    {sw::MEReserve, 0},
    {sw::MEContensCheck, 1},
    {sw::MEDateCheck, 0},
    {sw::MEIssueDateCheck, 0},
    {sw::MEAcceptDateCheck, 0},
    {sw::MECompleteDateCheck, 0},
    {sw::MEFileCharacterCheck, 0},
};
// MEET03
constexpr SwitchDef kMEET03[] = {
    {sw::MEDataCheck, 1},
    {sw::MESerialNo, 1},
    {sw::MEUpperSerialNo, 0},
    {sw::MELowerSerialNo, 0},
    {sw::MEMeetTypeName, 1},
    {sw::MEMeetName, 1},
    {sw::MEKanriKubun, 0},
    {sw::MEReferZumen, 0},
    {sw::MEReferPhoto, 0},
    {sw::MEMaker, 1},
    {sw::MEOrderName, 1},
    {sw::MEIssueDate, 1},
    {sw::MEAcceptDate, 1},
    {sw::MECompleteDate, 0},
    {sw::MEIssueDateCheck, 0},
    {sw::MEAcceptDateCheck, 0},
    {sw::MECompleteDateCheck, 0},
    {sw::MEFileName, 1},
    {sw::MEFileNameJP, 0},
    {sw::MESoftwareName, 1},
    {sw::MENaiyo, 1},
    {sw::MEDateCheck, 0},
    {sw::MEFileCharacterCheck, 0},
    {sw::MECompNote, 0},
    {sw::MEOrderNote, 0},
    {sw::MEReserve, 0},
    {sw::MEContensCheck, 1},
};
// PLAN02
constexpr SwitchDef kPLAN02[] = {
    {sw::PLDataCheck, 1},
    {sw::PLSerialNo, 1},
    {sw::PLPlanName, 1},
    {sw::PLFileName, 1},
    {sw::PLSoftwareName, 1},
    {sw::PLNaiyo, 1},
    {sw::PLCompNote, 0},
    {sw::PLOrderNote, 0},
    {sw::PLReserve, 0},
    {sw::PLContensCheck, 1},
    {sw::PLDateCheck, 0},
    {sw::PLFileCharacterCheck, 0},
};
// PLAN03
constexpr SwitchDef kPLAN03[] = {
    {sw::PLDataCheck, 1},
    {sw::PLSerialNo, 1},
    {sw::PLPlanName, 1},
    {sw::PLFileName, 1},
    {sw::PLFileNameJP, 0},
    {sw::PLSoftwareName, 1},
    {sw::PLNaiyo, 1},
    {sw::PLDateCheck, 0},
    {sw::PLFileCharacterCheck, 0},
    {sw::PLCompNote, 0},
    {sw::PLOrderNote, 0},
    {sw::PLReserve, 0},
    {sw::PLContensCheck, 1},
};
// DRAWINGF02
constexpr SwitchDef kDRAWINGF02[] = {
    {sw::DRDataCheck, 1},
    {sw::DRZumenName, 1},
    {sw::DRZumenFile, 1},
    {sw::DRMaker, 1},
    {sw::DRSoftwareName, 1},
    {sw::DRZumenRatio, 1},
    {sw::DRZumenNo, 1},
    {sw::DRBasyoSS, 0},
    {sw::DRBasyoSE, 0},
    {sw::DRBasyoKS, 0},
    {sw::DRBasyoKE, 0},
    {sw::DRBasyoWest, 0},
    {sw::DRBasyoEast, 0},
    {sw::DRBasyoNorth, 0},
    {sw::DRBasyoSouth, 0},
    {sw::DRPointDimension, 0},
    {sw::DRPointWest, 0},
    {sw::DRPointEast, 0},
    {sw::DRPointNorth, 0},
    {sw::DRPointSouth, 0},
    {sw::DRAddress, 0},
    {sw::DRBasePointLatitude, 0},
    {sw::DRBasePointLongitude, 0},
    {sw::DRBasePointNo, 0},
    {sw::DRBasePointX, 0},
    {sw::DRBasePointY, 0},
    {sw::DRCompNote, 0},
    {sw::DROrderNote, 0},
    {sw::DRFilePlace, 0},
    {sw::DRReserve, 0},
    {sw::DRContensCheck, 1},
    {sw::DRDateCheck, 0},
    {sw::DRZumenLayer, 0},
};
// DRAWINGF03
constexpr SwitchDef kDRAWINGF03[] = {
    {sw::DRDataCheck, 1},
    {sw::DRZumenName, 1},
    {sw::DRZumenFile, 1},
    {sw::DRMaker, 1},
    {sw::DRSoftwareName, 1},
    {sw::DRZumenRatio, 1},
    {sw::DRZumenNo, 1},
    {sw::DRTargetKosyu, 1},
    {sw::DRAddedZumenMark, 0},
    {sw::DRAddedZumenNote, 0},
    {sw::DRDateCheck, 0},
    {sw::DRZumenLayer, 0},
    {sw::DRBaseNecessary, 1},
    {sw::DRBasePointLand, 1},
    {sw::DRBasePointLatitude, 0},
    {sw::DRBasePointLongitude, 0},
    {sw::DRBasePointNo, 0},
    {sw::DRBasePointX, 0},
    {sw::DRBasePointY, 0},
    {sw::DRAddLayerName, 1},
    {sw::DRAddLayerNote, 0},
    {sw::DRCompNote, 0},
    {sw::DROrderNote, 0},
    {sw::DRReserve, 0},
    {sw::DRContensCheck, 1},
};
// OTHRS02
constexpr SwitchDef kOTHRS02[] = {
    {sw::OTDataCheck, 1},
    {sw::OTSerialNo, 1},
    {sw::OTDataName, 1},
    {sw::OTDataKind, 1},
    {sw::OTFilePlace, 0},
    {sw::OTFileName, 1},
    {sw::OTSoftwareName, 1},
    {sw::OTNaiyo, 1},
    {sw::OTCompNote, 0},
    {sw::OTOrderNote, 0},
    {sw::OTReserve, 0},
    {sw::OTContensCheck, 1},
    {sw::OTDateCheck, 0},
    {sw::OTFileCharacterCheck, 0},
};
// OTHRS03
constexpr SwitchDef kOTHRS03[] = {
    {sw::OTDataCheck, 1},
    {sw::OTSubFolder, 1},
    {sw::OTSubFolderJP, 0},
    {sw::OTSerialNo, 1},
    {sw::OTDataName, 1},
    {sw::OTFileName, 1},
    {sw::OTFileNameJP, 0},
    {sw::OTSoftwareName, 1},
    {sw::OTNaiyo, 1},
    {sw::OTDateCheck, 0},
    {sw::OTFileCharacterCheck, 0},
    {sw::OTCompNote, 0},
    {sw::OTOrderNote, 0},
    {sw::OTReserve, 0},
    {sw::OTContensCheck, 1},
};
// FACILITY02
constexpr SwitchDef kFACILITY02[] = {
    {sw::FCDataCheck, 1},
    {sw::FCSerialNo, 1},
    {sw::FCFacilityName, 1},
    {sw::FCFileName, 1},
    {sw::FCSoftwareName, 1},
    {sw::FCNaiyo, 1},
    {sw::FCCompNote, 0},
    {sw::FCOrderNote, 0},
    {sw::FCReserve, 0},
    {sw::FCContensCheck, 1},
    {sw::FCDateCheck, 0},
    {sw::FCFileCharacterCheck, 0},
};
// FACILITY03
constexpr SwitchDef kFACILITY03[] = {
    {sw::FCDataCheck, 1},
    {sw::FCSerialNo, 1},
    {sw::FCFacilityName, 1},
    {sw::FCFileName, 1},
    {sw::FCFileNameJP, 0},
    {sw::FCSoftwareName, 1},
    {sw::FCNaiyo, 1},
    {sw::FCDateCheck, 0},
    {sw::FCFileCharacterCheck, 0},
    {sw::FCCompNote, 0},
    {sw::FCOrderNote, 0},
    {sw::FCReserve, 0},
    {sw::FCContensCheck, 1},
};
// PHOTO
constexpr SwitchDef kPHOTO[] = {
    {sw::PHKojiNendo, 1},
    {sw::PHKojiNumber, 1},
    {sw::PHKojiKasen, 0},
    {sw::PHKojiName, 1},
    {sw::PHKojiPlace, 1},
    {sw::PHKojiDate, 0},
    {sw::PHKojiOrder1, 1},
    {sw::PHKojiOrder2, 0},
    {sw::PHKojiOrder3, 0},
    {sw::PHKojiOrderCode, 1},
    {sw::PHKojiComp, 1},
    {sw::PHKojiCompCode, 0},
    {sw::PHKojiNumberType, 3},
    {sw::PHPhotoBunrui, 1},
    {sw::PHPhotoBunruiData, 1},
    {sw::PHPhotoKubun, 1},
    {sw::PHPhotoKubunData, 1},
    {sw::PHPhotoFolderData, 0},
    {sw::PHPhotoTitle, 1},
    {sw::PHPhotoPlace, 0},
    {sw::PHPhotoDateData, 0},
    {sw::PHPhotoValue, 0},
    {sw::PHPhotoPixels, 0},
    {sw::PHPhotoFileType, 1},
    {sw::PHPhotoDraPixels, 0},
    {sw::PHPhotoDraTitle, 1},
    {sw::PHContensCheck, 1},
    {sw::PHPhotoPixelsData, 80},
    {sw::PHDateCheck, 0},
};

// One row per SwitchCategory, with the older edition before the newer. The rows must keep the
// enumeration's order because EditionList indexes them with the category's number. Photo uses one
// set of values for both editions and an empty sub key, so its values stand directly in the base
// section.
const SwitchList kLists[][2] = {
    {{"INDEX_C02", kINDEX_C02, false}, {"INDEX_C03", kINDEX_C03, true}},
    {{"DRAWINGS02", kDRAWINGS02, false}, {"DRAWINGS03", kDRAWINGS03, true}},
    {{"MEET02", kMEET02, false}, {"MEET03", kMEET03, true}},
    {{"PLAN02", kPLAN02, false}, {"PLAN03", kPLAN03, true}},
    {{"DRAWINGF02", kDRAWINGF02, false}, {"DRAWINGF03", kDRAWINGF03, true}},
    {{"", kPHOTO, false}, {"", kPHOTO, true}},
    {{"OTHRS02", kOTHRS02, false}, {"OTHRS03", kOTHRS03, true}},
    {{"FACILITY02", kFACILITY02, false}, {"FACILITY03", kFACILITY03, true}},
};

// Opens the settings file at the first value that has to be read from it and reuses it for the
// rest of the caller's loop. The reference lives as long as the caller's holder.
QSettings& settingsFile(std::optional<QSettings>& holder)
{
    if (!holder)
        holder.emplace(SettingsFilePath(), QSettings::IniFormat);
    return *holder;
}

} // namespace

// A list without a root of its own lies under checkset::kSection. An empty sub key adds no slash,
// which would otherwise be doubled in the keys built from the section. The sub key is
// dereferenced, so it must not be null.
QString SwitchList::section() const
{
    const QString base = root ? QLatin1String(root) : checkset::kSection;
    return *subKey ? base + u'/' + QLatin1String(subKey) : base;
}

// Letter case counts in the comparison, and null means that the list has no value of that name.
const SwitchDef* SwitchList::find(const QString& name) const
{
    for (const SwitchDef& d : values)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

namespace checkset {

// The same code can mean different editions: 5 is newer for the drawings but older for Meet, and 7
// is the other way round. A number not named here counts as older.
bool IsNewerCode(SwitchCategory category, int code)
{
    switch (category) {
    case SwitchCategory::DrawingS:
    case SwitchCategory::DrawingF:
        return code == 5 || code == 6;
    // Both photo columns hold the same values, so nothing hangs on the edition.
    case SwitchCategory::Photo:
        return false;
    default:
        return code == 6 || code == 7;
    }
}

// The category serves directly as an index, so it must be one of the enumerators. The reference
// leads into a static table, and callers may keep it.
const SwitchList& EditionList(SwitchCategory category, bool newer)
{
    return kLists[int(category)][newer ? 1 : 0];
}

const SwitchList& ListFor(SwitchCategory category, int code)
{
    return EditionList(category, IsNewerCode(category, code));
}

// The order must match the rows of kLists. The two drawing categories share DR names inside their
// lists, but each has its own master value here, so one can conform while the other does not.
const char* AllRulesValueName(SwitchCategory category)
{
    static constexpr const char* names[] = {sw::ICDataCheck, sw::DSDataCheck, sw::MEDataCheck, sw::PLDataCheck,
                                            sw::DFDataCheck, sw::PHDataCheck, sw::OTDataCheck, sw::FCDataCheck};
    return names[int(category)];
}

// These switches have a read default of 0 in the lists, so Load does not fix them for a conforming
// category, and GuidelineDefault can turn them on through the overlay.
QStringList CharacterCheckSwitches(SwitchCategory category)
{
    switch (category) {
    case SwitchCategory::DrawingS:
        return {QLatin1String(sw::DRSpecCharacterCheck), QLatin1String(sw::DRZumenLayer)};
    case SwitchCategory::Meet:
        return {QLatin1String(sw::MEFileCharacterCheck)};
    case SwitchCategory::Plan:
        return {QLatin1String(sw::PLFileCharacterCheck)};
    case SwitchCategory::DrawingF:
        return {QLatin1String(sw::DRZumenLayer)};
    case SwitchCategory::Othrs:
        return {QLatin1String(sw::OTFileCharacterCheck)};
    case SwitchCategory::Facility:
        return {QLatin1String(sw::FCFileCharacterCheck)};
    default:
        return {};
    }
}

// Gives the list's read default but for two cases: the photo number type comes from the caller,
// and the character checks follow allFileCheck. With allFileCheck set, MEFileCharacterCheck goes
// from its listed 0 to 1, while MEDateCheck stays 0.
int GuidelineDefault(SwitchCategory category, const SwitchDef& def, bool allFileCheck, int photoNumberType)
{
    const QString name = QLatin1String(def.name);
    if (category == SwitchCategory::Photo && name == QLatin1String(sw::PHKojiNumberType))
        return photoNumberType;
    if (CharacterCheckSwitches(category).contains(name))
        return allFileCheck ? 1 : 0;
    return def.readDefault;
}

// The limits are tested before the cast because converting a double outside the range of int is
// undefined. The text 3000000000 gives 2147483647; a fraction is cut toward zero, so 2.9 gives 2.
int NumberOf(const QString& text)
{
    const double v = Val(text);
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

// A setting may hold its truth as a word or as a number. The word True counts in any letter case
// and with blanks around it, and so does any number but 0, such as -1.
bool TruthOf(const QString& text)
{
    if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    return Val(text) != 0;
}

QString ReadText(const QString& section, const QString& name, const QString& defaultText)
{
    return ReadSetting(section, name, defaultText).toString();
}

bool WriteText(const QString& section, const QString& name, const QString& text)
{
    return WriteSetting(section, name, text);
}

// ReadText takes a default and so cannot tell an absent value from one stored with the same text;
// this asks for the key itself.
bool Exists(const QString& section, const QString& name)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.contains(section + u'/' + name);
}

// The master value is read from the base section, not from an edition's own, so one answer serves
// both editions. When it was never stored, the category counts as conforming.
bool Conforms(SwitchCategory category)
{
    return TruthOf(ReadText(kSection, QLatin1String(AllRulesValueName(category)), QStringLiteral("1")));
}

// Completes the section with the list's defaults and leaves every key that exists as it is, even
// one with an empty text. A second run therefore finds nothing to write.
void EnsureListValues(SwitchCategory category, int code)
{
    const SwitchList& list = ListFor(category, code);
    const QString section = list.section();
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    bool wrote = false;
    for (const SwitchDef& d : list.values) {
        const QString key = section + u'/' + QLatin1String(d.name);
        if (!s.contains(key)) {
            s.setValue(key, QString::number(d.readDefault));
            wrote = true;
        }
    }
    if (wrote)
        s.sync();
}

} // namespace checkset

// Puts the whole list of the category and edition into the overlay. The inserts replace earlier
// values under the same keys, so a single Set has to follow this call to prevail. Sections of
// other lists are left alone.
void CheckSwitchOverlay::ApplyGuidelineDefaults(SwitchCategory category, int code, int photoNumberType)
{
    const SwitchList& list = checkset::ListFor(category, code);
    const QString section = list.section();
    // Taken from the settings file once for the whole list; it counts as off when it was never
    // stored.
    const bool allFileCheck =
        checkset::NumberOf(checkset::ReadText(checkset::kSection, QLatin1String(sw::AllFileCheck), QStringLiteral("0"))) != 0;
    for (const SwitchDef& d : list.values)
        values_.insert(section + u'/' + QLatin1String(d.name),
                       checkset::GuidelineDefault(category, d, allFileCheck, photoNumberType));
}

void CheckSwitchOverlay::Set(const QString& section, const QString& name, int value)
{
    values_.insert(section + u'/' + name, value);
}

// An empty answer means that the overlay does not cover the value, which differs from a 0 that was
// set. Load and Extra go on to the settings file only in the first case.
std::optional<int> CheckSwitchOverlay::Value(const QString& section, const QString& name) const
{
    const auto it = values_.constFind(section + u'/' + name);
    if (it == values_.constEnd())
        return std::nullopt;
    return *it;
}

// The first source that has a value settles it: fixed rule, overlay, settings file, list default.
// In a conforming category MEMaker (default 1) is 1 whatever the overlay or the file holds, while
// MEKanriKubun (default 0) can be turned on by either.
CheckSwitches CheckSwitches::Load(SwitchCategory category, bool newer, const CheckSwitchOverlay* overlay)
{
    CheckSwitches r;
    const SwitchList& list = checkset::EditionList(category, newer);
    r.section_ = list.section();
    r.overlay_ = overlay;
    r.allRules_ = checkset::Conforms(category);
    std::optional<QSettings> file;
    for (const SwitchDef& d : list.values) {
        const QString name = QLatin1String(d.name);
        // Conforming means that a rule the list requires cannot be switched off. Every nonzero
        // default is fixed, not just 1, so PHPhotoPixelsData stays at 80. A default of 0 marks an
        // optional rule and leaves the choice open.
        if (d.readDefault != 0 && r.allRules_) {
            r.values_.insert(name, d.readDefault);
            continue;
        }
        if (overlay) {
            if (const std::optional<int> v = overlay->Value(r.section_, name)) {
                r.values_.insert(name, *v);
                continue;
            }
        }
        const QVariant stored = settingsFile(file).value(r.section_ + u'/' + name);
        // Only a key that is absent takes the default. One stored with an empty text is valid and
        // goes through NumberOf, which makes it 0.
        r.values_.insert(name, stored.isValid() ? checkset::NumberOf(stored.toString()) : d.readDefault);
    }
    return r;
}

// For a list handed over directly, with no category and so no master value: nothing is fixed, and
// even a nonzero default gives way to the overlay and the file.
CheckSwitches CheckSwitches::Load(const SwitchList& list, const CheckSwitchOverlay* overlay)
{
    CheckSwitches r;
    r.section_ = list.section();
    r.overlay_ = overlay;
    r.allRules_ = false;
    std::optional<QSettings> file;
    for (const SwitchDef& d : list.values) {
        const QString name = QLatin1String(d.name);
        if (overlay) {
            if (const std::optional<int> v = overlay->Value(r.section_, name)) {
                r.values_.insert(name, *v);
                continue;
            }
        }
        const QString stored = settingsFile(file).value(r.section_ + u'/' + name).toString();
        // Here an absent key and one stored empty are treated alike, unlike in the category form
        // above.
        r.values_.insert(name, stored.isEmpty() ? d.readDefault : checkset::NumberOf(stored));
    }
    return r;
}

int CheckSwitches::Number(const char* name) const
{
    // Asked for every record's every value: the name is widened on the stack
    // and looked up over that buffer, without a string allocated per call.
    const QLatin1String latin(name);
    QVarLengthArray<char16_t, 64> wide(latin.size());
    // Going through uchar keeps a byte above 127 from being sign-extended into another character.
    for (qsizetype i = 0; i < latin.size(); ++i)
        wide[i] = char16_t(uchar(latin[i].toLatin1()));
    // The key borrows the buffer without copying it, so it must not be kept beyond this call; the
    // lookup only compares with it.
    const QString key = QString::fromRawData(reinterpret_cast<const QChar*>(wide.constData()), wide.size());
    const auto it = values_.constFind(key);
    if (it == values_.constEnd()) {
        // Load stores a number for every name of its list, so this is a mismatch between the
        // caller and the list, not something the user's settings can cause.
        qWarning("CheckSwitches: %s is not a value of %s", name, qPrintable(section_));
        return 0;
    }
    return *it;
}

// Serves values outside the loaded list. Nothing is kept in values_: each call asks the overlay
// and then the settings, so it costs more than Number, and the fixed rules of a conforming
// category do not apply.
int CheckSwitches::Extra(const char* name, int defaultValue) const
{
    const QString n = QLatin1String(name);
    if (overlay_)
        if (const std::optional<int> v = overlay_->Value(section_, n))
            return *v;
    return checkset::NumberOf(checkset::ReadText(section_, n, QString::number(defaultValue)));
}

} // namespace ob
