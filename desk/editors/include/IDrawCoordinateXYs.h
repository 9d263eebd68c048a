#pragma once
// A drawing's reference points in plane rectangular coordinates; stores its list itself.

#include "EditorWindow.h"

namespace ob {

class IDrawCoordinateXYs : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmDrawCoordinateXYs";

    virtual bool FolderType() const = 0;
    virtual void SetFolderType(bool value) = 0;
    virtual qint32 LinkID() const = 0;
    virtual void SetLinkID(qint32 value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
