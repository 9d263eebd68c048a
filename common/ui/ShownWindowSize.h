#pragma once
// The size a window has on the screen, as the window system reports it: a
// window manager that kept a window's old size without saying so leaves the
// toolkit believing the size it asked for.

#include <QSize>

class QWidget;

namespace ob {

// On X the X server's own size of the window (in the toolkit's pixels);
// elsewhere, or before the window exists on the screen, the toolkit's.
QSize ShownWindowSize(const QWidget& window);

} // namespace ob
