#pragma once
// The options dialog: input conversion, start page, photo-program choice,
// automatic backup, the virus checker and the mail settings, with the open
// project's own switches for conversion and backup.

#include <QDialog>

#include "OptionValues.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ob {

// A spin button beside a number box: up and down by its step within its limits.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(const SpinLimits& limits, QWidget* parent);
    int Value() const { return value_; }
    void SetValue(int value); // clamped
    int Minimum() const { return limits_.minimum; }
    int Maximum() const { return limits_.maximum; }
    void StepBy(int steps);
signals:
    void ValueChanged(int value);
private:
    SpinLimits limits_;
    int value_ = 0;
    QToolButton* up_;
    QToolButton* down_;
};

class frmOptionC : public QDialog {
    Q_OBJECT
public:
    explicit frmOptionC(QWidget* owner = nullptr);

    bool Edit() const { return edit_; }
    bool DataOpen() const;
    QString SelectedTabKey() const;
    void SetSelectedTabKey(const QString& key);

    // Controls the tests reach.
    QTabWidget* Tabs() const { return atbMain_; }
    QCheckBox* Check(const QString& name) const;
    QLineEdit* Text(const QString& name) const;
    UpDown* Spin(const QString& name) const;
    QPushButton* Button(const QString& name) const;

signals:
    void StartBackup();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyValues(const OptionValues& v);
    OptionValues collect() const;
    void refreshDependents();
    void bindNumber(QLineEdit* text, UpDown* spin);
    void resetClicked();
    void okClicked();
    void chooseFolder(QLineEdit* field);
    void chooseProgram();

    bool edit_ = false;
    OptionValues values_;
    QTabWidget* atbMain_ = nullptr;
    QCheckBox *chkAutoConvert_, *chkAutoConvertCurrentOff_, *chkShowFirstOpen_, *chkSelectPhotoEditor_;
    QCheckBox *chkBackup_, *chkBackupCurrentOff_, *chkAttachmentSize_, *chkStandardMailTo_;
    QLineEdit *txtBackupInterval_, *txtBackupPlace_, *txtVirusCheckCommand_, *txtVirusCheckOption_,
        *txtVirusCheckPath_, *txtAttachmentSize_;
    UpDown *udBackupInterval_, *udAttachmentSize_;
    QLabel *lblBackupInterval_, *lblAttachmentSize_;
    QPushButton *cmdStartBackup_, *cmdReset_;
};

} // namespace ob
