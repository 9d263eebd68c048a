/*
 * Shows a backup's progress and collects the user's wish to cancel. The code doing the backup
 * calls Progress repeatedly; each call updates the window, lets pending events run and then
 * reports a click on the button through the cancel argument.
 */
#include "frmBackupProgress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ob {

frmBackupProgress::frmBackupProgress(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmBackupProgress"));
    setWindowTitle(QStringLiteral("バックアップ"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* lblCaption = new QLabel(QStringLiteral("工事データのバックアップを作成しています..."), this);
    lblFile_ = new QLabel(this);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->setMinimumWidth(380);
    pbrMain_ = new QProgressBar(this);
    pbrMain_->setObjectName(QStringLiteral("pbrMain"));
    pbrMain_->setRange(0, 100);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The click just sets a flag; Progress hands it to the backup at its next check.
    connect(cancel, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblCaption);
    all->addWidget(lblFile_);
    all->addWidget(pbrMain_);
    all->addLayout(row);
    // Fixed before any file name is known, so changing names do not resize the window.
    setFixedSize(sizeHint());
}

void frmBackupProgress::Progress(int percent, const QString& file, bool& cancel)
{
    // Shows the window at the first report, and again if it was hidden in between.
    if (!isVisible())
        show();
    pbrMain_->setValue(std::clamp(percent, 0, 100));
    lblFile_->setText(file);
    // Repaints the window and delivers clicks while the backup holds this thread. It must come
    // before the flag is tested, so that a click handled here counts in the same call.
    QApplication::processEvents();
    // cancel is only ever set to true, and each request is reported once.
    if (cancelRequested_) {
        cancelRequested_ = false;
        cancel = true;
    }
}

ProjectBackup::ProgressFactory BackupProgressWindows()
{
    return [](QObject* owner) -> std::unique_ptr<IBackupProgress> {
        // Its own window: the owner is disabled while the backup runs.
        auto window = std::make_unique<frmBackupProgress>(nullptr);
        // Centres the window on the owner: centres of 499, 399 and 199, 74 give position 300, 325.
        // An owner that is null or no widget leaves the placement to the system.
        if (auto* w = qobject_cast<QWidget*>(owner))
            window->move(w->frameGeometry().center() - window->rect().center());
        return window;
    };
}

} // namespace ob
