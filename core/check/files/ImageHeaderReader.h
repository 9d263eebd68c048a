#pragma once
// Format and pixel size of a picture from its header: JPEG, PNG, GIF, BMP,
// TIFF (with its compression), icons and cursors. The picture is never
// decoded and only a bounded part of the file is read, so a deliverable of
// many large photos costs a few small reads per file, and a truncated or
// lying header gives no image instead of a crash or a huge allocation.
// A JPEG, PNG or TIFF whose data does not reach its end (an interrupted copy:
// no end-of-image marker, no IEND, a strip or tile past the file's end) gives
// no image either, though its header is whole.

#include <QString>

#include "check/files/IImageProbe.h"

class QIODevice;

namespace ob {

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
    // The same over an open device (read from its start, never past its size).
    bool Read(QIODevice& device);

    bool HasImage() const override { return format_ != NoFormat; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    int FormatCode() const override { return format_; }

private:
    int format_ = NoFormat;
    double width_ = 0;
    double height_ = 0;
};

} // namespace ob
