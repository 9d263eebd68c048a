#include "Document.h"

namespace ob {

bool Documents::Add(const QString& key, const QString& text, qint32 id)
{
    if (!key.isEmpty()) {
        if (index_.contains(key))
            return false;
        index_.insert(key, items_.size());
    }
    items_.append(Document{key, QString(), text, id});
    return true;
}

const Document* Documents::Find(const QString& key) const
{
    const auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &items_.at(*it);
}

void Documents::Remove(const QString& key)
{
    if (!index_.contains(key))
        return;
    items_.removeIf([&](const Document& d) { return d.Key == key; });
    index_.clear();
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (!items_[i].Key.isEmpty())
            index_.insert(items_[i].Key, i);
}

} // namespace ob
