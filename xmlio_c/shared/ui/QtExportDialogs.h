#pragma once
// The export's dialogs as windows: frmConfirm and a folder chooser.

#include "ExportDialogs.h"

namespace ob {

class QtExportDialogs : public IExportDialogs {
public:
    int Confirm(int btnType, int imageIcon, const QString& message) override;
    QString ChooseMediumFolder(const QString& caption, const QString& startFolder) override;
    QString ChooseFolder(const QString& prompt, const QString& startFolder) override;
    QString ChooseOpenFile(const QString& title, const QString& filter, const QString& startFolder) override;
};

} // namespace ob
