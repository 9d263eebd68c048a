/*
 * Maps input-history list codes to table names and builds the SQL that creates such tables. Four
 * lists store pairs: their tables have the columns name1 and name2 in place of name, so the plain
 * lookup refuses their codes and a separate one takes pair codes. InputHistoryTableSql picks the
 * layout from the table name alone.
 */
#include "InputHistoryTable.h"

#include <array>

namespace ob {

namespace {

// Indexed by list code, so the names must keep the order of the hl codes. One name too few still
// compiles and leaves a null pointer at the end.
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
    // The range is tested before the cast: -1 as a size_t would index far beyond the table.
    if (listCode < 0 || listCode >= hlCount)
        return std::nullopt;
    return QString::fromLatin1(kTables[size_t(listCode)]);
}

std::optional<QString> HistoryTableOf(int listCode)
{
    // Callers of this lookup can count on a single name column, which a pair table lacks.
    if (IsPairCode(listCode))
        return std::nullopt;
    return AnyHistoryTableOf(listCode);
}

std::optional<QString> PairHistoryTableOf(int pairCode)
{
    // Each pair code is translated by name, so neither enumeration relies on the other's values.
    switch (pairCode) {
    case hpDrawingsSubFolder: return AnyHistoryTableOf(hlDrawingsSubFolder);
    case hpDrawingsUserZumenType: return AnyHistoryTableOf(hlDrawingsUserZumenType);
    case hpDrawingfSubFolder: return AnyHistoryTableOf(hlDrawingfSubFolder);
    case hpDrawingfUserZumenType: return AnyHistoryTableOf(hlDrawingfUserZumenType);
    default: return std::nullopt;
    }
}

bool IsPairHistoryTable(const QString& table)
{
    // SQLite ignores case in table names, so TDRAWINGSSUBFOLDER must get the pair layout too.
    for (int code : {int(hlDrawingsSubFolder), int(hlDrawingsUserZumenType), int(hlDrawingfSubFolder),
                     int(hlDrawingfUserZumenType)})
        if (table.compare(QLatin1String(kTables[size_t(code)]), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Keep in step with sql/KojiInfo.sql, which the build turns into the shipped file.
QString InputHistoryTableSql(const QString& table)
{
    const QString names = IsPairHistoryTable(table)
        ? QStringLiteral("  name1 TEXT COLLATE NOCASE DEFAULT '',\n  name2 TEXT COLLATE NOCASE DEFAULT '',\n")
        : QStringLiteral("  name TEXT COLLATE NOCASE DEFAULT '',\n");
    return QStringLiteral("CREATE TABLE %1 (\n  id INTEGER PRIMARY KEY AUTOINCREMENT,\n%2"
                          "  viewno INTEGER DEFAULT 0,\n  other TEXT COLLATE NOCASE DEFAULT ''\n);\n"
                          "CREATE INDEX %1_viewno ON %1 (viewno);\n")
        .arg(table, names);
}

QString NameHistoryTableSql(const QString& table)
{
    // Without AUTOINCREMENT, SQLite may give a new row the ID of a deleted last row again.
    return QStringLiteral("CREATE TABLE %1 (\n  ID INTEGER PRIMARY KEY,\n  Name TEXT COLLATE NOCASE DEFAULT '',\n"
                          "  ViewNo INTEGER DEFAULT 0\n);\nCREATE INDEX %1_ViewNo ON %1 (ViewNo);\n")
        .arg(table);
}

} // namespace ob
