#pragma once
// Export and import owners for the benchmarks: never ask, never cancel, show
// nothing.

#include "IExportOwner.h"
#include "IImportOwner.h"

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

class QuietImportOwner : public IImportOwner {
public:
    void UpdateProgress(float) override {}
    void UpdateStatus(const QString&, const QString&) override {}
    bool QuestionCancel() override { return false; }
    bool Canceled() const override { return false; }
    void SetCanceled(bool) override {}
    void PressCancel() override {}
};

} // namespace ob::bench
