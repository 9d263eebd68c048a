#pragma once
// The target-work-type chooser and editor of the user-added work types
// (FolderType false: order drawings, true: completion drawings).

#include "EditorWindow.h"
#include <QString>

namespace ob {

class IDrawTargetKoshus : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmDrawTargetKoshus";

    virtual void SetFolderType(bool value) = 0;
    virtual void SetEditMode(qint32 value) = 0;
    virtual QString KoshuNumber() const = 0;
    virtual void SetKoshuNumber(const QString& value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
