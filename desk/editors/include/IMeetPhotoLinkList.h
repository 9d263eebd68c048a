#pragma once
// The photos linked to a meeting record, as serial numbers joined with ", ".

#include "EditorWindow.h"
#include <QString>

namespace ob {

class IMeetPhotoLinkList : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmMeetPhotoLinkList";

    virtual QString SerialNoString() const = 0;
    virtual void SetSerialNoString(const QString& value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
