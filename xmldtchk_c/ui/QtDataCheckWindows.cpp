#include "QtDataCheckWindows.h"

#include <QWidget>

namespace ob {

bool QtDataCheckWindows::IsForm(QObject* owner) const
{
    auto* w = qobject_cast<QWidget*>(owner);
    return w && w->isWindow();
}

} // namespace ob
