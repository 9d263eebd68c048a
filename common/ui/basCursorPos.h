#pragma once
// Cursor position in twips. Confining the pointer is not possible for an
// ordinary window on X11 or Wayland: the confinement is kept as a rectangle
// that callers can read back, but the pointer itself stays free.

#include <QPointF>
#include <QRectF>

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

OBCOMMON_UI_EXPORT bool SetCursorPosition(double x, double y);
OBCOMMON_UI_EXPORT QPointF GetCursorPosTwips();
// Relative to the window's outer top-left corner; the screen position when
// there is no window.
OBCOMMON_UI_EXPORT QPointF GetCursorPosInWindow(const QWidget* window);

// A right or bottom edge below left or top is raised to it.
OBCOMMON_UI_EXPORT void ClipCursorTwips(double left, double top, double right, double bottom);
// The kept confinement, or the whole screen when there is none.
OBCOMMON_UI_EXPORT QRectF GetCursorClipTwips();
OBCOMMON_UI_EXPORT void ReleaseCursorClip();

} // namespace ob
