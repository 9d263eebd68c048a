#include "QtExportDialogs.h"

#include <QApplication>

#include "ChooserService.h"
#include "frmConfirm.h"

namespace ob {

int QtExportDialogs::Confirm(int btnType, int imageIcon, const QString& message)
{
    // The normal pointer while the window asks, whatever the run showed.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    frmConfirm dialog(QApplication::activeWindow());
    dialog.SetBtnType(btnType);
    dialog.SetImageIcon(imageIcon);
    dialog.SetMessage(message);
    dialog.exec();
    QApplication::restoreOverrideCursor();
    return dialog.Button();
}

// Every chooser goes through the process's one chooser service, so the
// program's (and a test's) chooser answers.
QString QtExportDialogs::ChooseMediumFolder(const QString& caption, const QString& startFolder)
{
    return ::ob::ChooseFolder(caption, startFolder, QApplication::activeWindow());
}

QString QtExportDialogs::ChooseFolder(const QString& prompt, const QString& startFolder)
{
    return ::ob::ChooseFolder(prompt, startFolder, QApplication::activeWindow());
}

QString QtExportDialogs::ChooseOpenFile(const QString& title, const QString& filter, const QString& startFolder)
{
    return ::ob::ChooseOpenFile(title, startFolder, filter, QApplication::activeWindow());
}

} // namespace ob
