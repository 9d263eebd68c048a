#pragma once
// An export owner for the benchmarks: never asks, never cancels, shows nothing.

#include "IExportOwner.h"

namespace ob::bench {

class QuietOwner : public IExportOwner {
public:
    void UpdateProgress(float) override {}
    void UpdateStatus(const QString&, const QString&) override {}
    bool QuestionCancel() override { return false; }
    bool UserDivide() const override { return false; }
    qint64 DiskSize() const override { return 0; }
    qint32 SectorSize() const override { return 2048; }
    bool Canceled() const override { return false; }
    void SetCanceled(bool) override {}
};

} // namespace ob::bench
