#pragma once
// Size and format of a picture for the photo checks.

#include <QString>

namespace ob {

class IImageProbe;

namespace basPxlCheck {

// Pixels of the loaded picture in units of ten thousand; 0 without a picture,
// or for a scale mode other than pixels and twips.
double GetPixelCount(const IImageProbe* probe);
// The Japanese name of a format code; empty for a code without one.
QString GetFormatName(int formatCode);

} // namespace basPxlCheck
} // namespace ob
