/*
 * Measures a picture through an image probe, in units of ten thousand pixels, and looks up the
 * Japanese name of a numeric format code. The two functions share no state and can be called in
 * any order. Both answer input they can't use with a neutral value, zero or an empty string, so a
 * caller needs no error path.
 */
#include "check/files/basPxlCheck.h"

#include "check/files/IImageProbe.h"

namespace ob::basPxlCheck {

double GetPixelCount(const IImageProbe* probe)
{
    if (!probe || !probe->HasImage())
        return 0;
    double pixels = 0;
    switch (probe->ScaleMode()) {
    case IImageProbe::Pixels:
        pixels = probe->ScaleWidth() * probe->ScaleHeight();
        break;
    case IImageProbe::Twips:
        // Both factors are divisors below; a zero or negative one would give an infinite or
        // negative size.
        if (probe->TwipsPerPixelX() <= 0 || probe->TwipsPerPixelY() <= 0)
            return 0;
        // At 15 twips per pixel, 14400 by 10800 twips become 960 by 720 pixels, so 69.12 is
        // returned.
        pixels = (probe->ScaleWidth() / probe->TwipsPerPixelX()) * (probe->ScaleHeight() / probe->TwipsPerPixelY());
        break;
    default:
        return 0;
    }
    return pixels / 10000.0;
}

QString GetFormatName(int formatCode)
{
    struct Row {
        std::initializer_list<int> codes;
        const char* name;
    };
    static const Row rows[] = {
        {{5, 10, 21, 23, 96, 97, 98, 101}, "JPEG 形式"},
        {{3, 11, 22, 24, 25, 85, 93}, "TIFF 形式"},
        {{27}, "TIFF (G3-1) 形式"},
        {{28}, "TIFF (G3-2) 形式"},
        {{29}, "TIFF (G4) 形式"},
        {{17, 86, 94}, "TIFF 形式 (LZW 圧縮)"},
        {{87, 88, 95}, "TIFF 形式 (PackBits 圧縮)"},
        {{6, 14, 74, 84}, "ビットマップ 形式"},
        {{75}, "PNG 形式"},
        {{2}, "GIF (LZW 圧縮) 形式"},
        {{91}, "アイコン 形式"},
        {{92}, "カーソル 形式"},
        {{59}, "AVI 形式"},
        {{57, 80, 81, 82, 83}, "Kodak 形式"},
        {{15}, "Windows メタファイル 形式"},
        {{116}, "拡張メタファイル 形式"},
        {{58}, "DXF 形式"},
        {{56}, "MacPict 形式"},
        {{51}, "Mac Paint 形式"},
        {{53}, "Microsoft Paint 形式"},
        {{66}, "FAX (G3-1) 形式"},
        {{67}, "FAX (G3-2) 形式"},
        {{68}, "FAX (G4) 形式"},
        {{69}, "Winfax (G3-1) 形式"},
        {{70}, "Winfax (G4) 形式"},
        {{71, 77}, "IOCA (G3-1) 形式"},
        {{72, 78}, "IOCA (G3-2) 形式"},
        {{73, 79}, "IOCA (G4) 形式"},
        {{50}, "CALS Raster 形式"},
        {{99}, "Microsoft FAX 形式"},
        {{121}, "1 ビット tiled fax 形式"},
    };
    // No code stands in two rows, so row order doesn't affect the answer; a code added twice would
    // take the earlier row's name.
    for (const Row& r : rows)
        for (int c : r.codes)
            if (c == formatCode)
                return QString::fromUtf8(r.name);
    return {};
}

} // namespace ob::basPxlCheck
