#include "mdlRuleCommon.h"
#include "project/DbErrors.h"

#include "RegisterHost.h"
#include "sql/Sqlite.h"

namespace ob {

QString GetKojiName(IRegisterHost& host)
{
    sql::Database* db = host.ProjectDatabase();
    if (!db)
        return QString();
    try {
        return db->scalar(QStringLiteral("SELECT KojiName FROM tKOJI LIMIT 1"), {}, QString()).toString();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleCommonProject", e);
        return QString();   // reads never report
    }
}

} // namespace ob
