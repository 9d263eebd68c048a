/*
 * Recognises a picture file by its first bytes, whatever its name says, and gives its format and,
 * where it can be read, its size. ReadPictureHeader tries the signatures in turn and passes TIFFs
 * on to the check's own reader; other drawable formats get their size from Qt. FileStatusText
 * joins the format's name and the pixel count into the viewer's status line.
 */
#include "PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <limits>

#include "PhotoData.h"
#include "basRegularFile.h"
#include "check/files/ImageHeaderReader.h"

namespace ob {

namespace {
// Reads two bytes in either order: 34 12 is 0x1234 when little-endian. Past the end of the data it
// gives 0, so a short file needs no check by the caller.
quint16 U16(const QByteArray& b, int at, bool little)
{
    if (at + 2 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return little ? quint16(p[0] | (p[1] << 8)) : quint16((p[0] << 8) | p[1]);
}

quint32 U32(const QByteArray& b, int at, bool little)
{
    // Checked for all four bytes at once; otherwise a value cut in the middle would come back as
    // half a number instead of 0.
    if (at + 4 > b.size())
        return 0;
    return little ? quint32(U16(b, at, true)) | (quint32(U16(b, at + 2, true)) << 16)
                  : (quint32(U16(b, at, false)) << 16) | quint32(U16(b, at + 2, false));
}

// A TIFF as the check reads it (libtiff's fields of its first page), named
// as the check names it: a compression without a name of its own is plain
// TIFF, as it is in the check's findings.
std::optional<PictureHeader> TiffHeader(const QString& path)
{
    const std::optional<ImageHeaderReader::TiffFields> fields = ImageHeaderReader::ReadTiffFields(path);
    if (!fields)
        return std::nullopt;
    PictureHeader h;
    switch (fields->format) {
    case ImageHeaderReader::TiffG3OneD: h.format = pfTiffG3_1; break;
    case ImageHeaderReader::TiffG3TwoD: h.format = pfTiffG3_2; break;
    case ImageHeaderReader::TiffG4: h.format = pfTiffG4; break;
    case ImageHeaderReader::TiffLzw: h.format = pfTiffLzw; break;
    case ImageHeaderReader::TiffPackBits: h.format = pfTiffPackBits; break;
    // Compression 1 is uncompressed and has a name of its own; any other left over is plain TIFF.
    default: h.format = fields->compression == 1 ? pfTiffNone : pfTiff; break;
    }
    // The fields are unsigned 32-bit, so a huge value is held at the largest int and does not turn
    // negative.
    h.width = int(qMin<quint32>(fields->width, quint32(std::numeric_limits<int>::max())));
    h.height = int(qMin<quint32>(fields->height, quint32(std::numeric_limits<int>::max())));
    return h;
}
} // namespace

// An empty result has two meanings, told apart by fault: a value other than None says the file
// would not open, None says it opened but its content was not recognised. Both pointers may be
// null.
std::optional<PictureHeader> ReadPictureHeader(const QString& path, FileOpenFault* fault, int* errnum)
{
    // Opened only as a regular file, and why it would not open is handed
    // back: a photo that stands but cannot be read is told, not shown blank.
    QFile file;
    FileOpenFault opened = FileOpenFault::None;
    int why = 0;
    const bool open = OpenRegularFile(file, path, &opened, {}, &why);
    if (fault)
        *fault = open ? FileOpenFault::None : opened;
    if (errnum)
        *errnum = open ? 0 : why;
    if (!open)
        return std::nullopt;
    // Enough for the signatures and fields below; a DXF must have its SECTION within these bytes
    // to be known.
    const QByteArray b = file.read(64);
    PictureHeader h;
    if (b.startsWith("BM")) {
        const quint32 compression = U32(b, 30, true);
        h.format = compression == 1 ? pfBmpRle8 : compression == 2 ? pfBmpRle4 : pfBmp;
    } else if (b.startsWith("\xFF\xD8")) {
        h.format = pfJpeg;
    } else if (b.startsWith("GIF87a")) {
        h.format = pfGif87;
    } else if (b.startsWith("GIF89a")) {
        h.format = pfGif89;
    } else if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4))
               || b.startsWith(QByteArray("II+\0", 4)) || b.startsWith(QByteArray("MM\0+", 4))) {
        // The mark + (43) instead of * (42) is BigTIFF. The reader opens the file again by its
        // path.
        return TiffHeader(path);
    } else if (b.startsWith("\x89PNG")) {
        h.format = pfPng;
    } else if (b.startsWith("\xD0\xCF\x11\xE0")) {
        h.format = pfFlashPix;
    } else if (b.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) || b.startsWith(QByteArray("\x01\x00\x09\x00", 4))
               || b.startsWith(QByteArray("\x02\x00\x09\x00", 4))) {
        h.format = pfWmf;
    } else if (U32(b, 0, true) == 1 && b.mid(40, 4) == " EMF") {
        h.format = pfEmf;
    } else if (!b.isEmpty() && uchar(b.at(0)) == 0x0A && b.size() >= 128 / 2) {
        h.format = pfPcx;
        // PCX stores the corners inclusively: 0 to 319 is a width of 320.
        h.width = U16(b, 8, true) - U16(b, 4, true) + 1;
        h.height = U16(b, 10, true) - U16(b, 6, true) + 1;
        return h;
    } else if (b.trimmed().startsWith("0") && b.contains("SECTION")) {
        h.format = pfDxf;
        return h;
    } else {
        return std::nullopt;
    }
    // Qt's reader is asked for the size without decoding the picture. If it can't tell, the format
    // still counts.
    if (IsDrawableFormat(h.format) || h.format == pfBmpRle4 || h.format == pfBmpRle8) {
        QImageReader reader(path);
        const QSize size = reader.size();
        if (size.isValid()) {
            h.width = size.width();
            h.height = size.height();
        }
    }
    return h;
}

QString PictureFormatName(int format)
{
    switch (format) {
    case 1: return QStringLiteral("ビットマップ 形式");
    case 2: return QStringLiteral("ビットマップ 形式 (RLE4)");
    case 3: return QStringLiteral("ビットマップ 形式 (RLE8)");
    case 4: case 5: case 23: return QStringLiteral("JPEG 形式");
    case 6: return QStringLiteral("GIF 形式 (87a)");
    case 7: return QStringLiteral("GIF 形式 (89a)");
    case 8: return QStringLiteral("TIFF 形式 (圧縮なし)");
    case 9: return QStringLiteral("TIFF 形式 (CCITT 圧縮)");
    case 10: return QStringLiteral("TIFF (G3-1) 形式");
    case 11: return QStringLiteral("TIFF (G3-2) 形式");
    case 12: return QStringLiteral("TIFF (G4) 形式");
    case 13: return QStringLiteral("TIFF 形式 (PackBits 圧縮)");
    case 14: return QStringLiteral("TIFF 形式 (LZW 圧縮)");
    case 15: return QStringLiteral("PNG 形式");
    case 16: return QStringLiteral("FlashPix 形式 (圧縮なし)");
    case 17: return QStringLiteral("FlashPix 形式 (単色圧縮)");
    case 18: return QStringLiteral("FlashPix 形式 (JPEG圧縮)");
    case 19: return QStringLiteral("PCX 形式");
    case 20: return QStringLiteral("Windows メタファイル 形式");
    case 21: return QStringLiteral("拡張メタファイル 形式");
    case 22: return QStringLiteral("DXF 形式");
    case 24: return QStringLiteral("TIFF 形式");
    default: return QStringLiteral("(不明なファイル形式)");
    }
}

bool IsDrawableFormat(int format)
{
    // Format 5 is left out although it shares the JPEG name, and plain TIFF is added because it
    // lies outside the range.
    return ((format >= pfBmp && format <= 15) && format != 5) || format == pfTiff;
}

QString FileStatusText(const QString& path)
{
    // A missing file or a folder gives an empty text before any opening is tried.
    if (!QFileInfo(path).isFile())
        return {};
    const std::optional<PictureHeader> h = ReadPictureHeader(path);
    if (!h)
        return {};
    return QStringLiteral("種類:  ") + PictureFormatName(h->format) + QStringLiteral(" :  ") + PixelText(h->width, h->height);
}

} // namespace ob
