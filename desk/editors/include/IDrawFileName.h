#pragma once
// The modeless drawing-file-name builder: proposes the extension and number,
// takes the current name apart, and raises Click with the built name.

#include "EditorWindow.h"
#include <QString>

#include <functional>

namespace ob {

class IDrawFileName : public IModelessEditor {
public:
    static constexpr const char* kFormName = "frmDrawFileName";

    virtual void SetFileExt(const QString& value) = 0;
    virtual void SetNumber(const QString& value) = 0;
    virtual QString FileName() const = 0;
    virtual void SetFileName(const QString& value) = 0;
    virtual void SetFolderType(bool value) = 0;

    std::function<void(const QString& fileName)> Click;
};

} // namespace ob
