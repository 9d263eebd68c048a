#pragma once
// The collections of the records a checker keeps for the report: each record
// under "K" and the decimal text of its number, the key the report builds from
// a finding's ErrInfoID. Nothing here throws: a key already present makes Add
// answer nullptr, an absent position or key makes Item answer nullptr.

#include <QString>

#include <memory>

#include "photo/KeyedCollection.h"

namespace ob {

template <class T, int T::*IdField>
class KeyedRecords {
public:
    using Ptr = std::shared_ptr<T>;

    static QString KeyOf(int id) { return u'K' + QString::number(id); }

    Ptr Add(int id)
    {
        auto record = std::make_shared<T>();
        record->Key = KeyOf(id);
        (*record).*IdField = id;
        if (!items_.insert(record, record->Key))
            return nullptr;
        return record;
    }
    Ptr Item(int position) const { return items_.find(position); }
    Ptr Item(const QString& key) const { return items_.find(key); }
    int Count() const { return items_.Count(); }
    void Remove(int position) { items_.erase(position); }
    void Remove(const QString& key) { items_.erase(key); }
    void Clear() { items_.Clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    KeyedCollection<T> items_;
};

} // namespace ob
