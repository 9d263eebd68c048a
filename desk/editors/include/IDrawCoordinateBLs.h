#pragma once
// A drawing's reference points in latitude and longitude; on OK it replaces the
// rows of the drawing (LinkID = zumenid) in one transaction.

#include "EditorWindow.h"

namespace ob {

class IDrawCoordinateBLs : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmDrawCoordinateBLs";

    virtual bool FolderType() const = 0;
    virtual void SetFolderType(bool value) = 0;
    virtual qint32 LinkID() const = 0;
    virtual void SetLinkID(qint32 value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
