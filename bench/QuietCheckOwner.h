#pragma once
// A check owner for the benchmarks: never asks, never cancels, shows nothing.

#include "check/ICheckOwner.h"

namespace ob::bench {

class QuietCheckOwner : public ICheckOwner {
public:
    void UpdateProgress(float) override {}
    void UpdateStatus(const QString&, const QString&) override {}
    bool Canceled() const override { return false; }
    void SetCanceled(bool) override {}

protected:
    bool askCancel() override { return false; }
};

} // namespace ob::bench
