#pragma once
// The hits of the register search and of the broken-link search: one record
// per document (and per missing file), kept in the order they were added.

#include <QString>

#include <vector>

namespace ob {

// What a hit stands for: a register-search hit, or the register whose file
// is missing.
enum SearchRuleType : int {
    srtSearch = 0,
    srtDrawingS = 1,
    srtSpec = 2,
    srtMeet = 3,
    srtPlan = 4,
    srtDrawingF = 5,
    srtPhoto = 6,
    srtOthrs = 7,
    srtFacility = 8,
};

struct SearchResult {
    QString Key;
    int RuleType = srtSearch;
    int ID = 0;
    int SubID = 0;
    int Field = 0;
    QString Text;
    QString FileName;
    int InnerFile = 0;
    int Flags = 0;
};

// Ordered collection; positions are 1-based as the callers count them.
class SearchResults {
public:
    // Appends a hit; a non-empty key already held is refused (nullptr).
    SearchResult* Add(const QString& key, int ruleType, int id, int subId = 0, int field = 0,
                      int innerFile = 0, int flags = 0);
    // nullptr for a position or key not held.
    const SearchResult* Item(int index) const;
    const SearchResult* Item(const QString& key) const;
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }
    bool Remove(int index);
    bool Remove(const QString& key);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<SearchResult> items_;
};

} // namespace ob
