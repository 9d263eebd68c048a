#pragma once
// The status lines of a long run's window. A run may name every file it
// passes, thousands a second; each new text lays out and paints the page
// again, so that the window, not the run, took the time. The lines show the
// latest text at most every few hundredths of a second: a text given
// between is kept and shown when its time comes, or when the run ends.

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>

#include "ProgressPace.h"
#include "obcommon_ui_export.h"

class QLabel;

namespace ob {

class OBCOMMON_UI_EXPORT PacedStatusLines : public QObject {
public:
    // Often enough that a name the run stays on is read at once.
    static constexpr int kIntervalMs = 50;

    // The lines belong to the window that owns this (its parent).
    PacedStatusLines(QLabel* line1, QLabel* line2, QObject* parent);

    // The text of a line (0 or 1) from now on: shown now when the last
    // showing is long enough ago, else when the interval has passed.
    void SetLine(int line, const QString& text);
    // Shows what was given and not yet shown: the run ended (or paused for
    // a question), so the lines tell its last state.
    void Flush();
    // Both lines empty, nothing waiting: a new run begins.
    void Clear();

private:
    void showPending();

    std::array<QLabel*, 2> lines_;
    std::array<QString, 2> pending_;
    std::array<bool, 2> waiting_{false, false};
    ProgressPace pace_{kIntervalMs};
    QTimer timer_;
};

} // namespace ob
