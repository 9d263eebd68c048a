#pragma once
// One row of the software-association table: extension, maker, software,
// version, the program that opens the files, and whether the row is in force.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ob {

class frmAppLinkEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmAppLinkEdit(QWidget* owner = nullptr);

    bool Edit() const { return edit_; }
    int SettingEnabled() const;
    void SetSettingEnabled(int value);
    // The five texts, trimmed both ways.
    QString FileExt() const;
    void SetFileExt(const QString& text);
    QString SoftwareMaker() const;
    void SetSoftwareMaker(const QString& text);
    QString SoftwareName() const;
    void SetSoftwareName(const QString& text);
    QString SoftwareVersion() const;
    void SetSoftwareVersion(const QString& text);
    QString FileName() const;
    void SetFileName(const QString& text);

    // Shows the dialog modally; Edit() tells how it closed.
    void ShowModal();

    QLineEdit* ExtBox() const { return txtFileExt_; }
    QLineEdit* FileNameBox() const { return txtFileName_; }
    QPushButton* OkButton() const { return cmdOK_; }
    QPushButton* BrowseButton() const { return cmdBrowse_; }
    QCheckBox* EnabledBox() const { return chkEnabled_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void extEdited(const QString& text);
    void extChanged();
    void okClicked();
    void browseClicked();

    bool edit_ = false;
    QLineEdit* txtFileExt_ = nullptr;
    QLineEdit* txtMaker_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtVersion_ = nullptr;
    QLineEdit* txtFileName_ = nullptr;
    QPushButton* cmdBrowse_ = nullptr;
    QCheckBox* chkEnabled_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

} // namespace ob
