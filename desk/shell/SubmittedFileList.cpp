/*
 * Tests candidate names against the disk and creates no file, so repeated calls give the same name
 * until it is taken.
 */
#include "SubmittedFileList.h"

#include <QDir>
#include <QFileInfo>

namespace ob {

QString ProposedSubmittedListName(const QString& projectFolder)
{
    const QString stem = QDir(projectFolder).filePath(QStringLiteral("提出ファイル一覧"));
    QString name = stem + QStringLiteral(".xlsx");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = stem + QString::number(n) + QStringLiteral(".xlsx");
    return name;
}

} // namespace ob
