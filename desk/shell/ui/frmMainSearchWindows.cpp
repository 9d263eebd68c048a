// The windows and routines behind the main window's search and output
// providers: the search dialog (held from the first search until the main
// window goes) and the register searches it drives, the broken-link search
// and its list, and the spreadsheet writer of the submitted-file list.

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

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

// Supplies the windows and register searches that the main window calls through its provider
// functions. installSearchWindows hands them over; the windows themselves are made at first use
// and then kept. registerSearch, one of those providers, maps a category from 1 to 8 to one search
// of mdlSearchC and returns the ids of its hits; another number gives an empty list. Only
// categories 3 and 7 take the restriction to given ids, where a null pointer means no restriction
// and an empty list is still passed on as one.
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
    SetBrokenLinkProviders(
        [] {
            QList<BrokenLink> links;
            for (const SearchResult& hit : mdlSearchC::SearchLinkLost())
                links.push_back({hit.RuleType, hit.ID, hit.Text, hit.FileName});
            return links;
        },
        [this](const QList<BrokenLink>& links) {
            if (!linkLostList_) {
                linkLostList_ = std::make_unique<frmSearchLinklostC>(this);
                // The third argument is not needed for the jump. The number arrives as text and
                // loses its surrounding blanks here.
                linkLostList_->Jump = [this](const QString& key, const QString& no, const QString&) {
                    BrokenLinkJump(key, no.trimmed());
                };
                linkLostList_->HideForm = [this] {
                    activateWindow();
                    setFocus();
                };
            }
            SearchResults hits;
            // The links are turned back into search results, the form SetLists takes. The pointer
            // from Add is used up before the next Add.
            for (const BrokenLink& link : links) {
                SearchResult* hit = hits.Add({}, link.ruleType, link.id);
                hit->Text = link.text;
                hit->FileName = link.fileName;
            }
            linkLostList_->SetLists(hits);
            linkLostList_->show();
            linkLostList_->raise();
        },
        [this] {
            if (linkLostList_ && linkLostList_->isVisible())
                linkLostList_->hide();
        });
    SetSubmittedFileListWriter([](const QString& path, const std::array<int, 8>& codes) {
        GuidelineSettings settings;
        // Only the first guideline code is passed on; the other fields of the settings keep their
        // defaults.
        settings.IndexC = codes[0];
        return mdlExcelExport::ExportFileList(path, settings);
    });
    SetSearchProviders(
        [this]() -> std::optional<SearchValues> {
            if (!searchDialog_)
                return std::nullopt;
            // The values are given by position: their order must match the members of
            // SearchValues.
            return SearchValues{searchDialog_->SearchText(), searchDialog_->SearchTarget(), searchDialog_->CaseType(),
                                searchDialog_->Identical(), searchDialog_->DoubleByte()};
        },
        [this] { ShowSearchDialog(); }, registerSearch);
}

// Null until ShowSearchDialog has run once.
frmSearch* frmMain::SearchDialog() const
{
    return searchDialog_.get();
}

// Null until the list of broken links has first been shown.
frmSearchLinklostC* frmMain::BrokenLinkList() const
{
    return linkLostList_.get();
}

void frmMain::ShowSearchDialog()
{
    if (!searchDialog_) {
        searchDialog_ = std::make_unique<frmSearch>(this);
        // Each request goes to the same SearchWalk, which Search() makes once and keeps.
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
    // Without a dialog there is nothing to mark.
    if (searchDialog_)
        searchDialog_->SetFlagUpdate(true);
}

} // namespace ob
