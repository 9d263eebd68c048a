#pragma once
// The ordered keyed list behind CString and CLong: 1-based positions, keys
// compared without regard to letter case, placement before or after a key or a
// position. Not exported; each collection class wraps it.

#include <QSet>
#include <QString>
#include <QVariant>

#include <vector>

namespace ob::detail {

// A Before/After or Item argument: a key (text), a position (number) or nothing.
struct Locator {
    enum Kind { None, Key, Position, Other } kind = None;
    QString key;
    qint64 position = 0;

    // Integer kinds are positions; with allowFloat, floating numbers too (rounded).
    static Locator from(const QVariant& v, bool allowFloat);
};

template <class T>
class KeyedList {
public:
    struct Entry {
        QString key;
        T value;
    };

    qsizetype count() const { return entries_.size(); }
    bool hasKey(const QString& key) const { return !key.isEmpty() && keys_.contains(fold(key)); }

    // 0-based index of key, or -1.
    qsizetype indexOfKey(const QString& key) const
    {
        if (!hasKey(key))
            return -1;
        const QString k = fold(key);
        for (qsizetype i = 0; i < count(); ++i)
            if (fold(entries_[size_t(i)].key) == k)
                return i;
        return -1;
    }

    // 0-based index for a locator, or -1.
    qsizetype indexOf(const Locator& at) const
    {
        if (at.kind == Locator::Key)
            return indexOfKey(at.key);
        if (at.kind == Locator::Position && at.position >= 1 && at.position <= count())
            return qsizetype(at.position - 1);
        return -1;
    }

    bool add(const QString& key, const T& value, const Locator& before, const Locator& after)
    {
        if (key.isEmpty() || hasKey(key))
            return false;
        qsizetype at = count();
        // A given Before decides, whether key or position; After only counts
        // without one.
        if (before.kind == Locator::Key) {
            const qsizetype i = indexOfKey(before.key);
            if (i < 0)
                return false;
            at = i;
        } else if (before.kind == Locator::Position) {
            if (before.position >= 1 && before.position <= count())
                at = qsizetype(before.position - 1);
        } else if (after.kind == Locator::Key) {
            const qsizetype i = indexOfKey(after.key);
            if (i < 0)
                return false;
            at = i + 1;
        } else if (after.kind == Locator::Position) {
            if (after.position >= 1 && after.position <= count())
                at = qsizetype(after.position);
        }
        entries_.insert(entries_.begin() + at, Entry{key, value});
        keys_.insert(fold(key));
        return true;
    }

    bool removeAt(qsizetype index)
    {
        if (index < 0 || index >= count())
            return false;
        keys_.remove(fold(entries_[size_t(index)].key));
        entries_.erase(entries_.begin() + index);
        return true;
    }

    void clear()
    {
        entries_.clear();
        keys_.clear();
    }

    const Entry& at(qsizetype index) const { return entries_[size_t(index)]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    static QString fold(const QString& key) { return key.toCaseFolded(); }

private:
    std::vector<Entry> entries_;
    QSet<QString> keys_;
};

} // namespace ob::detail
