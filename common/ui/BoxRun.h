#pragma once
// A run of digits brought into one of a row of number boxes that move the
// focus on by themselves (degrees, minutes, seconds): more than the box
// holds goes on into the next boxes as the same keys typed in turn would,
// never cut to the box's length.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "obcommon_ui_export.h"

class QLineEdit;
class QWidget;

namespace ob {

// What typing a run from box first on leaves: ok false when the keys would
// not take it whole; texts of every box (those before first unused); focus
// the box the focus stands in afterwards (boxes.size(): the control after
// the last box).
struct BoxRun {
    bool ok = false;
    QStringList texts;
    int focus = 0;
};

// Every box of boxes, through the text box guard: a brought text of digits
// and minus signs is never cut to the box's length nor kept where the keys
// could not make it (any other text is the box's rule's to judge). One that
// is an optional minus and digits, replacing that box's whole text, of any
// length, is typed by type (the row's own rules); the boxes are then
// entered, filled and left in turn as the keys would (leaving converts,
// entering selects), the focus ending where typing would leave it (after()
// past the last box). A run the keys leave whole in its box goes in as any
// paste. A run type does not take, or one into the middle of a box's text
// that the box cannot hold, is refused whole and told.
OBCOMMON_UI_EXPORT void TakeRunsAcross(const QList<QLineEdit*>& boxes, std::function<QWidget*()> after,
                                       std::function<BoxRun(const QString& run, int first)> type);

} // namespace ob
