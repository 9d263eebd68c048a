#pragma once
// Input-method modes of an input field: 1 on, 2 off, 3 off (disabled),
// 4 hiragana, 5 full-width katakana, 6 half-width katakana, 7 full-width
// alphanumeric, 8 half-width alphanumeric. Qt can switch the input method on
// and off for a widget and pass hints, but cannot choose an input method's
// conversion mode: modes 4 to 8 switch it on and give the matching hint.

#include <Qt>

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

// The hints a mode gives (mode 1 and unknown modes: none).
OBCOMMON_UI_EXPORT Qt::InputMethodHints InputMethodHintsForMode(int mode);
// False without a widget; unknown modes change nothing.
OBCOMMON_UI_EXPORT bool SetIMEMode(QWidget* widget, int mode);
// 1 when the widget takes input-method input, 2 when not.
OBCOMMON_UI_EXPORT int GetIMEMode(const QWidget* widget);

} // namespace ob
