#include "CString.h"

namespace ob {

using detail::Locator;

bool CString::Add(const QString& text, const QVariant& before, const QVariant& after)
{
    if (text.isEmpty())
        return false;
    if (!list_.add(text, text, Locator::from(before, true), Locator::from(after, true)))
        return false;
    if (OnAdded)
        OnAdded(text);
    return true;
}

QString CString::Item(const QVariant& positionOrKey) const
{
    const qsizetype i = list_.indexOf(Locator::from(positionOrKey, true));
    return i < 0 ? QString() : list_.at(i).value;
}

void CString::Remove(const QVariant& positionOrKey)
{
    const qsizetype i = list_.indexOf(Locator::from(positionOrKey, true));
    if (i < 0)
        return;
    const QString removed = list_.at(i).value;
    list_.removeAt(i);
    if (OnRemoved)
        OnRemoved(removed);
}

void CString::Clear()
{
    if (list_.count() == 0)
        return;
    list_.clear();
    if (OnCleared)
        OnCleared();
}

QStringList CString::NewEnum() const
{
    QStringList out;
    out.reserve(list_.count());
    for (const auto& e : list_)
        out.append(e.value);
    return out;
}

} // namespace ob
