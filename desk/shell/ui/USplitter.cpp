/*
 * Paints a splitter bar and reports presses, moves and releases as signals, without moving or
 * resizing anything itself. The orientation is that of the bar, so a horizontal bar shows the
 * up-down cursor.
 */
#include "USplitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace ob {

USplitter::USplitter(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation)
{
    setCursor(orientation == Qt::Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    // Without tracking, moves arrive only while a button is held, so MouseMove means a drag.
    setMouseTracking(false);
}

void USplitter::SetLineVisible(bool visible)
{
    if (lineVisible_ != visible) {
        lineVisible_ = visible;
        update();
    }
}

void USplitter::paintEvent(QPaintEvent*)
{
    if (!lineVisible_)
        return;
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (orientation_ == Qt::Horizontal) {
        const int y = height() / 2;
        p.setPen(shadow);
        p.drawLine(0, y, width(), y);
        p.setPen(light);
        p.drawLine(0, y + 1, width(), y + 1);
    } else {
        // Centres the two-line groove: a bar 4 pixels wide gets its lines at x 1 and 2.
        const int x = width() / 2 - 1;
        p.setPen(shadow);
        p.drawLine(x, 0, x, height());
        p.setPen(light);
        p.drawLine(x + 1, 0, x + 1, height());
    }
}

void USplitter::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button(), event->position().toPoint());
}

void USplitter::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no single causing button, so the held set is passed on.
    emit MouseMove(event->buttons(), event->position().toPoint());
}

void USplitter::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->button(), event->position().toPoint());
}

} // namespace ob
