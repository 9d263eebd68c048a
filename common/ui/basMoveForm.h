#pragma once
// Placing and sizing windows on the screen (twips).

#include <QPointF>
#include <QtGlobal>

#include <functional>

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

// Position of a window of the given outer size on a screen of the given size
// (all twips): a divisor of 0 counts as 2 (x) or 3 (y); a position past the
// free space is the free space; negative positions become 0.
OBCOMMON_UI_EXPORT QPointF PlacePosition(double screenWidth, double screenHeight,
                                         double formWidth, double formHeight,
                                         float xDivisor, float yDivisor);

// Moves a top-level window there; minimised and maximised windows stay put.
OBCOMMON_UI_EXPORT void PlaceForm(QWidget* form, float xDivisor, float yDivisor);

// Moves a window that has grown past the edge of its screen's available
// area back inside it, narrowing or lowering it only where it is larger
// than that area itself; minimised and maximised windows stay put. The
// frame is what is kept inside. A shown window is kept so also while the
// window manager places it, adds its frame or sizes it: for two seconds
// after the call, whenever it moves or changes size and every tenth of a
// second, it is moved back inside, and asked again for its size where the
// window system shows it smaller than it was at the call; three tries at
// most; after that it is the user's. A size or place the user gives it
// within those two seconds (UserPlacedWindow) ends the watch at once: it is
// never undone.
OBCOMMON_UI_EXPORT void KeepOnScreen(QWidget* window);

// The clock those two seconds are measured on: milliseconds that never go
// back. An empty one restores the steady clock; tests set their own, so that
// how busy the machine is decides nothing.
OBCOMMON_UI_EXPORT void SetScreenWatchClock(std::function<qint64()> clock);

// Grows a window until its inner area is at least width x height twips; a
// negative value leaves that side alone.
OBCOMMON_UI_EXPORT void EnsureClientSize(QWidget* form, double width, double height);

} // namespace ob
