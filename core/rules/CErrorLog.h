#pragma once
// One data-check finding.

#include <QString>

namespace ob {

// Category codes of ErrTagID for a finding about a management file as a whole;
// element groups 9 and up belong to the categories as categoryOfTag tells.
enum FindingCategory : int {
    fcIndex = 1,
    fcDrawingS = 2,
    fcMeet = 3,
    fcPlan = 4,
    fcDrawingF = 5,
    fcPhoto = 6,
    fcOthrs = 7,
    fcFacility = 8,
};

// The category of an ErrTagID (a category code or an element-group code); 0
// for a code that belongs to none.
int categoryOfTag(int errTagId);

class CErrorLog {
public:
    static constexpr int kCustomType = 99;

    int ErrTagID = 0;
    int ErrSubTagID = 0;
    int ErrInfoID = 0;
    int ErrSubInfoID = 0;
    int ErrType = 0;
    QString ErrCustomMessage;
    QString ErrMessage;

    // The text every consumer shows: the custom text for type 99, else the
    // standard text.
    const QString& DisplayMessage() const { return ErrType == kCustomType ? ErrCustomMessage : ErrMessage; }
};

} // namespace ob
