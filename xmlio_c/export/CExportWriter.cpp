#include "CExportWriter.h"

#include <QFileInfo>

namespace ob {

void CExportListBuilder::SetDatabaseFile(const QString& path)
{
    databaseFile_ = path;
    projectFolder_ = QFileInfo(path).path();
}

} // namespace ob
