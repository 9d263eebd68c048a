// The register search and the jumps of frmMain: the search walk's host and
// JumpToDocument, where the search, the broken-link list and the data check's
// findings end.

#include <QTreeWidget>

#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "SearchWalk.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmConfirmOKOnly.h"
#include "IXMLCheck.h"
#include <QAction>
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlRuleCommon.h"

namespace ob {

// Connects the search walk to the main window and carries out the jumps to a document. SearchHost
// gives the walk the selected node, the ids listed and the functions set by SetSearchProviders,
// and answers with nothing where such a function is not set. The walk's hits and the broken-link
// list both end in JumpToDocument with quietJump_ set, which suppresses the closing notice; other
// jumps that find their row end in showJumpNotice, which also puts the check list away.
// followCheckList keeps that list's tool button in step.
class frmMain::SearchHost : public ISearchHost {
public:
    explicit SearchHost(frmMain& w) : w_(w) {}
    // The search dialog and the register searches come with their own
    // window; until one is installed there is nothing to search with.
    std::optional<SearchValues> DialogValues() override
    {
        return w_.searchDialogValues_ ? w_.searchDialogValues_() : std::nullopt;
    }
    void OpenSearchDialog() override
    {
        if (w_.openSearchDialog_)
            w_.openSearchDialog_();
    }
    QString SelectedNodeKey() override { return w_.SelectedNodeKey(); }
    std::optional<QString> SelectedParentKey() override
    {
        QTreeWidgetItem* node = w_.FolderTree()->currentItem();
        if (!node || !node->parent())
            return std::nullopt;
        return ItemKey(node->parent());
    }
    int IndexC() override { return w_.Database().StandardTypeIndexC(); }
    QStringList ListedIds(const QString& prefix) override
    {
        QStringList ids;
        DocumentList* list = w_.DocumentView();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const qint32 id = KeyNumber(ItemKey(list->topLevelItem(i)), prefix);
            // Rows whose key yields no positive number under this prefix are left out.
            if (id > 0)
                ids << QString::number(id);
        }
        return ids;
    }
    QList<qint32> Search(int category, const SearchValues& values, const QStringList* ids) override
    {
        return w_.registerSearch_ ? w_.registerSearch_(category, values, ids) : QList<qint32>();
    }
    void Inform(const QString& text) override { MsgBox(text, vbOKOnly | vbInformation, Title()); }
    void Jump(const QString& key, qint32 id) override
    {
        // quietJump_ is a switch, not a counter: it is false after the jump, whatever it was
        // before.
        w_.quietJump_ = true;
        w_.JumpToDocument(key, QString::number(id));
        w_.quietJump_ = false;
    }

private:
    frmMain& w_;
};

SearchWalk& frmMain::Search()
{
    // Both objects are made at the first search and kept, so the same walk serves every later one.
    // The host comes first because the walk is built on it.
    if (!searchWalk_) {
        searchHost_ = std::make_shared<SearchHost>(*this);
        searchWalk_ = std::make_shared<SearchWalk>(*searchHost_);
    }
    return *searchWalk_;
}

// Each of the three may be empty; SearchHost tests them before every call.
void frmMain::SetSearchProviders(std::function<std::optional<SearchValues>()> dialogValues,
                                 std::function<void()> openDialog,
                                 std::function<QList<qint32>(int, const SearchValues&, const QStringList*)> search)
{
    searchDialogValues_ = std::move(dialogValues);
    openSearchDialog_ = std::move(openDialog);
    registerSearch_ = std::move(search);
}

void frmMain::JumpToDocument(const QString& key, const QString& idText)
{
    if (key == QLatin1String("index") || key == QLatin1String("index_c") || key == QLatin1String("index_d")) {
        showManagementInfo(LeadingNumber(idText));
        return;
    }
    const qint32 id = LeadingNumber(idText);
    static const QHash<QString, QString> prefixes{
        {"drawings", "docdrws"}, {"spec", "docspec"},   {"meet", "docmeet"},         {"plan", "docplan"},
        {"drawingf", "docdrwf"}, {"othrs", "docothrs"}, {"facility", "docfacility"}};
    if (!prefixes.contains(key))
        return;
    const int indexC = database_->StandardTypeIndexC();
    if (key == QLatin1String("facility") && indexC != 2 && indexC != 7)
        return;
    // Key meet with the text 12 gives the row key docmeet12. An id of 0 or less gives no row key,
    // and the jump then ends at the folder.
    const QString rowKey = id > 0 ? prefixes.value(key) + QString::number(id) : QString();
    // A row already listed is used as it stands, which spares the click on the tree. A hidden list
    // is not searched.
    QTreeWidgetItem* row = lvwDocView_->isVisible() && !rowKey.isEmpty() ? lvwDocView_->FindRow(rowKey) : nullptr;
    if (!row) {
        QTreeWidgetItem* node = views_->Node(key);
        if (!node)
            return;
        tvwFolderView_->setCurrentItem(node);
        // The click is processed here and now, because the document list must hold the folder's
        // rows before FindRow is tried again.
        pendingTreeKey_ = ItemKey(node);
        ProcessTreeClick();
        tvwFolderView_->scrollToItem(node);
        row = rowKey.isEmpty() ? nullptr : lvwDocView_->FindRow(rowKey);
        tvwFolderView_->setFocus();
    }
    if (!row)
        return;
    for (QTreeWidgetItem* selected : lvwDocView_->selectedItems())
        selected->setSelected(false);
    {
        // Signals are blocked so that the list's listeners do not react to the new current row;
        // documentRowClicked is then called for it explicitly.
        const QSignalBlocker block(lvwDocView_);
        lvwDocView_->setCurrentItem(row);
        row->setSelected(true);
    }
    documentRowClicked();
    lvwDocView_->scrollToItem(row);
    if (!quietJump_)
        showJumpNotice();
}

void frmMain::SetBrokenLinkProviders(std::function<QList<BrokenLink>()> search,
                                     std::function<void(const QList<BrokenLink>&)> showList,
                                     std::function<void()> hideList)
{
    brokenLinkSearch_ = std::move(search);
    showBrokenLinkList_ = std::move(showList);
    hideBrokenLinkList_ = std::move(hideList);
}

void frmMain::ShowBrokenLinks()
{
    if (!brokenLinkSearch_)
        return;
    QList<BrokenLink> hits;
    {
        // The inner block ends the hourglass before a message box or the list appears. A list from
        // an earlier search is hidden first.
        PointerHourglass wait;
        if (hideBrokenLinkList_)
            hideBrokenLinkList_();
        hits = brokenLinkSearch_();
    }
    if (hits.isEmpty()) {
        MsgBox(QStringLiteral("リンク切れのファイルは見つかりませんでした。"), vbOKOnly | vbInformation, Title());
        return;
    }
    if (showBrokenLinkList_)
        showBrokenLinkList_(hits);
}

void frmMain::BrokenLinkJump(const QString& key, const QString& idText)
{
    quietJump_ = true;
    JumpToDocument(key, idText);
    quietJump_ = false;
}

void frmMain::showJumpNotice()
{
    // Once the stored setting is found nonzero, jumpNoticeOff_ remembers it and the setting is not
    // read again. A nonzero NeverVisibleFlag is only written to the setting below, and so takes
    // effect at the next jump.
    if (!jumpNoticeOff_ && ReadSetting(QStringLiteral("xmlchk"), QStringLiteral("UnvisibleMessage"), 0).toInt() != 0)
        jumpNoticeOff_ = true;
    if (!jumpNoticeOff_) {
        frmConfirmOKOnly notice(this);
        notice.SetMessageCaption(Title());
        notice.SetMessageTitle(QStringLiteral("該当データへジャンプし、この結果一覧は一旦非表示になります。\r\n"
                                              "再表示するにはツールバーの [結果一覧] ボタンをクリックするか、"
                                              "メニューから [ツール]-[チェック結果一覧] を選択します。"));
        notice.exec();
        update();
        if (notice.NeverVisibleFlag() != 0)
            WriteSetting(QStringLiteral("xmlchk"), QStringLiteral("UnvisibleMessage"), notice.NeverVisibleFlag());
    }
    QAction* list = Tool(QStringLiteral("TOOL_CHKLIST"));
    if (std::shared_ptr<IXMLCheck> check = dataCheck(); check && list && list->isChecked()) {
        // The button goes off before the window is hidden, so a report of the hiding through
        // checkListHidden finds it already right and changes nothing.
        list->setChecked(false);
        check->HideCheckList();
        if (isVisible())
            activateWindow();
    }
}

void frmMain::checkListHidden() { followCheckList(false); }

void frmMain::checkListShown() { followCheckList(true); }

void frmMain::followCheckList(bool shown)
{
    // The tool shows the window's state; following it runs no command.
    QAction* list = Tool(QStringLiteral("TOOL_CHKLIST"));
    if (!list || list->isChecked() == shown)
        return;
    // The tool is disabled while its mark changes and then gets its former state back, so one that
    // was disabled stays disabled.
    const bool enabled = list->isEnabled();
    list->setEnabled(false);
    list->setChecked(shown);
    list->setEnabled(enabled);
}

} // namespace ob
