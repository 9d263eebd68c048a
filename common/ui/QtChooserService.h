#pragma once
// The chooser service of window code: the Qt file dialogs.

#include <QString>

#include "ChooserService.h"
#include "obcommon_ui_export.h"

namespace ob {

class OBCOMMON_UI_EXPORT QtChooserService : public IChooserService {
public:
    QString Choose(const ChooserRequest& request) override;
};

// "説明|*.a;*.b|すべて|*.*" as the file dialog's name filters ("説明 (*.a *.b)");
// name filters joined by ";;" stay as they are.
OBCOMMON_UI_EXPORT QStringList ChooserNameFilters(const QString& filter);

// Installs a QtChooserService as the process's chooser service.
OBCOMMON_UI_EXPORT void InstallQtChooserService();

} // namespace ob
