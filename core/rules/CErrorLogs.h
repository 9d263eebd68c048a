#pragma once
// The findings of one check run (or one export), in the order they were added.
// Records are shared: a caller that changes a record it got from Add or Item
// changes the stored finding.

#include <memory>
#include <stdexcept>
#include <vector>

#include "rules/CErrorLog.h"

namespace ob {

class CErrorLogs {
public:
    using Ptr = std::shared_ptr<CErrorLog>;

    Ptr Add(int errTagId, int errSubTagId, int errInfoId, int errType, const QString& errCustomMessage);
    // 1-based; a position outside 1..Count throws std::out_of_range.
    Ptr Item(int index) const;
    int Count() const { return int(items_.size()); }
    // 1-based; later records move up. Throws std::out_of_range like Item.
    void Remove(int index);
    void Clear() { items_.clear(); }

    // One finding per set bit of a value-rule mask, in ascending bit order, up
    // to bit 0x800000; ErrType is the bit value and ErrMessage its message.
    void AddErrorFlags(int errTagId, int errSubTagId, int errInfoId, int flags);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Ptr> items_;
};

} // namespace ob
