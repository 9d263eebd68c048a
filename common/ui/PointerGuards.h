#pragma once
// Scoped mouse-pointer guards: each shows its pointer for as long as it lives
// and puts back what it found; guards nest.

#include "obcommon_ui_export.h"

namespace ob {

class OBCOMMON_UI_EXPORT PointerHourglass {
public:
    PointerHourglass();
    ~PointerHourglass();
    PointerHourglass(const PointerHourglass&) = delete;
    PointerHourglass& operator=(const PointerHourglass&) = delete;

private:
    bool active_ = false;
};

class OBCOMMON_UI_EXPORT PointerDefault {
public:
    PointerDefault();
    ~PointerDefault();
    PointerDefault(const PointerDefault&) = delete;
    PointerDefault& operator=(const PointerDefault&) = delete;

private:
    bool active_ = false;
};

} // namespace ob
