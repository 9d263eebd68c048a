#include "CLong.h"

namespace ob {

using detail::Locator;

bool CLong::Add(qint32 value, const QString& key, const QVariant& before, const QVariant& after)
{
    const QString k = key.isEmpty() ? u'K' + QString::number(value) : key;
    return list_.add(k, value, Locator::from(before, true), Locator::from(after, true));
}

bool CLong::FindValue(qint32 value) const
{
    for (const auto& e : list_)
        if (e.value == value)
            return true;
    return false;
}

qint32 CLong::ItemValue(const QVariant& positionOrKey) const
{
    const qsizetype i = list_.indexOf(Locator::from(positionOrKey, false));
    return i < 0 ? 0 : list_.at(i).value;
}

void CLong::Remove(const QVariant& positionOrKey)
{
    list_.removeAt(list_.indexOf(Locator::from(positionOrKey, true)));
}

std::vector<qint32> CLong::NewEnum() const
{
    std::vector<qint32> out;
    out.reserve(size_t(list_.count()));
    for (const auto& e : list_)
        out.push_back(e.value);
    return out;
}

} // namespace ob
