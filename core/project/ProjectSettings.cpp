#include "project/ProjectSettings.h"

#include "basFileIO.h"
#include "project/DbErrors.h"

namespace ob::ProjectSettings {

QString OptionsTable(const QString& schema)
{
    return QLatin1Char('"') + QString(schema).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\".tSYSOPTION");
}

QByteArray StoredBytes(sql::Database& db, int dataType, const QString& schema)
{
    sql::Statement st = db.prepare(QStringLiteral("SELECT DataSource FROM %1 WHERE DataType = ?1").arg(OptionsTable(schema)));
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
