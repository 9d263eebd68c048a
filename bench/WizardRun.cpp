#include "WizardRun.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>

#include "CCheckXML.h"
#include "QuietCheckOwner.h"
#include "ToolBaseline.h"
#include "VerifyMain.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "frmCheckXMLWis.h"
#include "rules/CErrorLogs.h"

namespace ob::bench {

using ob::verify::frmCheckXMLWis;

WizardRun RunPhotoCheckInWizard(const QString& index)
{
    WizardRun run;
    auto w = verify::StartVerify({QStringLiteral("obverify"), index}, false);
    for (int i = 0; i < 8; ++i)
        if (w->chkXMLFile[i]->isVisible() && w->chkXMLFile[i]->isChecked() != (i == 5))
            w->chkXMLFile[i]->click();
    while (w->ActivePage() < frmCheckXMLWis::kConfirm && w->cmdNext->isEnabled())
        w->cmdNext->click();
    QElapsedTimer t;
    t.start();
    w->cmdNext->click(); // the progress page runs the check, then the last page
    run.seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    run.ran = w->ActivePage() == frmCheckXMLWis::kFinish && w->LastRun();
    if (run.ran)
        run.findings = w->LastRun()->ErrorLogs()->Count();
    w->hide();
    return run;
}

void WizardPeriod(const QString& index, int& begin, int& end)
{
    auto probe = verify::StartVerify({QStringLiteral("obverify"), index}, false);
    begin = probe->KojiBeginDate();
    end = probe->KojiEndDate();
    probe->hide();
}

void PhotoCheckWizardVersusEngine(benchmark::State& state, const QString& medium)
{
    const QString index = medium + QStringLiteral("/INDEX_C.XML");
    int begin = 0, end = 0;
    WizardPeriod(index, begin, end);
    CheckSwitchOverlay overlay;
    verify::ApplyVerifyGuidelineDefaults(overlay, SwitchCategory::Photo, 3);
    double wizardTotal = 0, engineTotal = 0;
    int round = 0, wizardFindings = -1, engineFindings = -1;
    for (auto _ : state) {
        double wizardTime = 0, engineTime = 0;
        auto runWizard = [&] {
            const WizardRun run = RunPhotoCheckInWizard(index);
            wizardTime = run.seconds;
            if (!run.ran)
                state.SkipWithError("the wizard did not run the check");
            else
                wizardFindings = run.findings;
        };
        auto runEngine = [&] {
            QuietCheckOwner owner;
            verify::CCheckXML driver;
            driver.SetOwner(&owner);
            driver.SetMediaDir(medium);
            driver.KojiBeginDate = begin;
            driver.KojiEndDate = end;
            driver.SetSwitchOverlay(&overlay);
            driver.SetIsCheck(verify::MediaFile::Photo, true);
            QElapsedTimer t;
            t.start();
            if (!driver.CheckXML())
                state.SkipWithError("the check did not run to its end");
            engineTime = static_cast<double>(t.nsecsElapsed()) / 1e9;
            engineFindings = driver.ErrorLogs()->Count();
        };
        Alternate(round, runWizard, runEngine);
        wizardTotal += wizardTime;
        engineTotal += engineTime;
        state.SetIterationTime(wizardTime);
    }
    if (round > 0) {
        state.counters["wizard_s"] = wizardTotal / round;
        state.counters["engine_s"] = engineTotal / round;
    }
    if (engineTotal > 0)
        state.counters["ratio"] = wizardTotal / engineTotal;
    state.counters["findings"] = wizardFindings;
    state.counters["peak_MB"] = PeakMegabytes();
    if (const double load = LoadAverage(); load >= 0)
        state.counters["load1"] = load;
    if (wizardFindings != engineFindings)
        state.SkipWithError("the wizard and the driver found different things");
}

} // namespace ob::bench
