// The last step of the deliverable import: the project built in the staging
// folder moves into the save folder (StagedProject), and what could not be
// moved becomes findings.
#include "CImportXML.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedProject.h"

#include <QDir>

#include "mdlXMLExport.h"
#include "staging/RunTargets.h"

namespace ob::import {

bool CImportXML::MoveIntoSaveFolder()
{
    QStringList failures, inTheWay, foreign;
    const bool ok = MoveStagedProject(staging_, StripTrailingSlash(SaveFolder), failures, inTheWay, foreign, [this](const QString& name) {
        if (Owner)
            Owner->UpdateStatus(QString(), QStringLiteral("'%1' を保存先フォルダへ移しています...").arg(name));
    }, &StagingTargets());
    for (const QString& file : inTheWay)
        AddFinding(QStringLiteral("保存先フォルダに同じ名前の '%1' があるため、読み込んだデータを移しませんでした。").arg(file));
    for (const QString& entry : foreign)
        AddFinding(ForeignEntryText(entry));
    for (const QString& failure : failures)
        AddFinding(failure);
    // A move that began waits in the staging folder for the next run to
    // finish it: the user is told where the data is meanwhile.
    if (!ok)
        Warn(NotMovedText(StagedMovesPending(staging_) ? staging_ : QString()));
    else if (!RemoveRunFolder(staging_))
        AddFinding(RunFolderLeftText(staging_));
    return ok;
}

} // namespace ob::import
