#pragma once
// Reference drawings of a photo, in their display order, optionally keyed.

#include "CPicInfo2Dra.h"
#include "KeyedCollection.h"

#include <QString>

#include <memory>

namespace ob {

class CPicInfo2Dras {
public:
    // A new empty entry under sKey (without key when sKey is empty).
    // Throws std::invalid_argument when the key is already present.
    std::shared_ptr<CPicInfo2Dra> Add(const QString& sKey = {});
    // Throw std::out_of_range for an absent position or key.
    std::shared_ptr<CPicInfo2Dra> Item(int position) const;
    std::shared_ptr<CPicInfo2Dra> Item(const QString& key) const;
    int Count() const { return items_.Count(); }
    void Remove(int position);
    void Remove(const QString& key);
    void Clear() { items_.Clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    KeyedCollection<CPicInfo2Dra> items_;
};

} // namespace ob
