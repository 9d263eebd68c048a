#pragma once
// A drawing's new layers; stores its list itself.

#include "EditorWindow.h"

namespace ob {

class IDrawLayers : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmDrawLayers";

    virtual bool FolderType() const = 0;
    virtual void SetFolderType(bool value) = 0;
    virtual qint32 LinkID() const = 0;
    virtual void SetLinkID(qint32 value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
