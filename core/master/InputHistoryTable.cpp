/*
 * Turns the numeric codes of the input-history lists into table names, and a table name into the
 * SQL that creates it. Single-value and pair lists go through separate lookups because their
 * columns differ, name against name1 and name2; both end in the range check of AnyHistoryTableOf.
 */
#include "master/InputHistoryTable.h"

#include "project/ProjectSchema.h"

#include <array>

namespace ob {

namespace {

// The position is the list code, so the order must match HistoryListCode: entry 36,
// hlDrawingsSubFolder, is tDrawingsSubFolder. A name left out would shift the later ones and still
// compile, with a null pointer at the end.
constexpr std::array<const char*, hlCount> kTables = {
    "tDrawingsZumenName", "tDrawingsMaker", "tDrawingsSoftwareName", "tDrawingsZumenSyakudo",
    "tDrawingsPlaceAddr", "tDrawingsStorage", "tMeetTypeName", "tMeetName", "tMeetKanriKubun", "tMeetMaker",
    "tMeetOrderName", "tMeetSoftwareName", "tMeetNaiyo", "tPlanName", "tPlanSoftwareName", "tPlanNaiyo",
    "tDrawingfZumenName", "tDrawingfMaker", "tDrawingfSoftwareName", "tDrawingfZumenSyakudo",
    "tDrawingfPlaceAddr", "tDrawingfStorage", "tOthrsName", "tOthrsTypeName", "tOthrsStorage",
    "tOthrsSoftwareName", "tOthrsNaiyo", "tFacilityName", "tFacilitySoftwareName", "tFacilityNaiyo",
    "tOthrsSubFolderName", "tMeetFileNameJP", "tPlanFileNameJP", "tOthrsFileNameJP", "tFacilityFileNameJP",
    "tDrawingsUserKoshuNote", "tDrawingsSubFolder", "tDrawingsUserZumenType", "tDrawingsLayerNote",
    "tDrawingfUserKoshuNote", "tDrawingfSubFolder", "tDrawingfUserZumenType", "tDrawingfLayerNote",
};

bool IsPairCode(int listCode)
{
    return listCode == hlDrawingsSubFolder || listCode == hlDrawingsUserZumenType
        || listCode == hlDrawingfSubFolder || listCode == hlDrawingfUserZumenType;
}

} // namespace

std::optional<QString> AnyHistoryTableOf(int listCode)
{
    if (listCode < 0 || listCode >= hlCount)
        return std::nullopt;
    return QString::fromLatin1(kTables[size_t(listCode)]);
}

std::optional<QString> HistoryTableOf(int listCode)
{
    // Refused here, so that GetHistoryList and AddHistoryItem do not query a name column in a pair
    // table.
    if (IsPairCode(listCode))
        return std::nullopt;
    return AnyHistoryTableOf(listCode);
}

std::optional<QString> PairHistoryTableOf(int pairCode)
{
    // Codes arrive as characters: '$' is 36 and gives tDrawingsSubFolder.
    switch (pairCode) {
    case hpDrawingsSubFolder: return AnyHistoryTableOf(hlDrawingsSubFolder);
    case hpDrawingsUserZumenType: return AnyHistoryTableOf(hlDrawingsUserZumenType);
    case hpDrawingfSubFolder: return AnyHistoryTableOf(hlDrawingfSubFolder);
    case hpDrawingfUserZumenType: return AnyHistoryTableOf(hlDrawingfUserZumenType);
    default: return std::nullopt;
    }
}

QString MasterTableSql(const QString& table)
{
    return ProjectSchema::TableStatements(ProjectSchema::KojiInfoText(), table).join(QLatin1Char('\n'));
}

} // namespace ob
