#pragma once
// The software-association table (tSoftwareInfo of the per-user SoftInfo.dat)
// as the editor works on it: a working list of rows with its commands, read
// from the file at the start and written back as a whole on OK, and the three
// SoftInfo settings that join maker, name and version.

#include <QString>

#include <vector>

#include "RuntimeErrors.h"

namespace ob {

struct SoftInfoRow {
    bool enabled = true;
    QString fileExt, maker, name, version, fileName;
    bool operator==(const SoftInfoRow&) const = default;
};

struct SoftInfoSettings {
    QString separator = QStringLiteral(" ");
    bool replaceSpace = false;
    QString replaceText = QStringLiteral("_");
};

// The rows in ID order; false (and no rows) when the file cannot be read.
bool ReadSoftInfoRows(std::vector<SoftInfoRow>* rows, const QString& path);
// Deletes every row and writes rows with ID 1..n in one transaction; on failure
// the table keeps its rows and *error says why.
bool WriteSoftInfoRows(const std::vector<SoftInfoRow>& rows, const QString& path, RuntimeError* error);

SoftInfoSettings ReadSoftInfoSettings();
void WriteSoftInfoSettings(const SoftInfoSettings& settings);

// The editor's working list and its commands; selected is the 0-based row or -1.
class SoftInfoList {
public:
    std::vector<SoftInfoRow> rows;
    int selected = -1;

    void Append(const SoftInfoRow& row);
    // At the selected row's place (appended when nothing is selected).
    void Insert(const SoftInfoRow& row);
    void Copy();
    void Delete();
    void MoveTop();
    void MoveUp();
    void MoveDown();
    void MoveBottom();
    // Checks every row when not all are checked, else unchecks every row.
    void ToggleAll();

    bool HasSelection() const { return selected >= 0 && selected < int(rows.size()); }
    bool CanCopyEditDelete() const { return HasSelection(); }
    bool CanToggleAll() const { return !rows.empty(); }
    bool CanMoveUp() const { return rows.size() >= 2 && HasSelection() && selected > 0; }
    bool CanMoveDown() const { return rows.size() >= 2 && HasSelection() && selected < int(rows.size()) - 1; }
    bool AllEnabled() const;
    // "全て無効(&L)" when every row is checked, else "全て有効(&L)".
    QString ToggleAllCaption() const;
};

// The entry dialog's caption for an extension.
QString SoftInfoEntryCaption(const QString& fileExt);

} // namespace ob
