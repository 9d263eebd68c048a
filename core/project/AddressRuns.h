#pragma once
// Address rows (tKOJI_ADDR of the construction information, tGYOMU_ADDR of the
// design services) keep their own code on every row; the editors' grids show
// a code only where it differs from the row above, so a run of names under
// one code reads as one. Projects saved before kept a run's further names
// with an empty code cell, as the grid showed them: until a project's table
// is saved again by this version, such a name is read under the code of the
// nearest coded row above it, as it was shown and written then. A settings
// record tells the two shapes apart, since a name without a code is a name
// the user left without one in the newer shape.

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

namespace ob::sql {
class Database;
}

namespace ob {

enum class AddressTable { Koji, Gyomu };

// The settings record (tSYSOPTION) that says which address tables keep the
// code on every row: 1 for a table saved so, 0 for one that is not.
struct AddressCodeSettings {
    static constexpr int kSize = 8;
    static constexpr int kDataType = 4;

    std::int32_t KojiCodeOnEveryRow = 0;
    std::int32_t GyomuCodeOnEveryRow = 0;

    QByteArray toBytes() const;
    static AddressCodeSettings fromBytes(const QByteArray& bytes);
    bool operator==(const AddressCodeSettings&) const = default;
};

// Whether the table's rows were saved with the code on every row. Throws
// sql::SqlError when tSYSOPTION cannot be read.
bool AddressCodesOnEveryRow(sql::Database& db, AddressTable table);

// Records that the table's rows are now saved with the code on every row;
// called in the transaction that writes them. schema names the attached
// project database where the connection's main one is another (the photo
// data, which has a tSYSOPTION of its own). Throws sql::SqlError.
void MarkAddressCodesOnEveryRow(sql::Database& db, AddressTable table,
                                const QString& schema = QStringLiteral("main"));

// A blank text (half-width or full-width spaces, tabs, line breaks only)
// holds no code or name.
bool AddressTextBlank(const QString& text);

// Whether a row is a further row of the run above it: it holds a code, and
// the nearest row above it that holds a code or a name holds that same code.
// A row holding neither is passed over, as the export passes it over, so a
// run goes on across it. The export writes such a row's name into the run's
// one 住所情報 and the editors' grids leave its code cell blank; any other
// row that holds something starts a group of its own, so the grid shows a
// new code exactly where the export writes a new group.
bool AddressRowContinuesRun(const QList<QPair<QString, QString>>& rows, qsizetype row);

// Rows of the shape saved before, given the code they were shown and written
// under: a row with a name and no code takes the code of the nearest row
// above it that has one; rows holding neither a code nor a name are passed
// over. A name with no coded row above it keeps its empty code.
void FillRunCodes(QList<QPair<QString, QString>>& rows);

// The rows as read from the table, in the shape that keeps the code on every
// row: filled by FillRunCodes when the table was saved in the shape before.
// Throws sql::SqlError when tSYSOPTION cannot be read.
void TakeSavedAddressShape(sql::Database& db, AddressTable table, QList<QPair<QString, QString>>& rows);

} // namespace ob
