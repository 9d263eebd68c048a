/*
 * Asks the X server for a window's geometry, falling back to the widget's own size wherever a step
 * yields nothing.
 */
#include "ShownWindowSize.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(OB_WITH_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace ob {

QSize ShownWindowSize(const QWidget& window)
{
    const QSize own = window.size();
#if defined(OB_WITH_XCB)
    const QWindow* shown = window.windowHandle();
    // Without a platform window, winId() below would create one.
    if (!shown || !shown->handle() || !qGuiApp)
        return own;
    // Null when Qt runs on another platform, such as Wayland.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return own;
    const auto id = static_cast<xcb_window_t>(shown->winId());
    // Blocks until the server answers; xcb allocates the reply with malloc, so free releases it.
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!reply)
        return own;
    // The X server counts device pixels; a scaled screen shows fewer of the
    // toolkit's.
    const qreal ratio = shown->devicePixelRatio() > 0 ? shown->devicePixelRatio() : 1.0;
    // At a ratio of 1.5, 1200 device pixels become 800.
    return {qRound(reply->width / ratio), qRound(reply->height / ratio)};
#else
    return own;
#endif
}

} // namespace ob
