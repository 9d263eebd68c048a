/*
 * Builds the index document in memory from two SQLite databases, the project's index database and
 * photo.dt. CreateXMLDoc opens both, makes the root and then appends the sections in file order,
 * passing the first tKOJI row to those that need it. The sections only add nodes, while
 * HeaderLines separately supplies the lines that name the DTD and style sheet. The one step that
 * writes to the project is the rewriting of left/right codes, which appendRoutes starts before it
 * reads the route tables.
 */
#include "CExportXMLINDEX_C03.h"
#include "project/DbErrors.h"

#include "mdlWriterFactory.h"

#include <QHash>

#include "WriterXml.h"
#include "mdlExportNames.h"
#include "project/ProjectTables.h"
#include "xml/XmlWriter.h"
#include "mdlWriterRules.h"

namespace ob {

using namespace writers;

// The edition code picks the DTD and style sheet names together. Code 7 with the style sheet
// switched on gives three lines: the declaration, the DOCTYPE with IND_EC03.DTD and the link to
// INDEX_EC.XSL. Any code but 6 and 7 gives an empty list, without even the XML declaration.
QStringList CExportXMLINDEX_C03::HeaderLines() const
{
    QString dtd, xsl;
    switch (standardType_) {
    case 6:
        dtd = QStringLiteral("INDE_C03.DTD");
        xsl = QStringLiteral("INDE_C03.XSL");
        break;
    case 7:
        dtd = QStringLiteral("IND_EC03.DTD");
        xsl = QStringLiteral("INDEX_EC.XSL");
        break;
    default:
        return {};
    }
    QStringList lines{xml::kXmlDeclarationLine, QStringLiteral("<!DOCTYPE constdata SYSTEM \"%1\">").arg(dtd)};
    if (exportStyleSheet_)
        lines.append(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(xsl));
    return lines;
}

// Returns false when either database cannot be opened. Past that point the only return is true, so
// a section left out does not turn the result into a failure.
bool CExportXMLINDEX_C03::CreateXMLDoc()
{
    // Stays in scope until the function returns, so it spans every section as well as the
    // TellUnwritableCharacters call at the end.
    const UnwritableCharacters unwritable;
    // Dropped before anything can fail, so that an early return never leaves the document of a
    // previous call behind.
    doc_.reset();
    sql::Database db;
    if (!OpenIndexDatabase(db))
        return false;
    // photo.dt is needed even when ExportPhoto is off: if it cannot be opened, no index is made at
    // all.
    sql::Database photoDb;
    const QString photoPath = projectFolder_ + QStringLiteral("/photo.dt");
    try {
        photoDb.open(photoPath, sql::Database::Mode::ReadOnly);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportXMLINDEX_C03", e);
        return false;   // the run reports the index file as not made
    }

    // Codes 6 and 7 keep "03". Code 1 gives "02" and codes 2 to 5 give "01", so code 4 ends up
    // with the lower number.
    QString version = QStringLiteral("03");
    if (standardType_ == 1)
        version = QStringLiteral("02");
    else if (standardType_ >= 2 && standardType_ <= 5)
        version = QStringLiteral("01");
    xml::Node* root = NewDocument(version);

    BuildSection(QStringLiteral("基礎情報"), [&] { appendBasicInfo(root, db, photoDb); });

    // Declared outside the lambda because the title, place and party sections below all read this
    // row.
    RowValues koji;
    BuildSection(QStringLiteral("工事情報"), [&] { koji = ReadFirstRow(db, QStringLiteral("tKOJI")); });
    // Without a tKOJI row the title and place sections are skipped, but AppendPartiesAndReserve
    // still runs and receives the empty row.
    if (koji.present()) {
        BuildSection(QStringLiteral("工事件名等"), [&] { appendProjectTitle(root, db, koji); });
        BuildSection(QStringLiteral("場所情報"), [&] { appendPlaceInfo(root, db, koji); });
    }
    AppendPartiesAndReserve(root, db, koji);
    TellUnwritableCharacters(*doc_, IndexFileName(standardType_), errorLogs_);
    return true;
}

// A folder is named only if its export switch is on and its table holds rows. The order of the
// calls is the order of the elements in the file. The group is attached to the root in the last
// step, so a query that throws midway leaves no half-filled group in the document.
void CExportXMLINDEX_C03::appendBasicInfo(xml::Node* root, sql::Database& indexDb, sql::Database& photoDb)
{
    if (standardType_ != 6 && standardType_ != 7)
        return;
    auto has = [&](const char* table) { return ProjectTables::CountRows(indexDb, QString::fromLatin1(table)) > 0; };

    auto group = NewElement(QStringLiteral("基礎情報"));
    Node* g = group.get();
    AddText(g, QStringLiteral("メディア番号"), QString::number(mediaNo_));
    // A count not yet worked out, or zero, is written as one medium.
    AddText(g, QStringLiteral("メディア総枚数"), QString::number(needMediaCount_ > 0 ? needMediaCount_ : 1));
    AddText(g, QStringLiteral("適用要領基準"),
            standardType_ == 6 ? QStringLiteral("土木200406-01") : QStringLiteral("電通200406-01"));

    if (ExportDrawingS && has("tDRAWING_S"))
        AddText(g, QStringLiteral("発注図フォルダ名"), QStringLiteral("DRAWINGS"));
    // Depends on its own table alone: specification files are listed even when tDRAWING_S is
    // empty.
    if (ExportDrawingS && has("tDRAWING_S_SPECFILES"))
        AddText(g, QStringLiteral("特記仕様書オリジナルファイルフォルダ名"), QStringLiteral("DRAWINGS/SPEC"));
    // Kept in a variable because the ORG folder is named only along with its parent. With tMEET
    // empty and tMEET_ORGFILES filled, neither element is written. PLAN, OTHRS and FACILITY follow
    // the same rule.
    const bool meet = ExportMeet && has("tMEET");
    if (meet)
        AddText(g, QStringLiteral("打合せ簿フォルダ名"), QStringLiteral("MEET"));
    if (meet && has("tMEET_ORGFILES"))
        AddText(g, QStringLiteral("打合せ簿オリジナルファイルフォルダ名"), QStringLiteral("MEET/ORG"));
    const bool plan = ExportPlan && has("tPLAN");
    if (plan)
        AddText(g, QStringLiteral("施工計画書フォルダ名"), QStringLiteral("PLAN"));
    if (plan && has("tPLAN_ORGFILES"))
        AddText(g, QStringLiteral("施工計画書オリジナルファイルフォルダ名"), QStringLiteral("PLAN/ORG"));
    if (ExportDrawingF && has("tDRAWING_F"))
        AddText(g, QStringLiteral("完成図フォルダ名"), QStringLiteral("DRAWINGF"));
    // The only folder judged by photo.dt; the others are looked up in the index database.
    if (ExportPhoto && ProjectTables::CountRows(photoDb, QStringLiteral("tPicInfo")) > 0)
        AddText(g, QStringLiteral("写真フォルダ名"), QStringLiteral("PHOTO"));
    const bool othrs = ExportOthrs && has("tOTHRS");
    if (othrs)
        AddText(g, QStringLiteral("その他フォルダ名"), QStringLiteral("OTHRS"));
    if (othrs && has("tOTHRS_SUBFOLDER")) {
        sql::Statement st = indexDb.prepare(
            QStringLiteral("SELECT FolderName, FolderNameJP FROM tOTHRS_SUBFOLDER ORDER BY vno, rowid"));
        while (st.step()) {
            const QString folderName = st.text(0);
            const QString folderNameJP = st.text(1);
            // A subfolder needs both its folder name and its Japanese name; a row lacking either
            // is passed over. A FolderName of ORG001 is written as OTHRS/ORG001.
            if (folderName.isEmpty() || folderNameJP.isEmpty())
                continue;
            auto sub = NewElement(QStringLiteral("その他オリジナルフォルダ情報"));
            AddText(sub.get(), QStringLiteral("その他オリジナルファイルフォルダ名"), QStringLiteral("OTHRS/") + folderName);
            AddText(sub.get(), QStringLiteral("その他オリジナルファイルフォルダ日本語名"), folderNameJP);
            Append(g, std::move(sub));
        }
    }
    // The facility folders belong to code 7 only.
    if (standardType_ == 7) {
        const bool facility = ExportFacility && has("tFACILITY");
        if (facility)
            AddText(g, QStringLiteral("設備図書フォルダ名"), QStringLiteral("FACILITY"));
        if (facility && has("tFACILITY_ORGFILES"))
            AddText(g, QStringLiteral("設備図書オリジナルファイルフォルダ名"), QStringLiteral("FACILITY/ORG"));
    }
    Append(root, std::move(group));
}

// Reads the work types and addresses before it makes the group, then writes the single values
// around them, so that the lists stand between 工事業種 and 工期開始日.
void CExportXMLINDEX_C03::appendProjectTitle(xml::Node* root, sql::Database& db, const RowValues& koji)
{
    // Work types and addresses are paired as stored, without the conversion.
    QStringList kosyu, koho;
    // The rowid settles equal vno values, which keeps the order the same from one export to the
    // next.
    sql::Statement kinds = db.prepare(QStringLiteral("SELECT Kosyu, Koho FROM tKOJI_KOSYU ORDER BY vno, rowid"));
    while (kinds.step()) {
        // Empty values are dropped from each list on its own, so the lists can differ in length
        // and no longer show which row a value came from. Rows (A, x), (B, empty), (C, y) give A,
        // B, C and x, y; PairLists decides what goes together.
        if (!kinds.text(0).isEmpty())
            kosyu.append(kinds.text(0));
        if (!kinds.text(1).isEmpty())
            koho.append(kinds.text(1));
    }
    const auto workTypes = PairLists(kosyu, koho);
    // One 住所情報 per code with every name of its run.
    const auto addresses = AddressRows(ReadAddressTable(db));

    auto group = NewElement(QStringLiteral("工事件名等"));
    Node* g = group.get();
    AddText(g, QStringLiteral("発注年度"), Conv(koji["KojiNendo"]));
    AddText(g, QStringLiteral("工事番号"), Conv(koji["KojiNo"]));
    AddText(g, QStringLiteral("工事名称"), Conv(koji["KojiName"]));
    AddText(g, QStringLiteral("工事実績システムバージョン番号"), Conv(koji["CorinsVersion"]));
    AddText(g, QStringLiteral("工事分野"), Conv(koji["KojiBunya"]));
    AddText(g, QStringLiteral("工事業種"), Conv(koji["KojiGyoshu"]));
    // Each group carries two lists, so one element may hold several 工種 followed by several 工法型式.
    for (const PairGroup& pair : workTypes) {
        auto sub = NewElement(QStringLiteral("工種-工法型式"));
        for (const QString& v : pair.first)
            AddText(sub.get(), QStringLiteral("工種"), v);
        for (const QString& v : pair.second)
            AddText(sub.get(), QStringLiteral("工法型式"), v);
        Append(g, std::move(sub));
    }
    for (const PairGroup& pair : addresses) {
        auto sub = NewElement(QStringLiteral("住所情報"));
        for (const QString& v : pair.first)
            AddText(sub.get(), QStringLiteral("住所コード"), v);
        for (const QString& v : pair.second)
            AddText(sub.get(), QStringLiteral("住所"), v);
        Append(g, std::move(sub));
    }
    AddText(g, QStringLiteral("工期開始日"), FormatXmlDate(Conv(koji["KojiBegin"])));
    AddText(g, QStringLiteral("工期終了日"), FormatXmlDate(Conv(koji["KojiEnd"])));
    AddText(g, QStringLiteral("工事内容"), Conv(koji["KojiNaiyo"]));
    Append(root, std::move(group));
}

// The routes go between the datum and the boundary coordinates, which are written in the order
// west, east, north, south.
void CExportXMLINDEX_C03::appendPlaceInfo(xml::Node* root, sql::Database& db, const RowValues& koji)
{
    auto group = NewElement(QStringLiteral("場所情報"));
    AddText(group.get(), QStringLiteral("測地系"), Conv(koji["Land"]));
    appendRoutes(group.get(), db);
    auto bounds = NewElement(QStringLiteral("境界座標情報"));
    AddText(bounds.get(), QStringLiteral("西側境界座標経度"), Conv(koji["PlaceDW"]));
    AddText(bounds.get(), QStringLiteral("東側境界座標経度"), Conv(koji["PlaceDE"]));
    AddText(bounds.get(), QStringLiteral("北側境界座標緯度"), Conv(koji["PlaceDN"]));
    AddText(bounds.get(), QStringLiteral("南側境界座標緯度"), Conv(koji["PlaceDS"]));
    Append(group.get(), std::move(bounds));
    Append(root, std::move(group));
}

void CExportXMLINDEX_C03::rewriteLeftRightCodes(sql::Database& db)
{
    if (leftRightCodesRewritten_)
        return;
    // Set before the attempt, so a refused write is not tried again. Nothing in the class clears
    // it: a second CreateXMLDoc on the same object skips the rewriting.
    leftRightCodesRewritten_ = true;
    try {
        // The changes are collected first and written after the read has ended, so that no row is
        // updated under the open SELECT on the same table.
        QList<std::pair<qint64, QString>> changed;
        sql::Statement read = db.prepare(QStringLiteral("SELECT rowid, LRCode FROM tKOJI_ROSENINFO_LRCODE"));
        while (read.step()) {
            const QString code = TwoDigitCode(read.text(1));
            // A NULL is listed even where its formatted text equals what text(1) returns for it;
            // the comparison alone would pass it over.
            if (read.isNull(1) || code != read.text(1))
                changed.append({read.int64(0), code});
        }
        read.reset();
        // A project whose codes already have the two-digit form is not written to at all.
        if (changed.isEmpty())
            return;
        // Groups the updates into one unit. The release is reached only after the last of them,
        // since a failing update leaves through the exception.
        sql::Savepoint sp(db, "lrcodes");
        sql::Statement write = db.prepare(QStringLiteral("UPDATE tKOJI_ROSENINFO_LRCODE SET LRCode = ? WHERE rowid = ?"));
        for (const auto& [rowid, code] : changed) {
            // SQLite takes new bindings only once a stepped statement has been reset.
            write.reset();
            write.bind(1, code).bind(2, rowid);
            write.exec();
        }
        sp.release();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportXMLINDEX_C03", e);
        // A project opened read-only keeps its codes; the file is written with
        // the two-digit form all the same (appendRoutes formats again).
    }
}

namespace {

// Rows of a route's companion table grouped by route, each table read once.
struct RouteParts {
    // All four maps are keyed by RosenID, which appendRoutes matches with the id of
    // tKOJI_ROSENINFO. The lists keep the vno, rowid order of their table.
    QHash<qint64, QStringList> riverCodes;
    QHash<qint64, QStringList> leftRightCodes;
    QHash<qint64, QList<QStringList>> stations;
    QHash<qint64, QList<QStringList>> distanceMarks;
};

// SQL cannot bind table or column names, so they are put into the text itself; pass fixed names
// only, as appendRoutes does.
QHash<qint64, QStringList> readCodes(sql::Database& db, const QString& table, const QString& column)
{
    QHash<qint64, QStringList> byRoute;
    sql::Statement st = db.prepare(QStringLiteral("SELECT RosenID, %1 FROM %2 ORDER BY RosenID, vno, rowid")
                                       .arg(column, table));
    while (st.step())
        byRoute[st.int64(0)].append(st.text(1));
    return byRoute;
}

// Each row becomes a list of exactly four texts in the order of the given columns. appendQuads
// relies on this, as it reads entries 0 to 3 without checking the size.
QHash<qint64, QList<QStringList>> readQuads(sql::Database& db, const QString& table, const char* const columns[4])
{
    QHash<qint64, QList<QStringList>> byRoute;
    sql::Statement st = db.prepare(QStringLiteral("SELECT RosenID, %1, %2, %3, %4 FROM %5 ORDER BY RosenID, vno, rowid")
                                       .arg(QString::fromLatin1(columns[0]), QString::fromLatin1(columns[1]),
                                            QString::fromLatin1(columns[2]), QString::fromLatin1(columns[3]), table));
    while (st.step())
        byRoute[st.int64(0)].append({st.text(1), st.text(2), st.text(3), st.text(4)});
    return byRoute;
}

} // namespace

// Reads the four companion tables whole before walking the routes: 200 routes take five SELECTs
// here, where a query per route and table would take 801.
void CExportXMLINDEX_C03::appendRoutes(xml::Node* place, sql::Database& db)
{
    rewriteLeftRightCodes(db);

    static const char* const stationColumns[4] = {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm"};
    static const char* const markColumns[4] = {"PlaceMSn", "PlaceMSm", "PlaceMEn", "PlaceMEm"};
    // Entry i names the value of column i above, so tags and columns must be reordered together.
    static const char16_t* const stationTags[4] = {u"起点側測点-n", u"起点側測点-m", u"終点側測点-n", u"終点側測点-m"};
    static const char16_t* const markTags[4] = {u"起点側距離標-n", u"起点側距離標-m", u"終点側距離標-n",
                                                u"終点側距離標-m"};

    RouteParts parts;
    parts.riverCodes = readCodes(db, QStringLiteral("tKOJI_ROSENINFO_KASENCODE"), QStringLiteral("KasenCode"));
    parts.leftRightCodes = readCodes(db, QStringLiteral("tKOJI_ROSENINFO_LRCODE"), QStringLiteral("LRCode"));
    parts.stations = readQuads(db, QStringLiteral("tKOJI_ROSENINFO_SOKUTEN"), stationColumns);
    parts.distanceMarks = readQuads(db, QStringLiteral("tKOJI_ROSENINFO_KYORIHYO"), markColumns);

    auto appendQuads = [](Node* group, const QList<QStringList>& rows, const QString& name,
                          const char16_t* const tags[4]) {
        for (const QStringList& row : rows) {
            // Only a row with all four values empty is skipped; one filled value is enough to pass
            // all four to the element.
            if (row[0].isEmpty() && row[1].isEmpty() && row[2].isEmpty() && row[3].isEmpty())
                continue;
            auto quad = NewElement(name);
            for (int i = 0; i < 4; ++i)
                AddText(quad.get(), QString::fromUtf16(tags[i]), row[i]);
            Append(group, std::move(quad));
        }
    };

    sql::Statement routes = db.prepare(QStringLiteral("SELECT id, Rosen, RoadDivision FROM tKOJI_ROSENINFO ORDER BY vno, rowid"));
    while (routes.step()) {
        const qint64 id = routes.int64(0);
        auto group = NewElement(QStringLiteral("水系-路線情報"));
        Node* g = group.get();
        AddOptional(g, QStringLiteral("対象水系路線名"), routes.text(1));
        AddOptional(g, QStringLiteral("現道-旧道区分"), routes.text(2));
        QStringList riverCodes;
        // A route without rows in the table yields an empty list, and the lookup adds nothing to
        // the map.
        for (const QString& code : parts.riverCodes.value(id))
            riverCodes.append(Conv(code));
        AddEach(g, QStringLiteral("対象河川コード"), riverCodes, false);
        QStringList leftRight;
        // Formatted again because the stored code may still have its old form if the project
        // refused the write.
        for (const QString& code : parts.leftRightCodes.value(id))
            leftRight.append(Conv(TwoDigitCode(code)));
        AddEach(g, QStringLiteral("左右岸上下線コード"), leftRight, false);
        appendQuads(g, parts.stations.value(id), QStringLiteral("測点情報"), stationTags);
        appendQuads(g, parts.distanceMarks.value(id), QStringLiteral("距離標情報"), markTags);
        // A route that gathered no child elements is left out.
        AppendIfHasChild(place, std::move(group));
    }
}

OB_REGISTER_EXPORT_WRITER(CExportXMLINDEX_C03)

} // namespace ob
