#include "project/ProjectSettings.h"

#include "basFileIO.h"
#include "project/DbErrors.h"

namespace ob::ProjectSettings {

QByteArray StoredBytes(sql::Database& db, int dataType)
{
    sql::Statement st = db.prepare(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = ?1"));
    st.bind(1, dataType);
    if (!st.step() || st.isNull(0))
        return {};
    return st.blob(0);
}

GuidelineSettings ReadGuidelineSettingsOf(const QString& folder)
{
    const QString path = StripTrailingBackslash(folder) + QStringLiteral("/index.dt");
    try {
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadOnly);
        return GuidelineSettings::fromBytes(StoredBytes(db, GuidelineSettings::kDataType));
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        return {};
    }
}

} // namespace ob::ProjectSettings
