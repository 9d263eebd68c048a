#pragma once
// "分割方法": the size of one medium and its sector size for a divided
// deliverable. Values out of range are corrected, never refused.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QScrollBar;

namespace ob {

class frmExportDivide : public QDialog {
public:
    explicit frmExportDivide(QWidget* parent = nullptr);

    // True when closed with OK.
    bool Edit() const { return edit_; }
    // Medium size in megabytes.
    int DiskSize() const { return diskSize_; }
    void SetDiskSize(int megabytes);
    // Bytes per sector.
    int SectorSize() const { return sectorSize_; }
    void SetSectorSize(int bytes);

    QComboBox* Presets() const { return cboDivide_; }
    QLineEdit* MediaBox() const { return txtMedia_; }
    QLineEdit* ClusterBox() const { return txtCluster_; }
    QScrollBar* MediaUpDown() const { return udMedia_; }
    QScrollBar* ClusterUpDown() const { return udCluster_; }

    static constexpr int kMediaMin = 1;
    static constexpr int kMediaMax = 2048;
    static constexpr int kClusterMin = 512;
    static constexpr int kClusterMax = 262144;

    // OK, and Cancel or the close box.
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validate(QLineEdit* box, QScrollBar* upDown);
    void choosePreset(int index);
    void upDownChanged(QLineEdit* box, int value);

    QComboBox* cboDivide_;
    QLineEdit* txtMedia_;
    QLineEdit* txtCluster_;
    QScrollBar* udMedia_;
    QScrollBar* udCluster_;
    bool edit_ = false;
    bool fromPreset_ = false;
    int diskSize_ = 0;
    int sectorSize_ = 0;
};

} // namespace ob
