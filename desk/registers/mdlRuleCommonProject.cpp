#include "mdlRuleCommon.h"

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
    } catch (const sql::SqlError&) {
        return QString();   // reads never report
    }
}

} // namespace ob
