#pragma once
// The progress of a backup with an owner: a bar, the file being copied and Cancel.

#include <QDialog>

#include "ProjectBackup.h"

class QLabel;
class QProgressBar;

namespace ob {

class frmBackupProgress : public QDialog, public IBackupProgress {
    Q_OBJECT
public:
    explicit frmBackupProgress(QWidget* owner = nullptr);
    void Progress(int percent, const QString& file, bool& cancel) override;
    void RequestCancel() { cancelRequested_ = true; }

private:
    QProgressBar* pbrMain_;
    QLabel* lblFile_;
    bool cancelRequested_ = false;
};

// The progress windows of the program's backup component.
ProjectBackup::ProgressFactory BackupProgressWindows();

} // namespace ob
