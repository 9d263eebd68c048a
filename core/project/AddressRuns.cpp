#include "project/AddressRuns.h"

#include <QtEndian>

#include "project/ProjectSettings.h"
#include "sql/Sqlite.h"

namespace ob {

QByteArray AddressCodeSettings::toBytes() const
{
    QByteArray bytes(kSize, '\0');
    qToLittleEndian<std::int32_t>(KojiCodeOnEveryRow, bytes.data());
    qToLittleEndian<std::int32_t>(GyomuCodeOnEveryRow, bytes.data() + 4);
    return bytes;
}

AddressCodeSettings AddressCodeSettings::fromBytes(const QByteArray& source)
{
    QByteArray bytes = source.left(kSize);
    bytes.resize(kSize, '\0');
    return {qFromLittleEndian<std::int32_t>(bytes.constData()), qFromLittleEndian<std::int32_t>(bytes.constData() + 4)};
}

bool AddressCodesOnEveryRow(sql::Database& db, AddressTable table)
{
    const AddressCodeSettings s =
        AddressCodeSettings::fromBytes(ProjectSettings::StoredBytes(db, AddressCodeSettings::kDataType));
    return (table == AddressTable::Koji ? s.KojiCodeOnEveryRow : s.GyomuCodeOnEveryRow) == 1;
}

void MarkAddressCodesOnEveryRow(sql::Database& db, AddressTable table, const QString& schema)
{
    const QString options = ProjectSettings::OptionsTable(schema);
    AddressCodeSettings s =
        AddressCodeSettings::fromBytes(ProjectSettings::StoredBytes(db, AddressCodeSettings::kDataType, schema));
    (table == AddressTable::Koji ? s.KojiCodeOnEveryRow : s.GyomuCodeOnEveryRow) = 1;
    db.exec(QStringLiteral("DELETE FROM %1 WHERE DataType = ?1").arg(options), {AddressCodeSettings::kDataType});
    db.exec(QStringLiteral("INSERT INTO %1 (ID, DataType, DataSource, Comments) VALUES (?1, ?1, ?2, ?3)").arg(options),
            {AddressCodeSettings::kDataType, s.toBytes(), QStringLiteral("住所コード設定")});
}

bool AddressTextBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool AddressRowContinuesRun(const QList<QPair<QString, QString>>& rows, qsizetype row)
{
    if (row <= 0 || row >= rows.size() || AddressTextBlank(rows.at(row).first))
        return false;
    for (qsizetype above = row - 1; above >= 0; --above) {
        const auto& [code, name] = rows.at(above);
        if (AddressTextBlank(code) && AddressTextBlank(name))
            continue;
        return !AddressTextBlank(code) && code == rows.at(row).first;
    }
    return false;
}

void FillRunCodes(QList<QPair<QString, QString>>& rows)
{
    QString codeAbove;
    for (QPair<QString, QString>& row : rows) {
        const bool noCode = AddressTextBlank(row.first);
        if (!noCode)
            codeAbove = row.first;
        else if (!AddressTextBlank(row.second) && !codeAbove.isEmpty())
            row.first = codeAbove;
    }
}

void TakeSavedAddressShape(sql::Database& db, AddressTable table, QList<QPair<QString, QString>>& rows)
{
    if (!AddressCodesOnEveryRow(db, table))
        FillRunCodes(rows);
}

} // namespace ob
