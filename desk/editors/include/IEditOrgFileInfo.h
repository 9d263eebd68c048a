#pragma once
// Original-file information of the older guideline edition (index codes 1 and 2).
// The candidate texts hold one candidate per CR LF separated line.

#include "EditorWindow.h"
#include <QString>

namespace ob {

class IEditOrgFileInfo : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmEditOrgFileInfo";

    virtual void SetFileName(const QString& value) = 0;
    virtual QString Software() const = 0;
    virtual void SetSoftware(const QString& value) = 0;
    virtual QString Contents() const = 0;
    virtual void SetContents(const QString& value) = 0;
    virtual void SetEditType(qint32 value) = 0;
    virtual bool Edit() const = 0;

    virtual void SetComboSoftware(const QString& candidates) = 0;
    virtual void SetComboContents(const QString& candidates) = 0;
};

} // namespace ob
