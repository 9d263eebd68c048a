#include "WrappedTextRoom.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "UserGeometry.h"
#include "basMoveForm.h"

namespace ob {

namespace {

class Grower : public QObject {
public:
    explicit Grower(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        // A page laid out while hidden told no one: its window's layout
        // still holds the heights from before.
        for (QStackedWidget* pages : window->findChildren<QStackedWidget*>())
            connect(pages, &QStackedWidget::currentChanged, this, [this] { later(true); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The layout has yet to take the change in: look once it has.
        if (watched == window_ && event->type() == QEvent::LayoutRequest)
            later(false);
        return false;
    }

private:
    void later(bool refresh)
    {
        refresh_ = refresh_ || refresh;
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            const bool refresh = std::exchange(refresh_, false);
            grow(refresh);
        });
    }

    void grow(bool refresh)
    {
        QLayout* layout = window_ ? window_->layout() : nullptr;
        if (!layout || !layout->hasHeightForWidth())
            return;
        if (refresh) {
            for (QWidget* w : window_->findChildren<QWidget*>())
                w->updateGeometry();
        }
        int need = layout->totalHeightForWidth(window_->width());
        if (const QScreen* screen = window_->screen())
            need = std::min(need, screen->availableGeometry().height());
        bool grown = false;
        if (need > window_->height()) {
            if (window_->minimumHeight() == window_->maximumHeight())
                window_->setFixedHeight(need);
            else
                window_->resize(window_->width(), need);
            grown = true;
        }
        // Grown where it stands, taller here or wider for a text that asks
        // for the width (the layout's least size past the size at the last
        // look), the window moves back inside the screen. A size or a place
        // the user gave it by hand is the user's: it stays.
        const QSize least = layout->totalMinimumSize();
        if (shown_.isValid()
            && ((window_->width() > shown_.width() && least.width() > shown_.width())
                || (window_->height() > shown_.height() && least.height() > shown_.height())))
            grown = true;
        if (window_->isVisible() && grown)
            KeepOnScreen(window_);
        shown_ = window_->size();
    }

    QPointer<QWidget> window_;
    bool pending_ = false;
    bool refresh_ = false;
    QSize shown_; // the size the window had when last looked at
};

} // namespace

void GrowForWrappedTexts(QWidget* window)
{
    if (!window)
        return;
    // From its making, so that the size it had before a growth is known
    // when the window manager hands it back.
    NoteUserGeometry(window);
    new Grower(window);
}

} // namespace ob
