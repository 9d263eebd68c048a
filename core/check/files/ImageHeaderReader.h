#pragma once
// Format and pixel size of a picture: JPEG, PNG, GIF, BMP, TIFF and BigTIFF
// (with its compression), icons and cursors. No read goes past the file's
// size, so a truncated or lying header gives no image instead of a crash or
// a huge allocation. A JPEG or PNG is read from its header, never decoded;
// one whose data does not reach its end (an interrupted copy) gives no image
// either, though its header is whole: a JPEG's segments and scans are
// followed to its end-of-image marker and a PNG's chunks to IEND, each byte
// read once and nothing after that end (phones append videos and depth maps
// there). A TIFF is what libtiff makes of it (LibTiffPicture): every page
// read and decoded, any error libtiff tells no image, and one a bound on
// memory stops no image either, told as such (StoppedForSize).

#include <QString>

#include <optional>

#include "check/files/IImageProbe.h"
#include "check/files/LibTiffPicture.h"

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

    // A TIFF's (BigTIFF's) first page as libtiff's fields give it, no piece
    // decoded: what a window names a file by, in the check's own format
    // codes. nullopt for a file libtiff does not open, or no TIFF.
    struct TiffFields {
        int format = NoFormat;
        quint32 width = 0;
        quint32 height = 0;
        quint16 compression = 1;
    };
    static std::optional<TiffFields> ReadTiffFields(const QString& path);

    bool Load(const QString& path) override;
    bool LoadOpened(const RegularFile& file, const QString& path) override;
    // The same over an open device (read from its start, never past its size).
    bool Read(QIODevice& device);

    bool HasImage() const override { return format_ != NoFormat; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    int FormatCode() const override { return format_; }
    void SetInterrupt(PictureInterrupt interrupt) override { interrupt_ = std::move(interrupt); }
    bool Interrupted() const override { return interrupted_; }
    bool StoppedForSize() const override { return tooLarge_; }
    // The pages of the picture loaded (a TIFF's chain of directories; 1 for
    // any other), 0 without one.
    int PageCount() const { return pages_; }

private:
    bool take(PictureBytes bytes);

    int format_ = NoFormat;
    double width_ = 0;
    double height_ = 0;
    int pages_ = 0;
    PictureInterrupt interrupt_;
    bool interrupted_ = false;
    bool tooLarge_ = false;
};

} // namespace ob
