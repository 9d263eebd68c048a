#include "basMoveForm.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

#include "AskedSize.h"
#include "ScreenWatchClock.h"
#include "ShownWindowSize.h"
#include "UserGeometry.h"
#include "basScreen.h"

namespace ob {

SeamClock& ScreenWatchClock()
{
    static SeamClock clock;
    return clock;
}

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

namespace {

// Moves the window's frame back inside its screen's available area; true
// when it moved or shrank.
bool clampIntoScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return false;
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    const QScreen* screen = window->screen();
    if (!screen)
        return false;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize borders = frame.size() - window->size();
    const QSize fits(std::min(window->width(), area.width() - borders.width()),
                     std::min(window->height(), area.height() - borders.height()));
    bool changed = false;
    if (fits != window->size()) {
        window->resize(fits);
        changed = true;
    }
    const QSize outer = fits + borders;
    const QPoint at(std::clamp(frame.x(), area.left(), area.left() + area.width() - outer.width()),
                    std::clamp(frame.y(), area.top(), area.top() + area.height() - outer.height()));
    if (at != frame.topLeft()) {
        window->move(at);
        changed = true;
    }
    return changed;
}

// A window grown where it stands is often not yet where the window manager
// puts it, nor of the size it asked for: the window manager may still be
// placing it (a window just shown), add its frame (a title bar above the
// top edge), move it after the program's own move, or keep or hand back its
// old size. For a while after each growth the window is checked again
// whenever it moves or changes size, and now and then in between, and
// brought back inside, or asked for its size again; three tries at most, so
// that a window manager that insists is never fought, and nothing after the
// while, when the window is the user's.
class PlacedWatch : public QObject {
public:
    static constexpr int kSettleMs = 2000;
    static constexpr int kCheckMs = 100;
    static constexpr int kTries = 3;

    explicit PlacedWatch(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("ob_placed_watch"));
        looks_.setInterval(kCheckMs);
        connect(&looks_, &QTimer::timeout, this, &PlacedWatch::look);
        NoteUserGeometry(window);
        window->installEventFilter(this);
    }
    static PlacedWatch* of(QWidget* window)
    {
        if (auto* watch = window->findChild<PlacedWatch*>(QStringLiteral("ob_placed_watch"), Qt::FindDirectChildrenOnly))
            return watch;
        return new PlacedWatch(window);
    }
    // A window not yet shown is watched from its showing on, when the window
    // manager first places it.
    void arm()
    {
        triesLeft_ = kTries;
        size_.Asked(window_->size());
        waitingForShow_ = !window_->isVisible();
        if (waitingForShow_) {
            watching_ = false;
            looks_.stop();
            return;
        }
        start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && waitingForShow_ && event->type() == QEvent::Show) {
            waitingForShow_ = false;
            start();
        }
        if (watched == window_ && watching()) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
                // After the window has taken the new place in full.
                QTimer::singleShot(0, this, &PlacedWatch::check);
                break;
            default: break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void start()
    {
        startedMs_ = ScreenWatchClock().NowMs();
        watching_ = true;
        looks_.start();
    }
    // Within the while after the growth, with tries left, and only until the
    // user gives the window a size or a place: that is never undone.
    bool watching()
    {
        if (watching_ && (triesLeft_ <= 0 || ScreenWatchClock().NowMs() - startedMs_ >= kSettleMs
                          || UserPlacedWindow(window_))) {
            watching_ = false;
            looks_.stop();
        }
        return watching_;
    }
    void spendTry() { --triesLeft_; }

    void check()
    {
        if (!watching() || !window_->isVisible())
            return;
        const QSize before = window_->size();
        if (clampIntoScreen(window_)) {
            if (window_->size() != before)
                size_.Asked(window_->size());
            spendTry();
        }
    }
    // Now and then: the place, and the size the window system really gave.
    void look()
    {
        check();
        if (!watching() || !window_->isVisible()
            || (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const QSize real = ShownWindowSize(*window_);
        if (!size_.LookedAt(real))
            return;
        const QSize asked = size_.AskedFor();
        // The toolkit may believe the window has the size it asked for:
        // told what it has, it asks for the size again.
        if (window_->size() == asked)
            window_->resize(real);
        window_->resize(asked);
        spendTry();
    }

    QWidget* window_;
    QTimer looks_;
    AskedSizeCheck size_;
    qint64 startedMs_ = 0;
    int triesLeft_ = 0;
    bool watching_ = false;
    bool waitingForShow_ = false;
};

} // namespace

void SetScreenWatchClock(std::function<qint64()> clock) { ScreenWatchClock().Set(std::move(clock)); }

void KeepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    clampIntoScreen(window);
    PlacedWatch::of(window)->arm();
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
