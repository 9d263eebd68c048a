#pragma once
// A file's name, type, place, sizes and times; the last-write and access
// times can be changed. The creation time cannot be set here: its row only
// shows what was read.

#include <QDateTime>
#include <QDialog>

#include <array>

#include "IEditFileProperty.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ob {

class frmEditFileProperty : public QDialog, public IEditFileProperty {
    Q_OBJECT
public:
    explicit frmEditFileProperty(QWidget* owner = nullptr);

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override;
    void SetFileName(const QString& value) override;
    QString FileName() const { return fileName_; }
    bool Edit() const override { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QLineEdit* edit = nullptr;
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        QLabel* unit = nullptr;
        int value = 0; // the last valid number
    };
    void LoadFileProperties();
    void SetRowEnabled(int row, bool on);
    int FieldMax(int row, int field) const;
    bool ValidateField(int row, int field);
    void Step(int row, int field, int delta, bool fromKey);
    bool Locate(QObject* o, int* row, int* field) const;
    void OnOK();

    QString fileName_;
    bool edit_ = false;
    bool validating_ = false;
    QLineEdit* txtName_;
    QLineEdit* txtType_;
    QLineEdit* txtFolder_;
    QLineEdit* txtSize_;
    QLineEdit* txtDiskSize_;
    std::array<QCheckBox*, 3> chkChange_{};
    std::array<std::array<Field, 6>, 3> fields_{};
    std::array<QDateTime, 3> read_{};
};

} // namespace ob
