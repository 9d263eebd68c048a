#include "Document.h"

namespace ob {

bool Documents::Add(const QString& key, const QString& text, qint32 id)
{
    if (!key.isEmpty() && Find(key))
        return false;
    items_.append(Document{key, QString(), text, id});
    return true;
}

const Document* Documents::Find(const QString& key) const
{
    for (const Document& d : items_)
        if (d.Key == key)
            return &d;
    return nullptr;
}

void Documents::Remove(const QString& key)
{
    items_.removeIf([&](const Document& d) { return d.Key == key; });
}

} // namespace ob
