#pragma once
// The main window's register search as a walk over the hits of eight
// categories: the dialog's values, when the hits are searched again, the
// folder the "current folder only" option means, and the next hit to jump to.
// The searches, the dialog and the jump are the host's.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace ob {

struct SearchValues {
    QString text;
    int target = 1;   // 0 all folders, 1 the current folder only
    int caseType = 0;
    int identical = 0;
    int doubleByte = 0;
    bool operator==(const SearchValues&) const = default;
};

// A registered file missing on disk: RuleType 1 order drawing, 2 special
// specification, 3 meeting record, 4 plan, 5 completion drawing, 7 other
// document, 8 facility document; the record to jump to, its name and the
// registered file name (empty when none).
struct BrokenLink {
    int ruleType = 0;
    qint32 id = 0;
    QString text;
    QString fileName;
};

// The category keys of the search categories 1..8, in walking order.
QString SearchCategoryKey(int category);

class ISearchHost {
public:
    virtual ~ISearchHost();
    // The search dialog's values; nullopt when there is no dialog.
    virtual std::optional<SearchValues> DialogValues() = 0;
    virtual void OpenSearchDialog() = 0;
    virtual QString SelectedNodeKey() = 0;
    // nullopt when the selected node has no parent.
    virtual std::optional<QString> SelectedParentKey() = 0;
    virtual int IndexC() = 0;
    // The record ids after "docmeet"/"docothrs" of the document list's rows.
    virtual QStringList ListedIds(const QString& rowPrefix) = 0;
    // The ids of the records of a category that match, ascending; ids is the
    // collection handed to the meeting and other-documents searches, or nullptr.
    virtual QList<qint32> Search(int category, const SearchValues& values, const QStringList* ids) = 0;
    virtual void Inform(const QString& text) = 0;
    virtual void Jump(const QString& categoryKey, qint32 id) = 0;
};

class SearchWalk {
public:
    explicit SearchWalk(ISearchHost& host) : host_(host) {}

    // The dialog's "次を検索": flags 1 when a folder was clicked since the last search.
    void RunSearch(int flags);
    // DATA_SEARCHNEXT, and the end of RunSearch.
    void FindNextHit();
    // A stored grid value, "not found" and a finished cycle make the hits stale.
    void SetStale() { stale_ = true; }
    bool Stale() const { return stale_; }
    const QList<qint32>& Hits(int category) const { return hits_.at(category - 1); }

private:
    void searchCategories();

    ISearchHost& host_;
    SearchValues last_{QString(), 0, 0, 0, 0};
    bool stale_ = false;
    std::array<QList<qint32>, 8> hits_;
    int category_ = 0;
    qint32 position_ = 0;
    int firstCategory_ = 0;
    qint32 firstId_ = 0;
    QString folderKey_;
    QString parentKey_;
    bool busy_ = false;
};

// The first id above position, in list order; 0 when none.
qint32 NextHitId(qint32 position, const QList<qint32>& hits);

} // namespace ob
