#include "WizardRun.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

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

WizardRun RunPhotoCheckInWizard(const QString& index, bool watchTurns)
{
    WizardRun run;
    auto w = verify::StartVerify({QStringLiteral("obverify"), index}, false);
    for (int i = 0; i < 8; ++i)
        if (w->chkXMLFile[i]->isVisible() && w->chkXMLFile[i]->isChecked() != (i == 5))
            w->chkXMLFile[i]->click();
    while (w->ActivePage() < frmCheckXMLWis::kConfirm && w->cmdNext->isEnabled())
        w->cmdNext->click();
    QElapsedTimer t;
    // A timer due at every turn of the event loop: the time between two of
    // its calls is how long the window did not answer.
    QTimer turns;
    turns.setInterval(1);
    qint64 lastTurn = 0, lastMove = 0, longestAway = 0, longestStill = 0;
    int barAt = -1;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = t.nsecsElapsed();
        longestAway = std::max(longestAway, now - lastTurn);
        lastTurn = now;
        if (w->pbrStatus && w->pbrStatus->value() != barAt) {
            barAt = w->pbrStatus->value();
            lastMove = now;
        }
        longestStill = std::max(longestStill, now - lastMove);
    });
    t.start();
    if (watchTurns)
        turns.start();
    w->cmdNext->click(); // the progress page runs the check, then the last page
    run.seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    turns.stop();
    run.longestAway = static_cast<double>(longestAway) / 1e9;
    run.longestStill = static_cast<double>(longestStill) / 1e9;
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
    // The process's first wizard pays once for what it keeps (fonts and
    // their glyphs, the styles of the pages): not a cost of each run.
    if (!RunPhotoCheckInWizard(index).ran) {
        state.SkipWithError("the wizard did not run the check");
        return;
    }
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

void PhotoCheckWizardAnswers(benchmark::State& state, const QString& medium)
{
    const QString index = medium + QStringLiteral("/INDEX_C.XML");
    double longestAway = 0, longestStill = 0;
    for (auto _ : state) {
        const WizardRun run = RunPhotoCheckInWizard(index, true);
        if (!run.ran)
            state.SkipWithError("the wizard did not run the check");
        longestAway = std::max(longestAway, run.longestAway);
        longestStill = std::max(longestStill, run.longestStill);
        state.SetIterationTime(run.seconds);
    }
    state.counters["away_max_s"] = longestAway;
    state.counters["bar_still_max_s"] = longestStill;
    state.counters["goal_away_s"] = 0.1;
    state.counters["goal_still_s"] = 1.0;
    if (const double load = LoadAverage(); load >= 0)
        state.counters["load1"] = load;
}

} // namespace ob::bench
