/*
 * Each guard pushes a pointer shape onto QApplication's override stack when built and pops it when
 * destroyed. The flag push returns pairs the two: a guard built without a QApplication pushes
 * nothing and pops nothing.
 */
#include "PointerGuards.h"

#include <QApplication>
#include <QCursor>

namespace ob {

namespace {
bool push(Qt::CursorShape shape)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QApplication::setOverrideCursor(QCursor(shape));
    return true;
}

void pop(bool active)
{
    if (active && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}
} // namespace

PointerHourglass::PointerHourglass() : active_(push(Qt::WaitCursor)) {}
PointerHourglass::~PointerHourglass() { pop(active_); }

PointerDefault::PointerDefault() : active_(push(Qt::ArrowCursor)) {}
PointerDefault::~PointerDefault() { pop(active_); }

} // namespace ob
