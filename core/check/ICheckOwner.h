#pragma once
// The owner of a check run: shows its progress and status and answers its
// cancel question. The data-check class and the checking program implement it;
// tests script it.

#include <QString>

#include "check/files/IImageProbe.h"

namespace ob {

class ICheckOwner {
public:
    virtual ~ICheckOwner() = default;
    // The share done, 0 to 100.
    virtual void UpdateProgress(float percentage) = 0;
    // Two status lines; an empty text leaves its line, a single blank clears it.
    virtual void UpdateStatus(const QString& status1, const QString& status2) = 0;
    // True when the run must stop now. Whoever asks (the driver between
    // files, a checker inside its loops, a disc question), a yes is kept as
    // the run's stop, so that every loop around the one that asked ends too.
    bool QuestionCancel()
    {
        const bool stop = askCancel();
        stopped_ = stopped_ || stop;
        return stop;
    }
    // The user confirmed a stop since the run began.
    bool Stopped() const { return stopped_; }
    // A new run begins: no stop confirmed yet.
    void ClearStopped() { stopped_ = false; }
    virtual bool Canceled() const = 0;
    virtual void SetCanceled(bool value) = 0;
    virtual void Refresh() {}
    // The picture reader of the photo checks (ImageHeaderReader in both
    // programs); null where the owner has none.
    virtual IImageProbe* ldLoad() { return nullptr; }

protected:
    // The owner's own answer: asks the user when a cancel was requested.
    virtual bool askCancel() = 0;

private:
    bool stopped_ = false;
};

} // namespace ob
