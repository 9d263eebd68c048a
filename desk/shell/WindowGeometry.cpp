/*
 * Moves the main window's placement between the settings store and plain numbers. Reading only
 * parses and rounds the stored values; fitting the rectangle to a screen is a separate call, made
 * by the caller with that screen's size.
 */
#include "WindowGeometry.h"

#include <QString>

#include <cmath>

#include "basRegCtrl2.h"

namespace ob {

namespace {

const QString kSection = QStringLiteral("Window");

int readInt(const char* name, int defaultValue)
{
    bool ok = false;
    // Text that does not parse as a number leaves ok false and yields the default.
    const double v = ReadSetting(kSection, QString::fromLatin1(name), defaultValue).toString().toDouble(&ok);
    // Whole numbers as the settings were always read: halves to the even number.
    return ok ? int(std::nearbyint(v)) : defaultValue;
}

} // namespace

WindowPlacement ReadWindowPlacement()
{
    WindowPlacement p;
    p.left = readInt("Left", 0);
    p.top = readInt("Top", 0);
    p.width = readInt("Width", 12000);
    p.height = readInt("Height", 8010);
    p.state = readInt("State", 2);
    return p;
}

WindowPlacement ClampWindowPlacement(WindowPlacement p, double w, double h)
{
    if (p.left < 1 || p.left > w)
        p.left = 0;
    if (p.top < 1 || p.top > h)
        p.top = 0;
    if (p.width < 1 || p.width > w)
        p.width = 12000;
    if (p.height < 1 || p.height > h)
        p.height = 8010;
    // Runs after the size checks because it relies on the corrected height: with h 10000, height
    // 8010 and top 3000, 1990 remains, so top becomes 1990.
    if (h - p.height > 0 && h - p.height < p.top)
        p.top = h - p.height;
    if (w - p.width > 0 && w - p.width < p.left)
        p.left = w - p.width;
    return p;
}

void WriteWindowPlacement(bool maximised, const QRectF& r)
{
    WriteSetting(kSection, QStringLiteral("State"), maximised ? 2 : 0);
    WriteSetting(kSection, QStringLiteral("Left"), float(r.left()));
    WriteSetting(kSection, QStringLiteral("Top"), float(r.top()));
    WriteSetting(kSection, QStringLiteral("Width"), float(r.width()));
    WriteSetting(kSection, QStringLiteral("Height"), float(r.height()));
}

} // namespace ob
