#include "mdlExportGuideline.h"

#include <QFileInfo>
#include <QtEndian>

#include "Sqlite.h"

namespace ob {

GuidelineCodes GuidelineCodesFromBytes(const QByteArray& bytes)
{
    qint32 values[8] = {};
    for (int i = 0; i < 8 && (i + 1) * 4 <= bytes.size(); ++i)
        values[i] = qFromLittleEndian<qint32>(bytes.constData() + i * 4);
    GuidelineCodes codes;
    codes.IndexC = values[0];
    codes.IndexD = values[1];
    codes.Photo = values[2];
    codes.Drawing = values[3];
    codes.DrawingS = values[4];
    codes.DrawingF = values[5];
    codes.Survey = values[6];
    codes.Boring = values[7];
    return codes;
}

GuidelineCodes ReadGuidelineCodes(const QString& folder)
{
    const QString path = folder + QStringLiteral("/index.dt");
    if (!QFileInfo(path).isFile())
        return {};
    try {
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadOnly);
        sql::Statement st = db.prepare(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = ?"));
        st.bind(1, 2);
        if (!st.step())
            return {};
        return GuidelineCodesFromBytes(st.blob(0));
    } catch (const sql::SqlError&) {
        return {};
    }
}

} // namespace ob
