#pragma once
// The two-part station pop-up: a station number and a distance around "＋".

#include "CellPopup.h"
#include "IInputSokuten.h"

class QPushButton;

namespace ob {

class NumberBox;

class frmInputSokuten : public CellPopup, public IInputSokuten {
    Q_OBJECT
public:
    explicit frmInputSokuten(QWidget* owner);

    QWidget* Widget() override { return this; }
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    void ShowAt(QWidget*, const QPoint& pos) override { ShowPopupAt(pos); }

    qint32 Palam1Len() const override;
    void SetPalam1Len(qint32 value) override;
    qint32 Palam2Len() const override;
    void SetPalam2Len(qint32 value) override;
    QString Palam1() const override;
    void SetPalam1(const QString& value) override;
    QString Palam2() const override;
    void SetPalam2(const QString& value) override;

    NumberBox* Box1() const { return txtPalam1_; }
    NumberBox* Box2() const { return txtPalam2_; }
    QPushButton* OkButton() const { return cmdOK_; }

protected:
    QWidget* FirstBox() const override;

private:
    void ok();
    void advance(NumberBox* box);
    int limit(const NumberBox* box) const;

    NumberBox* txtPalam1_ = nullptr;
    NumberBox* txtPalam2_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

} // namespace ob
