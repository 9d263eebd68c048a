#include "ConstructionInfoCopy.h"

#include <QMetaType>
#include <QVariant>

#include <limits>

#include "VbSemantics.h"
#include "project/AddressRuns.h"
#include "project/DbErrors.h"
#include "text/ValueIntake.h"

namespace ob::photoimport {

const ConstructionTablePair kConstructionTables[10] = {
    {"tKOJI", "tManageInfo"},
    {"tKOJI_ADDR", "tManageAddr"},
    {"tKOJI_KOSYU", "tManageKosyu"},
    {"tKOJI_RESERVE", "tManageReserve"},
    {"tKOJI_ROSENINFO", "tManageRosen"},
    {"tKOJI_SOFT", "tManageSoft"},
    {"tKOJI_ROSENINFO_KASENCODE", "tManageKasenCode"},
    {"tKOJI_ROSENINFO_LRCODE", "tManageLRCode"},
    {"tKOJI_ROSENINFO_SOKUTEN", "tManageSokuten"},
    {"tKOJI_ROSENINFO_KYORIHYO", "tManageKyorihyo"},
};

namespace {

QString Quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

QString Qualified(const QString& schema, const QString& table) { return Quoted(schema) + QLatin1Char('.') + Quoted(table); }

// The rows of a qualified table (the project's CountRows, on a schema).
qint64 CountRows(sql::Database& db, const QString& qualified)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + qualified).toLongLong();
}

struct Column {
    QString name;
    bool integer = false;
    bool autoNumbered = false;
};

// The columns of a table in definition order; empty when it does not exist.
QList<Column> ColumnsOf(sql::Database& db, const QString& schema, const QString& table)
{
    QList<Column> columns;
    const QString definition =
        db.scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                      .arg(Quoted(schema)),
                  {table})
            .toString();
    if (definition.isEmpty())
        return columns;
    const bool autoIncrement = definition.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);
    sql::Statement info = db.prepare(QStringLiteral("PRAGMA %1.table_info(%2)").arg(Quoted(schema), Quoted(table)));
    while (info.step()) {
        Column c;
        c.name = info.value(1).toString();
        const QString type = info.value(2).toString().toUpper();
        // Integer affinity, as the engine gives it to the declared type.
        c.integer = type.contains(QStringLiteral("INT"));
        // Only the row-id alias counts up by itself.
        c.autoNumbered = autoIncrement && info.int64(5) == 1 && type == QStringLiteral("INTEGER");
        columns.append(c);
    }
    return columns;
}

// A value as a 32-bit integer; false when it is none (the column then keeps
// its default).
bool ToLong(const QVariant& value, qint32* out)
{
    if (value.isNull())
        return false;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qint64 n = value.toLongLong();
        ok = n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
        *out = qint32(n);
        return ok;
    }
    case QMetaType::Double:
        *out = CLng(value.toDouble(), &ok);
        return ok;
    default:
        *out = CLng(value.toString(), &ok);
        return ok;
    }
}

} // namespace

void EnsureConstructionRow(sql::Database& db, const QString& projectSchema)
{
    try {
        const QString koji = Qualified(projectSchema, QStringLiteral("tKOJI"));
        if (CountRows(db, koji) == 0)
            db.exec(QStringLiteral("INSERT INTO %1 (ID, KojiName) VALUES (1, ?)").arg(koji), {kNoKojiName});
    } catch (const sql::SqlError& e) {
        LogDatabaseError("EnsureConstructionRow", e);
    }
}

bool CopyConstructionInfo(sql::Database& db, const QString& photoSchema, const QString& projectSchema,
                          QStringList* findings)
{
    // Without a construction row in the photo database there is nothing to
    // take over; emptying the project's tables would only lose what it had.
    try {
        if (CountRows(db, Qualified(photoSchema, QStringLiteral("tManageInfo"))) == 0)
            return false;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CopyConstructionInfo", e);
        return false;
    }
    // The copied texts pass the character rule of every stored value; what
    // they lost is told with the findings, by table and column.
    ValueIntake taken;
    for (const ConstructionTablePair& pair : kConstructionTables) {
        const QString targetName = QString::fromLatin1(pair.target);
        const QString sourceName = QString::fromLatin1(pair.source);
        const QList<Column> targetColumns = ColumnsOf(db, projectSchema, targetName);
        const QList<Column> sourceColumns = ColumnsOf(db, photoSchema, sourceName);
        const QString target = Qualified(projectSchema, targetName);
        if (!targetColumns.isEmpty())
            db.exec(QStringLiteral("DELETE FROM %1").arg(target));
        // The address rows come in as the photo data holds them, each with its
        // own code: a name stored without one stays without one, and is asked
        // about at the export, instead of being read as a further name of the
        // code above it as rows saved by an earlier editor are.
        if (!targetColumns.isEmpty() && targetName == QLatin1String("tKOJI_ADDR"))
            MarkAddressCodesOnEveryRow(db, AddressTable::Koji, projectSchema);
        if (targetColumns.isEmpty() || sourceColumns.isEmpty())
            continue;
        QList<Column> shared;
        for (const Column& c : sourceColumns)
            for (const Column& t : targetColumns)
                if (t.name.compare(c.name, Qt::CaseInsensitive) == 0) {
                    shared.append(Column{t.name, c.integer, c.autoNumbered});
                    break;
                }
        if (shared.isEmpty())
            continue;
        QStringList selected;
        for (const Column& c : shared)
            selected << Quoted(c.name);
        sql::Statement rows = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                             .arg(selected.join(QLatin1Char(',')), Qualified(photoSchema, sourceName)));
        const bool oneRow = targetName == QLatin1String("tKOJI");
        while (rows.step()) {
            QStringList columns;
            QVariantList values;
            for (int i = 0; i < shared.size(); ++i) {
                const Column& c = shared.at(i);
                QVariant value = rows.value(i);
                if (c.autoNumbered) {
                    value = CountRows(db, target) + 1;
                } else if (c.integer) {
                    qint32 n = 0;
                    if (!ToLong(value, &n))
                        continue;
                    value = n;
                } else if (value.isNull()) {
                    continue;
                } else if (value.typeId() == QMetaType::QString) {
                    value = taken.take(QStringLiteral("%1 の %2").arg(targetName, c.name), value.toString(),
                                       LineBreaks::AsTheyCame);
                }
                columns << Quoted(c.name);
                values << value;
            }
            if (columns.isEmpty())
                continue;
            try {
                if (oneRow && CountRows(db, target) > 0) {
                    QStringList sets;
                    for (const QString& c : columns)
                        sets << c + QStringLiteral(" = ?");
                    db.exec(QStringLiteral("UPDATE %1 SET %2").arg(target, sets.join(QLatin1Char(','))), values);
                } else {
                    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(target, columns.join(QLatin1Char(',')),
                                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                            values);
                }
            } catch (const sql::SqlError& e) {
                LogDatabaseError("CopyConstructionInfo", e);
                if (findings)
                    *findings << QStringLiteral("工事情報の行を '%1' に書き込めませんでした (%2)。")
                                     .arg(targetName, DatabaseErrorText(e));
            }
        }
    }
    if (findings && !taken.empty())
        *findings << taken.notice(QStringLiteral("工事情報の値"));
    return true;
}

} // namespace ob::photoimport
