#pragma once
// The added-drawing-type editor: a two-letter mark and its summary.

#include "EditorWindow.h"
#include <QString>

namespace ob {

class IDrawAddedZumenType : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmDrawAddedZumenType";

    virtual bool FolderType() const = 0;
    virtual void SetFolderType(bool value) = 0;
    virtual QString AddedZumenTypeMark() const = 0;
    virtual void SetAddedZumenTypeMark(const QString& value) = 0;
    virtual QString AddedZumenTypeSummary() const = 0;
    virtual void SetAddedZumenTypeSummary(const QString& value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
