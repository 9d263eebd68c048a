#include "WizardRun.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>

#include "CCheckXML.h"
#include "VerifyMain.h"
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

} // namespace ob::bench
