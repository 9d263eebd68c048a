#pragma once
// The modeless calendar of date cells: opens on Value; DateClick when the user
// clicks a date or presses Enter, then it hides and raises Hide.

#include "EditorWindow.h"
#include <QDate>

#include <functional>

namespace ob {

class IInputCalender : public IModelessEditor {
public:
    static constexpr const char* kFormName = "frmInputCalender";

    virtual void SetValue(const QDate& value) = 0;

    // Raised with the chosen date.
    std::function<void(const QDate&)> DateClick;
};

} // namespace ob
