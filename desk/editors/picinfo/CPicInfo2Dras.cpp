#include "CPicInfo2Dras.h"

namespace ob {

std::shared_ptr<CPicInfo2Dra> CPicInfo2Dras::Add(const QString& sKey) { return detail::addEntry(items_, sKey); }
std::shared_ptr<CPicInfo2Dra> CPicInfo2Dras::Item(int position) const { return detail::itemOf(items_, position); }
std::shared_ptr<CPicInfo2Dra> CPicInfo2Dras::Item(const QString& key) const { return detail::itemOf(items_, key); }
void CPicInfo2Dras::Remove(int position) { detail::removeEntry(items_, position); }
void CPicInfo2Dras::Remove(const QString& key) { detail::removeEntry(items_, key); }

} // namespace ob
