#pragma once
// The small window shown while a data check runs: progress, two status lines
// and a cancel button that takes effect at the check's next report.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ob {

class frmCheckBusy : public QWidget {
    Q_OBJECT
public:
    explicit frmCheckBusy(QWidget* owner);

    // The wrapper's reports; cancel comes back true once after the button.
    void UpdateProgress(float percentage, bool& cancel);
    void UpdateStatus(const QString& status1, const QString& status2, bool& cancel);
    void Finish() {}

    QProgressBar* ProgressBar() const { return pbrMain_; }
    QLabel* Status1() const { return lblStatus1_; }
    QLabel* Status2() const { return lblStatus2_; }
    QPushButton* CancelButton() const { return cmdCancel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool takeCancel();

    QProgressBar* pbrMain_;
    QLabel* lblStatus1_;
    QLabel* lblStatus2_;
    QPushButton* cmdCancel_;
    bool cancelRequested_ = false;
};

} // namespace ob
