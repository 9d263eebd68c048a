#include "Info.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include "PromptService.h"
#include "RuntimeErrors.h"
#include "frmGyomuInfo.h"
#include "frmKojiInfo.h"
#include "koji/EditorChoice.h"
#include "koji/mdlOB1DB.h"
#include "mdlAppCommon.h"

namespace ob::mgmtinfo {

Info::Info()
{
    mdlOB1DB::InitializeDataLayer();
}

Info::~Info()
{
    mdlOB1DB::ReleaseDataLayer();
}

void Info::Show(QObject* owner, qint32 cursorPos)
{
    using mdlOB1DB::CodeDb;
    mdlOB1DB::OpenProjectDatabase(dataFile_);
    if (!mdlOB1DB::ProjectDatabase()) {
        // An editor without its database would show nothing and save nowhere.
        if (!mdlOB1DB::ProjectErrorShown())
            MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"), vbExclamation, Title());
        mdlOB1DB::CloseProjectDatabase();
        return;
    }
    GuidelineSettings codes;
    try {
        codes = mdlOB1DB::GetGuidelineSettings();
    } catch (const RuntimeErrorException&) {
        codes = {};
    }
    const AdvanceOpen advance = AdvanceOpenOf(codes);
    if (advance == AdvanceOpen::Koji) {
        mdlOB1DB::OpenCodeDb(CodeDb::KojiInfo, true);
        mdlOB1DB::OpenCodeDb(CodeDb::Corins, true);
    } else if (advance == AdvanceOpen::Gyomu) {
        mdlOB1DB::OpenCodeDb(CodeDb::DsgnInfo, true);
        mdlOB1DB::OpenCodeDb(CodeDb::Tecris, true);
    }
    const EditorChoiceResult choice = EditorChoice(codes);
    QPointer<QWidget> parent = qobject_cast<QWidget*>(owner);
    std::unique_ptr<QDialog> form;
    if (choice.form == EditorForm::KojiInfoC || choice.form == EditorForm::KojiInfoC2) {
        auto koji = std::make_unique<frmKojiInfo>(
            choice.form == EditorForm::KojiInfoC2 ? KojiEdition::Newer : KojiEdition::Older, parent.data());
        koji->SetRuleTypeKoji(choice.ruleTypeKoji);
        koji->SetFocusPos(cursorPos);
        form = std::move(koji);
    } else {
        auto gyomu = std::make_unique<frmGyomuInfo>(
            choice.form == EditorForm::GyomuInfo2 ? GyomuEdition::Newer : GyomuEdition::Older, parent.data());
        gyomu->Load();
        gyomu->SetFocusPos(cursorPos);
        form = std::move(gyomu);
    }
    form->setWindowModality(Qt::ApplicationModal);
    form->exec();
    form.reset();
    if (parent)
        parent->update();
    if (advance == AdvanceOpen::Koji) {
        mdlOB1DB::CloseCodeDb(CodeDb::KojiInfo);
        mdlOB1DB::CloseCodeDb(CodeDb::Corins);
    } else if (advance == AdvanceOpen::Gyomu) {
        mdlOB1DB::CloseCodeDb(CodeDb::DsgnInfo);
        mdlOB1DB::CloseCodeDb(CodeDb::Tecris);
    }
    mdlOB1DB::CloseProjectDatabase();
}

} // namespace ob::mgmtinfo
