#include "QtDataCheckWindows.h"

#include <QWidget>

#include "QtImageProbe.h"

namespace ob {

bool QtDataCheckWindows::IsForm(QObject* owner) const
{
    auto* w = qobject_cast<QWidget*>(owner);
    return w && w->isWindow();
}

std::unique_ptr<IImageProbe> QtDataCheckWindows::MakeImageProbe() { return std::make_unique<QtImageProbe>(); }

} // namespace ob
