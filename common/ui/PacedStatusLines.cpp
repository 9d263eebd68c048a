#include "PacedStatusLines.h"

#include <QLabel>

namespace ob {

PacedStatusLines::PacedStatusLines(QLabel* line1, QLabel* line2, QObject* parent)
    : QObject(parent), lines_{line1, line2}
{
    timer_.setSingleShot(true);
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The next text waits its interval from this showing.
        pace_.Reset();
        pace_.Due();
        showPending();
    });
}

void PacedStatusLines::SetLine(int line, const QString& text)
{
    if (line < 0 || line > 1)
        return;
    pending_[size_t(line)] = text;
    waiting_[size_t(line)] = true;
    if (pace_.Due())
        showPending();
    else if (!timer_.isActive())
        // A text the run stays on is shown once its time has come, even
        // when no other text follows it.
        timer_.start();
}

void PacedStatusLines::Flush()
{
    showPending();
    // The next text is shown at once.
    pace_.Reset();
}

void PacedStatusLines::Clear()
{
    timer_.stop();
    waiting_ = {false, false};
    pending_ = {};
    for (QLabel* label : lines_)
        if (label)
            label->clear();
    pace_.Reset();
}

void PacedStatusLines::showPending()
{
    timer_.stop();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!waiting_[i])
            continue;
        waiting_[i] = false;
        // The same text again lays nothing out again.
        if (lines_[i] && lines_[i]->text() != pending_[i])
            lines_[i]->setText(pending_[i]);
    }
}

} // namespace ob
