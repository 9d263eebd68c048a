#include "photo/CPicInfo2s.h"

namespace ob {

std::shared_ptr<CPicInfo2> CPicInfo2s::Add(qint32 picid)
{
    const QString key = KeyOf(picid);
    if (items_.contains(key))
        return nullptr;
    auto record = std::make_shared<CPicInfo2>();
    record->Key = key;
    record->picid = picid;
    items_.insert(record, key);
    return record;
}

} // namespace ob
