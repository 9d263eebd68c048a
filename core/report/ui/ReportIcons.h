#pragma once
// The check report's own pictures: tree nodes (root, category folders,
// groups; the "B" variants mark a node with findings) and the tool pictures.

#include <QIcon>
#include <QString>

namespace ob::report {

QIcon ReportIcon(const QString& key);

} // namespace ob::report
