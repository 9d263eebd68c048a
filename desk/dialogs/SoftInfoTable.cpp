#include "SoftInfoTable.h"

#include <QFileInfo>

#include "basRegCtrl2.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"

namespace ob {

namespace {

const QString kSection = QStringLiteral("SoftInfo");

} // namespace

bool ReadSoftInfoRows(std::vector<SoftInfoRow>* rows, const QString& path)
{
    rows->clear();
    if (!QFileInfo(path).isFile())
        return false;
    try {
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadOnly);
        sql::Statement st = db.prepare(QStringLiteral(
            "SELECT Enabled, FileExt, SoftwareMaker, SoftwareName, SoftwareVersion, FileName FROM tSoftwareInfo ORDER BY ID"));
        while (st.step())
            rows->push_back({st.int64(0) != 0, st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)});
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("software table", e);
        rows->clear();
        return false;
    }
}

bool WriteSoftInfoRows(const std::vector<SoftInfoRow>& rows, const QString& path, RuntimeError* error)
{
    if (!QFileInfo(path).isFile()) {
        error->number = errFileNotFound;
        error->description = ErrorText(errFileNotFound);
        error->source = path;
        return false;
    }
    try {
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadWrite);
        db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            db.exec(QStringLiteral("DELETE FROM tSoftwareInfo"));
            sql::Statement st = db.prepare(QStringLiteral(
                "INSERT INTO tSoftwareInfo (ID, Enabled, FileExt, SoftwareMaker, SoftwareName, SoftwareVersion, FileName)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
            int id = 0;
            for (const SoftInfoRow& r : rows) {
                st.reset();
                st.bindAll({++id, r.enabled ? 1 : 0, r.fileExt, r.maker, r.name, r.version, r.fileName});
                st.exec();
            }
            db.execScript(QStringLiteral("COMMIT"));
        } catch (const sql::SqlError&) {
            db.execScript(QStringLiteral("ROLLBACK"));
            throw;
        }
        return true;
    } catch (const sql::SqlError& e) {
        *error = DatabaseError(e);
        return false;
    }
}

SoftInfoSettings ReadSoftInfoSettings()
{
    SoftInfoSettings s;
    s.separator = ReadSetting(kSection, QStringLiteral("Separator"), QStringLiteral(" ")).toString();
    s.replaceSpace = ReadSetting(kSection, QStringLiteral("ReplaceSpace"), 0).toInt() != 0;
    s.replaceText = ReadSetting(kSection, QStringLiteral("ReplaceText"), QStringLiteral("_")).toString();
    return s;
}

void WriteSoftInfoSettings(const SoftInfoSettings& s)
{
    WriteSetting(kSection, QStringLiteral("Separator"), s.separator);
    WriteSetting(kSection, QStringLiteral("ReplaceSpace"), s.replaceSpace ? 1 : 0);
    WriteSetting(kSection, QStringLiteral("ReplaceText"), s.replaceText);
}

void SoftInfoList::Append(const SoftInfoRow& row)
{
    rows.push_back(row);
    selected = int(rows.size()) - 1;
}

void SoftInfoList::Insert(const SoftInfoRow& row)
{
    if (!HasSelection()) {
        Append(row);
        return;
    }
    rows.insert(rows.begin() + selected, row);
}

void SoftInfoList::Copy()
{
    if (HasSelection())
        rows.insert(rows.begin() + selected, rows[size_t(selected)]);
}

void SoftInfoList::Delete()
{
    if (!HasSelection())
        return;
    rows.erase(rows.begin() + selected);
    if (rows.empty())
        selected = -1;
    else if (selected >= int(rows.size()))
        selected = int(rows.size()) - 1;
}

void SoftInfoList::MoveTop()
{
    if (!CanMoveUp())
        return;
    const SoftInfoRow row = rows[size_t(selected)];
    rows.erase(rows.begin() + selected);
    rows.insert(rows.begin(), row);
    selected = 0;
}

void SoftInfoList::MoveUp()
{
    if (!CanMoveUp())
        return;
    std::swap(rows[size_t(selected)], rows[size_t(selected - 1)]);
    --selected;
}

void SoftInfoList::MoveDown()
{
    if (!CanMoveDown())
        return;
    std::swap(rows[size_t(selected)], rows[size_t(selected + 1)]);
    ++selected;
}

void SoftInfoList::MoveBottom()
{
    if (!CanMoveDown())
        return;
    const SoftInfoRow row = rows[size_t(selected)];
    rows.erase(rows.begin() + selected);
    rows.push_back(row);
    selected = int(rows.size()) - 1;
}

bool SoftInfoList::AllEnabled() const
{
    for (const SoftInfoRow& r : rows)
        if (!r.enabled)
            return false;
    return true;
}

void SoftInfoList::ToggleAll()
{
    const bool to = !AllEnabled();
    for (SoftInfoRow& r : rows)
        r.enabled = to;
}

QString SoftInfoList::ToggleAllCaption() const
{
    return !rows.empty() && AllEnabled() ? QStringLiteral("全て無効(&L)") : QStringLiteral("全て有効(&L)");
}

QString SoftInfoEntryCaption(const QString& fileExt)
{
    const QString ext = fileExt.trimmed();
    return QLatin1Char('\'') + (ext.isEmpty() ? QStringLiteral("(拡張子なし)") : ext) + QStringLiteral("' の設定");
}

} // namespace ob
