/*
 * Reads and moves the pointer, converting what it reads from pixels to twips, and stores a
 * confinement rectangle that is only ever handed back.
 */
#include "basCursorPos.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <cmath>
#include <optional>

#include "basScreen.h"

namespace ob {

namespace {
std::optional<QRectF> g_clip;

// QCursor needs a QGuiApplication; under a plain QCoreApplication, or none, the cast gives null
// and callers return early.
bool haveGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

bool SetCursorPosition(double x, double y)
{
    if (!haveGui())
        return false;
    // The values reach QCursor as pixels, rounded but not converted from twips.
    QCursor::setPos(int(std::lround(x)), int(std::lround(y)));
    return true;
}

QPointF GetCursorPosTwips()
{
    if (!haveGui())
        return {};
    const QPoint p = QCursor::pos();
    return {PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y())};
}

QPointF GetCursorPosInWindow(const QWidget* window)
{
    if (!window)
        return GetCursorPosTwips();
    if (!haveGui())
        return {};
    // A top-level window is measured from its frame, title bar included; a child widget has none,
    // so its own corner counts.
    const QPoint origin = window->isWindow() ? window->frameGeometry().topLeft() : window->mapToGlobal(QPoint());
    const QPoint p = QCursor::pos() - origin;
    return {PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y())};
}

void ClipCursorTwips(double left, double top, double right, double bottom)
{
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
    g_clip = QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF GetCursorClipTwips()
{
    if (g_clip)
        return *g_clip;
    return {0, 0, GetScreenWidth(), GetScreenHeight()};
}

void ReleaseCursorClip()
{
    g_clip.reset();
}

} // namespace ob
