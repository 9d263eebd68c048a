#pragma once
// Ordered list of 32-bit integers, each under a text key (by default "K" and the
// value's digits, so that each value is held once). Keys compare without regard
// to letter case; positions are 1-based. No member throws.

#include <QString>
#include <QVariant>

#include <vector>

#include "KeyedList.h"
#include "obcommon_export.h"

namespace ob {

class OBCOMMON_EXPORT CLong {
public:
    // An empty key becomes "K" + value. Before/After: a key, a 1-based position or nothing.
    bool Add(qint32 value, const QString& key = {}, const QVariant& before = {}, const QVariant& after = {});
    int Count() const { return int(list_.count()); }
    bool FindKey(const QString& key) const { return list_.hasKey(key); }
    bool FindValue(qint32 value) const;
    // A text is a key, a whole number a 1-based position; anything else (a
    // floating-point number among them), a missing key or a position out of
    // range gives 0.
    qint32 ItemValue(const QVariant& positionOrKey) const;
    void Remove(const QVariant& positionOrKey);
    void Clear() { list_.clear(); }
    std::vector<qint32> NewEnum() const;

private:
    detail::KeyedList<qint32> list_;
};

} // namespace ob
