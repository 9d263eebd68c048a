#include "mdlSearchC.h"

#include <QSet>

#include <algorithm>
#include <vector>

#include "mdlDBAccess.h"
#include "project/DbErrors.h"
#include "project/TableCode.h"
#include "sql/Sqlite.h"

namespace ob::mdlSearchC {

namespace {

constexpr QChar kEscape = QLatin1Char('\\');

QStringList cols(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* n : names)
        list << QString::fromLatin1(n);
    return list;
}

// "(a LIKE ?1 ESCAPE '\' OR b LIKE ?1 ESCAPE '\' …)"; empty without columns.
QString likeCondition(const QStringList& columns)
{
    QStringList tests;
    for (const QString& c : columns)
        tests << c + QStringLiteral(" LIKE ?1 ESCAPE '\\'");
    return tests.isEmpty() ? QString() : QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The ids of the rows whose columns hold the text; none when the table has no
// column set or the query fails.
void collectIds(int tableCode, const QString& idColumn, const QStringList& columns, const QString& pattern,
                QSet<qint64>& ids)
{
    const QString where = likeCondition(columns);
    if (where.isEmpty() || !mdlDBAccess::ProjectDatabase())
        return;
    try {
        auto st = mdlDBAccess::OpenTable(tableCode, idColumn, where, idColumn, {pattern});
        if (!st)
            return;
        while (st->step())
            ids.insert(st->int64(0));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("register search", e);
    } catch (const RuntimeErrorException&) {
        // no project open: no hits
    }
}

SearchResults hitsOf(const QSet<qint64>& ids, const std::optional<QStringList>& restrictIds)
{
    std::vector<qint64> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    QSet<qint64> allowed;
    if (restrictIds) {
        for (const QString& t : *restrictIds) {
            bool ok = false;
            const qint64 v = t.trimmed().toLongLong(&ok);
            if (ok)
                allowed.insert(v);
        }
    }
    SearchResults hits;
    for (qint64 id : sorted) {
        if (id <= 0 || id > std::numeric_limits<int>::max())
            continue;
        if (restrictIds && !allowed.contains(id))
            continue;
        hits.Add({}, srtSearch, int(id));
    }
    return hits;
}

int indexCode()
{
    return mdlDBAccess::ProjectDatabase() ? mdlDBAccess::StandardTypeIndexC() : 0;
}

struct ThreeTables {
    int main, reserve, orgFiles;
    const char* idColumn;
};

SearchResults searchThree(const ThreeTables& t, const QString& text, const std::optional<QStringList>& restrictIds)
{
    const QString pattern = LikePattern(text);
    const QString id = QString::fromLatin1(t.idColumn);
    const int code = indexCode();
    QSet<qint64> ids;
    collectIds(t.main, id, SearchColumns(t.main, code), pattern, ids);
    collectIds(t.reserve, id, SearchColumns(t.reserve, code), pattern, ids);
    collectIds(t.orgFiles, id, SearchColumns(t.orgFiles, code), pattern, ids);
    return hitsOf(ids, restrictIds);
}

SearchResults searchDrawing(int tableCode, int drawingCode, const QString& text)
{
    QSet<qint64> ids;
    collectIds(tableCode, QStringLiteral("zumenid"), SearchColumns(tableCode, drawingCode), LikePattern(text), ids);
    return hitsOf(ids, std::nullopt);
}

} // namespace

QString LikePattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == kEscape)
            escaped += kEscape;
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QStringList SearchColumns(int tableCode, int code)
{
    const bool newer = code == 6 || code == 7;
    const bool older = code == 1 || code == 2;
    switch (tableCode) {
    case tcDRAWING_S:
    case tcDRAWING_F:
        if (code == 2 || code == 3)
            return cols({"zumenid", "ZumenName", "ZumenFileName", "OutputFileName", "Maker", "SoftwareName",
                         "ZumenSyakudo", "ZumenNo", "PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm", "PlaceMSn",
                         "PlaceMSm", "PlaceMEn", "PlaceMEm", "PlaceF", "PlaceAddr", "DatumFNo", "compnote",
                         "ordernote", "storage"});
        if (code == 5)
            return cols({"zumenid", "ZumenName", "ZumenFileName", "OutputFileName", "Maker", "SoftwareName",
                         "ZumenSyakudo", "ZumenNo", "TargetKosyu", "AddedZumenTypeMark", "AddedZumenTypeNote",
                         "SubFolder", "Land", "compnote", "ordernote", "storage"});
        if (code == 6)
            return cols({"zumenid", "ZumenName", "ZumenFileName", "OutputFileName", "Maker", "SoftwareName",
                         "ZumenSyakudo", "ZumenNo", "TargetKosyu", "SubFolder", "Land", "compnote", "ordernote",
                         "storage"});
        return {};
    case tcDRAWING_S_SPECFILES:
        return cols({"id", "FileName"});
    case tcMEET:
        if (newer)
            return cols({"serialno", "UpperSerialNo", "LowerSerialNo", "meettypename", "meetname", "kanrikubun",
                         "maker", "ordername", "issuedate", "acceptdate", "completedate", "compnote", "ordernote"});
        if (older)
            return cols({"serialno", "meettypename", "meetname", "kanrikubun", "meetno", "maker", "ordername",
                         "issuedate", "acceptdate", "completedate", "compnote", "ordernote"});
        return {};
    case tcPLAN:
        return cols({"serialno", "planname", "compnote", "ordernote"});
    case tcOTHRS:
        if (newer)
            return cols({"SubFolderName", "SubFolderNameJP", "othrsname", "compnote", "ordernote"});
        if (older)
            return cols({"serialno", "othrsname", "othrstypename", "storage", "compnote", "ordernote"});
        return {};
    case tcFACILITY:
        return cols({"serialno", "facilityname", "compnote", "ordernote"});
    case tcMEET_RESERVE:
    case tcPLAN_RESERVE:
    case tcOTHRS_RESERVE:
    case tcFACILITY_RESERVE:
        return cols({"Reserve"});
    case tcMEET_ORGFILES:
    case tcPLAN_ORGFILES:
    case tcFACILITY_ORGFILES:
        if (newer)
            return cols({"FileName", "FileNameJP", "SoftwareName", "Naiyo"});
        if (older)
            return cols({"FileName", "SoftwareName", "Naiyo"});
        return {};
    case tcOTHRS_ORGFILES:
        if (newer)
            return cols({"SerialNo", "FileName", "FileNameJP", "SoftwareName", "Naiyo"});
        if (older)
            return cols({"FileName", "SoftwareName", "Naiyo"});
        return {};
    default:
        return {};
    }
}

SearchResults SearchDrawingS(const QString& text)
{
    return searchDrawing(tcDRAWING_S, mdlDBAccess::ProjectDatabase() ? mdlDBAccess::StandardTypeDrawingS() : 0,
                         text);
}

SearchResults SearchDrawingF(const QString& text)
{
    return searchDrawing(tcDRAWING_F, mdlDBAccess::ProjectDatabase() ? mdlDBAccess::StandardTypeDrawingF() : 0,
                         text);
}

SearchResults SearchSpec(const QString& text)
{
    SearchResults hits;
    if (!mdlDBAccess::ProjectDatabase())
        return hits;
    const QString where = likeCondition(SearchColumns(tcDRAWING_S_SPECFILES, 0));
    try {
        auto st = mdlDBAccess::OpenTable(tcDRAWING_S_SPECFILES, QStringLiteral("id"), where, QStringLiteral("id"),
                                         {LikePattern(text)});
        while (st && st->step())
            hits.Add({}, srtSearch, st->int32(0));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("register search", e);
    } catch (const RuntimeErrorException&) {
    }
    return hits;
}

SearchResults SearchMeet(const QString& text, const std::optional<QStringList>& restrictIds)
{
    return searchThree({tcMEET, tcMEET_RESERVE, tcMEET_ORGFILES, "meetid"}, text, restrictIds);
}

SearchResults SearchPlan(const QString& text)
{
    return searchThree({tcPLAN, tcPLAN_RESERVE, tcPLAN_ORGFILES, "planid"}, text, std::nullopt);
}

SearchResults SearchPhoto(const QString&)
{
    return {};
}

SearchResults SearchOthrs(const QString& text, const std::optional<QStringList>& restrictIds)
{
    return searchThree({tcOTHRS, tcOTHRS_RESERVE, tcOTHRS_ORGFILES, "othrsid"}, text, restrictIds);
}

SearchResults SearchFacility(const QString& text)
{
    return searchThree({tcFACILITY, tcFACILITY_RESERVE, tcFACILITY_ORGFILES, "facilityid"}, text, std::nullopt);
}

QString RuleTypeCategoryKey(int ruleType)
{
    static const char* const keys[] = {"drawings", "spec", "meet", "plan", "drawingf", "photo", "othrs", "facility"};
    if (ruleType < 1 || ruleType > 8)
        return {};
    return QString::fromLatin1(keys[ruleType - 1]);
}

QString RuleTypeLabel(int ruleType, int indexC)
{
    const bool older = indexC == 1 || indexC == 2;
    switch (ruleType) {
    case srtDrawingS: return older ? QStringLiteral("発注図面") : QStringLiteral("発注図");
    case srtSpec: return older ? QStringLiteral("発注図面(特記仕様書)") : QStringLiteral("発注図(特記仕様書)");
    case srtMeet: return QStringLiteral("打合せ簿");
    case srtPlan: return QStringLiteral("施工計画書");
    case srtDrawingF: return older ? QStringLiteral("完成図面") : QStringLiteral("完成図");
    case srtPhoto: return QStringLiteral("写真管理");
    case srtOthrs: return QStringLiteral("その他資料");
    case srtFacility: return QStringLiteral("設備図書");
    default: return {};
    }
}

} // namespace ob::mdlSearchC
