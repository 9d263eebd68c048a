#pragma once
// Original-file information of the newer edition for meeting records, plans and facility documents.

#include "EditorWindow.h"
#include <QString>

namespace ob {

class IEditOrgFileInfo2 : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmEditOrgFileInfo2";

    virtual void SetFileName(const QString& value) = 0;
    virtual QString FileTitleJP() const = 0;
    virtual void SetFileTitleJP(const QString& value) = 0;
    virtual QString Software() const = 0;
    virtual void SetSoftware(const QString& value) = 0;
    virtual QString Contents() const = 0;
    virtual void SetContents(const QString& value) = 0;
    virtual bool Edit() const = 0;

    virtual void SetComboSoftware(const QString& candidates) = 0;
    virtual void SetComboContents(const QString& candidates) = 0;
};

} // namespace ob
