// The windows behind the main window's search commands: the search dialog
// (held from the first search until the main window goes), the register
// searches it drives, the broken-link list, and the submitted-file list.

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include "ChooserService.h"
#include "IProjectDatabase.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "SearchWalk.h"
#include "frmMain.h"
#include "frmSearch.h"
#include "frmSearchLinklostC.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "mdlExcelExport.h"
#include "mdlSearchC.h"

namespace ob {

namespace {

QList<qint32> registerSearch(int category, const SearchValues& values, const QStringList* ids)
{
    std::optional<QStringList> restrict;
    if (ids)
        restrict = *ids;
    SearchResults hits;
    switch (category) {
    case 1: hits = mdlSearchC::SearchDrawingS(values.text); break;
    case 2: hits = mdlSearchC::SearchSpec(values.text); break;
    case 3: hits = mdlSearchC::SearchMeet(values.text, restrict); break;
    case 4: hits = mdlSearchC::SearchPlan(values.text); break;
    case 5: hits = mdlSearchC::SearchDrawingF(values.text); break;
    case 6: hits = mdlSearchC::SearchPhoto(values.text); break;
    case 7: hits = mdlSearchC::SearchOthrs(values.text, restrict); break;
    case 8: hits = mdlSearchC::SearchFacility(values.text); break;
    default: break;
    }
    QList<qint32> list;
    list.reserve(hits.Count());
    for (const SearchResult& hit : hits)
        list << hit.ID;
    return list;
}

} // namespace

void frmMain::installSearchWindows()
{
    SetSearchProviders(
        [this]() -> std::optional<SearchValues> {
            if (!searchDialog_)
                return std::nullopt;
            return SearchValues{searchDialog_->SearchText(), searchDialog_->SearchTarget(), searchDialog_->CaseType(),
                                searchDialog_->Identical(), searchDialog_->DoubleByte()};
        },
        [this] { ShowSearchDialog(); }, registerSearch);
}

frmSearch* frmMain::SearchDialog() const
{
    return searchDialog_.get();
}

frmSearchLinklostC* frmMain::BrokenLinkList() const
{
    return linkLostList_.get();
}

void frmMain::ShowSearchDialog()
{
    if (!searchDialog_) {
        searchDialog_ = std::make_unique<frmSearch>(this);
        searchDialog_->SearchNext = [this](int flags) { Search().RunSearch(flags); };
        searchDialog_->HideForm = [this] {
            activateWindow();
            setFocus();
        };
    }
    searchDialog_->show();
    searchDialog_->raise();
    searchDialog_->activateWindow();
}

void frmMain::searchFolderChanged()
{
    if (searchDialog_)
        searchDialog_->SetFlagUpdate(true);
}

void frmMain::ShowBrokenLinks()
{
    SearchResults hits;
    {
        PointerHourglass hourglass;
        if (!linkLostList_) {
            linkLostList_ = std::make_unique<frmSearchLinklostC>(this);
            linkLostList_->Jump = [this](const QString& key, const QString& no, const QString&) {
                quietJump_ = true;
                JumpToDocument(key, no.trimmed());
                quietJump_ = false;
            };
            linkLostList_->HideForm = [this] {
                activateWindow();
                setFocus();
            };
        } else if (linkLostList_->isVisible()) {
            linkLostList_->hide();
        }
        hits = mdlSearchC::SearchLinkLost();
    }
    if (hits.Count() == 0) {
        MsgBox(QStringLiteral("リンク切れのファイルは見つかりませんでした。"), vbOKOnly | vbInformation, Title());
        return;
    }
    linkLostList_->SetLists(hits);
    linkLostList_->show();
    linkLostList_->raise();
}

void frmMain::ExportSubmittedFileList()
{
    const QString folder = mdlDBAccess::ProjectFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (!QFileInfo(QDir(folder).filePath(QStringLiteral("xmlFileList.log"))).isFile()) {
        MsgBox(QStringLiteral("提出データが作成されていないため、提出ファイル一覧を出力できません。"),
               vbOKOnly | vbExclamation, QStringLiteral("提出ファイル一覧の出力"));
        return;
    }
    const QString chosen =
        ChooseSaveFile(QStringLiteral("名前を付けて提出ファイル一覧の保存"), mdlExcelExport::ProposeFileListName(folder),
                       QStringLiteral("提出ファイル一覧 (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"), this);
    if (chosen.isEmpty())
        return;
    PointerHourglass hourglass;
    mdlExcelExport::ExportFileList(chosen, mdlDBAccess::GetGuidelineSettings());
}

} // namespace ob
