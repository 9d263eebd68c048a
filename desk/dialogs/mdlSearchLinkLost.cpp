// The broken-link search: every registered file that is not a file in its
// register's folder of the project. One query per register and one lstat per
// file; a stored name that is not a single name is missing by definition, so
// nothing outside the folder is ever looked at.

#include "mdlSearchC.h"

#include "VbSemantics.h"
#include "basChildFolder.h"
#include "mdlDBAccess.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"

namespace ob::mdlSearchC {

namespace {

struct Pass {
    int ruleType;
    QString folder;
    QString sql; // columns: id, name, file name (NULL when the document has none)
    bool bracketName = false; // the text is "(" + file name + ")"
};

int idOf(const sql::Statement& st)
{
    const QVariant v = st.value(0);
    if (v.typeId() == QMetaType::QString)
        return int(CLng(Val(v.toString())));
    return st.int32(0);
}

void runPass(sql::Database& db, const Pass& pass, SearchResults& hits)
{
    if (pass.folder.isEmpty())
        return;
    const ChildFolder folder(pass.folder);
    try {
        sql::Statement st = db.prepare(pass.sql);
        while (st.step()) {
            const QString name = st.text(2).trimmed();
            if (!name.isEmpty() && folder.entry(name).isFile)
                continue;
            SearchResult* hit = hits.Add({}, pass.ruleType, idOf(st));
            hit->Text = pass.bracketName ? QLatin1Char('(') + name + QLatin1Char(')') : st.text(1);
            hit->FileName = name;
        }
    } catch (const sql::SqlError& e) {
        LogDatabaseError("broken-link search", e);
    }
}

} // namespace

SearchResults SearchLinkLost()
{
    SearchResults hits;
    sql::Database* db = mdlDBAccess::ProjectDatabase();
    if (!db)
        return hits;
    const int indexC = mdlDBAccess::StandardTypeIndexC();
    const bool olderOthrs = indexC == 1 || indexC == 2;
    const Pass passes[] = {
        {srtDrawingS, mdlDBAccess::DrawingsFolder(),
         QStringLiteral("SELECT zumenid, ZumenName, ZumenFileName FROM tDRAWING_S ORDER BY zumenid")},
        {srtSpec, mdlDBAccess::DrawingsSpecFolder(),
         QStringLiteral("SELECT id, FileName, FileName FROM tDRAWING_S_SPECFILES ORDER BY id"), true},
        {srtMeet, mdlDBAccess::MeetOrgFolder(),
         QStringLiteral("SELECT m.serialno, m.meetname, f.FileName FROM tMEET m"
                        " LEFT JOIN tMEET_ORGFILES f ON f.meetid = m.meetid ORDER BY m.meetid, f.vno")},
        {srtPlan, mdlDBAccess::PlanOrgFolder(),
         QStringLiteral("SELECT p.serialno, p.planname, f.FileName FROM tPLAN p"
                        " LEFT JOIN tPLAN_ORGFILES f ON f.planid = p.planid ORDER BY p.planid, f.vno")},
        {srtDrawingF, mdlDBAccess::DrawingfFolder(),
         QStringLiteral("SELECT zumenid, ZumenName, ZumenFileName FROM tDRAWING_F ORDER BY zumenid")},
        {srtOthrs, mdlDBAccess::OthrsOrgFolder(),
         olderOthrs ? QStringLiteral("SELECT o.serialno, o.othrsname, f.FileName FROM tOTHRS o"
                                     " JOIN tOTHRS_ORGFILES f ON f.othrsid = o.othrsid ORDER BY o.othrsid, f.vno")
                    : QStringLiteral("SELECT o.othrsid, o.othrsname, f.FileName FROM tOTHRS o"
                                     " JOIN tOTHRS_ORGFILES f ON f.othrsid = o.othrsid ORDER BY o.othrsid, f.vno")},
        {srtFacility, mdlDBAccess::FacilityOrgFolder(),
         QStringLiteral("SELECT c.serialno, c.facilityname, f.FileName FROM tFACILITY c"
                        " LEFT JOIN tFACILITY_ORGFILES f ON f.facilityid = c.facilityid"
                        " ORDER BY c.facilityid, f.vno")},
    };
    for (const Pass& pass : passes)
        runPass(*db, pass, hits);
    return hits;
}

} // namespace ob::mdlSearchC
