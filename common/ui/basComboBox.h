#pragma once
// Combo box sizing.

#include "obcommon_ui_export.h"

class QComboBox;
class QWidget;

namespace ob {

// A negative length means no limit; false without an editable box.
OBCOMMON_UI_EXPORT bool LimitComboText(QComboBox* combo, int maxLength);
// The open list shows that many rows.
OBCOMMON_UI_EXPORT void SetDropDownRows(QComboBox* combo, int rows);
// The open list is as wide as the widest entry (+120 twips), at least the
// box's width and at most the form's width.
OBCOMMON_UI_EXPORT void FitDropDownWidth(QComboBox* combo, QWidget* form);
// The width that FitDropDownWidth gives, in pixels (0 when nothing applies).
OBCOMMON_UI_EXPORT int DropDownWidthFor(QComboBox* combo, QWidget* form);

} // namespace ob
