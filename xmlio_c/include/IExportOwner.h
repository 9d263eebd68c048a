#pragma once
// The owner of an export run: shows its progress, answers its cancel question
// and gives the division settings. The export wizard and the data-check wrapper
// implement it.

#include <QString>

#include "ComponentFactory.h"

namespace ob {

class OB_INTERFACE IExportOwner {
public:
    virtual ~IExportOwner() = default;
    // The share done, 0 to 100.
    virtual void UpdateProgress(float percentage) = 0;
    // Two status lines; an empty text leaves its line as it is, a single blank
    // clears it.
    virtual void UpdateStatus(const QString& status1, const QString& status2) = 0;
    // True when the run must stop now. The owner asks the user only when its
    // Canceled flag is set, and clears the flag when it asks.
    virtual bool QuestionCancel() = 0;
    // The user chose to divide the deliverable over several media.
    virtual bool UserDivide() const = 0;
    // Size of one medium in bytes for a user division.
    virtual qint64 DiskSize() const = 0;
    // Bytes per sector of that medium.
    virtual qint32 SectorSize() const = 0;
    virtual bool Canceled() const = 0;
    virtual void SetCanceled(bool value) = 0;
};

} // namespace ob
