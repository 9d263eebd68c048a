#pragma once
// Screen measures in twips (1440 per logical inch) and pixels. Every routine
// answers 0 when there is no screen (no application object or no display).

#include "obcommon_ui_export.h"

class QPaintDevice;
class QWidget;

namespace ob {

inline constexpr double kTwipsPerInch = 1440.0;

OBCOMMON_UI_EXPORT float GetTwipsPerPixelX();
OBCOMMON_UI_EXPORT float GetTwipsPerPixelY();
// The same for a given paint device (a widget, a pixmap).
OBCOMMON_UI_EXPORT float TwipsPerPixelXOf(const QPaintDevice* device);
OBCOMMON_UI_EXPORT float TwipsPerPixelYOf(const QPaintDevice* device);

OBCOMMON_UI_EXPORT float GetScreenWidth();
OBCOMMON_UI_EXPORT float GetScreenHeight();
OBCOMMON_UI_EXPORT int GetScreenWidthPixels();
OBCOMMON_UI_EXPORT int GetScreenHeightPixels();

// Logical pixels per inch / 96; a null device means the screen.
OBCOMMON_UI_EXPORT float GetDpiScaleX(const QPaintDevice* device = nullptr);
OBCOMMON_UI_EXPORT float GetDpiScaleY(const QPaintDevice* device = nullptr);

// Conversions with the screen's ratio, rounded to whole pixels.
OBCOMMON_UI_EXPORT int TwipsToPixelsX(double twips);
OBCOMMON_UI_EXPORT int TwipsToPixelsY(double twips);
OBCOMMON_UI_EXPORT float PixelsToTwipsX(int pixels);
OBCOMMON_UI_EXPORT float PixelsToTwipsY(int pixels);

} // namespace ob
