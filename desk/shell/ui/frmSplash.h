#pragma once
// The splash window at start-up, and the About box in its version mode.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ob {

// The text after the version number.
QString ServicePackText();
// "Version 2.0.0 Included Service Pack 5" for this build.
QString SplashVersionText();

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    bool VersionInfoMode() const { return versionInfoMode_; }
    void SetVersionInfoMode(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool versionInfoMode_ = false;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblEdition_ = nullptr;
    QLabel* lblURL_ = nullptr;
    QLabel* lblEMail_ = nullptr;
    QLabel* pnlURL_ = nullptr;
    QLabel* pnlEMail_ = nullptr;
    QLabel* lblNotice_ = nullptr;
    QPushButton* scmdOK_ = nullptr;
    QPushButton* scmdSysInfo_ = nullptr;
};

// The About box over the main window (a separate instance each time).
void ShowVersionInfo(QWidget* owner);

} // namespace ob
