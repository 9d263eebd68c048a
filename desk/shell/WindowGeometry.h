#pragma once
// The main window's rectangle and state in the settings section Window
// (twips), read at load and written at shutdown.

#include <QRectF>

namespace ob {

struct WindowPlacement {
    double left = 0;
    double top = 0;
    double width = 12000;
    double height = 8010;
    int state = 2; // 0 normal, any other value maximised
};

// Values as stored (each read as a 32-bit integer with its default).
WindowPlacement ReadWindowPlacement();

// The load's rule on a screen of W x H twips: positions outside the screen
// become 0, sizes outside it the defaults 12000 x 8010, and a window that
// would cross the right or bottom edge is pulled back onto the screen.
WindowPlacement ClampWindowPlacement(WindowPlacement stored, double screenWidth, double screenHeight);

// Shutdown: State 0 for a normal or minimised window, 2 for a maximised one,
// and the normal-state rectangle.
void WriteWindowPlacement(bool maximised, const QRectF& normalTwips);

} // namespace ob
