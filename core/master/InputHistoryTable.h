#pragma once
// The input-history lists of KojiInfo.dat: which table each list code names,
// and the layout every history table has.

#include <QString>

#include <optional>

namespace ob {

// List codes the registers pass; 36, 37, 40 and 41 are the pair lists, which
// callers hand to AddPairHistoryItem as the character codes of '$', '%', '(' and ')'.
enum HistoryListCode : int {
    hlDrawingsZumenName = 0, hlDrawingsMaker, hlDrawingsSoftwareName, hlDrawingsZumenSyakudo,
    hlDrawingsPlaceAddr, hlDrawingsStorage, hlMeetTypeName, hlMeetName, hlMeetKanriKubun, hlMeetMaker,
    hlMeetOrderName, hlMeetSoftwareName, hlMeetNaiyo, hlPlanName, hlPlanSoftwareName, hlPlanNaiyo,
    hlDrawingfZumenName, hlDrawingfMaker, hlDrawingfSoftwareName, hlDrawingfZumenSyakudo,
    hlDrawingfPlaceAddr, hlDrawingfStorage, hlOthrsName, hlOthrsTypeName, hlOthrsStorage,
    hlOthrsSoftwareName, hlOthrsNaiyo, hlFacilityName, hlFacilitySoftwareName, hlFacilityNaiyo,
    hlOthrsSubFolderName, hlMeetFileNameJP, hlPlanFileNameJP, hlOthrsFileNameJP, hlFacilityFileNameJP,
    hlDrawingsUserKoshuNote, hlDrawingsSubFolder, hlDrawingsUserZumenType, hlDrawingsLayerNote,
    hlDrawingfUserKoshuNote, hlDrawingfSubFolder, hlDrawingfUserZumenType, hlDrawingfLayerNote,
    hlCount
};

// Pair codes as AddPairHistoryItem receives them: the characters whose codes
// are the pair lists' own list codes.
enum HistoryPairCode : int {
    hpDrawingsSubFolder = '$',
    hpDrawingsUserZumenType = '%',
    hpDrawingfSubFolder = '(',
    hpDrawingfUserZumenType = ')',
};
static_assert(int(hpDrawingsSubFolder) == int(hlDrawingsSubFolder)
              && int(hpDrawingsUserZumenType) == int(hlDrawingsUserZumenType)
              && int(hpDrawingfSubFolder) == int(hlDrawingfSubFolder)
              && int(hpDrawingfUserZumenType) == int(hlDrawingfUserZumenType));

// Table of a single-value list (0..35, 38, 39, 42); nothing for pair lists and
// unknown codes.
std::optional<QString> HistoryTableOf(int listCode);
// Table of a pair list by its pair code; nothing for any other code.
std::optional<QString> PairHistoryTableOf(int pairCode);
// Table of any list code 0..42, pair lists included.
std::optional<QString> AnyHistoryTableOf(int listCode);
// The CREATE statements of one table of KojiInfo.dat with its indexes, as the
// shipped file is built from sql/KojiInfo.sql; empty for a table it lacks.
QString MasterTableSql(const QString& table);

} // namespace ob
