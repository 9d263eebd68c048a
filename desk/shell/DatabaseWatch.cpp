#include "DatabaseWatch.h"

namespace ob {

DatabaseWatch::DatabaseWatch(QObject* parent) : QObject(parent)
{
    timer_.setInterval(3000);
    connect(&timer_, &QTimer::timeout, this, [this] { timer_.stop(); });
}

void DatabaseWatch::SetTimerEnabled(bool enabled)
{
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

} // namespace ob
