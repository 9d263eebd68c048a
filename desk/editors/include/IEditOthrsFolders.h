#pragma once
// The sub-folders of the other documents; saved in one transaction.

#include "EditorWindow.h"

namespace ob {

class IEditOthrsFolders : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmEditOthrsFolders";

    virtual bool Edit() const = 0;
};

} // namespace ob
