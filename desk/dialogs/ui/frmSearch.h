#pragma once
// The search dialog: the text, its history and the scope. It searches nothing
// itself; its holder (the main window) runs the searches on SearchNext and
// walks the hits. Modeless; closing only hides it.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace ob {

class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget* owner = nullptr);

    QString SearchText() const;
    void SetSearchText(const QString& text);
    // Three options never shown; no search reads them.
    int CaseType() const;
    void SetCaseType(int value);
    int Identical() const;
    void SetIdentical(int value);
    int DoubleByte() const;
    void SetDoubleByte(int value);
    bool FlagUpdate() const { return flagUpdate_; }
    void SetFlagUpdate(bool value) { flagUpdate_ = value; }
    // 0 all folders, 1 the current folder only.
    int SearchTarget() const;
    void SetSearchTarget(int value);

    // 1 when the text or scope changed since the last request, else 0.
    std::function<void(int)> SearchNext;
    std::function<void()> HideForm;

    QComboBox* TextBox() const { return cboSearchText_; }
    QPushButton* SearchNextButton() const { return cmdSearchNext_; }
    QPushButton* CloseButton() const { return cmdClose_; }
    QRadioButton* TargetOption(int index) const { return index == 0 ? optAll_ : optCurrent_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void textChanged();
    void searchNextClicked();
    void updateHistory(const QString& text);

    bool flagUpdate_ = true;
    bool activated_ = false;
    QComboBox* cboSearchText_ = nullptr;
    QRadioButton* optAll_ = nullptr;
    QRadioButton* optCurrent_ = nullptr;
    QCheckBox* chkCase_ = nullptr;
    QCheckBox* chkIdentical_ = nullptr;
    QCheckBox* chkDoubleByte_ = nullptr;
    QPushButton* cmdSearchNext_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

} // namespace ob
