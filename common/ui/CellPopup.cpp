#include "CellPopup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

namespace ob {

CellPopup::CellPopup(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void CellPopup::ShowPopupAt(const QPoint& pos)
{
    move(pos);
    open_ = true;
    show();
    raise();
    activateWindow();
    if (QWidget* first = FirstBox())
        first->setFocus(Qt::PopupFocusReason);
}

void CellPopup::ClosePopup()
{
    if (!open_)
        return;
    open_ = false;
    hide();
    if (onHide)
        onHide();
}

void CellPopup::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CellPopup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && open_ && !keepOpen_ && !isActiveWindow()) {
        // Let a window this pop-up opened itself take the activation first.
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() || keepOpen_ || !open_)
                return;
            // A message box over it (a paste into one of its boxes refused
            // and told) holds the activation only while the user reads it:
            // what was typed in the other boxes stays, and the pop-up takes
            // the activation back once the box is gone.
            // Only a message box: the prompt service makes one per message
            // and destroys it once answered, so the pop-up never waits on a
            // dialog that is only hidden.
            if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                connect(modal, &QObject::destroyed, this, [this] {
                    if (!open_)
                        return;
                    raise();
                    activateWindow();
                }, Qt::QueuedConnection);
                return;
            }
            ClosePopup();
        });
    }
}

void CellPopup::closeEvent(QCloseEvent* event)
{
    // The close request only hides: the owner keeps the pop-up for later uses.
    event->ignore();
    ClosePopup();
}

void CellPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ClosePopup();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ob
