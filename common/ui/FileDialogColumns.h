#pragma once
// Qt's own file dialog sizes its detail columns for short English texts:
// Japanese sizes, types and dates come out cut ("669…KiB", "PD…ント").

#include "obcommon_ui_export.h"

class QFileDialog;

namespace ob {

// Sizes the size, type and date columns to their contents whenever a
// folder's rows are in or change, and widens the dialog (within the screen,
// moving it back in where the wider frame would reach past the screen's
// edge) so that they show beside the names without a column border dragged.
// What still cannot fit scrolls at the list's right; the buttons stay in
// reach. A border the user drags stays where they left it, and a size or
// place the user gives the dialog stays as they gave it (UserPlacedWindow):
// it is no longer widened nor moved.
OBCOMMON_UI_EXPORT void FitFileDialogColumns(QFileDialog& dialog);

} // namespace ob
