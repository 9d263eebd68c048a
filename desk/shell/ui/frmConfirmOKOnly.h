#pragma once
// A message with an icon, one OK button and the tick "今後このダイアログを表示しない".

#include <QDialog>

class QCheckBox;
class QLabel;

namespace ob {

class frmConfirmOKOnly : public QDialog {
    Q_OBJECT
public:
    explicit frmConfirmOKOnly(QWidget* parent = nullptr);

    void SetMessageTitle(const QString& text);
    void SetMessageCaption(const QString& caption) { setWindowTitle(caption); }
    // 0 critical, 1 question, 2 exclamation, anything else information.
    void SetMessageIcon(int icon);
    int MessageIcon() const { return icon_; }
    int NeverVisibleFlag() const;
    void SetNeverVisibleFlag(int value);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* imgIcon_;
    QLabel* lblTitle_;
    QCheckBox* chkNeverVisibleFlag_;
    int icon_ = 3;
};

} // namespace ob
