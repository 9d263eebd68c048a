#include "frmInputCalender.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

namespace ob {

frmInputCalender::frmInputCalender(QWidget* owner)
    : CellPopup(owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    mvwCalender_ = new QCalendarWidget(this);
    mvwCalender_->setObjectName(QStringLiteral("mvwCalender"));
    mvwCalender_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    mvwCalender_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(mvwCalender_);
    SetValue(QDate::currentDate());
    connect(mvwCalender_, &QCalendarWidget::selectionChanged, this,
            [this] { remembered_ = mvwCalender_->selectedDate(); });
    connect(mvwCalender_, &QCalendarWidget::clicked, this, &frmInputCalender::choose);
    // Enter and Escape reach the pop-up from every part of the month view.
    for (QWidget* w : mvwCalender_->findChildren<QWidget*>())
        w->installEventFilter(this);
    onHide = [this] {
        if (Hide)
            Hide();
    };
    adjustSize();
}

QWidget* frmInputCalender::FirstBox() const
{
    return mvwCalender_;
}

void frmInputCalender::SetValue(const QDate& value)
{
    mvwCalender_->setSelectedDate(value);
    remembered_ = value;
}

void frmInputCalender::choose(const QDate& date)
{
    if (DateClick)
        DateClick(date);
    ClosePopup();
}

bool frmInputCalender::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose(remembered_);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            ClosePopup();
            return true;
        }
    }
    return CellPopup::eventFilter(watched, event);
}

} // namespace ob
