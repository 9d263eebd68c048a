// A folder listing that fails on purpose, for tests that show what a caller
// makes of a folder it could not read.
#pragma once

#include <QString>

#include <memory>

#include "FolderListing.h"

namespace ob::test {

// While it lives, the nth listing step of kind step of a folder at or below
// under fails with error (every one for nth 0); fired tells whether it did.
class FailingListing {
public:
    FailingListing(ListingStep step, const QString& under, int nth, int error) : state_(std::make_shared<State>())
    {
        SetListingSeam([state = state_, step, under, nth, error](ListingStep at, const QString& folder) {
            if (at != step || (folder != under && !folder.startsWith(under + QLatin1Char('/'))))
                return 0;
            if (++state->seen != nth && nth != 0)
                return 0;
            state->fired = true;
            state->where = folder;
            return error;
        });
    }
    ~FailingListing() { SetListingSeam({}); }
    FailingListing(const FailingListing&) = delete;
    FailingListing& operator=(const FailingListing&) = delete;
    bool Fired() const { return state_->fired; }
    // The folder whose listing failed.
    QString Where() const { return state_->where; }

private:
    struct State {
        int seen = 0;
        bool fired = false;
        QString where;
    };
    std::shared_ptr<State> state_;
};

} // namespace ob::test
