/*
 * Converts between pixels and twips with a ratio taken from the logical DPI of the primary screen
 * or of a given paint device. Nothing is cached: each call asks the screen again, so a changed DPI
 * takes effect at once. A missing screen gives a ratio of 0, which the other routines pass on as
 * 0.
 */
#include "basScreen.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <cmath>

namespace ob {

namespace {

QScreen* primary()
{
    // With no application object, or with one that has no GUI, the cast yields null and
    // QGuiApplication is not asked for a screen.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                         : nullptr;
}

float ratio(double dpi)
{
    // 96 DPI gives 1440 / 96 = 15 twips per pixel; 144 DPI gives 10.
    return dpi > 0 ? float(kTwipsPerInch / dpi) : 0.0f;
}

} // namespace

float GetTwipsPerPixelX()
{
    const QScreen* s = primary();
    return s ? ratio(s->logicalDotsPerInchX()) : 0.0f;
}

float GetTwipsPerPixelY()
{
    const QScreen* s = primary();
    return s ? ratio(s->logicalDotsPerInchY()) : 0.0f;
}

float TwipsPerPixelXOf(const QPaintDevice* device)
{
    return device ? ratio(device->logicalDpiX()) : 0.0f;
}

float TwipsPerPixelYOf(const QPaintDevice* device)
{
    return device ? ratio(device->logicalDpiY()) : 0.0f;
}

int GetScreenWidthPixels()
{
    const QScreen* s = primary();
    return s ? s->geometry().width() : 0;
}

int GetScreenHeightPixels()
{
    const QScreen* s = primary();
    return s ? s->geometry().height() : 0;
}

float GetScreenWidth()
{
    return float(GetScreenWidthPixels()) * GetTwipsPerPixelX();
}

float GetScreenHeight()
{
    return float(GetScreenHeightPixels()) * GetTwipsPerPixelY();
}

float GetDpiScaleX(const QPaintDevice* device)
{
    if (device)
        return float(device->logicalDpiX()) / 96.0f;
    const QScreen* s = primary();
    return s ? float(s->logicalDotsPerInchX() / 96.0) : 0.0f;
}

float GetDpiScaleY(const QPaintDevice* device)
{
    if (device)
        return float(device->logicalDpiY()) / 96.0f;
    const QScreen* s = primary();
    return s ? float(s->logicalDotsPerInchY() / 96.0) : 0.0f;
}

int TwipsToPixelsX(double twips)
{
    const float t = GetTwipsPerPixelX();
    // The test keeps a ratio of 0 out of the division. At 15 twips per pixel, 100 twips are 6.67
    // and become 7 pixels.
    return t > 0 ? int(std::lround(twips / t)) : 0;
}

int TwipsToPixelsY(double twips)
{
    const float t = GetTwipsPerPixelY();
    return t > 0 ? int(std::lround(twips / t)) : 0;
}

float PixelsToTwipsX(int pixels)
{
    return float(pixels) * GetTwipsPerPixelX();
}

float PixelsToTwipsY(int pixels)
{
    return float(pixels) * GetTwipsPerPixelY();
}

} // namespace ob
