#include "check/testing/TestImages.h"

#include <algorithm>

namespace ob::testimages {

void Be16(QByteArray& b, quint32 v) { b.append(char(v >> 8)).append(char(v)); }
void Be32(QByteArray& b, quint32 v) { Be16(b, v >> 16), Be16(b, v & 0xFFFF); }
void Le16(QByteArray& b, quint32 v) { b.append(char(v)).append(char(v >> 8)); }
void Le32(QByteArray& b, quint32 v) { Le16(b, v & 0xFFFF), Le16(b, v >> 16); }

QByteArray Segment(uchar marker, const QByteArray& body)
{
    QByteArray s("\xFF");
    s.append(char(marker));
    Be16(s, body.size() + 2);
    return s + body;
}

QByteArray FrameBody(quint32 width, quint32 height)
{
    QByteArray body(1, 8); // precision
    Be16(body, height);
    Be16(body, width);
    body.append(char(3)).append(QByteArray(9, '\x11')); // three components
    return body;
}

QByteArray Jpeg(quint32 width, quint32 height, uchar sof, const QByteArray& before)
{
    QByteArray j("\xFF\xD8");
    j += Segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    j += before;
    j += Segment(sof, FrameBody(width, height));
    j += Segment(0xDA, QByteArray(10, '\0')) + QByteArray(64, '\x5A') + "\xFF\xD9";
    return j;
}

QByteArray Png(quint32 width, quint32 height, const char* chunk)
{
    QByteArray p("\x89PNG\r\n\x1A\n", 8);
    Be32(p, 13);
    p += chunk;
    Be32(p, width);
    Be32(p, height);
    p += QByteArray("\x08\x02\0\0\0", 5);
    Be32(p, 0); // CRC, not read
    // Some picture data, then the closing chunk a whole file ends with.
    Be32(p, 4);
    p += QByteArray("IDAT\x78\x9C\x03\0", 8);
    Be32(p, 0);
    return p + QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
}

QByteArray Gif(quint32 width, quint32 height, const char* version)
{
    QByteArray g(version);
    Le16(g, width);
    Le16(g, height);
    return g + QByteArray("\xF7\0\0", 3) + QByteArray(24, '\0');
}

QByteArray Bmp(qint32 width, qint32 height, quint32 infoSize)
{
    QByteArray b("BM");
    Le32(b, 0);
    Le32(b, 0);
    Le32(b, 14 + infoSize);
    Le32(b, infoSize);
    if (infoSize == 12) {
        Le16(b, quint32(width));
        Le16(b, quint32(height));
    } else {
        Le32(b, quint32(width));
        Le32(b, quint32(height));
    }
    return b + QByteArray(40, '\0');
}

QByteArray Icon(uchar width, uchar height, quint32 type, quint32 count)
{
    QByteArray i;
    Le16(i, 0);
    Le16(i, type);
    Le16(i, count);
    i.append(char(width)).append(char(height));
    return i + QByteArray(14, '\0');
}



namespace {

quint64 TiffHeaderSize(const TiffSpec& spec) { return spec.bigTiff ? 16 : 8; }

// Where the directory of a page whose bytes start at offset at stands.
quint64 TiffDirectoryOffset(const TiffSpec& spec, quint64 at) { return at + (spec.stripFirst ? 32 : 0); }

// The bytes of a directory that stands at offset at, with its strip and the
// bytes after it (the strip first, and the directory after it, for a page
// whose strip comes first).
QByteArray TiffDirectoryAt(const TiffSpec& spec, quint64 at, quint64 next)
{
    auto u16 = [&](QByteArray& b, quint32 v) { spec.bigEndian ? Be16(b, v) : Le16(b, v); };
    auto u32 = [&](QByteArray& b, quint32 v) { spec.bigEndian ? Be32(b, v) : Le32(b, v); };
    auto u64 = [&](QByteArray& b, quint64 v) {
        spec.bigEndian ? (u32(b, quint32(v >> 32)), u32(b, quint32(v))) : (u32(b, quint32(v)), u32(b, quint32(v >> 32)));
    };
    std::vector<Entry> entries = spec.entries;
    const quint64 entrySize = spec.bigTiff ? 20 : 12, countSize = spec.bigTiff ? 8 : 2, nextSize = spec.bigTiff ? 8 : 4;
    if (spec.strip) {
        // One strip: the 32 bytes after the directory.
        const quint64 data = spec.stripFirst ? at : at + countSize + entrySize * (entries.size() + 2) + nextSize;
        entries.push_back({273, kLong, 1, data});
        entries.push_back({279, kLong, 1, spec.stripBytes});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    QByteArray ifd;
    const quint64 count = spec.claimedCount >= 0 ? quint64(spec.claimedCount) : quint64(entries.size());
    spec.bigTiff ? u64(ifd, count) : u16(ifd, quint32(count));
    for (const Entry& e : entries) {
        u16(ifd, e.tag);
        u16(ifd, e.type);
        spec.bigTiff ? u64(ifd, e.count) : u32(ifd, quint32(e.count));
        const int pad = spec.bigTiff ? 4 : 0;
        if ((e.type == kShort || e.type == kSignedShort) && e.count <= 2) { // in the first two bytes of the field
            u16(ifd, quint32(e.value));
            u16(ifd, 0);
        } else if ((e.type == kByte || e.type == kSignedByte) && e.count <= 4) { // in its first byte
            ifd.append(char(e.value)).append(QByteArray(3, '\0'));
        } else if (spec.bigTiff && (e.type >= 16 || e.count * (e.type == kLong ? 4 : 8) > 8)) {
            u64(ifd, e.value); // an 8-byte integer, or the offset of the values
            continue;
        } else {
            u32(ifd, quint32(e.value));
        }
        ifd.append(QByteArray(pad, '\0'));
    }
    spec.bigTiff ? u64(ifd, next) : u32(ifd, quint32(next));
    if (spec.stripFirst)
        return QByteArray(32, '\0') + ifd + spec.after;
    return ifd + QByteArray(32, '\0') + spec.after;
}

QByteArray TiffHeader(const TiffSpec& spec, quint64 first)
{
    QByteArray t(spec.bigEndian ? QByteArray("MM\0", 3) : QByteArray("II", 2));
    t.append(spec.bigTiff ? '+' : '*');
    if (!spec.bigEndian)
        t.append('\0');
    if (!spec.bigTiff) {
        spec.bigEndian ? Be32(t, quint32(first)) : Le32(t, quint32(first));
        return t;
    }
    spec.bigEndian ? Be16(t, 8) : Le16(t, 8);
    Le16(t, 0);
    spec.bigEndian ? (Be32(t, quint32(first >> 32)), Be32(t, quint32(first)))
                   : (Le32(t, quint32(first)), Le32(t, quint32(first >> 32)));
    return t;
}

} // namespace

QByteArray Tiff(const TiffSpec& spec)
{
    const quint64 first = spec.ifdOffset < 0 ? TiffHeaderSize(spec) : quint64(spec.ifdOffset);
    return TiffHeader(spec, first) + TiffDirectoryAt(spec, TiffHeaderSize(spec), spec.next);
}

quint32 TiffAfter(const TiffSpec& spec)
{
    const quint32 entrySize = spec.bigTiff ? 20 : 12, countSize = spec.bigTiff ? 8 : 2, nextSize = spec.bigTiff ? 8 : 4;
    return quint32(TiffHeaderSize(spec) + countSize + entrySize * (spec.entries.size() + (spec.strip ? 2 : 0)) + nextSize
                   + 32);
}

QByteArray TiffPages(const std::vector<TiffSpec>& pages)
{
    QByteArray t = TiffHeader(pages.front(), TiffDirectoryOffset(pages.front(), TiffHeaderSize(pages.front())));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const quint64 at = quint64(t.size());
        const qsizetype length = TiffDirectoryAt(pages[i], at, 0).size();
        const quint64 next = i + 1 < pages.size() ? TiffDirectoryOffset(pages[i + 1], at + quint64(length)) : pages[i].next;
        t += TiffDirectoryAt(pages[i], at, next);
    }
    return t;
}

TiffSpec Compressed(bool bigEndian, int compression, int t4Options)
{
    TiffSpec s;
    s.bigEndian = bigEndian;
    s.entries = {{256, kShort, 1, 2480}, {257, kLong, 1, 3508}};
    if (compression >= 0)
        s.entries.push_back({259, kShort, 1, quint32(compression)});
    if (t4Options >= 0)
        s.entries.push_back({292, kLong, 1, quint32(t4Options)});
    return s;
}

TiffSpec UnwrittenColourPage(bool bigEndian, int compression, quint32 rowsPerStrip)
{
    TiffSpec s;
    s.bigEndian = bigEndian;
    s.strip = false;
    const quint32 strips = (3508 + rowsPerStrip - 1) / rowsPerStrip;
    // The sample sizes, then the tables of strips when they do not fit in
    // their entries, after the directory.
    s.entries = {{256, kShort, 1, 2480}, {257, kShort, 1, 3508}, {258, kShort, 3, 0},
                 {259, kShort, 1, quint32(compression)}, {262, kShort, 1, 2}, {273, kLong, strips, 0},
                 {277, kShort, 1, 3}, {278, kLong, 1, rowsPerStrip}, {279, kLong, strips, 0},
                 {284, kShort, 1, 1}};
    const quint32 after = TiffAfter(s);
    s.entries[2].value = after;
    for (int i = 0; i < 3; ++i)
        bigEndian ? Be16(s.after, 8) : Le16(s.after, 8);
    if (strips > 1) {
        s.entries[5].value = after + 6;
        s.entries[8].value = after + 6 + 4 * strips;
        s.after += QByteArray(int(8 * strips), '\0');
    }
    return s;
}

} // namespace ob::testimages
