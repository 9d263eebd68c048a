#include "SearchResults.h"

#include <algorithm>

namespace ob {

SearchResult* SearchResults::Add(const QString& key, int ruleType, int id, int subId, int field,
                                 int innerFile, int flags)
{
    if (!key.isEmpty() && Item(key))
        return nullptr;
    SearchResult hit;
    hit.Key = key;
    hit.RuleType = ruleType;
    hit.ID = id;
    hit.SubID = subId;
    hit.Field = field;
    hit.InnerFile = innerFile;
    hit.Flags = flags;
    items_.push_back(hit);
    return &items_.back();
}

const SearchResult* SearchResults::Item(int index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return &items_[size_t(index - 1)];
}

const SearchResult* SearchResults::Item(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    auto it = std::find_if(items_.begin(), items_.end(), [&](const SearchResult& r) { return r.Key == key; });
    return it == items_.end() ? nullptr : &*it;
}

bool SearchResults::Remove(int index)
{
    if (index < 1 || index > Count())
        return false;
    items_.erase(items_.begin() + (index - 1));
    return true;
}

bool SearchResults::Remove(const QString& key)
{
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const SearchResult& r) { return !key.isEmpty() && r.Key == key; });
    if (it == items_.end())
        return false;
    items_.erase(it);
    return true;
}

} // namespace ob
