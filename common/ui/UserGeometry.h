#pragma once
// Whether the user has given a window a size or a place of their own. The
// program's own resizes and moves reach the window at once; what the window
// system reports from outside is either the window manager answering them
// (placing a window as it shows, adding its frame, keeping or handing back
// the old size) or the user dragging or sizing the window. A size or place
// the user gave is never undone: the program's keeping of its own growth on
// the screen, and the file dialogs' widening for their columns, leave such a
// window alone from then on.

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

// Starts noting, for a top-level window, the sizes and places it is given
// from outside; once per window (later calls do nothing). An outside change
// is the window manager's while it answers: in the half second (on the
// screen watch's clock, SetScreenWatchClock) after the window shows or the
// program itself sizes or moves it, and whenever it gives a size the
// program gave the window or resized it from (the last eight): a size kept,
// handed back or answering an earlier resize late.
// Every other outside change is the user's.
OBCOMMON_UI_EXPORT void NoteUserGeometry(QWidget* window);

// Whether the user has given the window a size or a place since it was
// first noted; false for a window never noted.
OBCOMMON_UI_EXPORT bool UserPlacedWindow(const QWidget* window);

} // namespace ob
