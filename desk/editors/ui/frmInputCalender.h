#pragma once
// The month calendar pop-up of date cells.

#include "CellPopup.h"
#include "IInputCalender.h"

class QCalendarWidget;

namespace ob {

class frmInputCalender : public CellPopup, public IInputCalender {
    Q_OBJECT
public:
    explicit frmInputCalender(QWidget* owner);

    QWidget* Widget() override { return this; }
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    void ShowAt(QWidget*, const QPoint& pos) override { ShowPopupAt(pos); }
    void SetValue(const QDate& value) override;

    QCalendarWidget* MonthView() const { return mvwCalender_; }

protected:
    QWidget* FirstBox() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QDate& date);

    QCalendarWidget* mvwCalender_ = nullptr;
    QDate remembered_;
};

} // namespace ob
