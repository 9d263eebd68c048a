// The tools and outputs of frmMain: the CD-label, candidate-list and template
// editors (components this system does not ship, so their cannot-be-created
// paths) and the spreadsheet list of the submitted files.

#include <QFileInfo>

#include "ChooserService.h"
#include "ComponentFactory.h"
#include "IProjectDatabase.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "SubmittedFileList.h"
#include "frmMain.h"
#include "master/MasterDatabase.h"
#include "mdlAppCommon.h"

namespace ob {

// The hidden host of the label editor: it makes the editor when it loads.
class frmLabelPrintDummy {
public:
    frmLabelPrintDummy()
    {
        PointerHourglass wait;
        mObject_ = CreateObject(QStringLiteral("oblabel.LabelEditor"));
        // The editor's own interface comes with it; none ships with this system.
    }
    bool LoadFailure() const { return mObject_ == nullptr; }

private:
    std::shared_ptr<IComponent> mObject_;
};

void frmMain::CreateCDLabel()
{
    // The label template is chosen inside the label editor, which does not ship:
    // reading the template list before it loads would only be thrown away.
    auto host = std::make_unique<frmLabelPrintDummy>();
    if (host->LoadFailure()) {
        host.reset();
        MsgBox(QStringLiteral("CD ラベル作成機能がインストールされていません。"), vbOKOnly | vbExclamation, Title());
    }
}

void frmMain::ShowMasterEditor(int, int)
{
    std::shared_ptr<IComponent> editor = CreateObject(QStringLiteral("obmastereditor.MasterEditor"));
    if (!editor) {
        MsgBox(QStringLiteral("マスター編集の開始に失敗しました。"), vbOKOnly | vbExclamation, Title());
        return;
    }
    // The editor opens the input histories alone; they are read-only here again after it.
    CloseMasterDatabase();
    editor.reset();
    OpenMasterDatabase(true);
}

void frmMain::ShowTemplateMaster()
{
    std::shared_ptr<IComponent> editor = CreateObject(QStringLiteral("obtemplate.Master"));
    if (!editor) {
        RuntimeError e;
        e.number = errCannotCreateObject;
        e.source = Title();
        ShowRuntimeError(e);
    }
}

void frmMain::SetSubmittedFileListWriter(
    std::function<bool(const QString& path, const std::array<int, 8>& guideline)> writer)
{
    fileListWriter_ = std::move(writer);
    UpdateCommandStates(projectOpen_);
}

void frmMain::ExportSubmittedFileList()
{
    const QString folder = database_->ProjectFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (!QFileInfo(folder + QStringLiteral("/xmlFileList.log")).isFile()) {
        MsgBox(QStringLiteral("提出データが作成されていないため、提出ファイル一覧を出力できません。"),
               vbOKOnly | vbExclamation, QStringLiteral("提出ファイル一覧の出力"));
        return;
    }
    const QString chosen = ChooseSaveFile(QStringLiteral("名前を付けて提出ファイル一覧の保存"),
                                          ProposedSubmittedListName(folder),
                                          QStringLiteral("提出ファイル一覧 (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"), this);
    if (chosen.isEmpty() || !fileListWriter_)
        return;
    PointerHourglass wait;
    fileListWriter_(chosen, database_->GuidelineCodes());
}

} // namespace ob
