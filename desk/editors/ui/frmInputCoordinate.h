#pragma once
// The degrees/minutes/seconds pop-up of latitude and longitude cells.

#include "CellPopup.h"
#include "IInputCoordinate.h"

class QPushButton;

namespace ob {

class NumberBox;

class frmInputCoordinate : public CellPopup, public IInputCoordinate {
    Q_OBJECT
public:
    explicit frmInputCoordinate(QWidget* owner);

    QWidget* Widget() override { return this; }
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    void ShowAt(QWidget*, const QPoint& pos) override { ShowPopupAt(pos); }

    QString Degrees() const override;
    void SetDegrees(const QString& value) override;
    QString Minutes() const override;
    void SetMinutes(const QString& value) override;
    QString Seconds() const override;
    void SetSeconds(const QString& value) override;
    qint32 DegreesLen() const override;
    void SetDegreesLen(qint32 value) override;
    qint32 MinutesLen() const override { return 2; }
    void SetMinutesLen(qint32) override {}
    qint32 SecondsLen() const override { return 2; }
    void SetSecondsLen(qint32) override {}

    NumberBox* DegreesBox() const { return txtDegrees_; }
    NumberBox* MinutesBox() const { return txtMinutes_; }
    NumberBox* SecondsBox() const { return txtSeconds_; }
    QPushButton* OkButton() const { return cmdOK_; }

protected:
    QWidget* FirstBox() const override;

private:
    void ok();
    void advance(NumberBox* box);

    NumberBox* txtDegrees_ = nullptr;
    NumberBox* txtMinutes_ = nullptr;
    NumberBox* txtSeconds_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

} // namespace ob
