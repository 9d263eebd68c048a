/*
 * Shows how far a running check has got and carries the user's wish to stop back through the
 * caller's own reports. A click or Escape only raises a flag; the two report methods pump the
 * event queue through takeCancel, so the window stays responsive while the check holds the thread.
 * Neither report resets the caller's cancel variable, so a true set earlier survives.
 */
#include "frmCheckBusy.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

#include "basMoveForm.h"
#include "basScreen.h"

namespace ob {

frmCheckBusy::frmCheckBusy(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), pbrMain_(new QProgressBar(this)),
      lblStatus1_(new QLabel(this)), lblStatus2_(new QLabel(this)),
      cmdCancel_(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(QStringLiteral("frmCheckBusy"));
    setWindowModality(Qt::NonModal);
    // At 15 twips per pixel this gives 518 by 110 pixels.
    const int w = int(std::lround(7770 / GetTwipsPerPixelX()));
    const int h = int(std::lround(1650 / GetTwipsPerPixelY()));
    setFixedSize(w, h);
    lblStatus1_->setGeometry(12, 10, w - 24, 20);
    lblStatus2_->setGeometry(12, 32, w - 24, 20);
    pbrMain_->setGeometry(12, h - 40, w - 130, 24);
    pbrMain_->setRange(0, 100);
    pbrMain_->setValue(0);
    pbrMain_->setTextVisible(false);
    cmdCancel_->setGeometry(w - 108, h - 42, 96, 28);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        cancelRequested_ = true;
        QApplication::processEvents();
    });
    PlaceForm(this, 2, 3);
}

// Events run before the flag is read, so a click still waiting in the queue counts for this very
// report.
bool frmCheckBusy::takeCancel()
{
    QApplication::processEvents();
    if (!cancelRequested_)
        return false;
    cancelRequested_ = false;
    return true;
}

void frmCheckBusy::UpdateStatus(const QString& status1, const QString& status2, bool& cancel)
{
    if (takeCancel())
        cancel = true;
    // An empty text leaves its line; a single blank clears it.
    if (!status1.isEmpty())
        lblStatus1_->setText(status1.trimmed());
    if (!status2.isEmpty())
        lblStatus2_->setText(status2.trimmed());
}

void frmCheckBusy::UpdateProgress(float percentage, bool& cancel)
{
    if (takeCancel())
        cancel = true;
    const int value = int(std::nearbyint(percentage)); // halves to the even number
    // The upper test uses the unrounded figure: 99.6 passes and shows 100, while 100 itself leaves
    // the bar as it was.
    if (value >= pbrMain_->minimum() && percentage < pbrMain_->maximum())
        pbrMain_->setValue(value);
}

void frmCheckBusy::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(1, 1, width() - 3, height() - 3);
}

void frmCheckBusy::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ob
