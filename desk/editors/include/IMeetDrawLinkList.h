#pragma once
// The drawings linked to a meeting record; stores the links itself on OK.

#include "EditorWindow.h"

namespace ob {

class IMeetDrawLinkList : public IModalEditor {
public:
    static constexpr const char* kFormName = "frmMeetDrawLinkList";

    virtual qint32 MeetID() const = 0;
    virtual void SetMeetID(qint32 value) = 0;
    virtual bool Edit() const = 0;
};

} // namespace ob
