// The property grid of a drawing: three layouts by drawing standard, the
// drop-down list of each row, and the storing of each field.
#include "mdlRuleDrawing.h"

#include "DetailGrid.h"
#include "FieldRuleTable.h"
#include "RuntimeErrors.h"
#include "sql/Sqlite.h"
#include "basPathSafety.h"
#include "mdlRuleCommon.h"

#include <span>

namespace ob {

namespace {

// Separates the lines of the Reserve cell, both when they are joined for showing and when they are
// split for storing, so the two must use the same string.
const QString kCrLf = QStringLiteral("\r\n");

// A field is not a row number: its row is its position in the layout in force. CompNote, for
// example, is row 26 in kLayoutA, 14 in kLayoutB and 13 in kLayoutC, so code must go through
// LayoutOf before it acts on a row.
enum class Field {
    Name, File, Output, Maker, Software, Scale, Number,
    StationStart, StationEnd, KiloPostStart, KiloPostEnd,
    BoundWest, BoundEast, BoundNorth, BoundSouth,
    Zone, PlaneWest, PlaneEast, PlaneNorth, PlaneSouth,
    Address, DatumLatitude, DatumLongitude, DatumZone, DatumX, DatumY,
    CompNote, OrderNote, Storage, Reserve,
    TargetKosyu, AddedType, SubFolder, Land, ReferenceLatLongs, ReferencePlanes, Layers,
};

using F = Field;

// The order here is the row order of the grid. Name, File and Output must stay the first three in
// all three layouts, because SaveDetailCell refreshes the Output cell by the fixed index 2.
const Field kLayoutA[] = {
    F::Name, F::File, F::Output, F::Maker, F::Software, F::Scale, F::Number,
    F::StationStart, F::StationEnd, F::KiloPostStart, F::KiloPostEnd,
    F::BoundWest, F::BoundEast, F::BoundNorth, F::BoundSouth,
    F::Zone, F::PlaneWest, F::PlaneEast, F::PlaneNorth, F::PlaneSouth,
    F::Address, F::DatumLatitude, F::DatumLongitude, F::DatumZone, F::DatumX, F::DatumY,
    F::CompNote, F::OrderNote, F::Storage, F::Reserve,
};
const Field kLayoutB[] = {
    F::Name, F::File, F::Output, F::Maker, F::Software, F::Scale, F::Number,
    F::TargetKosyu, F::AddedType, F::SubFolder, F::Land, F::ReferenceLatLongs, F::ReferencePlanes, F::Layers,
    F::CompNote, F::OrderNote, F::Reserve,
};
// Same as kLayoutB without AddedType, so from row 8 on the two layouts differ by one row.
const Field kLayoutC[] = {
    F::Name, F::File, F::Output, F::Maker, F::Software, F::Scale, F::Number,
    F::TargetKosyu, F::SubFolder, F::Land, F::ReferenceLatLongs, F::ReferencePlanes, F::Layers,
    F::CompNote, F::OrderNote, F::Reserve,
};

// Any block other than 31000 and 33000 gets kLayoutB. The span points into the static arrays, so
// it stays valid after the call.
std::span<const Field> LayoutOf(int block)
{
    if (block == 31000)
        return kLayoutA;
    if (block == 33000)
        return kLayoutC;
    return kLayoutB;
}

// The one column of a plain field; nullptr for the fields stored otherwise.
const char* ColumnOf(Field f)
{
    switch (f) {
    case F::Name: return "ZumenName";
    case F::File: return "ZumenFileName";
    case F::Output: return "OutputFileName";
    case F::Maker: return "Maker";
    case F::Software: return "SoftwareName";
    case F::Scale: return "ZumenSyakudo";
    case F::Number: return "ZumenNo";
    case F::BoundWest: return "PlaceDW";
    case F::BoundEast: return "PlaceDE";
    case F::BoundNorth: return "PlaceDN";
    case F::BoundSouth: return "PlaceDS";
    case F::Zone: return "PlaceF";
    case F::PlaneWest: return "PlaceFW";
    case F::PlaneEast: return "PlaceFE";
    case F::PlaneNorth: return "PlaceFN";
    case F::PlaneSouth: return "PlaceFS";
    case F::Address: return "PlaceAddr";
    case F::DatumLatitude: return "DatumLatitude";
    case F::DatumLongitude: return "DatumLongitude";
    case F::DatumZone: return "DatumFNo";
    case F::DatumX: return "DatumFX";
    case F::DatumY: return "DatumFY";
    case F::CompNote: return "compnote";
    case F::OrderNote: return "ordernote";
    case F::Storage: return "storage";
    case F::TargetKosyu: return "TargetKosyu";
    case F::SubFolder: return "SubFolder";
    case F::Land: return "Land";
    // Stations and kilo-posts use two columns (see PairOf), AddedType has a mark and a note
    // column, and Reserve lines are rows of another table. The reference and layer rows are stored
    // by their dialogs.
    default: return nullptr;
    }
}

// Number and plus part of the station and kilo-post fields.
QPair<const char*, const char*> PairOf(Field f)
{
    switch (f) {
    case F::StationStart: return {"PlacePSn", "PlacePSm"};
    case F::StationEnd: return {"PlacePEn", "PlacePEm"};
    case F::KiloPostStart: return {"PlaceMSn", "PlaceMSm"};
    case F::KiloPostEnd: return {"PlaceMEn", "PlaceMEm"};
    // Callers ask only after IsStation or IsKiloPost has said yes, so the null names never reach
    // an SQL text.
    default: return {nullptr, nullptr};
    }
}

bool IsStation(Field f) { return f == F::StationStart || f == F::StationEnd; }
bool IsKiloPost(Field f) { return f == F::KiloPostStart || f == F::KiloPostEnd; }
// These fields do have a column in ColumnOf, but their text passes through FormatLatLongDMS on the
// way in and out, so both directions must test for them apart from the plain fields.
bool IsLatLong(Field f)
{
    return f == F::BoundWest || f == F::BoundEast || f == F::BoundNorth || f == F::BoundSouth
        || f == F::DatumLatitude || f == F::DatumLongitude;
}
bool IsZone(Field f) { return f == F::Zone || f == F::DatumZone; }

// Rows whose input is converted even when automatic conversion is off.
bool IsForced(Field f)
{
    switch (f) {
    case F::Number: case F::StationStart: case F::StationEnd: case F::KiloPostStart: case F::KiloPostEnd:
    case F::BoundWest: case F::BoundEast: case F::BoundNorth: case F::BoundSouth:
    case F::Zone: case F::PlaneWest: case F::PlaneEast: case F::PlaneNorth: case F::PlaneSouth:
    case F::DatumLatitude: case F::DatumLongitude: case F::DatumZone: case F::DatumX: case F::DatumY:
    case F::TargetKosyu:
        return true;
    default:
        return false;
    }
}

// Offset of the field's input history from the register's first code; -1 for none.
int HistoryOffset(Field f)
{
    // The codes of one register run from def_.historyBase. Scale, for example, uses historyBase +
    // 3, both for its drop-down list and when SaveDetailCell adds an entry.
    switch (f) {
    case F::Name: return 0;
    case F::Maker: return 1;
    case F::Software: return 2;
    case F::Scale: return 3;
    case F::Address: return 4;
    case F::Storage: return 5;
    default: return -1;
    }
}

// Fields whose cell opens an editor through the "..." button.
bool HasEditor(Field f)
{
    return f == F::File || f == F::Output || IsStation(f) || IsKiloPost(f) || IsLatLong(f) || f == F::TargetKosyu
        || f == F::AddedType || f == F::ReferenceLatLongs || f == F::ReferencePlanes || f == F::Layers;
}

const QString kZoneList = QStringLiteral("|01|02|03|04|05|06|07|08|09|10|11|12|13|14|15|16|17|18|19");
// Each entry holds the code, a tab and the text that explains it.
const QString kDatumList = QStringLiteral("|00\t日本測地系 (旧測地系)|01\t世界測地系 (新測地系)");

QString LatLongShown(const QString& stored)
{
    // FormatLatLongDMS rewrites its first argument in place, hence the copy. The three parts are
    // needed only for storing and are dropped here.
    QString value = stored, deg, min, sec;
    FormatLatLongDMS(value, deg, min, sec);
    return value;
}

} // namespace

// Loads the drawing's row and its reserve lines, then builds one text per field in layout order
// and hands the list to FillDetailGridRows. A drawing that is not found, or whose row cannot be
// read, leaves the grid empty.
void mdlRuleDrawing::FillDetailGrid(DetailGridModel* grid, qint32 id)
{
    if (!grid)
        return;
    const int block = Block();
    const std::span<const Field> layout = LayoutOf(block);
    sql::Database* db = host_.ProjectDatabase();
    RowValues r;
    QStringList reserve;
    try {
        if (!db)
            RaiseNoProject();
        sql::Statement st = db->prepare(QStringLiteral("SELECT * FROM %1 WHERE zumenid = ?").arg(def_.table));
        st.bind(1, id);
        if (!st.step()) {
            grid->Clear();
            return;
        }
        r = RowValuesOf(st);
        // The order by vno gives the lines back in the order in which SaveDetailCell numbered
        // them.
        sql::Statement res = db->prepare(QStringLiteral("SELECT Reserve FROM %1 WHERE zumenID = ? ORDER BY vno").arg(def_.reserveTable));
        res.bind(1, id);
        while (res.step())
            reserve.append(res.text(0));
    } catch (const std::exception&) {
        // An empty r means the failure came before the drawing's own row was read, so there is
        // nothing to show. Otherwise only the reserve lines are incomplete and the grid is still
        // filled.
        if (r.isEmpty()) {
            grid->Clear();
            return;
        }
        // Reads never report: the reserve cell shows the lines read so far.
    }
    currentFileExt_ = FileExtension(r.value(QStringLiteral("ZumenFileName"))).toUpper();
    currentZumenNo_ = r.value(QStringLiteral("ZumenNo"));

    const auto col = [&r](const char* name) { return r.value(QString::fromLatin1(name)); };
    QStringList values;
    for (Field f : layout) {
        QString v;
        // LatLong fields and TargetKosyu have a column too, but they must fall through to their
        // own branches below, which format the value or add the name of the work type.
        if (const char* c = ColumnOf(f); c && !IsLatLong(f) && f != F::TargetKosyu)
            v = col(c);
        else if (IsStation(f))
            v = JoinStation(col(PairOf(f).first), col(PairOf(f).second));
        else if (IsKiloPost(f))
            v = JoinKiloPost(col(PairOf(f).first), col(PairOf(f).second));
        else if (IsLatLong(f))
            v = LatLongShown(col(ColumnOf(f)));
        else if (f == F::TargetKosyu)
            v = block == 33000 ? TargetKosyuTextElectric(def_.kind, col("TargetKosyu"))
                               : TargetKosyuText(def_.kind, col("TargetKosyu"));
        else if (f == F::AddedType)
            v = col("AddedZumenTypeMark") + QStringLiteral("  ") + col("AddedZumenTypeNote");
        else if (f == F::ReferenceLatLongs)
            v = GetCoordinateBLText(def_.kind, id);
        else if (f == F::ReferencePlanes)
            v = GetCoordinateXYText(def_.kind, id);
        else if (f == F::Layers)
            v = GetLayerText(def_.kind, id);
        else if (f == F::Reserve)
            v = reserve.join(kCrLf);
        // Appended for every field, even when v is empty, because the position in the list is what
        // ties a text to its row.
        values.append(v);
    }
    FillDetailGridRows(*grid, block, values);
}

void mdlRuleDrawing::SetGridComboList(DetailGridModel* grid) const
{
    if (!grid)
        return;
    const std::span<const Field> layout = LayoutOf(Block());
    // Cleared before the row is checked, so a row outside the layout does not keep the list of the
    // row before it.
    grid->comboList.clear();
    if (grid->currentRow < 0 || grid->currentRow >= qsizetype(layout.size()))
        return;
    const Field f = layout[grid->currentRow];
    // No field has both a history and an editor, so the order of these tests does not decide
    // between them. A field that matches none of them keeps an empty list.
    if (const int h = HistoryOffset(f); h >= 0)
        grid->comboList = histories_.value(def_.historyBase + h);
    else if (HasEditor(f))
        grid->comboList = QStringLiteral("...");
    else if (IsZone(f))
        grid->comboList = kZoneList;
    else if (f == F::SubFolder)
        grid->comboList = subFolders_[def_.kind];
    else if (f == F::Land)
        grid->comboList = kDatumList;
}

// Converts the entered text, stores it in the column or columns of its field and hands the stored
// form back through value. A cancel of -1 means the entry was not accepted. The row is looked up
// in the layout of the current Block(), so the grid must have been filled under the same block.
void mdlRuleDrawing::SaveDetailCell(DetailGridModel* grid, qint32 id, int row, QString& value, int& cancel)
{
    cancel = 0;
    if (!grid) {
        cancel = -1;
        return;
    }
    const std::span<const Field> layout = LayoutOf(Block());
    if (row < 0 || row >= qsizetype(layout.size()))
        return;
    const Field f = layout[row];
    // A row without a rule entry gives 0, and both the length and the input kind are then passed
    // on as 0.
    const int e = GridRowEntry(*grid, row);
    const int maxBytes = e ? FieldRuleTable::Number(e + RuleMaxLength) : 0;
    const int kind = e ? FieldRuleTable::Number(e + RuleInputKind) : 0;
    const bool force = IsForced(f);

    // Emptying the file name means deleting the drawing file, so this leaves before any conversion
    // and before the savepoint is opened. If the deletion fails, the edit is cancelled.
    if (f == F::File && value.isEmpty()) {
        if (!DeleteDrawingFile(id, grid))
            cancel = -1;
        return;
    }
    // Their dialogs have stored these rows already.
    if (f == F::ReferenceLatLongs || f == F::ReferencePlanes || f == F::Layers)
        return;

    const auto convert = [&](const QString& text, int mode, int max) {
        return host_.ConvertTold(text, mode, max, 0, force);
    };
    // Handed to the station, kilo-post and latitude/longitude formatters, which choose mode,
    // length and the forced flag for each part themselves. The convert lambda above takes the flag
    // from the field instead.
    const TextConvertFn partConvert = [this](const QString& text, int mode, int max, bool forced) {
        return host_.ConvertInput(text, mode, max, 0, forced);
    };

    QString newOutput;
    bool outputChanged = false;
    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        // Groups all statements of one cell. An exception skips release() and goes to the catch
        // below, so new statements belong between these two points.
        sql::Savepoint sp(*db, "savedrawingcell");
        if (Block() == 31000) {
            // The older layout stores into a row it adds when the drawing has none.
            db->exec(QStringLiteral("INSERT INTO %1 (zumenid, vno) SELECT ?1, ?1 WHERE NOT EXISTS "
                                    "(SELECT 1 FROM %1 WHERE zumenid = ?1)").arg(def_.table),
                     {id});
        }
        // Must come after the insert above, so that a row just added for block 31000 counts as
        // existing.
        const bool exists = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE zumenid = ?").arg(def_.table), {id}, 0)
                                .toInt() > 0;
        // Columns and texts must match in number and order, since the id is bound last for the
        // WHERE. The columns ZumenNo and OutputFileName give "SET ZumenNo = ?, OutputFileName = ?
        // WHERE zumenid = ?" with three values. Without a row for the drawing it does nothing.
        const auto update = [&](const QStringList& columns, const QVariantList& texts) {
            if (!exists)
                return;
            QStringList sets;
            for (const QString& c : columns)
                sets.append(c + QStringLiteral(" = ?"));
            db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE zumenid = ?").arg(def_.table, sets.join(QStringLiteral(", "))),
                     texts + QVariantList{id});
        };
        const auto storedText = [&](const char* column) {
            return db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE zumenid = ?").arg(column, def_.table), {id}, QString())
                .toString();
        };

        if (f == F::File) {
            value = convert(value, kind, maxBytes);
            // The grid takes any text; only a plain name of the drawing folder is a file name.
            if (!IsSingleFileName(value)) {
                RuntimeError err;
                err.number = errBadFileName;
                err.description = ErrorText(errBadFileName);
                throw RuntimeErrorException(err);
            }
            currentFileExt_ = FileExtension(value).toUpper();
            // The output name depends on the extension and the drawing number. Here the extension
            // is new and the number is the stored one; the Number branch does the reverse. Both
            // write the two columns in one UPDATE so that they stay in step.
            newOutput = MakeOutputFileName(storedText("OutputFileName"), currentFileExt_, storedText("ZumenNo"));
            update({QStringLiteral("ZumenFileName"), QStringLiteral("OutputFileName")}, {value, newOutput});
            outputChanged = true;
        } else if (f == F::Number) {
            value = convert(value, kind, maxBytes);
            currentZumenNo_ = value;
            const QString ext = FileExtension(storedText("ZumenFileName")).toUpper();
            newOutput = MakeOutputFileName(storedText("OutputFileName"), ext, value);
            update({QStringLiteral("ZumenNo"), QStringLiteral("OutputFileName")}, {value, newOutput});
            outputChanged = true;
        } else if (f == F::AddedType) {
            // Takes apart the form in which the cell is shown, mark, two blanks, note. "AB  Note"
            // gives "AB " and " Note", "A  Note" gives "A  " and "Note", and trimming leaves mark
            // and note in both cases. The cut at three characters relies on the mark having at
            // most two.
            const QString mark = convert(value.left(3).trimmed(), 11, 2);
            const QString note = convert(value.mid(3).trimmed(), 6, 254);
            update({QStringLiteral("AddedZumenTypeMark"), QStringLiteral("AddedZumenTypeNote")}, {mark, note});
            value = mark + QStringLiteral("  ") + note;
        } else if (IsStation(f) || IsKiloPost(f)) {
            value = convert(value, kind, maxBytes);
            QString number, plus;
            if (IsStation(f))
                FormatStation(value, number, plus, partConvert);
            else
                FormatKiloPost(value, number, plus, partConvert);
            // The number and the plus part go into separate columns; FillDetailGrid joins them
            // again with JoinStation or JoinKiloPost.
            update({QString::fromLatin1(PairOf(f).first), QString::fromLatin1(PairOf(f).second)}, {number, plus});
        } else if (IsLatLong(f)) {
            value = convert(value, kind, maxBytes);
            QString deg, min, sec;
            FormatLatLongDMS(value, deg, min, sec, partConvert);
            // A southern or western value keeps its sign in front of the degrees.
            update({QString::fromLatin1(ColumnOf(f))}, {deg + min + sec});
        } else if (f == F::Reserve) {
            // The lines are replaced as a whole: all old rows are deleted and the remaining lines
            // inserted anew. An entry in which no line is left after conversion therefore clears
            // the reserve.
            const QStringList lines = value.split(kCrLf);
            db->exec(QStringLiteral("DELETE FROM %1 WHERE zumenID = ?").arg(def_.reserveTable), {id});
            sql::Statement ins = db->prepare(QStringLiteral("INSERT INTO %1 (zumenID, Reserve, vno) VALUES (?, ?, ?)")
                                                 .arg(def_.reserveTable));
            QStringList kept;
            for (const QString& line : lines) {
                const QString converted = convert(line, kind, maxBytes);
                if (converted.isEmpty())
                    continue;
                kept.append(converted);
                // kept already contains this line, so its size is the next vno, starting at 1
                // without gaps. The lines "A", "" and "B" are stored as A with 1 and B with 2, and
                // the cell then shows just these two.
                ins.bind(1, id).bind(2, converted).bind(3, qint32(kept.size()));
                ins.exec();
            }
            value = kept.join(kCrLf);
        } else if (const char* column = ColumnOf(f)) {
            value = convert(f == F::SubFolder ? value.trimmed() : value, kind, maxBytes);
            update({QString::fromLatin1(column)}, {value});
        }
        sp.release();
    } catch (const std::exception& error) {
        host_.ReportError(error);
        cancel = -1;
        return;
    }
    // Row 2 is Output in every layout. It is refreshed only after the release, so a failed save
    // leaves the old name in the cell.
    if (outputChanged && grid->rows.size() > 2)
        grid->rows[2].value = newOutput;
    // The history gets the converted text, not the typed one, and an empty entry is not recorded.
    // The list is reloaded only when AddHistoryItem reports true.
    if (const int h = HistoryOffset(f); h >= 0 && !value.isEmpty()
        && host_.AddHistoryItem(def_.historyBase + h, value))
        ReloadHistory(def_.historyBase + h);
}

} // namespace ob
