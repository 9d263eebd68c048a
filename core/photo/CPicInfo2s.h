#pragma once
// Photo records keyed by their identifier ("<id>K").

#include "photo/CPicInfo2.h"
#include "photo/KeyedCollection.h"

#include <QString>

#include <memory>

namespace ob {

class CPicInfo2s {
public:
    // A new record for picid, or nullptr when that photo is already held.
    std::shared_ptr<CPicInfo2> Add(qint32 picid);
    // nullptr when absent.
    std::shared_ptr<CPicInfo2> Item(int position) const { return items_.find(position); }
    std::shared_ptr<CPicInfo2> Item(const QString& key) const { return items_.find(key); }
    int Count() const { return items_.Count(); }
    // An absent entry is ignored.
    void Remove(int position) { items_.erase(position); }
    void Remove(const QString& key) { items_.erase(key); }
    void Clear() { items_.Clear(); }

    static QString KeyOf(qint32 picid) { return QString::number(picid) + QLatin1Char('K'); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    KeyedCollection<CPicInfo2> items_;
};

} // namespace ob
