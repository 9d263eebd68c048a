// The construction companions and the survey-point settings of the data file
// join the project's photo database. Column names come from the data file's
// own schema, so only names the project's table also has are ever written,
// and each is quoted.
#include "PhotoMerge.h"

#include "VbSemantics.h"
#include "project/DbErrors.h"

namespace ob::photo {

namespace {

constexpr const char* kConstructionTables[] = {
    "tManageInfo", "tManageAddr", "tManageKosyu", "tManageReserve", "tManageBunyaCode", "tManageKeyword",
    "tManageRosen", "tManageSoft", "tManageKasenCode", "tManageLRCode", "tManageSokuten", "tManageKyorihyo",
};

struct ColumnInfo {
    QString name;
    bool integer = false;   // declared INTEGER: a 32-bit integer of the photo database
    bool autoNumber = false;
};

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The columns of table on db (any schema of the connection); empty when the
// table is missing.
QList<ColumnInfo> ColumnsOf(sql::Database& db, const QString& table)
{
    QList<ColumnInfo> columns;
    sql::Statement st = db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    st.bind(1, table);
    while (st.step()) {
        ColumnInfo c;
        c.name = st.text(0);
        c.integer = st.text(1).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        c.autoNumber = c.integer && st.int32(2) == 1;
        columns << c;
    }
    return columns;
}

bool HasColumn(const QList<ColumnInfo>& columns, const QString& name)
{
    for (const ColumnInfo& c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A source value for a 32-bit integer column; throws the overflow or type
// error the user is told of.
QVariant Int32Value(const QVariant& value)
{
    if (value.isNull())
        return value;
    bool ok = false;
    const qint32 v = value.typeId() == QMetaType::QString ? CLng(value.toString(), &ok) : CLng(value.toDouble(), &ok);
    if (!ok)
        throw RuntimeErrorException(
            RuntimeError{6, QStringLiteral("オーバーフローしました。"), QStringLiteral("MergeConstructionTables"), {}, 0});
    return qint64(v);
}

} // namespace

bool PhotoMerge::MergeConstructionTables()
{
    for (const char* name : kConstructionTables) {
        const QString table = QString::fromLatin1(name);
        try {
            const QList<ColumnInfo> sourceColumns = ColumnsOf(source_, table);
            const QList<ColumnInfo> targetColumns = ColumnsOf(target_, table);
            if (sourceColumns.isEmpty() || targetColumns.isEmpty())
                continue;
            QList<ColumnInfo> copied;
            for (const ColumnInfo& c : sourceColumns) {
                if (!c.autoNumber && HasColumn(targetColumns, c.name))
                    copied << c;
            }
            sql::Statement rows = source_.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            if (!rows.step())
                continue;
            QStringList names, marks, sets;
            for (int i = 0; i < copied.size(); ++i) {
                names << Quoted(copied[i].name);
                marks << QStringLiteral("?%1").arg(i + 1);
                sets << Quoted(copied[i].name) + QStringLiteral(" = ?%1").arg(i + 1);
            }
            const bool oneRow = table == QLatin1String("tManageInfo");
            const QString insert =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 ORDER BY rowid LIMIT 1)")
                                       .arg(table, sets.join(QLatin1Char(',')));
            // Left unreleased by an error, the savepoint rolls the table back.
            sql::Savepoint sp(target_, "mergekoji");
            do {
                const bool overwrite = oneRow && target_.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).isValid();
                sql::Statement& write = target_.cached(overwrite ? update : insert);
                for (int i = 0; i < copied.size(); ++i) {
                    const QVariant value = rows.value(rows.columnIndex(copied[i].name));
                    write.bind(i + 1, copied[i].integer ? Int32Value(value) : value);
                }
                write.exec();
            } while (rows.step());
            sp.release();
        } catch (const sql::SqlError& e) {
            Report(DatabaseError(e));
            return false;
        } catch (const RuntimeErrorException& e) {
            Report(e.error());
            return false;
        }
    }
    return true;
}

bool PhotoMerge::MergeSurveyPointSettings()
{
    const QString table = QStringLiteral("tSysSokuten");
    try {
        const QList<ColumnInfo> sourceColumns = ColumnsOf(source_, table);
        if (sourceColumns.isEmpty() || !source_.scalar(QStringLiteral("SELECT 1 FROM tSysSokuten LIMIT 1")).isValid())
            return true;
        const QList<ColumnInfo> targetColumns = ColumnsOf(target_, table);
        if (targetColumns.isEmpty()) {
            // Only data the project cannot take is worth a line: our template
            // has no survey-point table.
            log_ << QStringLiteral("測点をコピーできませんでした。");
            return false;
        }
        // The project keeps one settings row; it ends with the last source row's values.
        QList<ColumnInfo> copied;
        for (const ColumnInfo& c : targetColumns) {
            if (c.name != QLatin1String("id") && HasColumn(sourceColumns, c.name))
                copied << c;
        }
        sql::Statement rows = source_.prepare(QStringLiteral("SELECT * FROM tSysSokuten ORDER BY rowid"));
        QVariantList last;
        while (rows.step()) {
            last.clear();
            for (const ColumnInfo& c : copied)
                last << rows.value(rows.columnIndex(c.name));
        }
        QStringList names, marks, sets;
        for (int i = 0; i < copied.size(); ++i) {
            names << Quoted(copied[i].name);
            marks << QStringLiteral("?%1").arg(i + 1);
            sets << Quoted(copied[i].name) + QStringLiteral(" = ?%1").arg(i + 1);
        }
        if (copied.isEmpty())
            return true;
        sql::Savepoint sp(target_, "mergesokuten");
        const bool hasRow = target_.scalar(QStringLiteral("SELECT 1 FROM tSysSokuten LIMIT 1")).isValid();
        target_.exec(hasRow ? QStringLiteral("UPDATE tSysSokuten SET %1 WHERE rowid = (SELECT rowid FROM tSysSokuten ORDER BY rowid LIMIT 1)")
                                  .arg(sets.join(QLatin1Char(',')))
                            : QStringLiteral("INSERT INTO tSysSokuten (%1) VALUES (%2)")
                                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     last);
        sp.release();
        return true;
    } catch (const sql::SqlError& e) {
        Report(DatabaseError(e));
        return false;
    }
}

} // namespace ob::photo
