#pragma once
// Chooser of another meeting record's serial number (never the edited record's own).

#include "EditorWindow.h"
#include <QString>

namespace ob {

class IMeetSerialNo : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmMeetSerialNo";

    virtual QString SerialNo() const = 0;
    virtual void SetSerialNo(const QString& value) = 0;
    virtual QString SelSerialNo() const = 0;
    virtual void SetSelSerialNo(const QString& value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
