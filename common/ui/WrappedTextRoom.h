#pragma once
// A window laid out before its values are known (a construction's name read
// from the chosen file) may find a wrapped value taking a line more than it
// had room for: the layout then squeezes the value's label to one line and
// the second is cut off.

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

// From now on the window grows in height whenever its wrapped texts need
// more lines than it has room for (never past the screen, never shrinking);
// a window of fixed size keeps its width fixed and takes the new height.
// Grown so, or wider for a text that asks for the width, it moves back
// inside the screen; a size or a place the user gave it by hand stays.
OBCOMMON_UI_EXPORT void GrowForWrappedTexts(QWidget* window);

} // namespace ob
