#pragma once
// The sub-folders of a drawing register (FolderType 0 order, 1 completion drawings).

#include "EditorWindow.h"

namespace ob {

class IEditDrawFolders : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmEditDrawFolders";

    virtual void SetFolderType(qint32 value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
