#pragma once
// A check owner for the benchmarks: never asks, never cancels, shows nothing.

#include "check/ICheckOwner.h"

namespace ob::bench {

class QuietCheckOwner : public ICheckOwner {
public:
    void UpdateProgress(float) override {}
    void UpdateStatus(const QString&, const QString&) override {}
    bool QuestionCancel() override { return false; }
    bool Canceled() const override { return false; }
    void SetCanceled(bool) override {}
};

} // namespace ob::bench
