#include "CPicInfo2Lines.h"

namespace ob {

std::shared_ptr<CPicInfo2Line> CPicInfo2Lines::Add(const QString& sKey) { return detail::addEntry(items_, sKey); }
std::shared_ptr<CPicInfo2Line> CPicInfo2Lines::Item(int position) const { return detail::itemOf(items_, position); }
std::shared_ptr<CPicInfo2Line> CPicInfo2Lines::Item(const QString& key) const { return detail::itemOf(items_, key); }
void CPicInfo2Lines::Remove(int position) { detail::removeEntry(items_, position); }
void CPicInfo2Lines::Remove(const QString& key) { detail::removeEntry(items_, key); }

} // namespace ob
