#pragma once
// "打合せ簿の選択": picks another meeting record by serial number, filtered by
// meeting type. The record being edited cannot be chosen.

#include <QDialog>

#include "IMeetSerialNo.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace ob {

class frmMeetSerialNo : public QDialog, public IMeetSerialNo {
    Q_OBJECT
public:
    explicit frmMeetSerialNo(QWidget* owner = nullptr);

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override;
    QString SerialNo() const override { return serialNo_; }
    void SetSerialNo(const QString& value) override { serialNo_ = value; }
    QString SelSerialNo() const override { return selSerialNo_; }
    void SetSelSerialNo(const QString& value) override { selSerialNo_ = value; }
    bool Edit() const override { return edit_; }

private:
    void FillList();
    void OnOK();

    QString serialNo_;
    QString selSerialNo_;
    bool edit_ = false;
    int serialColumn_ = -1;
    QComboBox* cboMeetTypeName_;
    QTreeWidget* lvwList_;
    QPushButton* cmdOK_;
};

} // namespace ob
