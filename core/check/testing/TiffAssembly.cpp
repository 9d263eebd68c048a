/*
 * Splits a TIFF into pages and writes pages back as a file, with the tables of strips or tiles
 * rebuilt on the way. TakeApartTiff follows the chain of directories and turns each page's offset
 * and count tables into copies of the bytes they point to, since the old offsets mean nothing once
 * the pieces move. PutTogetherTiff takes new offsets from where each piece lands, lets an edit
 * change them, and fills in forward references once their targets are placed. Both go through
 * Numbers, which holds the byte order and the width of offsets. Entry values stay raw bytes in
 * that order, so a page's order has to be set before its fields are.
 */
#include "check/testing/TiffAssembly.h"

#include <QtEndian>

#include <algorithm>

namespace ob::testimages {

namespace {

constexpr quint16 kStripOffsets = 273, kStripByteCounts = 279, kTileOffsets = 324, kTileByteCounts = 325;
constexpr quint16 kLongType = 4, kLong8Type = 16;

// Bytes of one value of a TIFF field type, 0 for a type not listed. An entry of such a type keeps
// its tag, type and count, but its values are taken as empty and its value field is written as
// zeros.
int TypeSize(quint16 type)
{
    switch (type) {
    case 1: case 2: case 6: case 7:
        return 1;
    case 3: case 8:
        return 2;
    case 4: case 9: case 11: case 13:
        return 4;
    case 5: case 10: case 12: case 16: case 17: case 18:
        return 8;
    default:
        return 0;
    }
}

// Numbers in a file's byte order.
class Numbers {
public:
    explicit Numbers(TiffOrder order) : order_(order) {}

    // Widens without regard to sign: a signed short of -1 comes back as 65535.
    quint64 Get(const char* at, int size) const
    {
        const auto* b = reinterpret_cast<const uchar*>(at);
        switch (size) {
        case 1: return b[0];
        case 2: return order_.bigEndian ? qFromBigEndian<quint16>(b) : qFromLittleEndian<quint16>(b);
        case 4: return order_.bigEndian ? qFromBigEndian<quint32>(b) : qFromLittleEndian<quint32>(b);
        default: return order_.bigEndian ? qFromBigEndian<quint64>(b) : qFromLittleEndian<quint64>(b);
        }
    }
    // Appends the low size bytes of value and drops higher ones. 0x0102 in two bytes uses shifts
    // 8, 0 in big-endian (01 02) and 0, 8 in little-endian (02 01).
    void Put(QByteArray& out, quint64 value, int size) const
    {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (order_.bigEndian ? size - 1 - i : i);
            out.append(char(value >> shift));
        }
    }
    // Overwrites in place with the same number of bytes, so no position noted earlier shifts.
    void Set(QByteArray& out, qsizetype at, quint64 value, int size) const
    {
        QByteArray bytes;
        Put(bytes, value, size);
        out.replace(at, size, bytes);
    }
    // Also the width of an entry's count and of its value field.
    int OffsetSize() const { return order_.bigTiff ? 8 : 4; }

private:
    TiffOrder order_;
};

// Subtracts instead of adding, as at + n could wrap round. With size 100 and at 90, n = 10 passes
// and n = 11 does not.
bool Inside(quint64 at, quint64 n, qsizetype size) { return at <= quint64(size) && n <= quint64(size) - at; }

} // namespace

// A field with the tag but several values, or of an unlisted type, also gives none.
std::optional<quint64> RawTiffPage::Integer(quint16 tag) const
{
    const Numbers numbers(order);
    for (const RawTiffEntry& e : entries) {
        if (e.tag == tag && e.count == 1 && TypeSize(e.type) > 0)
            return numbers.Get(e.values.constData(), TypeSize(e.type));
    }
    return std::nullopt;
}

void RawTiffPage::SetInteger(quint16 tag, quint32 value) { Set(tag, kLongType, 4, {value}); }

// size has to be the width of type, because Integer and PutTogetherTiff work out lengths from the
// type alone.
void RawTiffPage::Set(quint16 tag, quint16 type, int size, const std::vector<quint64>& values)
{
    RawTiffEntry entry{tag, type, values.size(), {}};
    for (const quint64 value : values)
        Numbers(order).Put(entry.values, value, size);
    // Drops every entry of the tag first, so one that stood twice ends up once.
    Remove(tag);
    entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), [](const RawTiffEntry& a, const RawTiffEntry& b) { return a.tag < b.tag; });
}

void RawTiffPage::Remove(quint16 tag)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const RawTiffEntry& e) { return e.tag == tag; }),
                  entries.end());
}

std::optional<std::vector<RawTiffPage>> TakeApartTiff(const QByteArray& file)
{
    if (file.size() < 8)
        return std::nullopt;
    TiffOrder order;
    order.bigEndian = file.startsWith("MM");
    // The version stands at byte 2 in both layouts, so it can be read before bigTiff is known.
    // Numbers copies the order, hence the second one below.
    Numbers numbers(order);
    const quint64 version = numbers.Get(file.constData() + 2, 2);
    order.bigTiff = version == 43;
    numbers = Numbers(order);
    // An entry is tag, type, count and value field: 2 + 2 + 4 + 4 = 12 bytes, or 2 + 2 + 8 + 8 =
    // 20.
    const int offsetSize = numbers.OffsetSize(), countSize = order.bigTiff ? 8 : 2, entrySize = order.bigTiff ? 20 : 12;
    if (order.bigTiff && file.size() < 16)
        return std::nullopt;
    quint64 next = numbers.Get(file.constData() + (order.bigTiff ? 8 : 4), offsetSize);
    std::vector<RawTiffPage> pages;
    while (next != 0) {
        // The page limit also ends a chain whose links run in a circle.
        if (!Inside(next, quint64(countSize), file.size()) || pages.size() > 1000)
            return std::nullopt;
        const quint64 count = numbers.Get(file.constData() + next, countSize);
        // offsetSize takes in the link after the entries: two classic entries need 2 * 12 + 4 = 28
        // bytes after the count.
        if (!Inside(next + countSize, count * entrySize + offsetSize, file.size()))
            return std::nullopt;
        RawTiffPage page;
        page.order = order;
        std::vector<quint64> offsets, counts;
        for (quint64 i = 0; i < count; ++i) {
            const char* e = file.constData() + next + countSize + i * entrySize;
            RawTiffEntry entry;
            entry.tag = quint16(numbers.Get(e, 2));
            entry.type = quint16(numbers.Get(e + 2, 2));
            entry.count = numbers.Get(e + 4, offsetSize);
            const quint64 bytes = entry.count * quint64(TypeSize(entry.type));
            const char* value = e + 4 + offsetSize;
            // In a classic file two shorts (4 bytes) stand in the entry itself; three (6 bytes)
            // stand at the offset it holds.
            if (bytes > quint64(offsetSize)) {
                const quint64 at = numbers.Get(value, offsetSize);
                if (!Inside(at, bytes, file.size()))
                    return std::nullopt;
                value = file.constData() + at;
            }
            entry.values = QByteArray(value, qsizetype(bytes));
            if (entry.tag == kStripOffsets || entry.tag == kTileOffsets || entry.tag == kStripByteCounts
                || entry.tag == kTileByteCounts) {
                // Strips and tiles fill the same two lists, so the k-th offset pairs with the k-th
                // count.
                std::vector<quint64>& table = entry.tag == kStripOffsets || entry.tag == kTileOffsets ? offsets : counts;
                for (quint64 k = 0; k < entry.count; ++k)
                    table.push_back(numbers.Get(entry.values.constData() + k * TypeSize(entry.type), TypeSize(entry.type)));
                page.tiled = page.tiled || entry.tag == kTileOffsets;
                continue;
            }
            page.entries.push_back(entry);
        }
        if (offsets.size() != counts.size())
            return std::nullopt;
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            if (!Inside(offsets[k], counts[k], file.size()))
                return std::nullopt;
            page.pieces.push_back(file.mid(qsizetype(offsets[k]), qsizetype(counts[k])));
        }
        // Reads the link relative to the directory just handled; 0 ends the loop.
        next = numbers.Get(file.constData() + next + countSize + count * entrySize, offsetSize);
        pages.push_back(page);
    }
    return pages;
}

// The first page's order serves the whole file. Entry values are copied as raw bytes, so all pages
// must share it.
QByteArray PutTogetherTiff(const std::vector<RawTiffPage>& pages, const std::vector<PieceTablesEdit>& edits)
{
    if (pages.empty())
        return {};
    const TiffOrder order = pages.front().order;
    const Numbers numbers(order);
    const int offsetSize = numbers.OffsetSize(), countSize = order.bigTiff ? 8 : 2;
    QByteArray out(order.bigEndian ? "MM" : "II");
    numbers.Put(out, order.bigTiff ? 43 : 42, 2);
    if (order.bigTiff) {
        // BigTIFF states its offset width, 8, then a zero word, which makes the header 16 bytes
        // instead of 8.
        numbers.Put(out, 8, 2);
        numbers.Put(out, 0, 2);
    }
    qsizetype link = out.size(); // where the offset of the next directory goes
    numbers.Put(out, 0, offsetSize);
    // Where the last count of a table to run past the end stands, and the
    // offset of its piece.
    std::optional<std::pair<qsizetype, quint64>> pastTheEnd;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const RawTiffPage& page = pages[p];
        PieceTables tables;
        tables.counts.emplace();
        for (const QByteArray& piece : page.pieces) {
            tables.offsets.push_back(quint64(out.size()));
            tables.counts->push_back(quint64(piece.size()));
            out += piece;
        }
        // Runs once the pieces are placed, so the edit sees final file offsets. edits may be
        // shorter than pages or hold empty functions.
        if (p < edits.size() && edits[p])
            edits[p](tables);

        // The tables join the entries; their values are written last.
        const quint16 tableType = order.bigTiff ? kLong8Type : kLongType;
        const int tableSize = order.bigTiff ? 8 : 4;
        auto table = [&](quint16 tag, const std::vector<quint64>& values, quint64 claimed) {
            // claimed may exceed the values held; the entry then states more than is written.
            RawTiffEntry entry{tag, tableType, claimed, {}};
            for (const quint64 v : values)
                numbers.Put(entry.values, v, tableSize);
            return entry;
        };
        std::vector<RawTiffEntry> entries = page.entries;
        const quint64 claimed = tables.claimedOffsets.value_or(tables.offsets.size());
        entries.push_back(table(page.tiled ? kTileOffsets : kStripOffsets, tables.offsets, claimed));
        if (tables.counts)
            entries.push_back(table(page.tiled ? kTileByteCounts : kStripByteCounts, *tables.counts, tables.counts->size()));
        std::stable_sort(entries.begin(), entries.end(), [](const RawTiffEntry& a, const RawTiffEntry& b) { return a.tag < b.tag; });
        // Has to follow the sort, which would put the listedLast tags back in order.
        std::stable_partition(entries.begin(), entries.end(), [&](const RawTiffEntry& e) {
            return std::find(page.listedLast.begin(), page.listedLast.end(), e.tag) == page.listedLast.end();
        });
        auto isTable = [](quint16 tag) {
            return tag == kStripOffsets || tag == kTileOffsets || tag == kStripByteCounts || tag == kTileByteCounts;
        };

        // TIFF wants directories at even offsets. The padding comes before the link is set, as the
        // link takes the size reached here.
        if (out.size() % 2)
            out.append('\0');
        numbers.Set(out, link, quint64(out.size()), offsetSize);
        numbers.Put(out, entries.size(), countSize);
        std::vector<std::pair<qsizetype, std::size_t>> later; // where an entry's offset goes, and the entry
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const RawTiffEntry& e = entries[i];
            numbers.Put(out, e.tag, 2);
            numbers.Put(out, e.type, 2);
            numbers.Put(out, e.count, offsetSize);
            const quint64 bytes = e.count * quint64(TypeSize(e.type));
            const bool lastCount = tables.lastPastTheEnd && tables.counts && !tables.counts->empty()
                                   && (e.tag == kStripByteCounts || e.tag == kTileByteCounts);
            // Values go into the entry only when they fit and are as many as claimed; a table
            // claiming more than it holds is written outside.
            if (bytes <= quint64(offsetSize) && qsizetype(bytes) == e.values.size()) {
                if (lastCount)
                    pastTheEnd = {out.size() + e.values.size() - (order.bigTiff ? 8 : 4), tables.offsets.back()};
                // Short values stand at the start of the field, zeros after them, in either byte
                // order.
                out += e.values + QByteArray(offsetSize - e.values.size(), '\0');
            } else {
                later.push_back({out.size(), i});
                numbers.Put(out, 0, offsetSize);
            }
        }
        // Stays 0 unless another page follows and fills it in, so the last page ends the chain.
        link = out.size();
        numbers.Put(out, 0, offsetSize);
        // The values of other entries first, then the tables of pieces.
        std::stable_partition(later.begin(), later.end(),
                              [&](const std::pair<qsizetype, std::size_t>& l) { return !isTable(entries[l.second].tag); });
        for (const auto& [at, index] : later) {
            if (out.size() % 2)
                out.append('\0');
            numbers.Set(out, at, quint64(out.size()), offsetSize);
            out += entries[index].values;
            const quint16 tag = entries[index].tag;
            if (tables.lastPastTheEnd && (tag == kStripByteCounts || tag == kTileByteCounts))
                pastTheEnd = {out.size() - (order.bigTiff ? 8 : 4), tables.offsets.back()};
        }
    }
    // Waits for the final length. With 500 bytes written and the piece at 100, the count becomes
    // 500 - 100 + 1 = 401, which ends at 501. If several pages ask for this, the last one gets it.
    if (pastTheEnd)
        numbers.Set(out, pastTheEnd->first, quint64(out.size()) - pastTheEnd->second + 1, order.bigTiff ? 8 : 4);
    return out;
}

} // namespace ob::testimages
