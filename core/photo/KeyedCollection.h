#pragma once
// Ordered collection with optional text keys and 1-based positions, the shape
// every photo-record collection shares. Keys compare without regard to case,
// as the keyed collections of the original system did.

#include <QHash>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace ob {

template <class T>
class KeyedCollection {
public:
    using Ptr = std::shared_ptr<T>;

    struct Entry {
        QString key;   // case-folded; empty for an entry added without key
        Ptr item;
    };

    int Count() const { return int(items_.size()); }

    // nullptr when the position is outside 1..Count or the key is absent.
    Ptr find(int position) const
    {
        if (position < 1 || position > Count())
            return nullptr;
        return items_[size_t(position - 1)].item;
    }
    Ptr find(const QString& key) const
    {
        if (key.isEmpty())
            return nullptr;
        const Ptr* item = lookup(key.toCaseFolded());
        return item ? *item : nullptr;
    }
    bool contains(const QString& key) const { return !key.isEmpty() && lookup(key.toCaseFolded()); }

    // False (and nothing added) when the key is already present.
    bool insert(Ptr item, const QString& key)
    {
        const QString folded = key.toCaseFolded();
        if (!folded.isEmpty() && lookup(folded))
            return false;
        if (hashed_ && !folded.isEmpty())
            byKey_.insert(folded, item);
        items_.push_back({folded, std::move(item)});
        if (!hashed_ && items_.size() > kListed) {
            for (const Entry& e : items_)
                if (!e.key.isEmpty())
                    byKey_.insert(e.key, e.item);
            hashed_ = true;
        }
        return true;
    }

    bool erase(int position)
    {
        if (position < 1 || position > Count())
            return false;
        if (hashed_)
            byKey_.remove(items_[size_t(position - 1)].key);
        items_.erase(items_.begin() + (position - 1));
        return true;
    }
    bool erase(const QString& key)
    {
        const int i = indexOf(key);
        if (i < 0)
            return false;
        if (hashed_)
            byKey_.remove(items_[size_t(i)].key);
        items_.erase(items_.begin() + i);
        return true;
    }
    void Clear()
    {
        items_.clear();
        byKey_.clear();
        hashed_ = false;
    }

    class const_iterator {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Inner it) : it_(it) {}
        const Ptr& operator*() const { return it_->item; }
        const_iterator& operator++() { ++it_; return *this; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    private:
        Inner it_;
    };
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

private:
    // A collection of a few entries (a record's notes, its original files)
    // finds a key by a walk over its list; a hash, which costs kilobytes
    // before its first key, is made once it grows past them.
    static constexpr size_t kListed = 8;

    // The entry under a case-folded, non-empty key.
    const Ptr* lookup(const QString& folded) const
    {
        if (hashed_) {
            const auto it = byKey_.constFind(folded);
            return it == byKey_.constEnd() ? nullptr : &*it;
        }
        for (const Entry& e : items_)
            if (e.key == folded)
                return &e.item;
        return nullptr;
    }

    int indexOf(const QString& key) const
    {
        if (key.isEmpty())
            return -1;
        const QString folded = key.toCaseFolded();
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].key == folded)
                return int(i);
        return -1;
    }

    std::vector<Entry> items_;
    QHash<QString, Ptr> byKey_;   // lookups by key without a walk over the list, once hashed_
    bool hashed_ = false;
};

// The collections of a photo's reference drawings and note lines: entries in
// their order, optionally keyed. Misuse is the caller's failure: Add throws
// std::invalid_argument for a key already present; Item and Remove throw
// std::out_of_range for an absent position or key.
template <class T>
class LineCollection {
public:
    // A new empty entry under sKey (without key when sKey is empty).
    std::shared_ptr<T> Add(const QString& sKey = {})
    {
        auto entry = std::make_shared<T>();
        if (!items_.insert(entry, sKey))
            throw std::invalid_argument("duplicate key: " + sKey.toStdString());
        return entry;
    }
    std::shared_ptr<T> Item(int position) const { return itemOf(position); }
    std::shared_ptr<T> Item(const QString& key) const { return itemOf(key); }
    int Count() const { return items_.Count(); }
    void Remove(int position) { removeOf(position); }
    void Remove(const QString& key) { removeOf(key); }
    void Clear() { items_.Clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    template <class K>
    std::shared_ptr<T> itemOf(const K& indexOrKey) const
    {
        auto entry = items_.find(indexOrKey);
        if (!entry)
            throw std::out_of_range("no such entry in the collection");
        return entry;
    }
    template <class K>
    void removeOf(const K& indexOrKey)
    {
        if (!items_.erase(indexOrKey))
            throw std::out_of_range("no such entry in the collection");
    }

    KeyedCollection<T> items_;
};

} // namespace ob
