#include "basMoveForm.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "basScreen.h"

namespace ob {

namespace {

double placeOne(double screen, double form, float divisor, float fallback)
{
    const double freeSpace = screen - form;
    const float d = divisor == 0.0f ? fallback : divisor;
    double pos = std::floor(freeSpace / d);
    if (pos > freeSpace)
        pos = freeSpace;
    return pos < 0 ? 0 : pos;
}

} // namespace

QPointF PlacePosition(double screenWidth, double screenHeight, double formWidth, double formHeight,
                      float xDivisor, float yDivisor)
{
    return {placeOne(screenWidth, formWidth, xDivisor, 2.0f),
            placeOne(screenHeight, formHeight, yDivisor, 3.0f)};
}

void PlaceForm(QWidget* form, float xDivisor, float yDivisor)
{
    if (!form || !form->isWindow())
        return;
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect frame = form->frameGeometry();
    const QPointF pos = PlacePosition(GetScreenWidth(), GetScreenHeight(), PixelsToTwipsX(frame.width()),
                                      PixelsToTwipsY(frame.height()), xDivisor, yDivisor);
    form->move(TwipsToPixelsX(pos.x()), TwipsToPixelsY(pos.y()));
}

void KeepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize borders = frame.size() - window->size();
    const QSize fits(std::min(window->width(), area.width() - borders.width()),
                     std::min(window->height(), area.height() - borders.height()));
    if (fits != window->size())
        window->resize(fits);
    const QSize outer = fits + borders;
    const QPoint at(std::clamp(frame.x(), area.left(), area.left() + area.width() - outer.width()),
                    std::clamp(frame.y(), area.top(), area.top() + area.height() - outer.height()));
    if (at != frame.topLeft())
        window->move(at);
}

void EnsureClientSize(QWidget* form, double width, double height)
{
    if (!form || (width < 0 && height < 0))
        return;
    QSize size = form->size();
    if (width > 0)
        size.setWidth(std::max(size.width(), TwipsToPixelsX(width)));
    if (height > 0)
        size.setHeight(std::max(size.height(), TwipsToPixelsY(height)));
    if (size != form->size())
        form->resize(size);
}

} // namespace ob
