#pragma once
// A check point of a long loop of a check run (records, the files they name,
// the lines of one file's content): window events run on a pace, so the
// owner's Cancel button is seen, and the owner's cancel question is put. A
// stop the user confirmed ends the loop, and every loop around it, since the
// owner keeps it for the rest of the run. Without an owner (the data check
// asks between files only) a check point never stops anything.

#include <functional>
#include <utility>

#include "ProgressPace.h"
#include "check/ICheckOwner.h"

namespace ob {

class CheckPoint {
public:
    explicit CheckPoint(ICheckOwner* owner = nullptr) : owner_(owner) {}
    void SetOwner(ICheckOwner* owner) { owner_ = owner; }
    ICheckOwner* Owner() const { return owner_; }

    // False when the run is to stop here.
    bool Pass();

    // Work the run keeps going on other threads (pictures read ahead) is
    // held while the user is asked: hold before a question is put, and
    // after it answered(stop). Empty: nothing to hold.
    struct QuestionHold {
        std::function<void()> hold;
        std::function<void(bool stop)> answered;
    };
    void SetQuestionHold(QuestionHold hold) { hold_ = std::move(hold); }

private:
    ICheckOwner* owner_;
    QuestionHold hold_;
    ProgressPace events_{ProgressPace::kEventsMs};
};

} // namespace ob
