#pragma once
// The three file times of one existing file.

#include "EditorWindow.h"
#include <QString>

namespace ob {

class IEditFileProperty : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmEditFileProperty";

    virtual void SetFileName(const QString& value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
