#pragma once
// The special-specification files of the order drawings (DRAWINGS/SPEC): no
// management file names them, so the data check's export leaves their list in
// xmlSpecFileList.log, and this check tests each listed file: that it exists,
// and as the rule switches ask, its date against the construction period and
// its content. Every finding is a custom message of the order drawings.

#include <QString>

#include <memory>

#include "check/CheckSettingsStore.h"
#include "rules/CErrorLogs.h"

namespace ob {

class CCheckSPECFiles {
public:
    static constexpr int kCategory = 2;

    CCheckSPECFiles();

    int StandardType() const { return standardType_; }
    // 2 and 3 read the older order-drawing switches, 5 and 6 the newer; any
    // other code has none, so neither test runs.
    void SetStandardType(int code);
    QString SPECDirName;
    const std::shared_ptr<CErrorLogs>& ErrorLogs() const { return errorLogs_; }
    void SetErrorLogs(std::shared_ptr<CErrorLogs> logs) { errorLogs_ = std::move(logs); }
    bool NoMessage = false;
    bool IgnoreAll = false;
    bool AbortFlag() const { return abortFlag_; }
    void Abort() { abortFlag_ = true; }
    qint32 DateMin = -99999999;
    qint32 DateMax = 99999999;
    // The guideline settings of the run (not owned; may be null).
    const CheckSwitchOverlay* SwitchOverlay = nullptr;
    // The folder the listed paths must lie in (the project folder of a
    // wrapper's data check); empty: no listed file is found.
    QString SourceRoot;

    void LoadSettings();
    // False when the list stands but could not be read (the findings say
    // why and that the check failed): the run must stop. No list: true.
    bool CheckSPECFiles();

private:
    void add(const QString& message);
    void checkOne(const QString& listedPath);

    int standardType_ = 0;
    bool hasKey_ = false;
    bool newer_ = false;
    bool dateCheck_ = false;
    bool contentCheck_ = false;
    bool abortFlag_ = false;
    std::shared_ptr<CErrorLogs> errorLogs_;
};

} // namespace ob
