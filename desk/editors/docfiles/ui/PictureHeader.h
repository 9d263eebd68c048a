#pragma once
// What a picture file is, read from its own header (the format the viewer
// names, and its size without decoding it). A TIFF is read by the check's own
// reader (libtiff's fields of its first page, BigTIFF too), so that the window
// names the format the check names.

#include <QString>

#include "basRegularFile.h"

#include <optional>

namespace ob {

// The format of a picture file from its own header, as the viewer names it.
enum PictureFormat {
    pfUnknown = 0, pfBmp = 1, pfBmpRle4 = 2, pfBmpRle8 = 3, pfJpeg = 4, pfGif87 = 6, pfGif89 = 7,
    pfTiffNone = 8, pfTiffCcitt = 9, pfTiffG3_1 = 10, pfTiffG3_2 = 11, pfTiffG4 = 12, pfTiffPackBits = 13,
    pfTiffLzw = 14, pfPng = 15, pfFlashPix = 16, pfPcx = 19, pfWmf = 20, pfEmf = 21, pfDxf = 22,
    pfTiff = 24, // a compression without a name of its own, as the check names it
};
struct PictureHeader {
    int format = pfUnknown;
    int width = 0;
    int height = 0;
};
// nullopt when the file cannot be read or is no picture this knows.
// fault and errnum, when given, tell why the file did not open (None when it
// opened, whatever its content).
std::optional<PictureHeader> ReadPictureHeader(const QString& path, FileOpenFault* fault = nullptr,
                                               int* errnum = nullptr);
QString PictureFormatName(int format);
// Formats that are read but cannot be drawn here.
bool IsDrawableFormat(int format);
// "種類:  " + format + " :  " + pixels; empty when the header cannot be read.
QString FileStatusText(const QString& path);

} // namespace ob
