#pragma once
// Format and pixel size of a picture from its header: JPEG, PNG, GIF, BMP,
// TIFF and BigTIFF (with its compression), icons and cursors. The picture is never
// decoded and no read goes past the file's size, so a truncated or lying
// header gives no image instead of a crash or a huge allocation.
// A JPEG, PNG or TIFF whose data does not reach its end (an interrupted copy)
// gives no image either, though its header is whole: a JPEG's segments and
// scans are followed to its end-of-image marker and a PNG's chunks to IEND,
// each byte read once and nothing after that end (phones append videos and
// depth maps there); a TIFF's colour map, sample and JPEG tables and the
// strips or tiles each page's size needs must lie inside the file on every
// page of its chain of directories, held to libtiff's rules.

#include <QString>

#include "check/files/IImageProbe.h"

class QIODevice;

namespace ob {

class PictureBytes;

class ImageHeaderReader : public IImageProbe {
public:
    // The format codes this reader gives (named by basPxlCheck::GetFormatName).
    enum Format {
        NoFormat = 0,
        Gif = 2,
        Tiff = 3,
        Bitmap = 6,
        Jpeg = 10,
        TiffLzw = 17,
        TiffG3OneD = 27,
        TiffG3TwoD = 28,
        TiffG4 = 29,
        Png = 75,
        TiffPackBits = 87,
        Icon = 91,
        Cursor = 92,
    };

    bool Load(const QString& path) override;
    bool LoadOpened(const RegularFile& file, const QString& path) override;
    // The same over an open device (read from its start, never past its size).
    bool Read(QIODevice& device);

    bool HasImage() const override { return format_ != NoFormat; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    int FormatCode() const override { return format_; }

private:
    bool take(PictureBytes bytes);

    int format_ = NoFormat;
    double width_ = 0;
    double height_ = 0;
};

} // namespace ob
