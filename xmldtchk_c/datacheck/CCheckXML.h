#pragma once
// One data check over a deliverable folder: the editions are read from its
// files, then each management file is checked in a fixed order by the checker
// of its edition, with progress and status to the owner and its cancel
// question after every step. The driver keeps the run's findings, editions,
// record collections and construction name for the result report.

#include <QString>

#include <functional>
#include <memory>

#include "rules/CErrorLogs.h"
#include "check/CheckSettingsStore.h"
#include "check/ICheckOwner.h"
#include "rules/StandardVersion.h"

namespace ob {

class CCheckXMLBase;

class CCheckXML {
public:
    CCheckXML();
    ~CCheckXML();

    ICheckOwner* Owner = nullptr;
    const std::shared_ptr<CErrorLogs>& ErrorLogs() const { return errorLogs_; }
    void SetErrorLogs(std::shared_ptr<CErrorLogs> logs) { errorLogs_ = std::move(logs); }
    // The deliverable's root; read back without one trailing separator.
    QString MediaDir();
    void SetMediaDir(const QString& path) { mediaDir_ = path; }
    QString SaveFolder;
    // The detected editions; null before the first CheckXML.
    const StandardVersion* GetStandardVersion() const { return standardVersion_.get(); }

    // The records the checkers read, for the report (set by the drawing and
    // record-file checkers of their steps).
    std::shared_ptr<void> DrawingSInfoDt, MeetInfoDt, PlanInfoDt, DrawingFInfoDt, PicInfoDt, OthrsInfoDt,
        FacilityInfoDt;

    bool IsCheckIndexC = false, IsCheckDrawS = false, IsCheckMeet = false, IsCheckPlan = false,
         IsCheckDrawF = false, IsCheckPhoto = false, IsCheckOthrs = false, IsCheckFacility = false;
    bool XMLFileOnly = false;
    // The construction period handed to every checker after the index. Until
    // an index file sets it every date is accepted.
    int KojiBeginDate = -99999999;
    int KojiEndDate = 99999999;
    // The construction name the index checker read; emptied by each run.
    QString ReportKojiName;

    // The guideline settings of the run (not owned; may be null).
    const CheckSwitchOverlay* SwitchOverlay = nullptr;
    // The folder the source-path comments may name files in; empty: none.
    QString SourceRoot;
    // Lets pending events run between steps; tests replace it.
    std::function<void()> ProcessEvents;

    // False when a checker stopped the run, the owner cancelled it or an
    // error ended it.
    bool CheckXML();

private:
    bool run();
    void prepare(CCheckXMLBase& checker, const QString& path, int standardType, bool withPeriod);
    bool afterStep(float progress);
    void missing(int category, const QString& text);

    std::shared_ptr<CErrorLogs> errorLogs_;
    QString mediaDir_;
    std::unique_ptr<StandardVersion> standardVersion_;
};

} // namespace ob
