#pragma once
// Whether a window has the size the program asked for. A window manager may
// answer a resize by keeping the old size (the window stays 636 pixels wide
// while its contents are laid out for 921, its buttons cut off at its edge)
// or by handing the old size back a moment later; the toolkit then either
// believes the new size or has taken the old one without anyone asking
// again. This only decides; the window's own size is read and asked for by
// the caller.

#include <QSize>

#include "obcommon_ui_export.h"

namespace ob {

class OBCOMMON_UI_EXPORT AskedSizeCheck {
public:
    // The program asks for this size now.
    void Asked(QSize size);
    QSize AskedFor() const { return asked_; }

    // One look at the size the window has on the screen, a while after the
    // one before. True when the size should be asked for again: the window
    // is smaller than asked on a side, and was so by the same size at the
    // look before (the window manager has answered; a window still on its
    // way to the new size is not asked again).
    bool LookedAt(QSize real);

private:
    QSize asked_;
    QSize short_; // the smaller size seen at the look before
};

} // namespace ob
