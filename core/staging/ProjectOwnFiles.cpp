#include "ProjectOwnFiles.h"

#include <QStringList>

#include "ProjectLock.h"
#include "staging/RunFolderName.h"
#include "staging/StagedProject.h"

namespace ob {

bool IsProgramWrittenProjectEntry(const QString& name)
{
    static const QStringList kNames{
        QStringLiteral("xmlFileList.log"),     QStringLiteral("PhotoRen.log"),
        QStringLiteral("index.dt-journal"),    QStringLiteral("index.dt-wal"),
        QStringLiteral("index.dt-shm"),        QStringLiteral("photo.dt-journal"),
        QStringLiteral("photo.dt-wal"),        QStringLiteral("photo.dt-shm"),
    };
    for (const QString& own : kNames)
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    // The lock every program holds while it has the project open, and the
    // gate of its replacements.
    if (IsProjectLockFileName(name))
        return true;
    // The engine and the runs name these exactly so, letter case included.
    return import::IsProjectSuperJournal(name) || ReadRunFolderName(kStagingPrefix, name).has_value()
        || ReadRunFolderName(kAsidePrefix, name).has_value();
}

} // namespace ob
