#pragma once
// The element, group and column names the check report shows, by their
// numeric identifiers (older editions 2xxxx, newer 3xxxx). The report forms a
// name as a base plus a position, so the identifiers are part of its logic.

#include <QString>

namespace ob::report {

// The name of an identifier; empty for one the table does not hold.
QString ElementName(int id);

} // namespace ob::report
