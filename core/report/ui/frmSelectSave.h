#pragma once
// "チェック結果の保存方法を選択します": the list on screen or every finding.

#include <QDialog>

class QRadioButton;

namespace ob::report {

class frmSelectSave : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectSave(QWidget* owner = nullptr);

    // 0 the list on screen, 1 every finding.
    int SaveType() const { return saveType_; }
    bool Edit() const { return edit_; }
    QRadioButton* NowList() const { return optNowList_; }
    QRadioButton* AllList() const { return optAllList_; }

    void accept() override;

private:
    QRadioButton* optNowList_;
    QRadioButton* optAllList_;
    int saveType_ = 0;
    bool edit_ = false;
};

} // namespace ob::report
