/*
 * Caches the primary screen's colour depth for the process. Zero means not yet known, so a call
 * without a GUI application or screen leaves the next one free to ask.
 */
#include "basDeviceBits.h"

#include <QGuiApplication>
#include <QScreen>

namespace ob {

namespace {
int g_depth = 0;
int g_reads = 0;
} // namespace

int GetColorDepth()
{
    if (g_depth >= 1)
        return g_depth;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        ++g_reads;
        g_depth = s->depth();
    }
    return g_depth;
}

int detail::ColorDepthReads()
{
    return g_reads;
}

} // namespace ob
