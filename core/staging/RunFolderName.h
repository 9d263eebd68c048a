#pragma once
// The names of everything a run leaves in a folder (its run folders, a
// backup's work folder, an export's temporary folder and partial copies): a
// prefix, then the run's id, the process id and a random part
// ("<prefix><pid>-<hex>"; older versions: "<prefix><pid>"). Made and read
// here only, so that what a clearing takes for a run's is what a run makes.
// The process id only keeps names apart: whether the run lives is told by
// its lock (RunLock), never by it.

#include <QString>

#include <QStringList>

#include <functional>
#include <optional>

namespace ob {

// A run's staging folder, and the folder a replace sets the old photo data
// aside in.
inline const QString kStagingPrefix = QStringLiteral(".~tmimp-");
inline const QString kAsidePrefix = QStringLiteral(".~tmold-");

// An id of its own for a run of this process: two runs never share one.
QString NewRunId();

QString RunFolderName(const QString& prefix, const QString& runId);

struct RunFolder {
    qint64 pid = 0; // the process that made it
    QString runId;  // what follows the prefix
};
// The run a folder name of prefix names; nullopt for any other name.
std::optional<RunFolder> ReadRunFolderName(const QString& prefix, const QString& name);

// The folders of prefix in folder, each a folder itself (no link), whose
// run which(the name read) picks. nullopt when folder could not be listed
// (error then gets why): what it holds is not known, never taken for none.
std::optional<QStringList> RunFoldersIn(const QString& folder, const QString& prefix,
                                        const std::function<bool(const RunFolder&)>& which, int* error = nullptr);

} // namespace ob
