#pragma once
// "ファイルの確認": one problem found while exporting or importing, with the
// choice among ignore all, ignore, retry and abort. Shown as often as needed;
// the form only hides itself.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ob {

class frmConfirm : public QDialog {
public:
    explicit frmConfirm(QWidget* parent = nullptr);

    // 0: すべて無視, 無視, 再試行, 中止; 1: 無視, 中止; 2: すべて無視, 無視, 中止.
    void SetBtnType(int btnType);
    // Index of the button pressed; the last shown (cancel) button until one is.
    int Button() const { return button_; }
    QString Message() const;
    void SetMessage(const QString& text);
    // 1 information, 2 exclamation.
    void SetImageIcon(int index);

    QPushButton* ButtonAt(int index) const { return buttons_[index]; }
    QLabel* MessageLabel() const { return lblMessage_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    QLabel* lblMessage_;
    QLabel* imgImage_;
    QPushButton* buttons_[4];
    int shown_ = 4;
    int button_ = 3;
};

} // namespace ob
