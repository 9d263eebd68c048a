#include "UserGeometry.h"

#include <QEvent>
#include <QList>
#include <QResizeEvent>
#include <QWidget>

#include "ScreenWatchClock.h"

namespace ob {

namespace {

// Lives as a child of the window it notes, found by its name.
class UserGeometryNote : public QObject {
public:
    // Window managers answer a configure request or a map within
    // milliseconds; no user drags or sizes a window that fast.
    static constexpr qint64 kAnswerMs = 500;

    explicit UserGeometryNote(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("ob_user_geometry"));
        remember(window->size());
        if (window->isVisible())
            answered();
        window->installEventFilter(this);
    }
    bool users() const { return users_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || users_)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Show:
            // The window manager places a window as it shows.
            answered();
            break;
        case QEvent::Resize: {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (!event->spontaneous()) {
                // The program's own: the size it asks for, and the one it
                // had, which a window manager may keep or hand back, late
                // answers to earlier asks among them.
                remember(resize->oldSize());
                remember(resize->size());
                answered();
            } else if (!answering() && !programSizes_.contains(resize->size())) {
                users_ = true;
            }
            break;
        }
        case QEvent::Move:
            if (!event->spontaneous())
                answered();
            else if (!answering())
                users_ = true;
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void remember(QSize size)
    {
        if (!size.isValid() || programSizes_.contains(size))
            return;
        if (programSizes_.size() == kSizesKept)
            programSizes_.removeFirst();
        programSizes_.append(size);
    }
    void answered() { answerFromMs_ = ScreenWatchClock().NowMs(); }
    bool answering() const { return ScreenWatchClock().NowMs() - answerFromMs_ < kAnswerMs; }

    QWidget* window_;
    static constexpr qsizetype kSizesKept = 8;
    QList<QSize> programSizes_; // the last sizes the program gave or took from
    qint64 answerFromMs_ = 0;
    bool users_ = false;
};

UserGeometryNote* noteOf(const QWidget* window)
{
    return window ? window->findChild<UserGeometryNote*>(QStringLiteral("ob_user_geometry"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void NoteUserGeometry(QWidget* window)
{
    if (!window || !window->isWindow() || noteOf(window))
        return;
    new UserGeometryNote(window);
}

bool UserPlacedWindow(const QWidget* window)
{
    const UserGeometryNote* note = noteOf(window);
    return note && note->users();
}

} // namespace ob
