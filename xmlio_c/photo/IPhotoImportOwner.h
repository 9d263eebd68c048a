#pragma once
// The owner of a photo import run (the photo import wizard): the deliverable
// import's progress, status and cancel calls, and the text the wizard shows
// when the run ended at the user's request.

#include <QString>

#include "IImportOwner.h"

namespace ob::photoimport {

class IPhotoImportOwner : public IImportOwner {
public:
    // Set when the copy ends because the user chose to stop it.
    virtual void SetCreateLog(const QString& text) = 0;
};

} // namespace ob::photoimport
